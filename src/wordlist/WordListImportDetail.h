#pragma once
// The import's steps one by one, for the tests, the fuzz target and the
// benchmarks; the program itself calls importWordList (WordListImport.h).

#include "wordlist/WordListImport.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sorivan::wordlist {

// Cuts text into lines (CR, LF or CR LF end a line; text ends at the first NUL).
// At most maxLines lines are returned.
std::vector<std::string_view> splitLines(std::string_view text, std::size_t maxLines = SIZE_MAX);
// The same rules over code points, for text decoded from UTF-8 or UTF-16.
std::vector<std::u32string_view> splitLines(std::u32string_view text,
                                            std::size_t maxLines = SIZE_MAX);

// Cuts one line into its fields. A lead byte always takes the byte after it
// (unless it ends the line), so 0x81 0x2C holds no comma. A NUL ends the line.
// At most maxFields fields are returned.
std::vector<std::string> splitFields(std::string_view line, std::size_t maxFields = SIZE_MAX);
// The same rules over code points: every character is one unit.
std::vector<std::u32string> splitFields(std::u32string_view line, std::size_t maxFields = SIZE_MAX);

// importWordList once the text is in memory: writes its first 1999 lines into
// the table and recounts. Cells a line has no field for keep their value.
ImportReport importWordListText(WordTable& table, std::string_view text);

// CP932 cells for the kept text of a Unicode file: cut into lines and
// fields, then each kept field encoded. `path` names the file in errors, by
// the line of the file each line of the text came from when `fileLines`
// gives them (an Anki export's notes), else by the text's own.
ImportReport importWordListUnicode(WordTable& table, std::u32string_view text,
                                   const std::filesystem::path& path,
                                   const std::vector<std::size_t>& fileLines = {});

// Fills up to `size` bytes of `buffer` and returns how many it filled, 0 at
// the end of the input; throws when the input can't be read.
using ByteReader = std::function<std::size_t(char* buffer, std::size_t size)>;

// Reads chunk by chunk and keeps only what the first maxLines lines need:
// stops at the first NUL or once line maxLines has its break. splitLines of
// the result equals splitLines of the whole input, cut to maxLines.
std::string readLeadingLines(const ByteReader& read, std::size_t maxLines,
                             std::size_t chunkSize = 64 * 1024);

// importWordList once the file is open: decides the encoding, reads what the
// first 1999 lines need and imports them. `path` names the file in errors.
ImportReport importWordListFrom(WordTable& table, const ByteReader& read,
                                const std::filesystem::path& path,
                                std::size_t chunkSize = 64 * 1024);

} // namespace sorivan::wordlist
