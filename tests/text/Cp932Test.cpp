/*
 * Tests the CP932 codec, in which decoding turns each byte or byte pair into a code point or into
 * an escape of the byte, and encoding turns that back into bytes. The helpers in the anonymous
 * namespace rebuild the lead and trail byte ranges, the code order and the vendor duplicate codes
 * without calling the codec. With them the exhaustive and random round trips can predict that
 * encode(decode(b)) gives b again, except that each duplicate code comes back as its canonical
 * code. The encode tests check the refused character, its position and its line, both when thrown
 * and when reported by tryEncodeCp932.
 */
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

using sorivan::text::decodeCp932;
using sorivan::text::encodeCp932;
using sorivan::text::EncodeError;
using sorivan::text::isByteEscape;
using sorivan::text::tryEncodeCp932;

namespace {

// Bytes that open a two-byte code; expectedRoundTrip and the exhaustive test treat only pairs that
// begin with one of these as possible duplicates.
bool isLead(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Valid second bytes run 0x40..0xFC without 0x7F; canonicalOfDuplicate uses this to reject ED/EE
// codes whose low byte nextCode could never reach.
bool isTrail(unsigned char b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// Next code in CP932 order, skipping the trail bytes that do not exist.
int nextCode(int code) {
    int lead = code >> 8;
    int trail = (code & 0xFF) + 1;
    // 0x7F is no trail, so 0xED7E is followed by 0xED80.
    if (trail == 0x7F)
        ++trail;
    // Past the last trail the walk moves to the next lead, so 0xEDFC is followed by 0xEE40.
    if (trail > 0xFC) {
        trail = 0x40;
        ++lead;
    }
    return lead << 8 | trail;
}

// Codes whose character the converter writes under another code, with that
// code. Worked out from the vendor tables, independently of the codec.
std::optional<int> canonicalOfDuplicate(int code) {
    // Single codes come first; the ranges below cover the runs that map one to one.
    switch (code) {
    // NEC row 13 signs that JIS X 0208 already has.
    case 0x8790:
        return 0x81E0;
    case 0x8791:
        return 0x81DF;
    case 0x8792:
        return 0x81E7;
    case 0x8795:
        return 0x81E3;
    case 0x8796:
        return 0x81DB;
    case 0x8797:
        return 0x81DA;
    case 0x879A:
        return 0x81E6;
    case 0x879B:
        return 0x81BF;
    case 0x879C:
        return 0x81BE;
    // IBM extensions that NEC row 13 or JIS X 0208 already has.
    case 0xFA54:
        return 0x81CA;
    case 0xFA58:
        return 0x878A;
    case 0xFA59:
        return 0x8782;
    case 0xFA5A:
        return 0x8784;
    case 0xFA5B:
        return 0x81E6;
    // NEC-selected IBM extensions.
    case 0xEEF9:
        return 0x81CA;
    default:
        break;
    }
    // Offsets carry over unchanged, so 0xFA4C gives 0x8754 + 2 = 0x8756.
    if (code >= 0xFA4A && code <= 0xFA53)
        return 0x8754 + (code - 0xFA4A);
    // For example 0xEEF0 gives 0xFA41.
    if (code >= 0xEEEF && code <= 0xEEF8)
        return 0xFA40 + (code - 0xEEEF);
    // 0xEEFA..0xEEFC give 0xFA55..0xFA57; 0xEEF9, between these two runs, is handled by the
    // switch.
    if (code >= 0xEEFA && code <= 0xEEFC)
        return 0xFA55 + (code - 0xEEFA);
    // nextCode steps only through valid trails, so a code with trail 0x7F or below 0x40 would
    // never be met by the loop below; the isTrail test makes such codes return nullopt instead.
    if (code >= 0xED40 && code <= 0xEEEC && isTrail(code & 0xFF)) {
        // ED40..EEEC run in step with FA5C..FC4B.
        int nec = 0xED40;
        int ibm = 0xFA5C;
        // Both counters advance one code at a time until the NEC one reaches the code; for example
        // 0xED41 is one step in, giving 0xFA5D.
        while (nec != code) {
            nec = nextCode(nec);
            ibm = nextCode(ibm);
        }
        return ibm;
    }
    return std::nullopt;
}

// Each int keeps only its low 8 bits as a char, so values 0x80 and above give the raw high bytes.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// High byte first, then the low byte.
std::string pairBytes(int code) {
    return bytes({code >> 8, code & 0xFF});
}

// What encode(decode(b)) must give: b with each duplicate code replaced.
// Characters are cut as the import cuts them: a lead byte takes the next byte.
std::string expectedRoundTrip(const std::string& b, bool& hadDuplicate) {
    // Cleared first so a caller's earlier value never leaks through when no duplicate is found.
    hadDuplicate = false;
    std::string out;
    for (std::size_t i = 0; i < b.size();) {
        const auto lead = static_cast<unsigned char>(b[i]);
        // A lead byte followed by any byte, even one that is no trail or another lead, is taken as
        // a pair, as in the decode case where a lead byte takes a lead byte; a lead byte at the
        // end is copied alone.
        if (isLead(lead) && i + 1 < b.size()) {
            const int code = lead << 8 | static_cast<unsigned char>(b[i + 1]);
            // Only whole pairs are looked up, so a duplicate code split across a pair boundary is
            // never replaced.
            if (const auto canonical = canonicalOfDuplicate(code)) {
                hadDuplicate = true;
                out += pairBytes(*canonical);
            } else {
                out += b.substr(i, 2);
            }
            i += 2;
        } else {
            out += b[i++];
        }
    }
    return out;
}

// One expected character of a decoding: a code point, or an escape of a byte.
struct Expect {
    // A code point, or, when escape is set, the raw byte that the escape stands for.
    char32_t c;
    bool escape;
};
Expect ch(char32_t c) {
    return {c, false};
}
Expect esc(int byte) {
    return {static_cast<char32_t>(byte), true};
}

// One decode case: name is used as the trace label, input holds the raw bytes and expected has one
// entry per decoded character.
struct DecodeCase {
    const char* name;
    std::string input;
    std::vector<Expect> expected;
};

} // namespace

// An escape's own code point is not compared; what is checked is that it reports as an escape and
// encodes alone to its byte. The whole decoding must then encode back to the exact input.
TEST(Cp932Decode, MapsBytesAndEscapesWhatCp932LacksByteByByte) {
    const std::vector<DecodeCase> cases = {
        {"ascii, backslash and tilde stay", "a\\~", {ch('a'), ch('\\'), ch('~')}},
        {"control bytes stay",
         bytes({0x00, 0x1A, 0x1C, 0x7F, '\r', '\n'}),
         {ch(0), ch(0x1A), ch(0x1C), ch(0x7F), ch('\r'), ch('\n')}},
        {"kanji and ideographic space",
         "\x8a\xbf\x81\x40\x8e\x9a",
         {ch(U'漢'), ch(U'\u3000'), ch(U'字')}},
        {"half-width katakana", "\xb1\xdf", {ch(U'ｱ'), ch(U'ﾟ')}},
        {"user-defined area", "\xf0\x40\xf9\xfc", {ch(0xE000), ch(0xE757)}},
        {"0x80", "\x80", {esc(0x80)}},
        {"0xA0", "a\xa0", {ch('a'), esc(0xA0)}},
        {"0xFD to 0xFF", "\xfd\xfe\xff", {esc(0xFD), esc(0xFE), esc(0xFF)}},
        {"unassigned pair 0x85 0x40", "\x85\x40", {esc(0x85), ch('@')}},
        {"unassigned pair with high trail", "\x85\xa1", {esc(0x85), esc(0xA1)}},
        {"lead byte with comma after it", "\x81\x2c", {esc(0x81), ch(',')}},
        {"lead byte with DEL after it", "\x81\x7f", {esc(0x81), ch(0x7F)}},
        {"lead byte before CR LF", "\x81\r\n", {esc(0x81), ch('\r'), ch('\n')}},
        {"lead byte at the very end", "x\x81", {ch('x'), esc(0x81)}},
        {"lead byte takes a lead byte", "\x85\x81\x40", {esc(0x85), esc(0x81), ch('@')}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u32string decoded = decodeCp932(c.input);
        // Stops the case when the lengths differ, so the indexed loop never reads past expected.
        ASSERT_EQ(decoded.size(), c.expected.size());
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(isByteEscape(decoded[i]), c.expected[i].escape);
            if (c.expected[i].escape)
                EXPECT_EQ(encodeCp932(decoded.substr(i, 1)),
                          std::string(1, static_cast<char>(c.expected[i].c)));
            else
                EXPECT_EQ(decoded[i], c.expected[i].c);
        }
        // None of these inputs holds a duplicate code, so the bytes must come back exactly.
        EXPECT_EQ(encodeCp932(decoded), c.input);
    }
}

// Every single byte and every pair, so no code of the table escapes the check.
TEST(Cp932RoundTrip, EveryOneAndTwoByteStringComesBackExceptDuplicates) {
    // All 256 single bytes must come back exactly, including lone lead bytes, which decode to
    // escapes.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(encodeCp932(decodeCp932(one)), one) << b;
    }
    // All 65536 pairs, including those whose first byte is no lead and so decode as two single
    // bytes.
    for (int code = 0; code <= 0xFFFF; ++code) {
        const std::string two = pairBytes(code);
        const std::u32string decoded = decodeCp932(two);
        const std::string encoded = encodeCp932(decoded);
        // Only pairs that begin with a lead byte are looked up, the same cut that
        // expectedRoundTrip makes.
        const auto canonical = isLead(code >> 8) ? canonicalOfDuplicate(code) : std::nullopt;
        // A duplicate must decode to one character, encode to its canonical pair, and that pair
        // must decode to the same character, so both codes name one character.
        if (canonical) {
            EXPECT_EQ(encoded, pairBytes(*canonical)) << std::hex << code;
            EXPECT_EQ(decoded.size(), 1u) << std::hex << code;
            EXPECT_EQ(decodeCp932(encoded), decoded) << std::hex << code;
        } else {
            EXPECT_EQ(encoded, two) << std::hex << code;
        }
    }
}

// Spot checks of the helper's table: 0xED40 is the first step of the ED/FA run, 0xFA4A opens the
// range mapped to 0x8754, and 0xEEF9 is the single case mapped to 0x81CA.
TEST(Cp932RoundTrip, DuplicateVendorCodesShareOneCharacter) {
    EXPECT_EQ(decodeCp932("\xed\x40"), U"纊");
    EXPECT_EQ(decodeCp932("\xfa\x5c"), U"纊");
    EXPECT_EQ(encodeCp932(U"纊"), "\xfa\x5c");
    EXPECT_EQ(encodeCp932(decodeCp932("\xfa\x4a")), "\x87\x54"); // Ⅰ
    EXPECT_EQ(encodeCp932(decodeCp932("\xee\xf9")), "\x81\xca"); // ￢
}

// Random byte strings drawn mostly from the bytes that matter: lead bytes of
// the duplicate rows, trails, unmapped bytes, breaks and ASCII.
TEST(Cp932RoundTrip, RandomByteStrings) {
    // Lead bytes of the duplicate rows, trail and unmapped bytes, line breaks and ASCII, so
    // duplicates and broken pairs occur often.
    const std::vector<unsigned char> interesting = {
        0x00, 0x0A, 0x0D, 0x20, 0x22, 0x2C, 0x40, 0x41, 0x5C, 0x7E, 0x7F, 0x80,
        0x81, 0x82, 0x85, 0x87, 0x88, 0x90, 0x9F, 0xA0, 0xA1, 0xDF, 0xE0, 0xEA,
        0xED, 0xEE, 0xEF, 0xF0, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};
    // A fixed seed makes any failing round repeatable; the trace prints it with the round number.
    const std::uint32_t seed = 20240501;
    std::mt19937 random(seed);
    // Lengths 0..48, so the empty string is tried too.
    std::uniform_int_distribution<int> length(0, 48);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<std::size_t> pick(0, interesting.size() - 1);
    // 60% of the bytes come from the pool and the rest from any byte value.
    std::bernoulli_distribution fromPool(0.6);
    int withDuplicates = 0;
    for (int round = 0; round < 50000; ++round) {
        std::string b;
        const int n = length(random);
        for (int i = 0; i < n; ++i)
            b += static_cast<char>(fromPool(random) ? interesting[pick(random)] : anyByte(random));
        SCOPED_TRACE(testing::Message() << "seed " << seed << " round " << round);

        const std::u32string decoded = decodeCp932(b);
        const std::string encoded = encodeCp932(decoded);
        bool hadDuplicate = false;
        const std::string expected = expectedRoundTrip(b, hadDuplicate);
        // Counts the rounds that held a duplicate, for the check after the loop.
        withDuplicates += hadDuplicate;
        // Even where the bytes change, the encoded text must decode to the same characters.
        ASSERT_EQ(decodeCp932(encoded), decoded);
        ASSERT_EQ(encoded, expected);
        if (!hadDuplicate) {
            // With no duplicate in the input, the output must be byte for byte the same.
            ASSERT_EQ(encoded, b);
        }
    }
    // The pool must have reached the exception, or the test proves too little.
    EXPECT_GT(withDuplicates, 100);
}

struct EncodeFailure {
    const char* name;
    std::u32string text;
    char32_t character;
    std::size_t position;
    std::size_t line;
};

// Each case goes through both the throwing encoder and tryEncodeCp932, which must return nullopt
// and write the same position to its out pointer.
TEST(Cp932Encode, RefusesWhatCp932CannotHoldAndSaysWhere) {
    const std::vector<EncodeFailure> cases = {
        {"rare kanji", U"a𠮟", U'𠮟', 1, 1},
        {"emoji on line 3", U"ab\ncd\n😀", U'😀', 6, 3},
        {"CR LF counts once", U"漢字\r\nかな\r\nx😀y", U'😀', 9, 3},
        {"after an escape", decodeCp932("\x80") + U"é", U'é', 1, 1},
        {"byte order mark", U"\uFEFFa", 0xFEFF, 0, 1},
        {"lone surrogate", std::u32string(1, char32_t{0xD800}), 0xD800, 0, 1},
        {"beyond Unicode", std::u32string(1, char32_t{0x110000}), 0x110000, 0, 1},
        {"next to the escapes", std::u32string(1, char32_t{0x10FE7F}), 0x10FE7F, 0, 1},
    };
    for (const EncodeFailure& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            encodeCp932(c.text);
            // Reached only when encodeCp932 returned without throwing.
            ADD_FAILURE() << "no error";
        } catch (const EncodeError& e) {
            EXPECT_EQ(e.character(), c.character);
            EXPECT_EQ(e.position(), c.position);
            EXPECT_EQ(e.line(), c.line);
        }
        // Starts at SIZE_MAX so a position that tryEncodeCp932 never wrote cannot pass as 0.
        std::size_t refused = SIZE_MAX;
        EXPECT_EQ(tryEncodeCp932(c.text, &refused), std::nullopt);
        EXPECT_EQ(refused, c.position);
    }
}

