/*
 * Checks that a writing sheet prints asked words in kana wherever their kanji would give an answer
 * away, and that every answer kanji still left in sight gets a note. Each case builds a WordTable
 * from rows with `tableOf` and runs `askRows`, sometimes with `WordsAnalyser` supplying readings.
 * It then compares the decoded CP932 questions and the UTF-8 notes with the expected ones. Larger
 * tests run the sample list and many random quizzes through `makeQuiz`. Their answers are checked
 * by a separate detector built from `kanjiRuns`, `holdsKanji` and `seenAnswers`. `dropRuby`
 * removes the sample's ruby so that the detector has leaks to find.
 */
#include "quiz/AnswerHiding.h"
#include "SheetPieces.h"

#include "quiz/QuizMaker.h"
#include "quiz/RandomGenerator.h"
#include "quiz/SentenceQuestion.h"
#include "text/UnicodeText.h"
#include "wordlist/ExampleSentence.h"
#include "wordlist/WordListImport.h"
#include "wordlist/WordTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace sorivan::quiz {
namespace {

using wordlist::WordTable;

// One word-list row. The sentence marks its target as [x], ［x｜reading］ or [x|reading], and may
// carry ruby on other words as base《reading》.
struct Row {
    std::u32string kanji, reading, sentence;
};

// Rows are numbered from 1 in the order given, which matches the 1-based row lists the tests ask
// for. `recount` runs once, after every cell is set.
WordTable tableOf(const std::vector<Row>& rows) {
    WordTable table;
    table.initialise();
    // Starts at 0 and is incremented before the first `setCell`, so the first row lands at 1.
    int row = 0;
    for (const Row& r : rows) {
        table.setCell(WordTable::KanjiCol, ++row, sj(r.kanji));
        table.setCell(WordTable::ReadingCol, row, sj(r.reading));
        table.setSentence(row, sj(r.sentence));
    }
    table.recount();
    return table;
}

// Encodes each code point on its own, so expected notes can be compared byte for byte with
// `askRows`' `visible`, which holds std::string.
std::string utf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text)
        text::appendUtf8(out, c);
    return out;
}

// An analyser that knows a few words: at each place the longest it knows,
// else a character without a reading.
class WordsAnalyser : public ReadingAnalyser {
public:
    explicit WordsAnalyser(std::vector<Morpheme> words) : words_(std::move(words)) {}
    // Greedy longest match: at each position it scans every known word and keeps the longest whose
    // surface starts there. The strict > keeps the first listed on a tie. For example, with known
    // {小学校}, the text 小学校の gives [小学校, の]. Here の becomes a one-character morpheme with an empty
    // reading.
    std::vector<Morpheme> analyse(std::u32string_view text) override {
        std::vector<Morpheme> out;
        for (std::size_t pos = 0; pos < text.size();) {
            const Morpheme* known = nullptr;
            for (const Morpheme& w : words_)
                if (text.substr(pos, w.surface.size()) == w.surface &&
                    (!known || w.surface.size() > known->surface.size()))
                    known = &w;
            // An unknown character becomes a morpheme of its own with no reading. That lets an
            // asked word inside an unread compound stay kanji in the cases below.
            out.push_back(known ? *known : Morpheme{std::u32string(1, text[pos]), {}});
            pos += out.back().surface.size();
        }
        return out;
    }

private:
    std::vector<Morpheme> words_;
};

// One `askRows` call over all its rows, asked as questions 1..n in order.
struct HidingCase {
    const char* name;
    std::vector<Row> rows;
    QuizKind kind;
    std::vector<std::u32string> questions; // as the sheet prints them, without the label
    std::vector<std::u32string> visible;   // the notes
    FuriganaRequest furigana = {};         // its analyser, if any, reads `known`
    // Surfaces and katakana readings for `WordsAnalyser`. If the list is empty, the request's own
    // analyser is kept.
    std::vector<Morpheme> known = {};
};

