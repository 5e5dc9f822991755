#include "quiz/SentenceQuestion.h"
#include "SheetPieces.h"

#include "quiz/QuizMaker.h"
#include "quiz/RandomGenerator.h"
#include "quiz/RubyText.h"
#include "text/Cp932.h"
#include "wordlist/WordTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorivan::quiz {
namespace {

using Lines = std::vector<std::string>;
using wordlist::WordTable;

// Row 1 a bare word; row 2 a marked inflected target with its own reading;
// row 3 the word as written; row 4 a mark taking the row's reading.
WordTable sentenceTable() {
    WordTable table;
    table.initialise();
    const auto set = [&](int row, std::u32string_view kanji, std::u32string_view reading,
                         std::u32string_view sentence) {
        table.setCell(WordTable::KanjiCol, row, sj(kanji));
        table.setCell(WordTable::ReadingCol, row, sj(reading));
        table.setSentence(row, sj(sentence));
    };
    set(1, U"漢字", U"かんじ", U"");
    set(2, U"承る", U"うけたまわる", U"ご注文を[承|うけたまわ]りました。");
    set(3, U"旅行", U"りょこう", U"家族で旅行に行く。");
    set(4, U"駅", U"えき", U"［駅］まで歩く。");
    table.recount();
    return table;
}

// The question and answer lines only: the title, name and heading lines
// are those of every sheet.
Lines questionLines(const Lines& sheet) {
    Lines kept;
    for (const std::string& line : sheet)
        if (line.rfind("(", 0) == 0)
            kept.push_back(line);
    return kept;
}

struct ComposeCase {
    const char* name;
    QuizKind kind;
    bool withAnswers;
    Lines lines;
};

TEST(SentenceSheet, SentenceAndWordRowsInOneQuiz) {
    const WordTable table = sentenceTable();
    const std::vector<int> rows = {2, 1, 3, 4};
    // Question parts pad to 30 bytes as a word does, a longer one not at all.
    const std::string r1 = sj(U"( 1)ご注文を〔承〕りました。") + spaces(2);
    const std::string r2 = sj(U"( 2)漢字") + spaces(22);
    const std::string r3 = sj(U"( 3)家族で〔旅行〕に行く。") + spaces(4);
    const std::string r4 = sj(U"( 4)〔駅〕まで歩く。") + spaces(10);
    const std::string w1 = sj(U"( 1)ご注文を〔うけたまわ〕りました。");
    const std::string w2 = sj(U"( 2)かんじ") + spaces(20);
    const std::string w3 = sj(U"( 3)家族で〔りょこう〕に行く。");
    const std::string w4 = sj(U"( 4)〔えき〕まで歩く。") + spaces(8);
    const auto answer = [](std::string part, std::u32string_view text) {
        part += sj(text);
        return part + spaces(part.size() < 60 ? 60 - part.size() : 0);
    };
    const std::vector<ComposeCase> cases = {
        {"reading, with answers",
         QuizKind::Reading,
         true,
         {r1 + Gap + Box, r2 + Gap + Box, r3 + Gap + Box, r4 + Gap + Box,
          answer(r1, U"[うけたまわ]"), answer(r2, U"[かんじ]"), answer(r3, U"[りょこう]"),
          answer(r4, U"[えき]")}},
        {"reading, no answers",
         QuizKind::Reading,
         false,
         {r1 + Gap + Box, r2 + Gap + Box, r3 + Gap + Box, r4 + Gap + Box}},
        {"writing, with answers",
         QuizKind::Writing,
         true,
         {w1 + Gap + Box, w2 + Gap + Box, w3 + Gap + Box, w4 + Gap + Box, answer(w1, U"[承]"),
          answer(w2, U"[漢字]"), answer(w3, U"[旅行]"), answer(w4, U"[駅]")}},
        {"writing, no answers",
         QuizKind::Writing,
         false,
         {w1 + Gap + Box, w2 + Gap + Box, w3 + Gap + Box, w4 + Gap + Box}},
    };
    for (const ComposeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Lines sheet = composeQuizSheet(rows, c.kind, c.withAnswers, table, true);
        EXPECT_EQ(questionLines(sheet), c.lines);
        // The rest of the sheet is as for words: only the question lines differ.
        const Lines words = composeQuizSheet(rows, c.kind, c.withAnswers, table, false);
        ASSERT_EQ(sheet.size(), words.size());
        for (std::size_t i = 0; i < sheet.size(); ++i)
            if (sheet[i].rfind("(", 0) != 0) {
                EXPECT_EQ(sheet[i], words[i]) << "line " << i;
            }
    }
}

// Without sentences, and for a list that has none, the sheet is the one of
// the bare words, byte for byte.
TEST(SentenceSheet, OffGivesTheSheetOfTheWords) {
    const WordTable table = sentenceTable();
    WordTable bare = table;
    for (int row = 1; row <= 4; ++row)
        bare.setSentence(row, "");
    for (const QuizKind kind : {QuizKind::Reading, QuizKind::Writing})
        for (const bool answers : {true, false}) {
            const Lines words = composeQuizSheet({4, 2, 1, 3}, kind, answers, bare);
            EXPECT_EQ(composeQuizSheet({4, 2, 1, 3}, kind, answers, table, false), words);
            EXPECT_EQ(composeQuizSheet({4, 2, 1, 3}, kind, answers, bare, true), words);
        }
}

// Sentences change the text, never the draw.
TEST(SentenceSheet, SameRowsDrawnWithOrWithoutSentences) {
    const WordTable table = sentenceTable();
    RandomGenerator with;
    RandomGenerator without;
    for (int quiz = 0; quiz < 3; ++quiz) {
        const MadeQuiz a = makeQuiz({4, QuizKind::Writing, true, true}, table, with);
        const MadeQuiz b = makeQuiz({4, QuizKind::Writing, true, false}, table, without);
        ASSERT_EQ(a.lines.size(), b.lines.size());
        for (std::size_t i = 0; i < a.lines.size(); ++i)
            EXPECT_EQ(a.lines[i].substr(0, 4), b.lines[i].substr(0, 4));
        EXPECT_EQ(with.state(), without.state());
    }
}

TEST(SentenceSheet, ComposedLinesReadBack) {
    const WordTable table = sentenceTable();
    for (const QuizKind kind : {QuizKind::Reading, QuizKind::Writing}) {
        const Lines sheet = composeQuizSheet({2, 3, 4}, kind, true, table, true);
        const Lines lines = questionLines(sheet);
        ASSERT_EQ(lines.size(), 6u);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i]);
            const int row = std::vector<int>{2, 3, 4}[i % 3];
            const RowQuestion asked = rowQuestion(table, row, kind, true);
            const std::optional<SentenceLine> read = readSentenceLine(lines[i]);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->number, static_cast<int>(i % 3) + 1);
            EXPECT_EQ(read->before + sj(U"〔") + read->target + sj(U"〕") + read->after,
                      asked.question);
            if (i < 3) {
                EXPECT_FALSE(read->answer);
            } else {
                EXPECT_EQ(read->answer, asked.answer);
            }
        }
    }
    const std::optional<SentenceLine> read =
        readSentenceLine(composeQuizSheet({2}, QuizKind::Writing, false, table, true)[4]);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->before, sj(U"ご注文を"));
    EXPECT_EQ(read->target, sj(U"うけたまわ"));
    EXPECT_EQ(read->after, sj(U"りました。"));
}

