#pragma once
// The one place where CP932 bytes meet Unicode. The core keeps every text as
// CP932 bytes; only the windows convert, through the functions below.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sorivan::text {

// A character that CP932 has no code for.
class EncodeError : public std::runtime_error {
public:
    EncodeError(char32_t character, std::size_t position, std::size_t line);
    char32_t character() const { return character_; }
    // Index of the character in the encoded text, counted in code points
    // (the message counts from 1).
    std::size_t position() const { return position_; }
    // Line of the character, from 1, lines ending at LF.
    std::size_t line() const { return line_; }

private:
    char32_t character_;
    std::size_t position_;
    std::size_t line_;
};

// Never fails: bytes CP932 does not map decode to an escape in a private-use
// range that CP932 never produces, so that encode(decode(b)) == b. Duplicate
// vendor codes (0xED40 and 0xFA5C are both U+7E8A) come back as the one code
// the converter writes. A lead byte always takes the byte after it; if the
// pair is unmapped, each of its bytes from 0x80 up becomes an escape.
std::u32string decodeCp932(std::string_view bytes);

// Throws EncodeError for the first character CP932 cannot hold.
std::string encodeCp932(std::u32string_view text);
// The same without an exception, for callers to whom a refusal is a normal
// outcome: nothing for a text CP932 cannot hold, and the index of its first
// such character in `refused`.
std::optional<std::string> tryEncodeCp932(std::u32string_view text, std::size_t* refused = nullptr);

// True when the code point is one of decodeCp932's escapes.
bool isByteEscape(char32_t c);

// A lead byte opens a double-byte character together with the byte after it,
// whatever that byte is.
constexpr bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Bytes of the character at text[pos]: 2 after a lead byte, 1 otherwise and
// for a lead byte that ends the text, so a character is never split.
constexpr std::size_t charLength(std::string_view text, std::size_t pos) {
    return isLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

} // namespace sorivan::text