// The rows asked in order 1, 2, ...: what each question shows and what is
// told about answers still seen.
TEST(AnswerHiding, AskedWordsNeverShowOnAWritingSheet) {
    // The sentences mark their targets in every form `askRows` accepts. Targets are printed inside
    // 〔〕, and ruby readings inside （）.
    const Row family{U"家族", U"かぞく", U"家族で旅行に行く。"};
    const Row trip{U"旅行", U"りょこう", U"夏休みに京都へ旅行する。"};
    const Row library{U"図書館", U"としょかん", U"図書館で本を借《か》りる。"};
    const Row quiet{U"静か", U"しずか", U"図書館の中は［静｜しず］かだった。"};
    const Row train{U"電車", U"でんしゃ", U"電車が駅に着いた。"};
    const Row station{U"駅", U"えき", U"[駅]まで自転車で行く。"};
    const Row stationRuby{U"駅", U"えき", U"[駅]まで自転車《じてんしゃ》で行く。"};
    const Row talk{U"話す", U"はなす", U"友達と電話で[話|はな]した。"};
    const Row talkRuby{U"話す", U"はなす", U"友達と電話《でんわ》で[話|はな]した。"};
    // In the first case, sentence 1 holds 旅行, which is question 2's answer, so it is printed as
    // りょこう. 行く still shows 行, a kanji of 旅行, so a note names question 2's answer seen in question
    // 1's sentence. When an analyser or a ruby gives a compound's reading, the compound is written
    // in kana and no note is needed. When nothing reads it, the compound stays kanji and is told.
    const std::vector<HidingCase> cases = {
        {"each the other's word",
         {family, trip},
         QuizKind::Writing,
         {U"〔かぞく〕でりょこうに行く。", U"夏休みに京都へ〔りょこう〕する。"},
         {U"問題 2 の答え「旅行」が問題 1 の例文「行」に見えています"}},
        {"a longer word before its own sentence's target",
         {library, quiet},
         QuizKind::Writing,
         {U"〔としょかん〕で本を借（か）りる。", U"としょかんの中は〔しず〕かだった。"},
         {}},
        {"a word inside an unmarked compound is told",
         {train, station},
         QuizKind::Writing,
         {U"〔でんしゃ〕がえきに着いた。", U"〔えき〕まで自転車で行く。"},
         {U"問題 1 の答え「電車」が問題 2 の例文「自転車」に見えています"}},
        {"a compound with ruby is written in it",
         {train, stationRuby},
         QuizKind::Writing,
         {U"〔でんしゃ〕がえきに着いた。", U"〔えき〕までじてんしゃで行く。"},
         {}},
        {"the word twice in its own sentence",
         {{U"図書館", U"としょかん", U"図書館の本を図書館に返す"}},
         QuizKind::Writing,
         {U"〔としょかん〕の本をとしょかんに返す"},
         {}},
        {"its own answer in a compound",
         {talk},
         QuizKind::Writing,
         {U"友達と電話で〔はな〕した。"},
         {U"問題 1 の答え「話」が問題 1 の例文「電話」に見えています"}},
        {"its own answer in a compound with ruby",
         {talkRuby},
         QuizKind::Writing,
         {U"友達とでんわで〔はな〕した。"},
         {}},
        {"not inside a longer run",
         {{U"日", U"ひ", U"日曜日の日"}, {U"曜日", U"ようび", U"今日は何曜日か"}},
         QuizKind::Writing,
         {U"日曜日の〔ひ〕", U"今日は何〔ようび〕か"},
         {U"問題 1 の答え「日」が問題 1 の例文「日曜日」に見えています",
          U"問題 1 の答え「日」が問題 2 の例文「今日」に見えています",
          U"問題 2 の答え「曜日」が問題 1 の例文「日曜日」に見えています",
          U"問題 2 の答え「曜日」が問題 2 の例文「今日」に見えています"}},
        {"a reading cell holding the kanji",
         {{U"書く", U"書く", U"手紙を[書]く。"}},
         QuizKind::Writing,
         {U"手紙を〔書〕く。"},
         {U"問題 1 の答え「書」が問題 1 の例文「書」に見えています"}},
        {"a reading quiz keeps its sentences and ruby",
         {train, stationRuby, talkRuby},
         QuizKind::Reading,
         {U"〔電車〕が駅に着いた。", U"〔駅〕まで自転車（じてんしゃ）で行く。",
          U"友達と電話（でんわ）で〔話〕した。"},
         {}},
        {"a reading quiz drops a ruby that reads another question's word",
         {library, {U"静か", U"しずか", U"図書館《としょかん》の中は［静｜しず］かだった。"}},
         QuizKind::Reading,
         {U"〔図書館〕で本を借（か）りる。", U"図書館の中は〔静〕かだった。"},
         {}},
        {"ruby written with its bar where its base is no run of its own",
         {{U"店", U"みせ", U"店で東京｜駅《えき》の｜お土産《みやげ》を買う"}},
         QuizKind::Reading,
         {U"〔店〕で東京｜駅（えき）の｜お土産（みやげ）を買う"},
         {}},
        {"a reading quiz drops a ruby that reads an asked word's kanji",
         {talk,
          {U"先生", U"せんせい", U"先生の話《はなし》を聞く。"},
          {U"上る", U"のぼる", U"山に上る。"},
          {U"階段", U"かいだん", U"階段を上《のぼ》る。"}},
         QuizKind::Reading,
         {U"友達と電話で〔話〕した。", U"〔先生〕の話を聞く。", U"山に〔上る〕。",
          U"〔階段〕を上る。"},
         {}},
        {"a reading quiz drops a longer ruby base holding an asked word",
         {{U"学校", U"がっこう", U"学校へ行く。"},
          {U"図書館", U"としょかん", U"図書館で本を読む。"},
          {U"友達", U"ともだち",
           U"小学校《しょうがっこう》の友達と市立図書館《しりつとしょかん》へ行く。"}},
         QuizKind::Reading,
         {U"〔学校〕へ行く。", U"〔図書館〕で本を読む。", U"小学校の〔友達〕と市立図書館へ行く。"},
         {}},
        {"a reading quiz drops automatic ruby reading an asked word",
         {{U"上る", U"のぼる", U"山に上る。"}, {U"階段", U"かいだん", U"階段を上る。"}},
         QuizKind::Reading,
         {U"山（やま）に〔上る〕。", U"〔階段〕を上る。"},
         {},
         {FuriganaMode::Automatic, {FuriganaChoice::AllKanji}, nullptr},
         {{U"山", U"ヤマ"}, {U"上る", U"ノボル"}, {U"階段", U"カイダン"}}},
        {"an asked verb with other okurigana",
         {{U"書く", U"かく", U"手紙を書く。"}, {U"日記", U"にっき", U"日記を書いた。"}},
         QuizKind::Writing,
         {U"手紙を〔かく〕。", U"〔にっき〕をかいた。"},
         {}},
        {"a compound holding an asked word read by the analyser",
         {{U"学校", U"がっこう", U"学校へ行く。"}, {U"友達", U"ともだち", U"小学校の友達と遊ぶ。"}},
         QuizKind::Writing,
         {U"〔がっこう〕へ行く。", U"しょうがっこうの〔ともだち〕と遊ぶ。"},
         {},
         {},
         {{U"小学校", U"ショウガッコウ"}}},
        {"the analyser's reading of other okurigana wins over the asked word's",
         {{U"上る", U"のぼる", U"山に上る。"}, {U"手", U"て", U"手が上がる。"}},
         QuizKind::Writing,
         {U"山に〔のぼる〕。", U"〔て〕があがる。"},
         {},
         {},
         {{U"上がる", U"アガル"}}},
        {"a compound the analyser cannot read is told",
         {{U"学校", U"がっこう", U"学校へ行く。"}, {U"友達", U"ともだち", U"小学校の友達と遊ぶ。"}},
         QuizKind::Writing,
         {U"〔がっこう〕へ行く。", U"小学校の〔ともだち〕と遊ぶ。"},
         {U"問題 1 の答え「学校」が問題 2 の例文「小学校」に見えています"},
         {},
         {{U"小", U"ショウ"}}},
        {"an asked word inside a longer ruby base",
         {{U"学校", U"がっこう", U"学校へ行く。"},
          {U"図書館", U"としょかん", U"図書館で本を読む。"},
          {U"友達", U"ともだち",
           U"小学校《しょうがっこう》の友達と市立図書館《しりつとしょかん》へ行く。"}},
         QuizKind::Writing,
         {U"〔がっこう〕へ行く。", U"〔としょかん〕で本を読む。",
          U"しょうがっこうの〔ともだち〕としりつとしょかんへ行く。"},
         {}},
        {"an asked word ending the sentence, before a ruby piece, before the target",
         {{U"旅行", U"りょこう", U"夏に旅行する。"},
          {U"家族", U"かぞく", U"家族と旅行"},
          {U"買う", U"かう", U"旅行｜お土産《みやげ》を買う。"},
          {U"話す", U"はなす", U"先生と話す。"},
          {U"時間", U"じかん", U"話す時間がない。"}},
         QuizKind::Writing,
         {U"夏に〔りょこう〕する。", U"〔かぞく〕とりょこう",
          U"りょこう｜お土産（みやげ）を〔かう〕。", U"先生と〔はなす〕。",
          U"はなす〔じかん〕がない。"},
         {}},
        {"one asked word the start of another",
         {{U"話", U"はなし", U"昔の話をする。"},
          {U"話す", U"はなす", U"先生と話す。"},
          {U"家族", U"かぞく", U"家族と話す。"}},
         QuizKind::Writing,
         {U"昔の〔はなし〕をする。", U"先生と〔はなす〕。", U"〔かぞく〕とはなす。"},
         {}},
        {"a word of kanji alone as another word's stem, read by the analyser",
         {{U"話", U"はなし", U"昔の話をする。"}, {U"家族", U"かぞく", U"家族と話す。"}},
         QuizKind::Writing,
         {U"昔の〔はなし〕をする。", U"〔かぞく〕とはなす。"},
         {},
         {},
         {{U"話", U"ハナシ"}, {U"話す", U"ハナス"}}},
        {"without ruby on the sheet, a compound with ruby is still written in it",
         {train, stationRuby},
         QuizKind::Writing,
         {U"〔でんしゃ〕がえきに着いた。", U"〔えき〕までじてんしゃで行く。"},
         {},
         {FuriganaMode::None, {}, nullptr}},
        {"ruby by a grade that leaves the compound bare: the analyser reads it",
         {{U"学校", U"がっこう", U"学校へ行く。"}, {U"友達", U"ともだち", U"小学校の友達と遊ぶ。"}},
         QuizKind::Writing,
         {U"〔がっこう〕へ行（い）く。", U"しょうがっこうの〔ともだち〕と遊（あそ）ぶ。"},
         {},
         {FuriganaMode::Automatic, {1}, nullptr},
         {{U"小学校", U"ショウガッコウ"}, {U"遊ぶ", U"アソブ"}, {U"行く", U"イク"}}},
    };
    // The rows asked are always 1..n, in the order the case lists them.
    for (const HidingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WordTable table = tableOf(c.rows);
        std::vector<int> rows;
        for (int row = 1; row <= static_cast<int>(c.rows.size()); ++row)
            rows.push_back(row);
        // The analyser is built for every case but is attached only when the case knows words.
        // Cases with an Automatic request and no words therefore keep a null analyser.
        WordsAnalyser analyser(c.known);
        FuriganaRequest furigana = c.furigana;
        if (!c.known.empty())
            furigana.analyser = &analyser;
        const AskedRows asked = askRows(table, rows, c.kind, true, furigana);
        // ASSERT rather than EXPECT: the loop below indexes both lists by the expected size.
        ASSERT_EQ(asked.questions.size(), c.questions.size());
        for (std::size_t k = 0; k < c.questions.size(); ++k)
            EXPECT_EQ(text::decodeCp932(asked.questions[k].question), c.questions[k])
                << "question " << k + 1;
        std::vector<std::string> visible;
        for (const std::u32string& note : c.visible)
            visible.push_back(utf8(note));
        // Notes are compared as an ordered list, so their order is part of what is checked.
        EXPECT_EQ(asked.visible, visible);
    }
}

