#pragma once
// Reads a CP932 word-list file into the word table.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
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

// Cuts one line into its fields. A lead byte always takes the byte after it
// (unless it ends the line), so 0x81 0x2C holds no comma. A NUL ends the line.
std::vector<std::string> splitFields(std::string_view line);

// Reads the file and writes its first 1999 lines into rows 1..1999, then
// recounts. On failure throws ImportError and leaves the table unchanged.
void importWordList(WordTable& table, const std::filesystem::path& path);

// importWordList once the text is in memory: writes its first 1999 lines into
// the table and recounts. Cells a line has no field for keep their value.
void importWordListText(WordTable& table, std::string_view text);

// Fills up to `size` bytes of `buffer` and returns how many it filled, 0 at
// the end of the input; throws when the input can't be read.
using ByteReader = std::function<std::size_t(char* buffer, std::size_t size)>;

// Reads chunk by chunk and keeps only what the first maxLines lines need:
// stops at the first NUL or once line maxLines has its break. splitLines of
// the result equals splitLines of the whole input, cut to maxLines.
std::string readLeadingLines(const ByteReader& read, std::size_t maxLines,
                             std::size_t chunkSize = 64 * 1024);

} // namespace sorivan::wordlist
