#pragma once
// Reads a class list (名簿): one pupil a line, 出席番号,氏名[,ふりがな], in CP932,
// UTF-8 or UTF-16, a header line allowed. Names are personal data: no message
// here ever quotes one.

#include <cstddef>
#include <filesystem>
#include <optional>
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
    // "名簿の 3 行目: …", or for another kind of list its own name.
    RosterError(std::size_t line, const std::string& why, const std::string& list = "名簿");
    std::size_t line() const { return line_; } // from 1; 0 for the file as a whole

private:
    std::size_t line_;
};

inline constexpr int MaxPupilNumber = 99;
inline constexpr std::size_t MaxNameLength = 40; // characters

// A line of a class's list as text: its number in the file, its fields in
// UTF-8 with the spaces around them taken off, the empty ones at its end left
// out. Blank lines have none.
struct ListLine {
    std::size_t line = 0;
    std::vector<std::string> fields;
};

// The file's lines in CP932, UTF-8 or UTF-16 (as word lists are told apart),
// commas or tabs parting the fields, a field in double quotes holding commas.
// Throws RosterError, naming the list as `list`, for bytes that are not text.
std::vector<ListLine> readListLines(std::string_view bytes, const std::string& list = "名簿");

// A 出席番号 as teachers' spreadsheets write it, half or full width; none
// for anything else (the range is not checked).
std::optional<int> pupilNumberIn(const std::string& field);

// The pupils in the order listed. Blank lines are skipped; a first line whose
// first field is no number is a header. Throws RosterError for a number
// outside 1 to 99 or given twice, an empty name or one over 40 characters,
// bytes that are not text in the file's encoding, or a list with no pupil.
std::vector<RosterEntry> readRoster(std::string_view bytes);

// The same from a file; RosterError (line 0) when it cannot be read.
std::vector<RosterEntry> readRosterFile(const std::filesystem::path& path);

} // namespace sorivan::wordlist
