#include "text/Cp932.h"
#include "text/UnicodeText.h"

#include <iconv.h>

#include <array>
#include <bit>
#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

namespace sorivan::text {

namespace {

// Escapes sit in plane 16's private-use area, clear of its two noncharacters
// U+10FFFE and U+10FFFF, which some text widgets refuse.
constexpr char32_t EscapeBase = 0x10FE00;
constexpr char32_t EscapeFirst = EscapeBase + 0x80;
constexpr char32_t EscapeLast = EscapeBase + 0xFF;

constexpr const char* Utf32 = std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";

int leadIndex(unsigned char b) {
    return b <= 0x9F ? b - 0x81 : b - 0xE0 + (0x9F - 0x81 + 1);
}

constexpr int LeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

Converter openConverter(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::system_error(errno, std::generic_category(),
                                std::string("iconv_open ") + from + " -> " + to);
    return Converter(cd);
}

// Decoded value of every single byte and every lead/trail pair, 0 where the
// converter has none. Taken from the system's converter, so that the
// byte-by-byte walk below sees exactly its mapping. A lead byte's row is
// filled when first needed: start-up then pays for a few rows, not 15,000
// conversions.
class DecodeTable {
public:
    DecodeTable() : cd_(openConverter(Utf32, "CP932")) {
        for (int b = 0; b < 256; ++b) {
            const unsigned char byte = static_cast<unsigned char>(b);
            if (!isLeadByte(byte))
                singleMapped_[b] = convert(&byte, 1, single_[b]);
        }
    }

    bool singleMapped(unsigned char b) const { return singleMapped_[b]; }
    char32_t single(unsigned char b) const { return single_[b]; }

    char32_t pair(unsigned char lead, unsigned char trail) const {
        const int row = leadIndex(lead);
        std::call_once(rowFilled_[row], [&] {
            for (int t = 0; t < 256; ++t) {
                const unsigned char bytes[2] = {lead, static_cast<unsigned char>(t)};
                char32_t c = 0;
                if (convert(bytes, 2, c))
                    pairs_[row * 256 + t] = c;
            }
        });
        return pairs_[row * 256 + trail];
    }

private:
    bool convert(const unsigned char* bytes, std::size_t n, char32_t& out) const {
        const std::lock_guard<std::mutex> lock(mutex_);
        iconv(cd_.get(), nullptr, nullptr, nullptr, nullptr);
        char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(bytes));
        std::size_t inLeft = n;
        char32_t buffer[2] = {};
        char* outPtr = reinterpret_cast<char*>(buffer);
        std::size_t outLeft = sizeof buffer;
        const std::size_t r = iconv(cd_.get(), &in, &inLeft, &outPtr, &outLeft);
        if (r == static_cast<std::size_t>(-1) || inLeft != 0 ||
            outLeft != sizeof buffer - sizeof(char32_t))
            return false;
        out = buffer[0];
        return true;
    }

    Converter cd_;
    mutable std::mutex mutex_;
    std::array<char32_t, 256> single_{};
    std::array<bool, 256> singleMapped_{};
    mutable std::array<std::once_flag, LeadCount> rowFilled_;
    mutable std::vector<char32_t> pairs_ = std::vector<char32_t>(LeadCount * 256, 0);
};

const DecodeTable& decodeTable() {
    static const DecodeTable table;
    return table;
}

std::string hex(char32_t c) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), Digits[c & 0xF]);
        c >>= 4;
    } while (c != 0);
    while (out.size() < 4)
        out.insert(out.begin(), '0');
    return out;
}

std::string encodeErrorMessage(char32_t c, std::size_t position, std::size_t line) {
    std::string message = "CP932 で表せない文字";
    // Show the glyph only when it is a printable scalar value.
    if (c >= 0x20 && c != 0x7F && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
        message += "「";
        appendUtf8(message, c);
        message += "」(U+" + hex(c) + ")";
    } else {
        message += " U+" + hex(c);
    }
    message += " があります（" + std::to_string(line) + " 行目、先頭から " +
               std::to_string(position + 1) + " 文字目）";
    return message;
}

