// Word lists in UTF-8 and UTF-16: which encoding the import decides on, and
// the CP932 cells it makes of them.

#include "wordlist/WordListText.h"
#include "text/Cp932.h"
#include "wordlist/WordListImportDetail.h"
#include "wordlist/WordTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

using sorivan::text::encodeCp932;
using sorivan::wordlist::ByteReader;
using sorivan::wordlist::ImportError;
using sorivan::wordlist::importWordListFrom;
using sorivan::wordlist::importWordListText;
using sorivan::wordlist::importWordListUnicode;
using sorivan::wordlist::readWordListText;
using sorivan::wordlist::TextEncoding;
using sorivan::wordlist::UnencodableCharacterError;
using sorivan::wordlist::WordListText;
using sorivan::wordlist::WordTable;

namespace {

constexpr int Kanji = WordTable::KanjiCol;
constexpr int Reading = WordTable::ReadingCol;

const std::string K = "\x8a\xbf\x8e\x9a";         // 漢字 in CP932
const std::string R = "\x82\xa9\x82\xf1\x82\xb6"; // かんじ in CP932
const std::string U8BOM = "\xEF\xBB\xBF";
const std::string LEBOM = "\xFF\xFE";
const std::string BEBOM = "\xFE\xFF";

// Copies the UTF-8 code units of a u8"" literal byte for byte into a std::string, so UTF-8 inputs
// can be written as readable literals.
std::string u8(std::u8string_view text) {
    return {text.begin(), text.end()};
}

// Writes each UTF-16 code unit as two bytes: high byte first when bigEndian is set, low byte first
// otherwise. For example, u'a' (0x0061) becomes 00 61 big-endian and 61 00 little-endian. No mark
// is added, so cases that need one prepend LEBOM or BEBOM themselves.
std::string utf16(std::u16string_view text, bool bigEndian) {
    std::string out;
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}
std::string le(std::u16string_view text) {
    return utf16(text, false);
}
std::string be(std::u16string_view text) {
    return utf16(text, true);
}

// Hands out text in chunks of at most piece bytes, whatever room the caller offers, and returns 0
// once everything is given. Tests pass it through std::ref so that given advances on this object
// rather than on a copy.
struct PieceReader {
    std::string text;
    std::size_t piece;
    std::size_t given = 0;

    std::size_t operator()(char* buffer, std::size_t size) {
        // n is the smallest of the caller's room, the piece limit and what remains. With 5 bytes
        // and piece 2, successive calls return 2, 2, 1 and then 0.
        const std::size_t n = std::min({size, piece, text.size() - given});
        std::copy_n(text.data() + given, n, buffer);
        given += n;
        return n;
    }
};

WordTable initialised() {
    WordTable table;
    table.initialise();
    return table;
}

// Compares the count, every cell of every row (headings and numbers included) and each data row's
// sentence. ASSERT leaves the helper at the first differing cell, so a bad import reports one
// col,row pair.
void expectSameTable(const WordTable& actual, const WordTable& expected) {
    EXPECT_EQ(actual.DataCount(), expected.DataCount());
    for (int row = 0; row < WordTable::RowCount; ++row)
        for (int col = 0; col < WordTable::ColCount; ++col)
            ASSERT_EQ(actual.cell(col, row), expected.cell(col, row)) << col << ',' << row;
    for (int row = WordTable::FirstDataRow; row <= WordTable::LastDataRow; ++row)
        ASSERT_EQ(actual.sentence(row), expected.sentence(row)) << "sentence " << row;
}

std::string repeatLines(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line;
    return text;
}

// Gives each encoding a printable name so EXPECT_STREQ shows readable values on failure; any value
// outside the four cases gives "?".
const char* name(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Cp932:
        return "CP932";
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Utf16LE:
        return "UTF-16LE";
    case TextEncoding::Utf16BE:
        return "UTF-16BE";
    }
    return "?";
}

} // namespace

