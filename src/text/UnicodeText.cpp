/*
 * Decodes UTF-8 and UTF-16 bytes into code points strictly, stopping at the first bad sequence and
 * reporting its byte offset, and writes single code points back as UTF-8. One sequence checker
 * serves both decodeUtf8 and isNonAsciiUtf8, so they accept the same inputs. Both decoders size
 * their output for the worst case first and shrink it to what was written.
 */
#include "text/UnicodeText.h"

namespace sorivan::text {

namespace {

constexpr bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence at bytes[pos] and its code point, or 0
// when none starts there. The second byte's range rules out overlong forms,
// surrogates and values above U+10FFFF.
std::size_t utf8Sequence(std::string_view bytes, std::size_t pos, char32_t& c) {
    // at(0) relies on pos < size from the caller's loop; later bytes are read only after the
    // length check below.
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[pos + i]); };
    const unsigned char b0 = at(0);
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        // A second byte from A0 after E0 keeps out overlong three-byte forms; up to 9F after ED
        // keeps out the surrogates D800 to DFFF.
        if (b0 == 0xE0)
            low = 0xA0;
        else if (b0 == 0xED)
            high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        // From 90 after F0 keeps out overlong four-byte forms; up to 8F after F4 stops at
        // U+10FFFF.
        if (b0 == 0xF0)
            low = 0x90;
        else if (b0 == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() - pos < length)
        return 0;
    if (at(1) < low || at(1) > high)
        return 0;
    // 0x7F >> length keeps the lead byte's payload: 5 bits for length 2, 4 for 3, 3 for 4. For C3
    // A9: (0x03 << 6) | 0x29 = U+00E9.
    char32_t value = b0 & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(at(i)))
            return 0;
        value = (value << 6) | (at(i) & 0x3F);
    }
    c = value;
    return length;
}

} // namespace

// Code points are written through a pointer into room for the most the
// bytes can hold, and the text cut to what was written: appending one at a
// time costs a capacity check and a terminator for every character.
DecodedText decodeUtf8(std::string_view bytes) {
    DecodedText out;
    // Every code point takes at least one byte, so bytes.size() slots always suffice.
    out.text.resize(bytes.size());
    char32_t* const begin = out.text.data();
    char32_t* next = begin;
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t c = 0;
        const std::size_t length = utf8Sequence(bytes, pos, c);
        if (length == 0) {
            out.invalidAt = pos;
            break;
        }
        *next++ = c;
        pos += length;
    }
    out.text.resize(static_cast<std::size_t>(next - begin));
    return out;
}

DecodedText decodeUtf16(std::string_view bytes, ByteOrder order) {
    const auto unitAt = [&](std::size_t pos) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[pos]);
        const auto second = static_cast<unsigned char>(bytes[pos + 1]);
        return order == ByteOrder::BigEndian ? (first << 8) | second : (second << 8) | first;
    };
    DecodedText out;
    // A code point takes at least two bytes, so half the byte count suffices; an odd last byte is
    // reported, not written.
    out.text.resize(bytes.size() / 2);
    char32_t* const begin = out.text.data();
    char32_t* next = begin;
    for (std::size_t pos = 0; pos < bytes.size();) {
        if (bytes.size() - pos < 2) {
            out.invalidAt = pos;
            break;
        }
        const char32_t unit = unitAt(pos);
        if (unit < 0xD800 || unit > 0xDFFF) {
            *next++ = unit;
            pos += 2;
            continue;
        }
        // A low surrogate first, a high one at the end, or a high one without a low one after it
        // all stop decoding at this unit's offset.
        const bool highThenLow = unit <= 0xDBFF && bytes.size() - pos >= 4 &&
                                 unitAt(pos + 2) >= 0xDC00 && unitAt(pos + 2) <= 0xDFFF;
        if (!highThenLow) {
            out.invalidAt = pos;
            break;
        }
        *next++ = 0x10000 + ((unit - 0xD800) << 10) + (unitAt(pos + 2) - 0xDC00);
        pos += 4;
    }
    out.text.resize(static_cast<std::size_t>(next - begin));
    return out;
}

bool isNonAsciiUtf8(std::string_view bytes) {
    bool nonAscii = false;
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t c = 0;
        const std::size_t length = utf8Sequence(bytes, pos, c);
        if (length == 0)
            return false;
        // Any multi-byte sequence marks the text non-ASCII, yet an invalid one later still makes
        // the answer false.
        nonAscii = nonAscii || length > 1;
        pos += length;
    }
    return nonAscii;
}

// For U+00E9: 0xC0 | (0xE9 >> 6) = C3, then 0x80 | (0xE9 & 0x3F) = A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace sorivan::text
