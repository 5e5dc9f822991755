// Words found again in lists other than the one they were asked from.

#include "history/HistoryWords.h"

#include "text/Cp932.h"
#include "wordlist/WordTable.h"

#include <gtest/gtest.h>

using namespace sorivan::history;
using sorivan::wordlist::WordTable;

namespace {

// Encodes text into the CP932 bytes that WordTable cells hold.
std::string cp932(const std::u32string& text) {
    return sorivan::text::encodeCp932(text);
}

// Fills one kanji and reading per row, starting at FirstDataRow, then calls recount before
// returning the table.
WordTable tableOf(const std::vector<std::pair<std::u32string, std::u32string>>& rows) {
    WordTable table;
    table.initialise();
    int row = WordTable::FirstDataRow;
    for (const auto& [kanji, reading] : rows) {
        table.setCell(WordTable::KanjiCol, row, cp932(kanji));
        table.setCell(WordTable::ReadingCol, row++, cp932(reading));
    }
    table.recount();
    return table;
}

// Builds a WordRecord from the given word, reading and optional sentence. The remaining fields are
// the same for every record.
WordRecord missed(const std::string& word, const std::string& reading,
                  const std::string& sentence = "") {
    return {word, reading, sentence, 1, 1, "2026-12-17", true};
}

TEST(HistoryWords, FindsTheWordsInAnyListByWhatTheyAre) {
    const std::vector<WordRecord> words = {missed("花火", "はなび"), missed("今日", "きょう")};
    struct Case {
        const char* name;
        WordTable table;
        std::vector<int> rows;
    };
    // Expected rows are the data rows whose kanji and reading both match a word. Their order in
    // the list does not matter, and 今日 read こんにち is not a match.
    const std::vector<Case> cases = {
        {"the list asked from",
         tableOf({{U"花火", U"はなび"}, {U"学校", U"がっこう"}, {U"今日", U"きょう"}}),
         {1, 3}},
        {"reordered",
         tableOf({{U"今日", U"きょう"}, {U"花火", U"はなび"}, {U"学校", U"がっこう"}}),
         {1, 2}},
        {"another list, another reading",
         tableOf({{U"雪", U"ゆき"}, {U"今日", U"こんにち"}, {U"花火", U"はなび"}}),
         {3}},
        {"none of them", tableOf({{U"雪", U"ゆき"}}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowsOf(c.table, words), c.rows);
    }
}

TEST(HistoryWords, QuestionsAreTheRowsInDrawOrder) {
    const WordTable table = tableOf({{U"花火", U"はなび"}, {U"学校", U"がっこう"}});
    // Rows are taken in the order given, so {2, 1} puts 学校 first.
    const std::vector<Question> questions = questionsOf(table, {2, 1});
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0], (Question{"学校", "がっこう", ""}));
    EXPECT_EQ(questions[1].word, "花火");
}

// The row's sentence is kept with its marks, so that the missed words'
// list asks it the same way when loaded again.
TEST(HistoryWords, AQuestionKeepsItsRowsSentence) {
    WordTable table = tableOf({{U"花火", U"はなび"}, {U"静か", U"しずか"}});
    table.setSentence(2, cp932(U"図書館の中は［静｜しず］かだった。"));
    const std::vector<Question> questions = questionsOf(table, {1, 2});
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].sentence, "");
    EXPECT_EQ(questions[1].sentence, "図書館の中は［静｜しず］かだった。");
}

TEST(HistoryWords, TheListIsCp932UnlessACharacterHasNoCode) {
    // Each field is quoted, with inner quotes doubled and each line ending in CRLF. A comma or
    // space inside the quotes stays as it is.
    const std::string plain = wordListOf({missed("花火", "はなび"), missed("a,\"b\"", "x y")});
    EXPECT_EQ(plain, cp932(U"\"花火\",\"はなび\"\r\n") + "\"a,\"\"b\"\"\",\"x y\"\r\n");

    const std::string withSentence = wordListOf({missed("花火", "はなび", "花火を見る")});
    EXPECT_EQ(withSentence, cp932(U"\"花火\",\"はなび\",\"花火を見る\"\r\n"));

    // 𠮟 (U+20B9F) has no CP932 code: the whole list goes as UTF-8 with its mark.
    const std::string wide = wordListOf({missed("花火", "はなび"), missed("𠮟る", "しかる")});
    EXPECT_EQ(wide, "\xEF\xBB\xBF\"花火\",\"はなび\"\r\n\"𠮟る\",\"しかる\"\r\n");
}

} // namespace