TEST(WordListText, DecidesTheEncodingFromTheKeptBytes) {
    struct Case {
        const char* name;
        std::string file;
        TextEncoding encoding;
        bool marked;
        std::string kept;
    };
    const std::string kanjiU8 = u8(u8"漢字,かんじ");
    const std::string lines1999 = repeatLines("a\n", 1999);
    const std::vector<Case> cases = {
        {"empty file", "", TextEncoding::Cp932, false, ""},
        {"pure ASCII stays CP932", "abc,def\r\n", TextEncoding::Cp932, false, "abc,def\r\n"},
        {"CP932 kanji and kana", K + "," + R, TextEncoding::Cp932, false, K + "," + R},
        {"UTF-8 without a mark", kanjiU8, TextEncoding::Utf8, false, kanjiU8},
        {"UTF-8 mark dropped", U8BOM + kanjiU8, TextEncoding::Utf8, true, kanjiU8},
        {"UTF-8 mark only", U8BOM, TextEncoding::Utf8, true, ""},
        {"UTF-8 mark over ASCII", U8BOM + "a,b", TextEncoding::Utf8, true, "a,b"},
        {"UTF-16LE mark only", LEBOM, TextEncoding::Utf16LE, true, ""},
        {"UTF-16BE mark only", BEBOM, TextEncoding::Utf16BE, true, ""},
        {"UTF-16LE", LEBOM + le(u"漢字\tかんじ"), TextEncoding::Utf16LE, true, le(u"漢字\tかんじ")},
        {"UTF-16BE", BEBOM + be(u"漢字,かんじ"), TextEncoding::Utf16BE, true, be(u"漢字,かんじ")},
        {"UTF-16 odd byte at the end stays", LEBOM + "A", TextEncoding::Utf16LE, true, "A"},
        {"half a mark is CP932", "\xEF\xBB", TextEncoding::Cp932, false, "\xEF\xBB"},
        // Halfwidth ﾐｱ in CP932 is D0 B1, which is also UTF-8 for б.
        {"CP932 that is valid UTF-8", "\xD0\xB1", TextEncoding::Utf8, false, "\xD0\xB1"},
        {"lone halfwidth kana", "\xB1", TextEncoding::Cp932, false, "\xB1"},
        {"overlong slash", "\xC0\xAF", TextEncoding::Cp932, false, "\xC0\xAF"},
        {"overlong three bytes", "\xE0\x80\xAF", TextEncoding::Cp932, false, "\xE0\x80\xAF"},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", TextEncoding::Cp932, false, "\xF0\x8F\xBF\xBF"},
        {"surrogate", "\xED\xA0\x80", TextEncoding::Cp932, false, "\xED\xA0\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", TextEncoding::Cp932, false, "\xF4\x90\x80\x80"},
        {"F5 lead", "\xF5\x80\x80\x80", TextEncoding::Cp932, false, "\xF5\x80\x80\x80"},
        {"U+10FFFF itself", "\xF4\x8F\xBF\xBF", TextEncoding::Utf8, false, "\xF4\x8F\xBF\xBF"},
        {"four-byte character", u8(u8"𠮟"), TextEncoding::Utf8, false, u8(u8"𠮟")},
        {"sequence cut at the end", "\xE6\xBC", TextEncoding::Cp932, false, "\xE6\xBC"},
        {"sequence cut by a break", "\xE6\xBC\n\xA2", TextEncoding::Cp932, false, "\xE6\xBC\n\xA2"},
        {"lone continuation", "a\x80", TextEncoding::Cp932, false, "a\x80"},
        {"invalid byte after a NUL is not looked at", kanjiU8 + std::string(1, '\0') + "\x82",
         TextEncoding::Utf8, false, kanjiU8},
        {"invalid byte after line 1999 is not looked at", kanjiU8 + "\n" + lines1999 + "\x82",
         TextEncoding::Utf8, false, kanjiU8 + "\n" + repeatLines("a\n", 1998)},
        // Without a mark, UTF-16 is known by the NUL beside each ASCII
        // separator of its first line, if that line is all Shift_JIS has.
        {"UTF-16LE without a mark", le(u"漢字,かんじ\r\n漢字"), TextEncoding::Utf16LE, false,
         le(u"漢字,かんじ\r\n漢字")},
        {"UTF-16BE without a mark", be(u"漢字\tかんじ"), TextEncoding::Utf16BE, false,
         be(u"漢字\tかんじ")},
        {"unmarked UTF-16 with a break only", be(u"漢字\nかんじ"), TextEncoding::Utf16BE, false,
         be(u"漢字\nかんじ")},
        {"unmarked UTF-16 of ASCII", le(u"a b"), TextEncoding::Utf16LE, false, le(u"a b")},
        // 不 上 三 本 end in the bytes of CR, LF, TAB and comma.
        {"unmarked UTF-16 with separator bytes in kanji", le(u"不上三本,ふ"), TextEncoding::Utf16LE,
         false, le(u"不上三本,ふ")},
        {"unmarked UTF-16 odd byte at the end stays", le(u"a,b") + "c", TextEncoding::Utf16LE,
         false, le(u"a,b") + "c"},
        {"unmarked UTF-16 separator late in the first 4 KiB",
         repeatLines(le(u"漢"), 2047) + le(u","), TextEncoding::Utf16LE, false,
         repeatLines(le(u"漢"), 2047) + le(u",")},
        {"unmarked UTF-16 separator beyond the first 4 KiB",
         repeatLines(le(u"漢"), 2048) + le(u","), TextEncoding::Cp932, false,
         repeatLines("\x22\x6F", 2048) + ","},
        {"unmarked UTF-16 first line without a separator", le(u"漢字かんじ"), TextEncoding::Cp932,
         false, le(u"漢字かんじ")},
        {"unmarked UTF-16 first line with a character Shift_JIS lacks", le(u"é,e"),
         TextEncoding::Cp932, false, "\xE9"},
        {"unmarked UTF-16 first line with a control", le(u"a\x01,b"), TextEncoding::Cp932, false,
         "a"},
        {"CP932 with a stray NUL after its first line", K + "," + R + "\r\n" + '\0' + "x",
         TextEncoding::Cp932, false, K + "," + R + "\r\n"},
        {"CP932 with a stray NUL after a comma", K + "," + '\0' + R, TextEncoding::Cp932, false,
         K + ","},
        {"CP932 with a stray NUL before a break", "ab,c\r" + std::string(1, '\0') + "\n",
         TextEncoding::Cp932, false, "ab,c\r"},
        {"CP932 with a stray NUL after LF lines", "ab\ncd,\n" + std::string(1, '\0'),
         TextEncoding::Cp932, false, "ab\ncd,\n"},
        {"UTF-16 breaks are units", LEBOM + "\x0D\x0A" + le(u"\r\n") + le(u"x"),
         TextEncoding::Utf16LE, true, "\x0D\x0A" + le(u"\r\n") + le(u"x")},
        {"UTF-16 NUL ends the text", LEBOM + le(u"a") + std::string(2, '\0') + le(u"b"),
         TextEncoding::Utf16LE, true, le(u"a")},
        {"UTF-16 zero byte is no NUL", BEBOM + be(u"\u4100") + be(u"b"), TextEncoding::Utf16BE,
         true, be(u"\u4100b")},
        {"UTF-16 keeps 1999 lines", LEBOM + le(u"x\r\n") + repeatLines(le(u"y\r\n"), 2500),
         TextEncoding::Utf16LE, true, le(u"x\r\n") + repeatLines(le(u"y\r\n"), 1997) + le(u"y\r")},
        {"UTF-16 CR then LF across the limit",
         BEBOM + repeatLines(be(u"y\n"), 1998) + be(u"z\r\nw"), TextEncoding::Utf16BE, true,
         repeatLines(be(u"y\n"), 1998) + be(u"z\r")},
    };
    // Each case is read in pieces of 1, 2, 3 and 4096 bytes, so a mark, a UTF-8 sequence or a
    // UTF-16 unit split across reads must give the same result as one read.
    for (const Case& c : cases) {
        for (std::size_t piece :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4096}}) {
            SCOPED_TRACE(testing::Message() << c.name << ", pieces of " << piece);
            PieceReader reader{c.file, piece};
            const WordListText text = readWordListText(std::ref(reader), 1999, piece);
            EXPECT_STREQ(name(text.encoding), name(c.encoding));
            EXPECT_EQ(text.marked, c.marked);
            // Compares with == and reports only the two sizes, which keeps raw bytes out of the
            // failure message.
            EXPECT_TRUE(text.bytes == c.kept)
                << text.bytes.size() << " bytes kept, " << c.kept.size() << " expected";
        }
    }
}

