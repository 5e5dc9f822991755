// A list kept in Anki loads as its notes, not as header rows and markup.

#include "wordlist/AnkiExport.h"

#include "text/Cp932.h"
#include "wordlist/WordListImport.h"
#include "wordlist/WordTable.h"

#include <gtest/gtest.h>

#include <string>

using sorivan::text::encodeCp932;
using sorivan::wordlist::ankiAsWordList;
using sorivan::wordlist::isAnkiExport;
using sorivan::wordlist::WordTable;

namespace {

std::string cp932(std::u32string_view text) {
    return encodeCp932(text);
}

TEST(AnkiExport, TheFixtureLoadsAsItsWords) {
    WordTable table;
    table.initialise();
    sorivan::wordlist::importWordList(table, SORIVAN_FIXTURES "/anki-export.txt");
    ASSERT_EQ(table.DataCount(), 4);
    EXPECT_EQ(table.cell(WordTable::KanjiCol, 1), cp932(U"図書館"));
    EXPECT_EQ(table.cell(WordTable::ReadingCol, 1), cp932(U"としょかん"));
    EXPECT_EQ(table.sentence(1), cp932(U"図書館《としょかん》で 本を借りる。"));
    EXPECT_EQ(table.cell(WordTable::KanjiCol, 2), cp932(U"旅行"));
    EXPECT_EQ(table.sentence(2), cp932(U"夏休みに 京都へ\"旅行\"する。"));
    EXPECT_EQ(table.cell(WordTable::KanjiCol, 3), cp932(U"家族&親"));
    EXPECT_EQ(table.cell(WordTable::KanjiCol, 4), cp932(U"時間"));
    EXPECT_TRUE(table.sentence(4).empty());
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(table.cell(WordTable::KanjiCol, row).find('#'), std::string::npos);
}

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
        EXPECT_EQ(ankiAsWordList(c.text), c.lines);
    }
}

TEST(AnkiExport, AnyOtherListIsNoExport) {
    for (const std::u32string_view text :
         {std::u32string_view(U"漢字,かんじ\n#separator:tab\n"),
          std::u32string_view(U"#メモ,めも\n"), std::u32string_view(U"# separator:tab\n"),
          std::u32string_view(U"")})
        EXPECT_FALSE(isAnkiExport(text));
}

} // namespace
