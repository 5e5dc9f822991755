// A list kept in Anki loads as its notes, not as header rows and markup.

#include "wordlist/AnkiExport.h"

#include "text/Cp932.h"
#include "text/UnicodeText.h"
#include "wordlist/ExampleSentence.h"
#include "wordlist/WordListImportDetail.h"
#include "wordlist/WordTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using sorivan::text::encodeCp932;
using sorivan::wordlist::ankiAsWordList;
using sorivan::wordlist::isAnkiExport;
using sorivan::wordlist::WordTable;

namespace {

std::string cp932(std::u32string_view text) {
    return encodeCp932(text);
}

// The file's bytes through the import, as from a file of that content.
void importUtf8(WordTable& table, std::u32string_view text) {
    std::string bytes;
    for (const char32_t c : text)
        sorivan::text::appendUtf8(bytes, c);
    // at is the read position shared with the reader below. Each call copies up to size bytes from
    // it and returns the count, so 10 bytes read in calls of 4 give 4, 4, 2 and then 0 once all
    // are used.
    std::size_t at = 0;
    sorivan::wordlist::importWordListFrom(
        table,
        [&](char* buffer, std::size_t size) {
            // bytes.size() - at cannot wrap, since at only grows by n, which is at most what is
            // left.
            const std::size_t n = std::min(size, bytes.size() - at);
            std::memcpy(buffer, bytes.data() + at, n);
            at += n;
            return n;
        },
        "/anki.txt");
}

TEST(AnkiExport, TheFixtureLoadsAsItsWords) {
    WordTable table;
    table.initialise();
    sorivan::wordlist::importWordList(table, SORIVAN_FIXTURES "/anki-export.txt");
    // ASSERT rather than EXPECT: the checks below read rows 1 to 4 and mean nothing if the count
    // is off.
    ASSERT_EQ(table.DataCount(), 4);
    EXPECT_EQ(table.cell(WordTable::KanjiCol, 1), cp932(U"図書館"));
    EXPECT_EQ(table.cell(WordTable::ReadingCol, 1), cp932(U"としょかん"));
    EXPECT_EQ(table.sentence(1), cp932(U"図書館《としょかん》で 本を借りる。"));
    EXPECT_EQ(table.cell(WordTable::KanjiCol, 2), cp932(U"旅行"));
    EXPECT_EQ(table.sentence(2), cp932(U"夏休みに 京都へ\"旅行\"する。"));
    EXPECT_EQ(table.cell(WordTable::KanjiCol, 3), cp932(U"家族&親"));
    EXPECT_EQ(table.cell(WordTable::KanjiCol, 4), cp932(U"時間"));
    EXPECT_TRUE(table.sentence(4).empty());
    // No kanji cell holds a '#' byte, so no header line became a row. A byte search is enough,
    // since 0x23 is never a CP932 trail byte.
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(table.cell(WordTable::KanjiCol, row).find('#'), std::string::npos);
}

// Each case is detected as an export and rewritten with every field quoted, joined by commas and
// ended with CRLF. The cases cover these: #html:false keeps tags as text, and the deck and guid
// columns (1 and 2) are dropped so only 字 and じ remain. A BOM may come before the first header,
// and entities and hex or decimal references are decoded. A blank line stays blank, an unended
// last line is still ended, and a quoted newline becomes a space.
TEST(AnkiExport, HeadersSetTheSeparatorAndTheColumnsLeftOut) {
    struct Case {
        std::u32string_view text;
        std::u32string_view lines;
    } cases[] = {
        {U"#separator:comma\n#html:false\n漢字,かんじ,<b>漢字</b>を書く\n",
         U"\"漢字\",\"かんじ\",\"<b>漢字</b>を書く\"\r\n"},
        {U"#separator:tab\n#deck column:1\n#guid column:2\n国語\tab12\t字\tじ\n",
         U"\"字\",\"じ\"\r\n"},
        {U"\uFEFF#separator:semicolon\n水;みず;\"&lt;水&gt;&#x6C34;&#27700;\"\n",
         U"\"水\",\"みず\",\"<水>水水\"\r\n"},
        {U"#separator:tab\n山\tやま\n\n川\tかわ", U"\"山\",\"やま\"\r\n\r\n\"川\",\"かわ\"\r\n"},
        {U"#separator:tab\n\"一\n行\"\tいちぎょう\n", U"\"一 行\",\"いちぎょう\"\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(isAnkiExport(c.text));
        EXPECT_EQ(ankiAsWordList(c.text).text, c.lines);
    }
}

// No export: a header after the first line, a note with no header name, a space after '#', a
// header name with no colon, a name with text straight after it, and empty input.
TEST(AnkiExport, AnyOtherListIsNoExport) {
    for (const std::u32string_view text :
         {std::u32string_view(U"漢字,かんじ\n#separator:tab\n"),
          std::u32string_view(U"#メモ,めも\n"), std::u32string_view(U"# separator:tab\n"),
          std::u32string_view(U"#tags 小3\n"), std::u32string_view(U"#deck,でっき\n"),
          std::u32string_view(U"#notetype\n"), std::u32string_view(U"#guid 学校,がっこう\n"),
          std::u32string_view(U"#tagsは使わない\n"), std::u32string_view(U"")})
        EXPECT_FALSE(isAnkiExport(text)) << encodeCp932(text);
    for (const std::u32string_view text :
         {std::u32string_view(U"#notetype:Basic\n"), std::u32string_view(U"#deck:国語\n"),
          std::u32string_view(U"#tags:grade3\n"), std::u32string_view(U"#guid column:1\n"),
          std::u32string_view(U"#notetype column:2\n")})
        EXPECT_TRUE(isAnkiExport(text)) << encodeCp932(text);
}

// A list of one's own that opens with a note such as #tags loads as a list:
// its comma still parts word and reading.
TEST(AnkiExport, AListOpeningWithAHashTagIsAList) {
    // Each first line looks like a header but lacks the colon, so it stays row 1 and the
    // comma-split word lands in row 2.
    for (const std::u32string_view first : {U"#tags 小3", U"#deck", U"#notetype 漢字", U"#guid"}) {
        WordTable table;
        table.initialise();
        importUtf8(table, std::u32string(first) + U"\n学校,がっこう\n");
        EXPECT_EQ(table.cell(WordTable::KanjiCol, 2), cp932(U"学校")) << cp932(first);
        EXPECT_EQ(table.cell(WordTable::ReadingCol, 2), cp932(U"がっこう")) << cp932(first);
    }
}

// Errors name the line of the file, past its headers and notes of several lines.
TEST(AnkiExport, ErrorsNameTheLineOfTheFile) {
    const std::u32string text = U"#separator:tab\n#html:true\n#tags column:3\n"
                                U"\"一\n行\"\tいちぎょう\tgrade1\n"
                                U"笑顔😀\tえがお\tgrade2\n";
    WordTable table;
    table.initialise();
    try {
        importUtf8(table, text);
        ADD_FAILURE() << "a word CP932 lacks was taken";
    } catch (const sorivan::wordlist::UnencodableCharacterError& error) {
        EXPECT_EQ(error.line(), 6u);
        EXPECT_NE(std::string(error.what()).find(" 6 行目"), std::string::npos) << error.what();
    }
    EXPECT_EQ(ankiAsWordList(text).fileLines, (std::vector<std::size_t>{4, 6}));
    // The first note was fine, yet the refused import left the table empty.
    EXPECT_EQ(table.DataCount(), 0);
}

// A cloze gives its text, its hint left out, nested ones too; one that does
// not close is refused by its line, never kept as the word.
TEST(AnkiExport, ClozesGiveTheirText) {
    // There is no #html line here, yet <b> is stripped. The hint after a second :: goes, nested
    // clozes are flattened, and a [reading] inside a cloze leaves the word. {{x}}, with no cN:: in
    // it, stays as text.
    const struct {
        std::u32string_view note;
        std::u32string_view line;
    } cases[] = {
        {U"{{c1::学校}}\tがっこう\t{{c1::学校}}へ行く。",
         U"\"学校\",\"がっこう\",\"学校へ行く。\""},
        {U"{{c2::天気::てんき}}\tてんき", U"\"天気\",\"てんき\""},
        {U"{{c1::{{c2::東京}}都::とうきょうと}}\tとうきょうと", U"\"東京都\",\"とうきょうと\""},
        {U"<b>{{c1::家族}}</b>\tかぞく", U"\"家族\",\"かぞく\""},
        {U"{{c1::図書館[としょかん]}}\tとしょかん", U"\"図書館\",\"としょかん\""},
        {U"{{x}}\tかっこ", U"\"{{x}}\",\"かっこ\""},
    };
    for (const auto& c : cases) {
        const std::u32string text = U"#separator:tab\n" + std::u32string(c.note) + U"\n";
        EXPECT_EQ(ankiAsWordList(text).text, std::u32string(c.line) + U"\r\n") << cp932(c.note);
        EXPECT_FALSE(ankiAsWordList(text).unclosedClozeLine);
    }

    WordTable table;
    table.initialise();
    try {
        importUtf8(table, U"#separator:tab\n#html:true\n天気\tてんき\n{{c1::学校\tがっこう\n");
        ADD_FAILURE() << "an unclosed cloze was taken";
    } catch (const sorivan::wordlist::UnclosedClozeError& error) {
        EXPECT_EQ(error.line(), 4u);
        EXPECT_NE(std::string(error.what()).find(" 4 行目"), std::string::npos) << error.what();
    }
    EXPECT_EQ(table.DataCount(), 0);
}

// Anki's furigana: the space before a base only marks where it starts. It
// leaves the sentence, and the base stays the one it marked, with a bar
// where the kanji before would run into it.
TEST(AnkiExport, TheSpaceBeforeABaseMarksIt) {
    const struct {
        std::u32string_view field;
        std::u32string_view sentence;
        std::u32string_view word;
    } cases[] = {
        {U"今日は 図書館[としょかん]へ行く。", U"今日は図書館《としょかん》へ行く。",
         U"今日は図書館へ行く。"},
        {U"東京 大学[だいがく]に通う。", U"東京｜大学《だいがく》に通う。", U"東京大学に通う。"},
        {U"漢字[かんじ]を 書[か]く", U"漢字《かんじ》を書《か》く", U"漢字を書く"},
        {U"日本[にほん]語[ご]", U"日本《にほん》語《ご》", U"日本語"},
        {U"言った 「学校[がっこう]」", U"言った「学校《がっこう》」", U"言った「学校」"},
        {U"私は日本[にほん]へ", U"私は日本《にほん》へ", U"私は日本へ"},
        {U"お茶[おちゃ]を 飲[の]む", U"｜お茶《おちゃ》を飲《の》む", U"お茶を飲む"},
        {U"一 [いち]", U"一 [いち]", U"一 [いち]"},
        {U"試験 [N5]", U"試験 [N5]", U"試験 [N5]"},
    };
    // The space leaves both columns, and the bracket reading becomes 《》 ruby in the sentence and
    // leaves the word. A bar goes in where kanji touch the base (東京｜大学) or the base starts with
    // kana (｜お茶), but not after kana (私は日本). A space right before the bracket leaves the field as
    // it is.
    for (const auto& c : cases) {
        const std::u32string text = U"#separator:tab\n" + std::u32string(c.field) + U"\tよみ\t" +
                                    std::u32string(c.field) + U"\n";
        const std::u32string line = U"\"" + std::u32string(c.word) + U"\",\"よみ\",\"" +
                                    std::u32string(c.sentence) + U"\"\r\n";
        EXPECT_EQ(ankiAsWordList(text).text, line) << cp932(c.field);
    }

    // The sentence reads back with 大学 alone under the ruby.
    WordTable table;
    table.initialise();
    importUtf8(table, U"#separator:tab\n通う\tかよう\t東京 大学[だいがく]に通う。\n");
    // The bar keeps 東京 out of the ruby base, so before the target come 東京 bare, 大学 with だいがく, then
    // に.
    const auto check =
        sorivan::wordlist::readExampleSentence(table.sentence(1), cp932(U"通う"), cp932(U"かよう"));
    ASSERT_EQ(check.verdict, sorivan::wordlist::SentenceVerdict::Sentence);
    const sorivan::wordlist::SentenceText expected = {
        {cp932(U"東京"), ""}, {cp932(U"大学"), cp932(U"だいがく")}, {cp932(U"に"), ""}};
    EXPECT_EQ(check.sentence.before, expected);
}

} // namespace
