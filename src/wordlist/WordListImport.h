#pragma once
// Reads a CP932 word-list file into the word table.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sorivan::wordlist {

class WordTable;

// "ファイル %s は開けません" (UTF-8) with the full path.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const std::filesystem::path& path);
};

// Cuts text into lines (CR, LF or CR LF end a line; text ends at the first NUL).
// At most maxLines lines are returned.
std::vector<std::string_view> splitLines(std::string_view text, std::size_t maxLines = SIZE_MAX);

// Cuts one line into its fields.
std::vector<std::string> splitFields(std::string_view line);

// Reads the file and writes its first 1999 lines into rows 1..1999, then
// recounts. On failure throws ImportError and leaves the table unchanged.
void importWordList(WordTable& table, const std::filesystem::path& path);

} // namespace sorivan::wordlist