struct EditedCase {
    const char* name;
    std::string line;
    bool read;
    std::u32string before, target, after;
    std::optional<std::u32string> answer;
};

// A teacher may edit the sheet: what still pairs is read, the rest is left
// to be shown as written.
TEST(SentenceSheet, EditedLinesReadOrLeftAsWritten) {
    const std::vector<EditedCase> cases = {
        {"box moved", sj(U"(12)雨が〔ふる〕。 [    ]"), true, U"雨が", U"ふる", U"。",
         std::nullopt},
        {"box gone", sj(U"( 1)雨が〔ふる〕。"), true, U"雨が", U"ふる", U"。", std::nullopt},
        {"empty answer", sj(U"( 1)〔雨〕が降る[]"), true, U"", U"雨", U"が降る", U""},
        {"bracket in the sentence", sj(U"( 1)a[b]〔雨〕c [あめ]   "), true, U"a[b]", U"雨", U"c",
         U"あめ"},
        {"three-digit label", sj(U"(100)〔雨〕"), true, U"", U"雨", U"", std::nullopt},
        // CP932 trail bytes that equal the marks' bytes: ＝ (81 81) then k or
        // l reads as 81 6B (〔) or 81 6C (〕), ー (81 5B) and ‐ (81 5D) end
        // in [ and ]; the marks count only where a character starts.
        {"trail byte and k before the mark", sj(U"( 1)＝k〔雨〕"), true, U"＝k", U"雨", U"",
         std::nullopt},
        {"trail byte and l in the target", sj(U"( 1)〔雨＝l〕が降る"), true, U"", U"雨＝l",
         U"が降る", std::nullopt},
        {"trail byte and k only", sj(U"( 1)＝k雨〕"), false, U"", U"", U"", std::nullopt},
        {"long vowel before the answer", sj(U"( 1)〔雨〕ー [あめ]"), true, U"", U"雨", U"ー",
         U"あめ"},
        {"hyphen after the answer", sj(U"( 1)〔雨〕[あめ]‐"), true, U"", U"雨", U"[あめ]‐",
         std::nullopt},
        {"unpaired open", sj(U"( 1)雨が〔ふる。    ") + Box, false, U"", U"", U"", std::nullopt},
        {"unpaired close", sj(U"( 1)雨が ふる〕。") + Box, false, U"", U"", U"", std::nullopt},
        {"open twice", sj(U"( 1)〔雨が〔ふる〕"), false, U"", U"", U"", std::nullopt},
        {"plain word", sj(U"( 1)漢字") + spaces(22) + Gap + Box, false, U"", U"", U"",
         std::nullopt},
        {"no label", sj(U"雨が〔ふる〕。"), false, U"", U"", U"", std::nullopt},
        {"label unclosed", sj(U"( 1雨が〔ふる〕。"), false, U"", U"", U"", std::nullopt},
        {"heading", sj(U"           [ 解　答 ]"), false, U"", U"", U"", std::nullopt},
        {"empty", "", false, U"", U"", U"", std::nullopt},
    };
    for (const EditedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SentenceLine> read = readSentenceLine(c.line);
        EXPECT_EQ(read.has_value(), c.read);
        if (!read || !c.read)
            continue;
        EXPECT_EQ(read->before, sj(c.before));
        EXPECT_EQ(read->target, sj(c.target));
        EXPECT_EQ(read->after, sj(c.after));
        EXPECT_EQ(read->answer.has_value(), c.answer.has_value());
        if (c.answer && read->answer) {
            EXPECT_EQ(*read->answer, sj(*c.answer));
        }
    }
}

