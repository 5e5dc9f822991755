#pragma once
// Reads a word-list file (CP932, UTF-8 or UTF-16) into the word table.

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

// "ファイル %s は開けません" (UTF-8) with the full path; the base of every
// import failure, each of which leaves the table unchanged.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const std::filesystem::path& path);

protected:
    struct Message {
        std::string text;
    };
    explicit ImportError(Message message);
};

// A file marked as UTF-8 or UTF-16 whose bytes are not valid in it:
// "ファイル %s の %d 行目は UTF-8 として読めません" (or UTF-16).
class MalformedTextError : public ImportError {
public:
    MalformedTextError(const std::filesystem::path& path, std::size_t line, bool utf16);
    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

// A character that CP932 cannot hold in a field the import keeps:
// "ファイル %s の %d 行目の「%s」は Shift_JIS で表せません".
class UnencodableCharacterError : public ImportError {
public:
    UnencodableCharacterError(const std::filesystem::path& path, std::size_t line,
                              char32_t character);
    std::size_t line() const { return line_; }
    char32_t character() const { return character_; }

private:
    std::size_t line_;
    char32_t character_;
};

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

// Reads the file and writes its first 1999 lines into rows 1..1999, then
// recounts. Only a regular file is read. On failure throws ImportError (or
// one derived from it) and leaves the table unchanged.
void importWordList(WordTable& table, const std::filesystem::path& path);

// importWordList once the text is in memory: writes its first 1999 lines into
// the table and recounts. Cells a line has no field for keep their value.
void importWordListText(WordTable& table, std::string_view text);

// CP932 cells for the kept text of a Unicode file: cut into lines and
// fields, then each kept field encoded. `path` names the file in errors.
void importWordListUnicode(WordTable& table, std::u32string_view text,
                           const std::filesystem::path& path);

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
void importWordListFrom(WordTable& table, const ByteReader& read, const std::filesystem::path& path,
                        std::size_t chunkSize = 64 * 1024);

} // namespace sorivan::wordlist