TEST(WordListText, ReadsOnlyWhatTheFirstLinesNeed) {
    // An endless UTF-16 file: the reading stops after line 1999.
    std::size_t given = 0;
    const std::string unit = le(u"漢,か\n");
    // The reader always fills the whole buffer and never returns 0, so it never signals an end.
    // Bytes 0 and 1 are the little-endian mark, and after them unit repeats forever.
    const ByteReader endless = [&](char* buffer, std::size_t size) {
        const std::string all = LEBOM + unit;
        for (std::size_t i = 0; i < size; ++i) {
            const std::size_t at = given + i;
            buffer[i] = at < 2 ? all[at] : unit[(at - 2) % unit.size()];
        }
        given += size;
        return size;
    };
    const WordListText text = readWordListText(endless, 1999, 4096);
    EXPECT_EQ(text.bytes.size(), 1999 * unit.size());
    // Reading may go past what is kept by at most the 2-byte mark plus one 4096-byte read.
    EXPECT_LE(given, 2 + 1999 * unit.size() + 4096);
}

// The expected kanji and reading cells of one row once the import has run.
struct Row {
    int row;
    std::string kanji;
    std::string reading;
};

// Each file is imported into a table whose rows 1 to 3 hold old1 to old3. A successful import
// changes only the listed cells; a failing one must leave the table exactly as it was.
TEST(WordListText, UnicodeListsBecomeCp932CellsOrChangeNothing) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<Row> rows; // rows set by the import; none when it fails
        std::string error;     // the message; empty when the import succeeds
    };
    const std::string path = "/lists/words.csv";
    // Builds the message expected for a failure: the path, the line number, then the reason.
    const auto failsAt = [&](int line, const std::string& what) {
        return "ファイル " + path + " の " + std::to_string(line) + " 行目" + what;
    };
    // The character appears in the message either as itself or, in some cases shown below, as its
    // U+ code.
    const auto unencodable = [&](int line, const std::string& character) {
        return failsAt(line, "の「" + character + "」は Shift_JIS で表せません");
    };
    const std::vector<Case> cases = {
        {"UTF-8 with a mark", U8BOM + u8(u8"漢字,かんじ\r\n"), {{1, K, R}}, ""},
        {"UTF-8 without a mark", u8(u8"漢字 かんじ\n\n漢字"), {{1, K, R}, {3, K, "old3"}}, ""},
        {"UTF-16LE with TABs",
         LEBOM + le(u"漢字\tかんじ\r\n漢字\t\t\tかんじ"),
         {{1, K, R}, {2, K, R}},
         ""},
        {"UTF-16BE", BEBOM + be(u"漢字,かんじ"), {{1, K, R}}, ""},
        {"UTF-16 CR LF, CR, LF and LF CR",
         LEBOM + le(u"a\r\nb\rc\nd\n\re"),
         {{1, "a", "old1"}, {2, "b", "old2"}, {3, "c", "old3"}, {4, "d", ""}, {6, "e", ""}},
         ""},
        {"UTF-16LE without a mark", le(u"漢字,かんじ\r\n漢字"), {{1, K, R}, {2, K, "old2"}}, ""},
        {"UTF-16BE without a mark, a character Shift_JIS lacks on line 2",
         be(u"漢字,かんじ\n𠮟る"),
         {},
         unencodable(2, "𠮟")},
        {"CP932 with a stray NUL stays CP932", K + "," + R + "\r\n" + '\0' + "x", {{1, K, R}}, ""},
        {"quotes and commas",
         u8(u8"\"漢,\"\"字\"\"\",かんじ"),
         {{1, "\x8a\xbf,\"\x8e\x9a\"", R}},
         ""},
        {"wave dash and minus sign", u8(u8"\u301C,\u2212"), {{1, "\x81\x60", "\x81\x7c"}}, ""},
        {"yen sign, overline and halfwidth kana",
         u8(u8"\u00A5\u203E,\uFF71"),
         {{1, "\x5c\x7e", "\xb1"}},
         ""},
        {"CP932 halfwidth that reads as UTF-8", "\xD0\xB1", {{1, "\x84\x71", "old1"}}, ""},
        {"unencodable in field 3 is dropped", u8(u8"漢字,かんじ,𠮟😀é"), {{1, K, R}}, ""},
        {"unencodable on line 2000 is not read",
         u8(u8"漢字\n") + repeatLines("\n", 1998) + u8(u8"𠮟"),
         {{1, K, "old1"}},
         ""},
        {"invalid UTF-8 after line 1999 is not read",
         U8BOM + u8(u8"漢字\n") + repeatLines("\n", 1998) + "\xFF",
         {{1, K, "old1"}},
         ""},
        {"unencodable kanji", u8(u8"漢字,かんじ\n漢字\n𠮟る,しかる"), {}, unencodable(3, "𠮟")},
        {"unencodable in field 2", U8BOM + u8(u8"笑,😀"), {}, unencodable(1, "😀")},
        {"accented letter in UTF-16", LEBOM + le(u"a\r\ncafé"), {}, unencodable(2, "é")},
        {"unencodable inside quotes", u8(u8"\"a,b\",\"ü\""), {}, unencodable(1, "ü")},
        {"second mark inside the text", U8BOM + U8BOM + "a", {}, unencodable(1, "U+FEFF")},
        {"C1 control named by its code", u8(u8"a\u0085b"), {}, unencodable(1, "U+0085")},
        {"byte escapes are no characters",
         u8(u8"\U0010FE81\U0010FE40"),
         {},
         unencodable(1, u8(u8"\U0010FE81"))},
        {"marked UTF-8 with an invalid byte",
         U8BOM + u8(u8"漢字\r\n") + "\x82\xA9",
         {},
         failsAt(2, "は UTF-8 として読めません")},
        {"marked UTF-8 overlong",
         U8BOM + "a\nb\n\xC0\xAF",
         {},
         failsAt(3, "は UTF-8 として読めません")},
        {"marked UTF-8 cut at the end",
         U8BOM + "\xE6\xBC",
         {},
         failsAt(1, "は UTF-8 として読めません")},
        {"lone high surrogate",
         LEBOM + le(u"a\nb\r\n") + std::string("\x00\xD8", 2) + le(u"c"),
         {},
         failsAt(3, "は UTF-16 として読めません")},
        {"lone low surrogate",
         BEBOM + be(u"x") + std::string("\xDC\x00", 2) + be(u"y"),
         {},
         failsAt(1, "は UTF-16 として読めません")},
        {"high surrogate at the end",
         LEBOM + le(u"x\r") + "\x3D\xD8",
         {},
         failsAt(2, "は UTF-16 として読めません")},
        {"odd length", LEBOM + le(u"漢字\n") + "A", {}, failsAt(2, "は UTF-16 として読めません")},
        {"surrogate pair is one character", LEBOM + le(u"a,𠮟"), {}, unencodable(1, "𠮟")},
    };
    for (const Case& c : cases) {
        // Pieces of 1 byte and of 64 KiB check that results do not depend on how the reads are
        // split.
        for (std::size_t piece : {std::size_t{1}, std::size_t{64 * 1024}}) {
            SCOPED_TRACE(testing::Message() << c.name << ", pieces of " << piece);
            WordTable table = initialised();
            // Prefilled rows show which cells a successful import leaves alone and whether a
            // failed one wrote anything.
            for (int row = 1; row <= 3; ++row) {
                table.setCell(Kanji, row, "old" + std::to_string(row));
                table.setCell(Reading, row, "old" + std::to_string(row));
            }
            // setCell does not update the count, so both tables are recounted before the import
            // and the comparison.
            table.recount();
            WordTable expected = table;
            for (const Row& r : c.rows) {
                expected.setCell(Kanji, r.row, r.kanji);
                expected.setCell(Reading, r.row, r.reading);
            }
            expected.recount();
            PieceReader reader{c.file, piece};
            // On success the case must expect no error, and on ImportError the message must match
            // exactly. Either way, the table is compared afterwards.
            try {
                importWordListFrom(table, std::ref(reader), path, piece);
                EXPECT_EQ(c.error, "") << "no error";
            } catch (const ImportError& e) {
                EXPECT_EQ(e.what(), c.error);
            }
            expectSameTable(table, expected);
        }
    }
}

