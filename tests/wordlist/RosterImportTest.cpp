/*
 * Checks that readRoster turns roster bytes into the same list of entries whatever the encoding,
 * header, line breaks, quoting, separators or full-width digits, and that bad input throws
 * RosterError. Each test walks a table of cases and tags every failure with the case. An error
 * must give the line it found and a fixed phrase, and must never echo a pupil's name.
 */
#include "wordlist/RosterImport.h"

#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using sorivan::wordlist::readRoster;
using sorivan::wordlist::RosterEntry;
using sorivan::wordlist::RosterError;

namespace {

// Made-up pupils.
const std::vector<RosterEntry> Class = {{1, "森野 こだま", "もりの こだま"},
                                        {2, "川辺 そら", ""},
                                        {12, "星見 ひかり", "ほしみ ひかり"}};

// Puts the FF FE byte order mark first, then writes each code point as two bytes, low byte first,
// so it only fits code points up to U+FFFF, which is all the cases use.
std::string utf16le(const std::u32string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char32_t c : text) {
        bytes += static_cast<char>(c & 0xff);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

} // namespace

TEST(RosterImport, ReadsEveryEncodingAndForm) {
    const std::string utf8 =
        "1,森野 こだま,もりの こだま\n2,川辺 そら\n12,星見 ひかり,ほしみ ひかり\n";
    // Every case must give exactly Class. Pupil 2 has no reading, whether the line stops after the
    // name or ends with an empty third field.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"UTF-8", utf8},
        {"UTF-8 with a BOM and CR LF",
         "\xEF\xBB\xBF出席番号,氏名,ふりがな\r\n1,森野 こだま,もりの こだま\r\n2,川辺 そら\r\n"
         "12,星見 ひかり,ほしみ ひかり\r\n"},
        {"CP932", sorivan::text::encodeCp932(U"1,森野 こだま,もりの こだま\n2,川辺 そら,\n"
                                             U"12,星見 ひかり,ほしみ ひかり\n")},
        {"UTF-16 with a header", utf16le(U"番号,名前\n1,森野 こだま,もりの こだま\n\n2,川辺 そら\n"
                                         U"12,星見 ひかり,ほしみ ひかり")},
        {"quoted fields and tabs",
         "1\t\"森野 こだま\"\tもりの こだま\n\"2\",\"川辺 そら\"\n12,星見 ひかり,ほしみ ひかり\n"},
        {"full-width numbers and spaces around fields",
         "１, 森野 こだま ,もりの こだま\n　２,川辺 そら\n１２,星見 ひかり,ほしみ ひかり\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readRoster(c.bytes), Class) << c.what;
}

// A refusal throws for the whole text rather than skipping the line, so `line` is where reading
// stopped and `says` is a piece the message must hold.
TEST(RosterImport, RefusesTheWholeFileNamingTheLine) {
    const struct {
        std::string text;
        std::size_t line;
        const char* says;
    } cases[] = {
        {"1,森野 こだま\n1,川辺 そら\n", 2, "二度"},
        {"1,森野 こだま\n2,\n", 2, "氏名がありません"},
        {"1,森野 こだま\n0,川辺 そら\n", 2, "1〜99"},
        {"1,森野 こだま\n100,川辺 そら\n", 2, "1〜99"},
        {"出席番号,氏名\n一,森野 こだま\n", 2, "出席番号"},
        {"1,森野 "
         "こだま\n2,"
         "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれ\n",
         2, "40 文字"},
        {"1,森野 こだま,もりの,余計\n", 1, "3 つ"},
        {sorivan::text::encodeCp932(U"1,森野 こだま\n") + "2,\xA0\n", 2, "Shift_JIS"},
    };
    for (const auto& c : cases) {
        try {
            readRoster(c.text);
            ADD_FAILURE() << c.text << " was read";
        } catch (const RosterError& error) {
            EXPECT_EQ(error.line(), c.line) << c.text;
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
            // A pupil's name is never part of a message.
            EXPECT_EQ(std::string(error.what()).find("こだま"), std::string::npos) << error.what();
        }
    }
}

// Forty kana is the longest name kept. The refused case in the test above uses two more, 42 in
// all.
TEST(RosterImport, FortyCharactersAreAName) {
    const std::string forty =
        "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらり";
    EXPECT_EQ(readRoster("99," + forty).front().name, forty);
}

// Empty text and a header followed only by a blank line both give no pupil, and each must throw
// rather than return an empty list.
TEST(RosterImport, AListWithNoPupilIsRefused) {
    EXPECT_THROW(readRoster(""), RosterError);
    EXPECT_THROW(readRoster("出席番号,氏名\n\n"), RosterError);
}
