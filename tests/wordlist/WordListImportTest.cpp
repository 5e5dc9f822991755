/*
 * Tests the word-list import: splitLines and splitFields cut CP932 text into lines and fields,
 * readLeadingLines pulls only the bytes needed for a number of lines from a reader that hands out
 * chunks, and importWordList writes a file's lines into a WordTable's rows and reports the
 * non-blank lines beyond the last row. Failed imports must leave the table exactly as it was,
 * count included. Helpers make a temporary folder, a ready table, numbered CSV text and a chunked
 * reader that records how much it handed out.
 */
#include "wordlist/WordListImportDetail.h"

#include "wordlist/WordTable.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using sorivan::wordlist::ByteReader;
using sorivan::wordlist::ImportError;
using sorivan::wordlist::ImportReport;
using sorivan::wordlist::importWordList;
using sorivan::wordlist::importWordListText;
using sorivan::wordlist::linesNotReadMessage;
using sorivan::wordlist::readLeadingLines;
using sorivan::wordlist::splitFields;
using sorivan::wordlist::splitLines;
using sorivan::wordlist::WordTable;

namespace {

// Short names for the two columns an import writes.
constexpr int Kanji = WordTable::KanjiCol;
constexpr int Reading = WordTable::ReadingCol;

// CP932 bytes of the words the cases use.
const std::string KANJI = "\x8a\xbf\x8e\x9a";                 // 漢字
const std::string KANJI_READING = "\x82\xa9\x82\xf1\x82\xb6"; // かんじ
const std::string IDEO_SPACE = "\x81\x40";                    // U+3000

// Copies views into owned strings so gtest can compare and print them against plain string
// vectors.
std::vector<std::string> strings(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

class TempDir {
public:
    // mkdtemp replaces the XXXXXX in place, so the pattern's own buffer (writable through data())
    // becomes the folder's name.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "sorivan-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Gives the owner back all rights on the file the permission test locks, then removes the
    // tree. The error codes are ignored so neither step can throw from the destructor, even when
    // that file does not exist.
    ~TempDir() {
        std::error_code ignored;
        fs::permissions(path_ / "locked.csv", fs::perms::owner_all, ignored);
        fs::remove_all(path_, ignored);
    }
    fs::path write(const std::string& name, const std::string& bytes) const {
        const fs::path file = path_ / name;
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the path is returned. Binary mode writes them unchanged.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Every test table is initialised before cells are set or a file is imported into it.
WordTable initialised() {
    WordTable table;
    table.initialise();
    return table;
}

// Builds one "tag<i>,r<i>" line per number with CR LF breaks; (1, 2, "k") gives
// "k1,r1\r\nk2,r2\r\n".
std::string numberedLines(int first, int last, const std::string& tag) {
    std::string text;
    for (int i = first; i <= last; ++i)
        text += tag + std::to_string(i) + "," + "r" + std::to_string(i) + "\r\n";
    return text;
}

// Compares the count and then every cell. ASSERT leaves this helper at the first cell that
// differs, so one bad table reports one line, not thousands.
void expectSameTable(const WordTable& actual, const WordTable& expected) {
    EXPECT_EQ(actual.DataCount(), expected.DataCount());
    for (int row = 0; row < WordTable::RowCount; ++row)
        for (int col = 0; col < WordTable::ColCount; ++col)
            ASSERT_EQ(actual.cell(col, row), expected.cell(col, row)) << col << ',' << row;
}

// Hands out `text` in pieces of at most `piece` bytes and counts what it gave.
struct PieceReader {
    std::string text;
    std::size_t piece;
    std::size_t given = 0;

    // Gives the least of the buffer size, the piece size and what is left. Once the text is used
    // up it returns 0, which marks the end. For "abc" with piece 2 and a buffer of 7 it gives 2,
    // then 1, then 0.
    std::size_t operator()(char* buffer, std::size_t size) {
        const std::size_t n = std::min({size, piece, text.size() - given});
        std::copy_n(text.data() + given, n, buffer);
        given += n;
        return n;
    }
};

} // namespace

// CR, LF and CR LF each end one line, a break at the very end adds no line, a NUL ends the text,
// and maxLines keeps only the first lines. The 0x81 case shows a CP932 lead byte does not swallow
// the LF after it.
TEST(SplitLines, BreaksNulAndLimit) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t maxLines;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"empty text", "", SIZE_MAX, {}},
        {"no break at the end", "a", SIZE_MAX, {"a"}},
        {"break at the end adds no line", "a\n", SIZE_MAX, {"a"}},
        {"CR LF is one break", "a\r\nb\r\n", SIZE_MAX, {"a", "b"}},
        {"CR alone", "a\rb", SIZE_MAX, {"a", "b"}},
        {"LF CR is two breaks", "a\n\rb", SIZE_MAX, {"a", "", "b"}},
        {"only breaks", "\r\n\n\r", SIZE_MAX, {"", "", ""}},
        {"CR CR LF", "a\r\r\nb", SIZE_MAX, {"a", "", "b"}},
        {"text ends at NUL", std::string("a\nb\0c\nd", 7), SIZE_MAX, {"a", "b"}},
        {"NUL first", std::string("\0a\n", 3), SIZE_MAX, {}},
        {"lead byte keeps no break", "\x81\nb", SIZE_MAX, {"\x81", "b"}},
        {"cut to the limit", "a\nb\nc", 2, {"a", "b"}},
        {"limit zero", "a", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(strings(splitLines(c.text, c.maxLines)), c.expected);
    }
}

// Commas, blanks, tabs and control bytes separate fields. Quotes only count at the start of a
// field, and a CP932 lead byte always takes the next byte with it, so a comma, space or quote
// there is part of the character.
TEST(SplitFields, CutsLinesAsTheWordListRulesSay) {
    struct Case {
        const char* name;
        std::string line;
        std::vector<std::string> expected;
    };
    const std::string K = KANJI;
    const std::string R = KANJI_READING;
    const std::vector<Case> cases = {
        {"comma", K + "," + R, {K, R}},
        {"space for a comma", K + " " + R, {K, R}},
        {"tab and control bytes separate", K + "\t" + R + "\x01x", {K, R, "x"}},
        {"blanks around the comma", "  " + K + " ,\t " + R + "  ", {K, R}},
        {"only one field", K, {K}},
        {"comma first gives empty field", "," + R, {"", R}},
        {"two commas give an empty field", K + ",," + R, {K, "", R}},
        {"comma at the end adds nothing", K + ",", {K}},
        {"lone comma", ",", {""}},
        {"empty line", "", {}},
        {"only blanks", " \t ", {}},
        {"quoted keeps spaces and commas", "\" a, b \"," + R, {" a, b ", R}},
        {"doubled quote is one", "\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"empty quoted field", "\"\",x", {"", "x"}},
        {"unterminated quote runs to the end", "\"a, b", {"a, b"}},
        {"doubled quote at the end of an unterminated field", "\"a\"\"", {"a\""}},
        {"text after closing quote starts a field", "\"ab\"cd,e", {"ab", "cd", "e"}},
        {"quote inside a plain field is ordinary", "a\"b,c", {"a\"b", "c"}},
        {"ideographic space is no separator",
         K + IDEO_SPACE + K + "," + R,
         {K + IDEO_SPACE + K, R}},
        {"DEL is no separator",
         "a\x7f"
         "b",
         {"a\x7f"
          "b"}},
        {"0x81 0x2C is one character", "\x81,x,y", {"\x81,x", "y"}},
        {"lead byte hides a space", "a\x81 b", {"a\x81 b"}},
        {"lead byte hides a quote in a quoted field", "\"\x81\"\",x", {"\x81\"", "x"}},
        {"lead byte at the end stands alone", "a,\x81", {"a", "\x81"}},
        {"lead byte before the comma of a kanji", K + "\x95,\x5c", {K + "\x95,\x5c"}},
        {"0x5C trail is no escape", "\x95\x5c,x", {"\x95\x5c", "x"}},
        {"NUL ends the line", std::string("a\0,b", 4), {"a"}},
        // The third field, a sentence, keeps its spaces up to a comma or a TAB.
        {"third field keeps its spaces", "a b c d  e  ", {"a", "b", "c d  e"}},
        {"third field up to a comma", "a,b,c d,e f", {"a", "b", "c d", "e", "f"}},
        {"third field up to a TAB", "a\tb\tc d\te", {"a", "b", "c d", "e"}},
        {"quoted third field", "a,b, \"c, d\" ,e", {"a", "b", "c, d", "e"}},
        {"lead byte hides a space in the third field", "a,b,\x81 \x81 ", {"a", "b", "\x81 \x81 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitFields(c.line), c.expected);
        // Stopping after a few fields leaves those fields as they were.
        for (std::size_t max = 0; max <= c.expected.size() + 1; ++max) {
            const std::size_t n = std::min(max, c.expected.size());
            EXPECT_EQ(splitFields(c.line, max),
                      std::vector<std::string>(c.expected.begin(), c.expected.begin() + n))
                << "at most " << max;
        }
    }
}

// For every text, line limit and chunk size, the lines kept must match cutting the whole text, and
// what is kept must be a leading part of the text with no NUL in it.
TEST(ReadLeadingLines, EqualsCuttingTheWholeTextForEveryChunkSize) {
    std::vector<std::string> texts = {
        "",
        "a",
        "a\r\nb\r\n",
        "a\r\n\r\nb",
        "\r\n\r\n\r\n",
        "a\n\rb\r",
        std::string("ab\0cd\n", 6),
        "one\rtwo\nthree\r\nfour",
        "x\r",
        "\r\n",
    };
    // A fixed seed gives the same 300 random texts on each run. The alphabet mixes both break
    // bytes, a comma, a NUL and a lead byte so they fall on every chunk boundary.
    std::mt19937 random(7);
    const char alphabet[] = {'a', ',', '\r', '\n', '\0', '\x81'};
    for (int i = 0; i < 300; ++i) {
        std::string t;
        const int n = static_cast<int>(random() % 40);
        for (int k = 0; k < n; ++k)
            t += alphabet[random() % sizeof alphabet];
        texts.push_back(t);
    }
    for (const std::string& text : texts) {
        for (std::size_t maxLines : {0u, 1u, 2u, 3u, 5u, 100u}) {
            for (std::size_t chunk = 1; chunk <= 7; ++chunk) {
                SCOPED_TRACE(testing::Message() << testing::PrintToString(text) << " lines "
                                                << maxLines << " chunk " << chunk);
                PieceReader reader{text, chunk};
                // std::ref passes the one reader, so the bytes it has handed out are counted on
                // this object rather than on a copy.
                const std::string kept = readLeadingLines(std::ref(reader), maxLines, chunk);
                ASSERT_EQ(strings(splitLines(kept, maxLines)), strings(splitLines(text, maxLines)));
                ASSERT_EQ(kept, text.substr(0, kept.size()));
                ASSERT_EQ(kept.find('\0'), std::string::npos);
            }
        }
    }
}

TEST(ReadLeadingLines, StopsOnceTheLastLineIsComplete) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t chunk;
        std::string kept;
        std::size_t maxRead; // bytes the reader may have handed out
    };
    const std::vector<Case> cases = {
        {"stops at the break of the last line", "a\nb\nc\nd\n", 1, "a\nb\n", 4},
        {"CR at a chunk end, LF in the next", "a\rb\r\nc\nd", 2, "a\rb\r", 4},
        {"LF after a CR at a chunk end is no new line", "a\r\nb\nc", 2, "a\r\nb\n", 6},
        {"last line without break waits for the end", "a\nbcd", 2, "a\nbcd", 5},
        {"NUL stops at once", std::string("a\0bbbbbbbbb", 11), 2, "a", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieceReader reader{c.text, c.chunk};
        EXPECT_EQ(readLeadingLines(std::ref(reader), 2, c.chunk), c.kept);
        EXPECT_LE(reader.given, c.maxRead);
    }
}

// The reader never returns 0, so the function can only end by counting lines. Each 5-byte "ab,c\n"
// is one line: 1999 lines keep 9995 bytes, and at most one more 4096-byte chunk may be read past
// them.
TEST(ReadLeadingLines, EndlessInputEndsAfterTheLinesItNeeds) {
    std::size_t given = 0;
    const ByteReader endless = [&](char* buffer, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            buffer[i] = "ab,c\n"[(given + i) % 5];
        given += size;
        return size;
    };
    const std::string kept = readLeadingLines(endless, 1999, 4096);
    EXPECT_EQ(splitLines(kept).size(), 1999u);
    EXPECT_EQ(kept.size(), 1999u * 5);
    EXPECT_LE(given, 1999u * 5 + 4096);
}

// The first read fills the buffer with 'a' and no break, so a second read is needed, and it
// throws. The exception must reach the caller rather than end the text early.
TEST(ReadLeadingLines, ReadFailureMidwayReachesTheCaller) {
    int calls = 0;
    const ByteReader failing = [&](char* buffer, std::size_t size) -> std::size_t {
        if (++calls > 1)
            throw std::runtime_error("read error");
        std::fill_n(buffer, size, 'a');
        return size;
    };
    EXPECT_THROW(readLeadingLines(failing, 1999, 16), std::runtime_error);
}

// One row's expected kanji and reading cells.
struct Row {
    int row;
    std::string kanji;
    std::string reading;
};

// Each case starts from a fresh table holding `before`. The expected table is that table with
// `after` applied and recounted, and the import must match it in every cell and in the count.
TEST(ImportWordList, WritesFieldsIntoRowsAndRecounts) {
    struct Case {
        const char* name;
        std::vector<Row> before;
        std::string file;
        std::vector<Row> after; // rows to check; all others must be as before
        int count;
    };
    const std::string K = KANJI;
    const std::string R = KANJI_READING;
    // 漢字,かんじ saved as UTF-8.
    const std::string utf8 = "\xe6\xbc\xa2\xe5\xad\x97,\xe3\x81\x8b\xe3\x82\x93\xe3\x81\x98";
    // A line with only the kanji leaves the old reading. A third field is dropped. A blank line
    // uses up its row number without writing to it. The import never clears rows, and a UTF-8 file
    // lands as the same CP932 bytes.
    const std::vector<Case> cases = {
        {"kanji and reading", {}, K + "," + R + "\r\n", {{1, K, R}}, 1},
        {"space for the comma", {}, K + " " + R, {{1, K, R}}, 1},
        {"kanji only keeps the reading", {{1, "old", "yomi"}}, K, {{1, K, "yomi"}}, 1},
        {"comma first empties the kanji", {{1, "old", "yomi"}}, "," + R, {{1, "", R}}, 0},
        {"third field dropped", {}, K + ",," + R, {{1, K, ""}}, 1},
        {"quoted first field", {}, "\"a, \"\"b\"\" c\"," + R, {{1, "a, \"b\" c", R}}, 1},
        {"empty file recounts what is there", {{1, "a", ""}, {5, "b", ""}}, "", {}, 2},
        {"only breaks change nothing", {{2, "a", "x"}}, "\r\n\r\n\n", {}, 1},
        {"blank line keeps its row",
         {},
         "a,x\r\n\r\nc,z\r\n",
         {{1, "a", "x"}, {2, "", ""}, {3, "c", "z"}},
         2},
        {"blank line keeps an old row",
         {{2, "old", "o"}},
         "a\n\nc",
         {{1, "a", ""}, {2, "old", "o"}, {3, "c", ""}},
         3},
        {"LF CR makes an empty line", {}, "a\n\rb", {{1, "a", ""}, {2, "", ""}, {3, "b", ""}}, 2},
        {"text ends at NUL",
         {},
         std::string("a\nb\0\nc", 6),
         {{1, "a", ""}, {2, "b", ""}, {3, "", ""}},
         2},
        {"UTF-8 file loads as its text", {}, utf8, {{1, K, R}}, 1},
        {"no clearing first",
         {{3, "x", "y"}},
         "a\nb",
         {{1, "a", ""}, {2, "b", ""}, {3, "x", "y"}},
         3},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordTable table = initialised();
        for (const Row& r : c.before) {
            table.setCell(Kanji, r.row, r.kanji);
            table.setCell(Reading, r.row, r.reading);
        }
        WordTable expected = table;
        for (const Row& r : c.after) {
            expected.setCell(Kanji, r.row, r.kanji);
            expected.setCell(Reading, r.row, r.reading);
        }
        expected.recount();
        // Checks the case's own count first, so a wrong `count` cannot pass unnoticed.
        ASSERT_EQ(expected.DataCount(), c.count);

        // Each case rewrites the same file name in the one folder, so no case reads an earlier
        // case's file.
        importWordList(table, dir.write("list.csv", c.file));
        expectSameTable(table, expected);
    }
}

// From 2500 lines only rows 1 to 1999 are filled. The number column of the last row reads "1999".
TEST(ImportWordList, StoresTheFirst1999LinesOnly) {
    TempDir dir;
    WordTable table = initialised();
    importWordList(table, dir.write("long.csv", numberedLines(1, 2500, "k")));
    EXPECT_EQ(table.DataCount(), 1999);
    EXPECT_EQ(table.cell(Kanji, 1), "k1");
    EXPECT_EQ(table.cell(Reading, 1999), "r1999");
    EXPECT_EQ(table.cell(WordTable::NumberCol, 1999), "1999");
}

// The lines past the last row are counted, not read: only those holding
// anything, by the line rules of the file's own encoding, up to a NUL.
TEST(ImportWordList, CountsTheLinesLeftOut) {
    // Writes the U+FEFF mark first, then each UTF-16 unit in the chosen byte order.
    const auto utf16 = [](std::u16string_view text, bool bigEndian) {
        std::string bytes;
        for (const char16_t unit : std::u16string(u"\uFEFF") + std::u16string(text)) {
            const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    // 上 is 0A 4E in UTF-16 LE: a byte-wise count would see a break in it.
    std::u16string wide;
    // Each line is "上<digit>,う" with CR LF, and 2003 lines leave 4 past row 1999.
    for (int i = 1; i <= 2003; ++i)
        wide += u"上" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u",\u3046\r\n";
    struct Case {
        const char* name;
        std::string file;
        std::size_t notRead;
    };
    // Traces: 2500 − 1999 = 501. After 1999 lines, "a,b\n\nc,d\re,f" gives a,b, a blank, c,d and
    // e,f, which is 3 lines holding something. Of 2001 lines, 2 are left, and x,y after the NUL is
    // not counted. 2004 − 1999 = 5.
    const std::vector<Case> cases = {
        {"2500 lines", numberedLines(1, 2500, "k"), 501},
        {"1999 lines, blank ones after", numberedLines(1, 1999, "k") + "\r\n\r\n\n", 0},
        {"1999 lines, the last unbroken", numberedLines(1, 1998, "k") + "k,r", 0},
        {"LF and CR breaks, a blank among them", numberedLines(1, 1999, "k") + "a,b\n\nc,d\re,f",
         3},
        {"a NUL ends the text", numberedLines(1, 2001, "k") + std::string(1, '\0') + "x,y\r\n", 2},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + numberedLines(1, 2004, "\xE4\xB8\x8A"), 5},
        {"UTF-16 LE", utf16(wide, false), 4},
        {"UTF-16 BE", utf16(wide, true), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WordTable table = initialised();
        const ImportReport report = importWordList(table, dir.write("list.csv", c.file));
        EXPECT_EQ(report.linesNotRead, c.notRead);
        EXPECT_EQ(table.DataCount(), 1999);
        const std::string message = linesNotReadMessage(report);
        // The message is empty exactly when no line was left out, and otherwise names the number
        // of lines left.
        EXPECT_EQ(message.empty(), c.notRead == 0);
        if (c.notRead > 0) {
            EXPECT_NE(message.find("残りの " + std::to_string(c.notRead) + " 行"),
                      std::string::npos)
                << message;
        }
    }
}

// The shorter second file overwrites rows 1 to 50 only. Rows 51 to 100 keep the first file's
// cells, so the count stays 100 and row 101 stays empty.
TEST(ImportWordList, SecondImportOverwritesOnlyItsOwnLines) {
    TempDir dir;
    WordTable table = initialised();
    importWordList(table, dir.write("first.csv", numberedLines(1, 100, "a")));
    importWordList(table, dir.write("second.csv", numberedLines(1, 50, "b")));
    EXPECT_EQ(table.DataCount(), 100);
    EXPECT_EQ(table.cell(Kanji, 50), "b50");
    EXPECT_EQ(table.cell(Kanji, 51), "a51");
    EXPECT_EQ(table.cell(Reading, 100), "r100");
    EXPECT_EQ(table.cell(Kanji, 101), "");
}

// If a CR and LF split across reads counted as two breaks, an empty line would shift every later
// row by one and "last" would fall past row 1999.
TEST(ImportWordList, LinesAcrossReads) {
    // Files are read 64 KiB at a time. Line 1 is longer than one read and its
    // CR is the last byte of the second read, its LF the first of the third;
    // the last line has no break and the file ends right after it.
    constexpr std::size_t ReadSize = 64 * 1024;
    TempDir dir;
    const std::string tail = "," + KANJI_READING + "\r";
    // The long word plus the tail is exactly two reads long, which puts the CR on the last byte of
    // the second read.
    const std::string longWord(2 * ReadSize - tail.size(), 'w');
    std::string text = longWord + tail + "\n";
    ASSERT_EQ(text[2 * ReadSize - 1], '\r');
    for (int i = 2; i <= 1998; ++i)
        text += "k\r\n";
    text += "last";
    WordTable table = initialised();
    importWordList(table, dir.write("long-lines.csv", text));
    EXPECT_EQ(table.cell(Kanji, 1), longWord);
    EXPECT_EQ(table.cell(Reading, 1), KANJI_READING);
    EXPECT_EQ(table.cell(Kanji, 2), "k");
    EXPECT_EQ(table.cell(Kanji, 1999), "last");
    EXPECT_EQ(table.DataCount(), 1999);
}

// Row 3 is set after the recount, so the table's count is out of date. An unchanged count of 2
// after the failure shows the import threw before recounting.
TEST(ImportWordList, FileThatCannotBeReadChangesNothing) {
    TempDir dir;
    struct Case {
        const char* name;
        fs::path path;
        std::string message; // empty: the path as given
    };
    const fs::path relative = "no-such-list.csv";
    const std::vector<Case> cases = {
        {"missing file", dir.path() / "missing.csv", {}},
        {"missing folder", dir.path() / "nowhere" / "list.csv", {}},
        {"a directory", dir.path(), {}},
        {"read error after opening", "/proc/self/mem", {}},
        {"relative path shows in full", relative,
         "ファイル " + (fs::current_path() / relative).string() + " は開けません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordTable table = initialised();
        table.setCell(Kanji, 1, "kept");
        table.setCell(Kanji, 2, "not yet counted");
        table.recount();
        table.setCell(Kanji, 3, "stale count");
        const WordTable before = table;
        try {
            importWordList(table, c.path);
            ADD_FAILURE() << "no error";
        } catch (const ImportError& e) {
            const std::string expected =
                c.message.empty() ? "ファイル " + c.path.string() + " は開けません" : c.message;
            EXPECT_EQ(e.what(), expected);
        }
        expectSameTable(table, before);
        EXPECT_EQ(table.DataCount(), 2) << "must not recount";
    }
}

// Each path here is refused with the same message as a missing file, and the table stays
// untouched. Paths missing on the machine, such as /dev/tty, are skipped.
TEST(ImportWordList, OnlyARegularFileIsRead) {
    TempDir dir;
    const fs::path fifo = dir.path() / "fifo.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path heldFifo = dir.path() / "held.csv";
    ASSERT_EQ(::mkfifo(heldFifo.c_str(), 0600), 0);
    // A writer that holds the pipe open and never writes.
    const int writer = ::open(heldFifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const fs::path socketPath = dir.path() / "socket.csv";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit in sun_path with room left for a NUL, which the zeroed address already
    // holds.
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    std::copy_n(socketPath.c_str(), socketPath.string().size(), address.sun_path);
    // Binding creates the socket file at that path.
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const fs::path linkToFifo = dir.path() / "link-to-fifo.csv";
    fs::create_symlink(heldFifo, linkToFifo);

    for (const fs::path& path : {fifo, heldFifo, socketPath, linkToFifo, fs::path("/dev/null"),
                                 fs::path("/dev/zero"), fs::path("/dev/tty")}) {
        SCOPED_TRACE(path.string());
        if (!fs::exists(path))
            continue;
        WordTable table = initialised();
        table.setCell(Kanji, 1, KANJI);
        table.recount();
        const WordTable before = table;
        try {
            importWordList(table, path);
            ADD_FAILURE() << "no error";
        } catch (const ImportError& e) {
            EXPECT_EQ(e.what(), "ファイル " + path.string() + " は開けません");
        }
        expectSameTable(table, before);
    }
    ::close(sock);
    ::close(writer);
}

// A symlink is followed when it leads to a regular file.
TEST(ImportWordList, SymlinkToARegularFileIsRead) {
    TempDir dir;
    const fs::path file = dir.write("list.csv", KANJI + "," + KANJI_READING);
    const fs::path link = dir.path() / "link.csv";
    fs::create_symlink(file, link);
    WordTable table = initialised();
    importWordList(table, link);
    EXPECT_EQ(table.cell(Kanji, 1), KANJI);
    EXPECT_EQ(table.cell(Reading, 1), KANJI_READING);
}

TEST(ImportWordList, FileWithoutReadPermission) {
    // A sysctl that only allows writing refuses readers, root included.
    const fs::path writeOnly = "/proc/sys/vm/compact_memory";
    TempDir dir;
    const fs::path locked = dir.write("locked.csv", "a,b\n");
    // With no rights at all, only a process that may read anything can still open the file.
    fs::permissions(locked, fs::perms::none);
    std::vector<fs::path> paths;
    // The probe decides whether the locked file can test anything. If it opens, it is left out.
    if (const int fd = ::open(locked.c_str(), O_RDONLY); fd >= 0)
        ::close(fd); // running with the right to read anything
    else
        paths.push_back(locked);
    if (fs::exists(writeOnly) && ::access(writeOnly.c_str(), R_OK) != 0)
        paths.push_back(writeOnly);
    // With neither path usable there is nothing to test, so the test is skipped rather than
    // passed.
    if (paths.empty())
        GTEST_SKIP() << "running as root and no write-only file to try";

    for (const fs::path& path : paths) {
        SCOPED_TRACE(path.string());
        WordTable table = initialised();
        table.setCell(Kanji, 1, "kept");
        const WordTable before = table;
        try {
            importWordList(table, path);
            ADD_FAILURE() << "no error";
        } catch (const ImportError& e) {
            EXPECT_EQ(e.what(), "ファイル " + path.string() + " は開けません");
        }
        expectSameTable(table, before);
    }
}

// In-memory text follows the file rules: the blank line leaves row 2 empty, the unterminated
// quoted field gives q", and 2 rows count.
TEST(ImportWordListText, SameRulesWithoutAFile) {
    WordTable table = initialised();
    importWordListText(table, KANJI + "," + KANJI_READING + "\n\n" + "\"q\"\"\"");
    EXPECT_EQ(table.cell(Kanji, 1), KANJI);
    EXPECT_EQ(table.cell(Reading, 1), KANJI_READING);
    EXPECT_EQ(table.cell(Kanji, 3), "q\"");
    EXPECT_EQ(table.DataCount(), 2);
}