// Loads the example CSV from the directory named by the `SORIVAN_EXAMPLES` build definition. The
// row numbers in `SampleListRows` are rows of this file.
WordTable sampleList() {
    WordTable table;
    table.initialise();
    wordlist::importWordList(table, SORIVAN_EXAMPLES "/sentences.csv");
    return table;
}

// The sample list's rows that gave answers away, asked together.
TEST(AnswerHiding, SampleListRows) {
    // Pairs of sample rows in which one sentence would show another's answer. With the sample's
    // own ruby, every case must end with no notes at all.
    const WordTable table = sampleList();
    struct Case {
        const char* name;
        std::vector<int> rows;
        QuizKind kind;
        std::vector<std::u32string> questions;
    };
    const std::vector<Case> cases = {
        {"家族 and 旅行",
         {1, 2},
         QuizKind::Writing,
         {U"〔かぞく〕でりょこうにいく。", U"夏休みに京都へ〔りょこう〕する。"}},
        {"図書館 and 静か",
         {9, 28},
         QuizKind::Writing,
         {U"〔としょかん〕で本を借（か）りる。", U"としょかんの中は〔しず〕かだった。"}},
        {"電車 and 駅",
         {8, 22},
         QuizKind::Writing,
         {U"〔でんしゃ〕がえきに着いた。", U"〔えき〕までじてんしゃで行（い）く。"}},
        {"話す in 電話", {23}, QuizKind::Writing, {U"友達とでんわで〔はな〕した。"}},
        {"reading keeps the ruby",
         {22, 23},
         QuizKind::Reading,
         {U"〔駅〕まで自転車（じてんしゃ）で行（い）く。", U"友達と電話（でんわ）で〔話〕した。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called without a furigana request, so the sheet uses whatever `askRows` defaults to.
        const AskedRows asked = askRows(table, c.rows, c.kind, true);
        ASSERT_EQ(asked.questions.size(), c.questions.size());
        for (std::size_t k = 0; k < c.questions.size(); ++k)
            EXPECT_EQ(text::decodeCp932(asked.questions[k].question), c.questions[k]);
        EXPECT_EQ(asked.visible, std::vector<std::string>());
    }
}

// The key repeats the pupils' sentences, with the answers.
TEST(AnswerHiding, KeyShowsTheSameSentences) {
    // Question 1's sentence holds 旅行, question 2's answer, so the key must repeat the kana form
    // the pupils saw.
    const WordTable table = tableOf({{U"家族", U"かぞく", U"家族で旅行に行く。"},
                                     {U"旅行", U"りょこう", U"夏休みに京都へ旅行する。"}});
    const std::vector<std::string> sheet =
        composeQuizSheet({1, 2}, QuizKind::Writing, true, table, true);
    const std::string q1 = sj(U"( 1)〔かぞく〕でりょこうに行く。");
    EXPECT_EQ(sheet[4], q1 + Gap + Box);
    // A key line is the pupils' question followed by the answer in [ ], padded with spaces to 60
    // bytes.
    const std::string a1 = q1 + sj(U"[家族]");
    EXPECT_EQ(sheet[14], a1 + spaces(60 - a1.size()));
}

// The kanji runs of a sheet line as paper prints them: a ruby's bar and its
// bracketed kana stand beside the column, not in it.
std::vector<std::string> kanjiRuns(const std::string& sheetLine) {
    // First pass: drops each ruby bar, and drops a ruby bracket together with its contents when
    // everything up to the next close is kana. Any other bracket stays in the line. A sheet line
    // with 自転車 followed by its kana in ruby brackets therefore yields the single run 自転車.
    std::string line;
    for (std::size_t pos = 0; pos < sheetLine.size();) {
        const std::size_t length = text::charLength(sheetLine, pos);
        const std::string_view c = std::string_view(sheetLine).substr(pos, length);
        // Searched afresh from every position, so an open bracket is paired with the nearest close
        // after it.
        const std::size_t close = sheetLine.find(RubyClose, pos);
        if (c == RubyBar) {
            pos += length;
        } else if (c == RubyOpen && close != std::string::npos &&
                   wordlist::isKana(sheetLine.substr(pos + length, close - pos - length))) {
            pos = close + RubyClose.size();
        } else {
            line.append(c);
            pos += length;
        }
    }
    std::vector<std::string> runs;
    std::string run;
    // Runs to pos == size so that a kanji run ending the line is still pushed.
    for (std::size_t pos = 0; pos <= line.size();) {
        if (pos < line.size() && wordlist::isKanjiAt(line, pos)) {
            run.append(line, pos, text::charLength(line, pos));
            pos += text::charLength(line, pos);
            continue;
        }
        if (!run.empty())
            runs.push_back(run);
        run.clear();
        // Past the end there is no character to measure, so a step of 1 ends the loop.
        pos += pos < line.size() ? text::charLength(line, pos) : 1;
    }
    return runs;
}

// Compares only at character boundaries. The trail byte of one double-byte character followed by
// the lead byte of the next can never count as a match.
bool holdsKanji(const std::string& run, std::string_view kanji) {
    for (std::size_t pos = 0; pos < run.size(); pos += text::charLength(run, pos))
        if (run.compare(pos, kanji.size(), kanji) == 0)
            return true;
    return false;
}

// Every kanji of an answer seen on the pupils' part of a writing sheet, as
// the note that would name it; the lines are the sheet's text.
std::vector<std::string> seenAnswers(const MadeQuiz& quiz) {
    // For each question line j and each of its kanji runs, answer k is noted once, at its first
    // kanji found in that run. The note is built by the same `visibleAnswerNote` the quiz uses, so
    // notes can be looked up by string.
    std::vector<std::string> seen;
    const int count = static_cast<int>(quiz.items.size());
    for (int j = 1; j <= count; ++j) {
        const std::string& line = quiz.lines[static_cast<std::size_t>(2 + 2 * j)];
        for (const std::string& run : kanjiRuns(line))
            for (int k = 1; k <= count; ++k) {
                const std::string& answer = quiz.items[static_cast<std::size_t>(k - 1)].answer;
                for (std::size_t pos = 0; pos < answer.size(); pos += text::charLength(answer, pos))
                    if (wordlist::isKanjiAt(answer, pos) &&
                        holdsKanji(run, answer.substr(pos, 2))) {
                        seen.push_back(visibleAnswerNote({k, j, run}, answer));
                        // One note per answer per run is enough. Further kanji of the same answer
                        // in that run would repeat the same note.
                        break;
                    }
            }
    }
    return seen;
}

// The sample list's sentences without their ruby marks.
void dropRuby(WordTable& table) {
    // Rewrites every row's sentence in place, through CP932 and back.
    for (int row = 1; row <= table.DataCount(); ++row) {
        std::u32string kept;
        bool inRuby = false;
        for (const char32_t c : text::decodeCp932(table.sentence(row))) {
            // `inRuby` turns on at 《 and stays on until 》. So 《, the reading and 》 are all
            // dropped, and 自転車《じてんしゃ》で becomes 自転車で.
            inRuby = (inRuby || c == U'《') && c != U'》';
            if (!inRuby && c != U'》' && c != U'｜' && c != U'|')
                kept += c;
        }
        table.setSentence(row, sj(kept));
    }
}

// Over many quizzes of the sample list, with its ruby and without: a kanji
// of an answer is seen on the pupils' part of a writing sheet only where a
// note names it. With its ruby the sample shows none at all.
TEST(AnswerHiding, RandomQuizzesOfTheSampleShowNoAnswerUntold) {
    WordTable table;
    table.initialise();
    // The real sample, with the import's report kept so its size and clean rows can be required
    // before anything random runs.
    const wordlist::ImportReport report =
        wordlist::importWordList(table, SORIVAN_EXAMPLES "/sentences.csv");
    // 32 sentences, so the largest count below asks every row.
    ASSERT_EQ(report.sentences, 32);
    ASSERT_FALSE(report.hasDoubtfulRows()) << wordlist::doubtfulRowsMessage(report);
    // A copy of the sample is stripped of ruby. Its compounds then have no marked reading, and
    // some asked kanji stay in sight.
    WordTable bare = table;
    dropRuby(bare);
    for (const bool ruby : {true, false}) {
        SCOPED_TRACE(ruby ? "with ruby" : "without ruby");
        int told = 0;
        for (const int count : {5, 10, 20, 32}) {
            // A fresh generator for each count, so both passes draw the same 60 quizzes per count.
            RandomGenerator random;
            for (int draw = 0; draw < 60; ++draw) {
                const MadeQuiz quiz =
                    makeQuiz({count, QuizKind::Writing, true, true}, ruby ? table : bare, random);
                ASSERT_EQ(quiz.items.size(), static_cast<std::size_t>(count));
                // Notes are put in a set only to look them up. Their order is checked in the
                // earlier test.
                const std::set<std::string> notes(quiz.visibleAnswers.begin(),
                                                  quiz.visibleAnswers.end());
                // Counts the quizzes that carry at least one note.
                told += !notes.empty();
                // Every answer kanji the detector finds must be named by a note. A note without a
                // matching find is allowed.
                for (const std::string& seen : seenAnswers(quiz))
                    EXPECT_TRUE(notes.count(seen))
                        << "quiz of " << count << ", draw " << draw << ": " << seen << " untold";
            }
        }
        // The pass with ruby must raise no note at all. The pass without ruby must raise at least
        // one, or the detector was never exercised.
        if (ruby)
            EXPECT_EQ(told, 0) << "the sample gives an answer away";
        else
            EXPECT_GT(told, 0)
                << "the sample without ruby shows no answer: the check checks nothing";
    }
}

} // namespace
} // namespace sorivan::quiz