TEST(WordListText, CuttingFirstGivesWhatEncodingFirstGives) {
    // Random texts of separators, quotes, breaks and characters CP932 has:
    // importing them as Unicode must fill the cells that importing their
    // CP932 bytes fills. Every second text gets one character CP932 lacks,
    // and the same text with that character made "?" (which the alphabet
    // lacks) shows where it lands: in a kanji or reading cell, the import
    // must refuse that character on that line and leave the table as it
    // was; anywhere else it must go through as if it were "?".
    const std::u32string alphabet = U" \t,,\"\"\r\n\nax漢字か\u301C\u2212\u00A5\uFF71\u3000";
    const std::u32string lacking = U"𠮟é\U0001F600";
    // The fixed seed repeats the same 3000 texts on every run.
    std::mt19937 random(11);
    int refused = 0;
    int passedOver = 0;
    for (int i = 0; i < 3000; ++i) {
        std::u32string text;
        // Each text is 0 to 29 characters long, all drawn from the alphabet.
        const int n = static_cast<int>(random() % 30);
        for (int k = 0; k < n; ++k)
            text += alphabet[random() % alphabet.size()];
        std::u32string withQuestionMark = text;
        char32_t planted = 0;
        // Only odd-numbered, non-empty texts get a planted character; for the rest, planted stays
        // 0 and both texts are equal.
        if (i % 2 == 1 && !text.empty()) {
            const std::size_t at = random() % text.size();
            planted = lacking[random() % lacking.size()];
            text[at] = planted;
            withQuestionMark[at] = U'?';
        }
        SCOPED_TRACE(i);
        WordTable unicode = initialised();
        WordTable cp932 = initialised();
        // The reference table comes from the CP932 bytes of the "?" version.
        importWordListText(cp932, encodeCp932(withQuestionMark));
        int line = 0; // of the cell the planted character reaches, 0 for none
        // The alphabet has no "?", so the first row whose kanji cell, reading cell or sentence
        // holds one is the planted character's line. The scan stops once line is set.
        for (int row = WordTable::FirstDataRow; row <= WordTable::LastDataRow && line == 0; ++row) {
            for (const int col : {Kanji, Reading})
                if (cp932.cell(col, row).find('?') != std::string::npos)
                    line = row;
            // A sentence is kept too.
            if (cp932.sentence(row).find('?') != std::string::npos)
                line = row;
        }
        // This covers texts with nothing planted as well as those whose planted character fell
        // outside the checked cells and sentences.
        if (line == 0) {
            // Any refusal here is a wrong one, and fails the test as it is thrown.
            importWordListUnicode(unicode, text, "/w.csv");
            expectSameTable(unicode, cp932);
            // Counts the planted characters that passed through without a refusal.
            passedOver += planted != 0 ? 1 : 0;
            continue;
        }
        try {
            importWordListUnicode(unicode, text, "/w.csv");
            ADD_FAILURE() << "the character on line " << line << " went through";
        } catch (const UnencodableCharacterError& e) {
            // The error must name the line found above and the exact code point that was planted.
            EXPECT_EQ(e.line(), static_cast<std::size_t>(line));
            EXPECT_EQ(e.character(), planted);
        }
        // A refused import leaves the table as freshly initialised.
        expectSameTable(unicode, initialised());
        ++refused;
    }
    // Both outcomes must have occurred at least once, so the random texts reach both paths.
    EXPECT_GT(refused, 0);
    EXPECT_GT(passedOver, 0);
}
