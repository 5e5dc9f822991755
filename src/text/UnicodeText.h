#pragma once
// Strict decoding of UTF-8 and UTF-16 into code points, for word lists that
// arrive in a Unicode encoding. Nothing is repaired or replaced: decoding
// stops at the first sequence that is not valid.

#include <cstddef>
#include <string>
#include <string_view>

namespace sorivan::text {

struct DecodedText {
    // The code points up to the first invalid sequence (all of them when valid).
    std::u32string text;
    // Byte offset of the first invalid sequence; npos when the input is valid.
    std::size_t invalidAt = std::string_view::npos;

    bool valid() const { return invalidAt == std::string_view::npos; }
};

// Refuses overlong forms, surrogates, code points above U+10FFFF and a
// sequence cut off by the end of the input.
DecodedText decodeUtf8(std::string_view bytes);

enum class ByteOrder { LittleEndian, BigEndian };

// Surrogates must come as a high one followed by a low one; an odd byte at
// the end is invalid.
DecodedText decodeUtf16(std::string_view bytes, ByteOrder order);

// True when the bytes hold at least one byte from 0x80 up and decode as
// strict UTF-8 (see decodeUtf8).
bool isNonAsciiUtf8(std::string_view bytes);

// Appends the UTF-8 form of one code point (no check that it is valid).
void appendUtf8(std::string& out, char32_t c);

} // namespace sorivan::text
