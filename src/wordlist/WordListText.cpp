#include "wordlist/WordListText.h"

#include "text/Cp932.h"
#include "text/UnicodeText.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace sorivan::wordlist {

namespace {

// Reads until `size` bytes are in or the input ends.
std::string readHead(const ByteReader& read, std::size_t size) {
    std::string head(size, '\0');
    std::size_t filled = 0;
    while (filled < size) {
        const std::size_t got = read(head.data() + filled, size - filled);
        if (got == 0)
            break;
        filled += got;
    }
    head.resize(filled);
    return head;
}

// How much of a file without a mark is looked at for the signs of UTF-16.
constexpr std::size_t UnmarkedHead = 4096;

// UTF-16 without a mark shows itself in its first line: an ASCII separator
// there (TAB, space, comma, or the CR or LF that ends the line) is a unit
// whose other byte is NUL, which CP932 text never holds; and the whole line
// reads as characters Shift_JIS has, which the pairs of bytes of a CP932
// line with a stray NUL in it hardly ever do.
bool firstLineIsUtf16(std::string_view head, bool bigEndian) {
    std::u32string line;
    bool separator = false;
    for (std::size_t i = 0; i + 1 < head.size(); i += 2) {
        const auto first = static_cast<unsigned char>(head[i]);
        const auto second = static_cast<unsigned char>(head[i + 1]);
        const char32_t unit = bigEndian ? (first << 8) | second : (second << 8) | first;
        if (unit == U'\r' || unit == U'\n') {
            separator = true;
            break;
        }
        if (unit < 0x20 && unit != U'\t')
            return false; // a NUL or a control: no text
        separator = separator || unit == U'\t' || unit == U' ' || unit == U',';
        line += unit;
    }
    return separator && text::tryEncodeCp932(line).has_value();
}

std::optional<TextEncoding> unmarkedUtf16(std::string_view head) {
    if (firstLineIsUtf16(head, false))
        return TextEncoding::Utf16LE;
    if (firstLineIsUtf16(head, true))
        return TextEncoding::Utf16BE;
    return std::nullopt;
}

} // namespace

std::string readLeadingUtf16(const ByteReader& read, std::size_t maxLines, bool bigEndian,
                             std::size_t chunkSize) {
    std::string text;
    if (maxLines == 0)
        return text;
    std::string chunk(std::max<std::size_t>(chunkSize, 1), '\0');
    std::size_t scanned = 0; // bytes of whole units looked at so far
    std::size_t breaks = 0;
    bool afterCr = false;
    for (;;) {
        const std::size_t got = read(chunk.data(), chunk.size());
        if (got == 0)
            return text;
        text.append(chunk, 0, got);
        for (; text.size() - scanned >= 2; scanned += 2) {
            const auto first = static_cast<unsigned char>(text[scanned]);
            const auto second = static_cast<unsigned char>(text[scanned + 1]);
            const unsigned unit = bigEndian ? (first << 8) | second : (second << 8) | first;
            if (unit == 0) {
                text.resize(scanned);
                return text;
            }
            const bool isBreak = unit == '\r' || (unit == '\n' && !afterCr);
            afterCr = unit == '\r';
            if (isBreak && ++breaks == maxLines) {
                text.resize(scanned + 2);
                return text;
            }
        }
    }
}

WordListText readWordListText(const ByteReader& read, std::size_t maxLines, std::size_t chunkSize) {
    std::string head = readHead(read, 3);
    WordListText text;
    std::size_t markSize = 0;
    if (head.starts_with("\xEF\xBB\xBF")) {
        text.encoding = TextEncoding::Utf8;
        markSize = 3;
    } else if (head.starts_with("\xFF\xFE")) {
        text.encoding = TextEncoding::Utf16LE;
        markSize = 2;
    } else if (head.starts_with("\xFE\xFF")) {
        text.encoding = TextEncoding::Utf16BE;
        markSize = 2;
    }
    text.marked = markSize > 0;
    if (!text.marked && head.size() == 3) {
        head += readHead(read, UnmarkedHead - head.size());
        if (const std::optional<TextEncoding> utf16 = unmarkedUtf16(head))
            text.encoding = *utf16;
    }

    // The bytes of the head after the mark come first, then the rest.
    std::size_t headGiven = markSize;
    const ByteReader rest = [&](char* buffer, std::size_t size) -> std::size_t {
        if (headGiven < head.size()) {
            const std::size_t n = std::min(size, head.size() - headGiven);
            std::copy_n(head.data() + headGiven, n, buffer);
            headGiven += n;
            return n;
        }
        return read(buffer, size);
    };

    switch (text.encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        text.bytes =
            readLeadingUtf16(rest, maxLines, text.encoding == TextEncoding::Utf16BE, chunkSize);
        break;
    case TextEncoding::Cp932:
    case TextEncoding::Utf8:
        text.bytes = readLeadingLines(rest, maxLines, chunkSize);
        if (!text.marked && text::isNonAsciiUtf8(text.bytes))
            text.encoding = TextEncoding::Utf8;
        break;
    }
    return text;
}

} // namespace sorivan::wordlist