std::size_t lineOf(std::u32string_view text, std::size_t position) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < position; ++i)
        if (text[i] == U'\n')
            ++line;
    return line;
}

// Appends the CP932 bytes of a run that holds no escapes. Returns false at
// the first character the converter refuses, its index in `refused`.
bool encodeRun(iconv_t cd, std::u32string_view text, std::size_t begin, std::size_t end,
               std::string& out, std::size_t& refused) {
    if (begin == end)
        return true;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = reinterpret_cast<char*>(const_cast<char32_t*>(text.data() + begin));
    std::size_t inLeft = (end - begin) * sizeof(char32_t);
    while (inLeft > 0) {
        // Straight into the output, with room for two bytes a character,
        // the most CP932 takes; a shortfall only means another round.
        const std::size_t written = out.size();
        out.resize(written + inLeft / sizeof(char32_t) * 2 + 2);
        char* outPtr = out.data() + written;
        std::size_t outLeft = out.size() - written;
        const std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        out.resize(static_cast<std::size_t>(outPtr - out.data()));
        if (r != static_cast<std::size_t>(-1))
            continue;
        if (error == E2BIG)
            continue;
        refused = static_cast<std::size_t>(reinterpret_cast<const char32_t*>(in) - text.data());
        return false;
    }
    return true;
}

} // namespace

EncodeError::EncodeError(char32_t character, std::size_t position, std::size_t line)
    : std::runtime_error(encodeErrorMessage(character, position, line)), character_(character),
      position_(position), line_(line) {}

bool isByteEscape(char32_t c) {
    return c >= EscapeFirst && c <= EscapeLast;
}

std::u32string decodeCp932(std::string_view bytes) {
    const DecodeTable& table = decodeTable();
    // No byte gives more than one character: written through a pointer into
    // that much room, then cut to what was written.
    std::u32string out(bytes.size(), U'\0');
    char32_t* const begin = out.data();
    char32_t* next = begin;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (!isLeadByte(b)) {
            *next++ = table.singleMapped(b) ? table.single(b) : EscapeBase + b;
            ++i;
            continue;
        }
        if (i + 1 == bytes.size()) {
            *next++ = EscapeBase + b;
            break;
        }
        // A lead byte always takes the byte after it, as the import does, so
        // the characters here are the ones the import cut.
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        const char32_t c = table.pair(b, trail);
        if (c != 0) {
            *next++ = c;
        } else {
            *next++ = EscapeBase + b;
            *next++ = trail < 0x80 ? char32_t{trail} : EscapeBase + trail;
        }
        i += 2;
    }
    out.resize(static_cast<std::size_t>(next - begin));
    return out;
}

std::optional<std::string> tryEncodeCp932(std::u32string_view text, std::size_t* refused) {
    // Opening a converter costs more than most texts take to convert, and
    // the import encodes field by field; encodeRun resets its state.
    thread_local const Converter cd = openConverter("CP932", Utf32);
    std::string out;
    out.reserve(text.size() * 2 + 2);
    std::size_t runBegin = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isByteEscape(text[i]))
            continue;
        if (!encodeRun(cd.get(), text, runBegin, i, out, at)) {
            if (refused)
                *refused = at;
            return std::nullopt;
        }
        if (i < text.size())
            out += static_cast<char>(text[i] - EscapeBase);
        runBegin = i + 1;
    }
    return out;
}

std::string encodeCp932(std::u32string_view text) {
    std::size_t refused = 0;
    std::optional<std::string> out = tryEncodeCp932(text, &refused);
    if (!out)
        throw EncodeError(text[refused], refused, lineOf(text, refused));
    return std::move(*out);
}

} // namespace sorivan::text
