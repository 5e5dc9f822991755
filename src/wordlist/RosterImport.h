#pragma once
// Reads a class list (名簿): one pupil a line, 出席番号,氏名[,ふりがな], in CP932,
// UTF-8 or UTF-16, a header line allowed. Names are personal data: no message
// here ever quotes one.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sorivan::wordlist {

// Texts in UTF-8, whatever the file's encoding: a name need not fit CP932.
struct RosterEntry {
    int number = 0; // 出席番号, 1 to 99
    std::string name;
    std::string reading; // empty when the list gives none
    bool operator==(const RosterEntry&) const = default;
};

// The first fault of a list, its line named: nothing of such a file is kept.
class RosterError : public std::runtime_error {
public:
    RosterError(std::size_t line, const std::string& why);
    std::size_t line() const { return line_; } // from 1; 0 for the file as a whole

private:
    std::size_t line_;
};

inline constexpr int MaxPupilNumber = 99;
inline constexpr std::size_t MaxNameLength = 40; // characters

// The pupils in the order listed. Blank lines are skipped; a first line whose
// first field is no number is a header. Throws RosterError for a number
// outside 1 to 99 or given twice, an empty name or one over 40 characters,
// bytes that are not text in the file's encoding, or a list with no pupil.
std::vector<RosterEntry> readRoster(std::string_view bytes);

// The same from a file; RosterError (line 0) when it cannot be read.
std::vector<RosterEntry> readRosterFile(const std::filesystem::path& path);

} // namespace sorivan::wordlist