// Reads each asked stretch as told, and counts what it is asked.
class StretchReader : public ReadingAnalyser {
public:
    explicit StretchReader(std::u32string reading) : reading_(std::move(reading)) {}
    std::vector<Morpheme> analyse(std::u32string_view text) override {
        return {{std::u32string(text), {}}};
    }
    std::u32string readingWithin(std::u32string_view text, std::size_t begin,
                                 std::size_t length) override {
        asked.push_back(std::u32string(text) + U":" + std::u32string(text.substr(begin, length)));
        return reading_;
    }
    std::vector<std::u32string> asked;

private:
    std::u32string reading_;
};

// A target inside a compound is read as the sentence has it, in every ruby
// mode; its mark's reading wins, and without the analyser's the row's stays.
TEST(SentenceSheet, TargetInsideACompoundReadsAsTheSentenceHasIt) {
    const struct {
        const char* name;
        std::u32string_view kanji, reading, sentence;
        std::u32string_view told; // what the analyser reads
        FuriganaMode mode;
        std::u32string_view answer;
        std::vector<std::u32string> asked;
    } cases[] = {
        {"inside a compound",
         U"人",
         U"ひと",
         U"人気がある。",
         U"ニン",
         FuriganaMode::Marked,
         U"にん",
         {U"人気がある。:人"}},
        {"at a compound's end",
         U"手",
         U"て",
         U"字が上手だ。",
         U"ず",
         FuriganaMode::None,
         U"ず",
         {U"字が上手だ。:手"}},
        {"with ruby around it",
         U"音",
         U"おと",
         U"音楽室《おんがくしつ》で歌《うた》う。",
         U"おん",
         FuriganaMode::Automatic,
         U"おん",
         {U"音楽室で歌う。:音"}},
        {"the analyser cannot tell",
         U"人",
         U"ひと",
         U"人気がある。",
         U"",
         FuriganaMode::Marked,
         U"ひと",
         {U"人気がある。:人"}},
        {"a mark's reading wins",
         U"人",
         U"ひと",
         U"[人|にん]気がある。",
         U"じん",
         FuriganaMode::Marked,
         U"にん",
         {}},
        {"standing alone",
         U"人",
         U"ひと",
         U"人が来た。",
         U"じん",
         FuriganaMode::Marked,
         U"ひと",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WordTable table;
        table.initialise();
        table.setCell(WordTable::KanjiCol, 1, sj(c.kanji));
        table.setCell(WordTable::ReadingCol, 1, sj(c.reading));
        table.setSentence(1, sj(c.sentence));
        table.recount();
        StretchReader reader{std::u32string(c.told)};
        const FuriganaRequest request{c.mode, {}, &reader};
        EXPECT_EQ(askRows(table, {1}, QuizKind::Reading, true, request).questions[0].answer,
                  sj(c.answer));
        // The writing quiz asks for it by the same reading.
        const std::string question =
            askRows(table, {1}, QuizKind::Writing, true, request).questions[0].question;
        EXPECT_NE(question.find(sj(U"〔" + std::u32string(c.answer) + U"〕")), std::string::npos);
        EXPECT_EQ(reader.asked.size(), 2 * c.asked.size());
        if (!c.asked.empty() && !reader.asked.empty()) {
            EXPECT_EQ(reader.asked[0], c.asked[0]);
        }
        // Without an analyser, the row's reading as before.
        if (c.asked.empty())
            continue;
        EXPECT_EQ(askRows(table, {1}, QuizKind::Reading, true).questions[0].answer, sj(c.reading));
    }
}

TEST(SentenceSheet, MarkedSentenceForTheGrid) {
    const WordTable table = sentenceTable();
    EXPECT_EQ(markedSentence(table, 1), "");
    EXPECT_EQ(markedSentence(table, 2), sj(U"ご注文を〔承〕りました。"));
    EXPECT_EQ(markedSentence(table, 5), "");
}

// The bar stands before a ruby's base only where the text without it would
// read another base: after a kanji, before a base that is not all kanji;
// not before 〆切, which reads back as that base whole.
TEST(SentenceSheet, RubyBarOnlyWhereTheBaseWouldReadOtherwise) {
    using wordlist::SentenceText;
    struct Row {
        SentenceText pieces;
        std::u32string written;
    };
    const std::vector<Row> rows = {
        {{{sj(U"自転車"), sj(U"じてんしゃ")}, {sj(U"で行く"), ""}}, U"自転車（じてんしゃ）で行く"},
        {{{sj(U"一"), ""}, {sj(U"台"), sj(U"だい")}}, U"一｜台（だい）"},
        {{{sj(U"夕焼け"), sj(U"ゆうやけ")}}, U"｜夕焼け（ゆうやけ）"},
        {{{sj(U"〆切"), sj(U"しめきり")}, {sj(U"は明日"), ""}}, U"〆切（しめきり）は明日"},
        {{{sj(U"〆"), ""}, {sj(U"切"), sj(U"きり")}}, U"〆｜切（きり）"},
        {{{sj(U"京都"), sj(U"きょうと")}, {sj(U"大阪"), sj(U"おおさか")}},
         U"京都（きょうと）大阪（おおさか）"},
    };
    for (const Row& row : rows) {
        const std::string written = sheetText(row.pieces);
        EXPECT_EQ(written, sj(row.written));
        // And it reads back into the same bases and readings.
        std::vector<RubyRunCp932> bases;
        for (const RubyRunCp932& run : splitRubyCp932(written))
            if (!run.ruby.empty())
                bases.push_back(run);
        std::vector<RubyRunCp932> wanted;
        for (const wordlist::SentencePiece& piece : row.pieces)
            if (!piece.ruby.empty())
                wanted.push_back({piece.text, piece.ruby});
        EXPECT_EQ(bases, wanted) << written;
    }
}

} // namespace
} // namespace sorivan::quiz