TEST(Cp932Encode, MessageNamesCharacterCodeLineAndPosition) {
    try {
        encodeCp932(U"一\n二𠮟");
        FAIL() << "no error";
    } catch (const EncodeError& e) {
        EXPECT_STREQ(e.what(),
                     "CP932 で表せない文字「𠮟」(U+20B9F) があります（2 行目、先頭から 4 文字目）");
    }
}

// Each line carries a raw 0x80 and the text ends in 0xFD, both of which decode as escapes, so the
// long run mixes escapes with two-byte characters and CR LF.
TEST(Cp932Encode, WholeSheetTextWithEscapesAndLongRuns) {
    // Long, with CR LF and stray bytes mixed in.
    std::string sheet;
    for (int i = 0; i < 3000; ++i)
        sheet += "\x82\xa9\x82\xf1\x82\xb6 (\x8a\xbf\x8e\x9a)\x80\r\n";
    sheet += "\xfd";
    EXPECT_EQ(encodeCp932(decodeCp932(sheet)), sheet);
    // tryEncodeCp932 with no out pointer must give the same bytes as the throwing form.
    EXPECT_EQ(tryEncodeCp932(decodeCp932(sheet)), sheet);
}

TEST(Cp932Encode, ForeignVariantsOfCp932SignsEncode) {
    // Text pasted from elsewhere often carries these instead of CP932's own.
    EXPECT_EQ(encodeCp932(U"\u301C"), "\x81\x60"); // wave dash
    // Only encoding is checked here; the bytes each character must map to are given inline.
    EXPECT_EQ(encodeCp932(U"\u2212"), "\x81\x7c"); // minus sign
    EXPECT_EQ(encodeCp932(U"\u00A5"), "\x5c");     // yen sign
}
