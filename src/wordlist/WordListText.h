#pragma once
// Which encoding a word-list file is in, decided from its own bytes, and the
// part of it the import keeps.

#include "wordlist/WordListImportDetail.h"

#include <cstddef>
#include <string>

namespace sorivan::wordlist {

enum class TextEncoding { Cp932, Utf8, Utf16LE, Utf16BE };

struct WordListText {
    TextEncoding encoding = TextEncoding::Cp932;
    // The file began with a byte-order mark (dropped from `bytes`).
    bool marked = false;
    // The kept text: up to the break that ends line maxLines, or up to a NUL
    // character (not included), or the end of the file. For UTF-16 a break
    // and a NUL are 2-byte units; an odd byte at the end of the file stays.
    std::string bytes;
};

// EF BB BF: UTF-8; FF FE / FE FF: UTF-16 LE / BE; without a mark, UTF-16 LE
// or BE when the first line (within its first 4 KiB) read so holds an ASCII
// separator (TAB, space, comma, or the CR or LF ending it) and only
// characters Shift_JIS has, no NUL or other control; else UTF-8 when the
// kept text is strict UTF-8 with at least one byte from 0x80 up, else CP932.
// Reads only what the first maxLines lines need.
WordListText readWordListText(const ByteReader& read, std::size_t maxLines,
                              std::size_t chunkSize = 64 * 1024);

// readLeadingLines for UTF-16: 2-byte units, CR, LF or CR LF units end a
// line, a 0 unit ends the text.
std::string readLeadingUtf16(const ByteReader& read, std::size_t maxLines, bool bigEndian,
                             std::size_t chunkSize = 64 * 1024);

} // namespace sorivan::wordlist
