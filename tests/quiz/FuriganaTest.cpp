// Which kanji get ruby by school year, and what they read.

#include "quiz/Furigana.h"
#include "quiz/GradeChoice.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace sorivan::quiz;

namespace {

// An analyser that cuts as told: "自転車/じてんしゃ を/を 借りる/かりる".
class ScriptedAnalyser : public ReadingAnalyser {
public:
    explicit ScriptedAnalyser(std::vector<Morpheme> morphemes) : morphemes_(std::move(morphemes)) {}
    std::vector<Morpheme> analyse(std::u32string_view text) override {
        std::u32string whole;
        for (const Morpheme& m : morphemes_)
            whole += m.surface;
        EXPECT_EQ(whole, text);
        return morphemes_;
    }

private:
    std::vector<Morpheme> morphemes_;
};

// "base（reading）" for each span, the rest as it stands.
std::u32string annotated(std::u32string_view text, const std::vector<RubySpan>& spans) {
    std::u32string out;
    std::size_t at = 0;
    for (const RubySpan& span : spans) {
        out += text.substr(at, span.begin + span.length - at);
        out += U"（" + span.reading + U"）";
        at = span.begin + span.length;
    }
    return out + std::u32string(text.substr(at));
}

struct Case {
    std::vector<Morpheme> morphemes;
    int grade;
    std::u32string_view expected;
};

// Each case's morphemes as the analyser's, their text annotated as expected.
template <std::size_t N> void expectAnnotated(const Case (&cases)[N]) {
    for (const Case& c : cases) {
        std::u32string text;
        for (const Morpheme& m : c.morphemes)
            text += m.surface;
        ScriptedAnalyser analyser(c.morphemes);
        EXPECT_EQ(annotated(text, furiganaFor(text, {c.grade}, analyser)), c.expected);
    }
}

TEST(Furigana, RubyOnTheKanjiTaughtAfterTheGrade) {
    const Case cases[] = {
        // 借 is taught in grade 4, 自 2, 転 3, 車 1: the compound as a whole.
        {{{U"自転車", U"ジテンシャ"}, {U"を", U"ヲ"}, {U"借りる", U"カリル"}},
         2,
         U"自転車（じてんしゃ）を借（か）りる"},
        {{{U"自転車", U"ジテンシャ"}, {U"を", U"ヲ"}, {U"借りる", U"カリル"}},
         3,
         U"自転車を借（か）りる"},
        {{{U"自転車", U"ジテンシャ"}, {U"を", U"ヲ"}, {U"借りる", U"カリル"}},
         6,
         U"自転車を借りる"},
        {{{U"山", U"ヤマ"}, {U"に", U"ニ"}, {U"登る", U"ノボル"}},
         FuriganaChoice::AllKanji,
         U"山（やま）に登（のぼ）る"},
        // Kanji, kana, kanji in one word: each run its own reading.
        {{{U"取り消す", U"トリケス"}}, FuriganaChoice::AllKanji, U"取（と）り消（け）す"},
        // 々 goes with the kanji before it, and is no kanji a grade leaves out.
        {{{U"人々", U"ヒトビト"}}, FuriganaChoice::AllKanji, U"人々（ひとびと）"},
        {{{U"人々", U"ヒトビト"}}, 6, U"人々"},
        // A reading that does not fit its word gets no ruby rather than a wrong one.
        {{{U"借りる", U"カサ"}}, FuriganaChoice::AllKanji, U"借りる"},
        // Outside the school list: ruby for every grade, secondary school too.
        {{{U"鷗", U"カモメ"}}, 7, U"鷗（かもめ）"},
    };
    expectAnnotated(cases);
}

// The analyser's readings are the ruby's: a number and its counter, which
// it gives as one word, take one ruby (the rules: tests/readings).
TEST(Furigana, TheAnalysersWordsAreTheRubysBases) {
    const Case cases[] = {
        {{{U"三百円", U"さんびゃくえん"}, {U"の", U"の"}}, 0, U"三百円（さんびゃくえん）の"},
        {{{U"一日", U"いちにち"}, {U"中", U"じゅう"}}, 0, U"一日（いちにち）中（じゅう）"},
        {{{U"一日", U"いちにち"}, {U"中", U"じゅう"}}, 1, U"一日中"},
    };
    expectAnnotated(cases);
}

TEST(GradeChoice, ListsOfGrades) {
    EXPECT_EQ(parseGradeList("3"), GradeSet().set(3));
    EXPECT_EQ(parseGradeList("1-3"), GradeSet().set(1).set(2).set(3));
    EXPECT_EQ(parseGradeList("2, 4"), GradeSet().set(2).set(4));
    EXPECT_EQ(parseGradeList("7"), GradeSet().set(7));
    for (const char* wrong : {"", "0", "8", "1-9", "3-1", "a", "2,,4"})
        EXPECT_THROW(parseGradeList(wrong), std::invalid_argument) << wrong;
    EXPECT_EQ(gradesText(parseGradeList("3")), "3年");
    EXPECT_EQ(gradesText(parseGradeList("1-3,7")), "1〜3年・中学");
    EXPECT_EQ(gradesText(parseGradeList("2,4")), "2・4年");
    EXPECT_EQ(gradesText(parseGradeList("7")), "中学");
}

} // namespace

namespace {

using sorivan::wordlist::SentencePiece;
using sorivan::wordlist::SentenceText;

std::string cp932(std::u32string_view text) {
    return sorivan::text::encodeCp932(text);
}

// Before 京都《きょうと》の, target 図書館, after で本を借りる: as the list marks it.
struct Sentence {
    SentenceText before{{cp932(U"京都"), cp932(U"きょうと")}, {cp932(U"の"), {}}};
    std::string target = cp932(U"図書館");
    SentenceText after{{cp932(U"で本を借りる"), {}}};
};

ScriptedAnalyser sentenceAnalyser() {
    // The analyser reads the teacher's base wrongly: the mark must win.
    return ScriptedAnalyser({{U"京都", U"ケイト"},
                             {U"の", U"ノ"},
                             {U"図書館", U"トショカン"},
                             {U"で", U"デ"},
                             {U"本", U"ホン"},
                             {U"を", U"ヲ"},
                             {U"借りる", U"カリル"}});
}

TEST(Furigana, SentencesKeepTheMarksAndSpareTheTarget) {
    struct {
        FuriganaRequest request;
        SentenceText before;
        SentenceText after;
        SentenceText given = Sentence().after; // the text after the target, as the list marks it
    } cases[] = {
        // 印のみ: as the list has it.
        {{}, Sentence().before, Sentence().after},
        // Grade 1: 本 is known, 借 is not; the target 図書館 gets none.
        {{FuriganaMode::Automatic, {1}, nullptr},
         Sentence().before,
         {{cp932(U"で本を"), {}}, {cp932(U"借"), cp932(U"か")}, {cp932(U"りる"), {}}}},
        {{FuriganaMode::Automatic, {FuriganaChoice::AllKanji}, nullptr},
         Sentence().before,
         {{cp932(U"で"), {}},
          {cp932(U"本"), cp932(U"ほん")},
          {cp932(U"を"), {}},
          {cp932(U"借"), cp932(U"か")},
          {cp932(U"りる"), {}}}},
        // なし: the teacher's ruby goes too, after the target as before it.
        {{FuriganaMode::None, {}, nullptr}, {{cp932(U"京都の"), {}}}, Sentence().after},
        {{FuriganaMode::None, {}, nullptr},
         {{cp932(U"京都の"), {}}},
         {{cp932(U"で本を借りる"), {}}},
         {{cp932(U"で本を"), {}}, {cp932(U"借"), cp932(U"か")}, {cp932(U"りる"), {}}}},
    };
    for (auto& c : cases) {
        Sentence s;
        s.after = c.given;
        ScriptedAnalyser analyser = sentenceAnalyser();
        if (c.request.mode == FuriganaMode::Automatic)
            c.request.analyser = &analyser;
        applyFurigana(s.before, s.target, s.after, c.request);
        EXPECT_EQ(s.before, c.before);
        EXPECT_EQ(s.after, c.after);
    }
}

// Automatic ruby asked for without an analyser (its dictionary missing):
// the sheet keeps the list's marks.
TEST(Furigana, WithoutAnAnalyserTheMarksStay) {
    Sentence s;
    applyFurigana(s.before, s.target, s.after, {FuriganaMode::Automatic, {1}, nullptr});
    EXPECT_EQ(s.before, Sentence().before);
    EXPECT_EQ(s.after, Sentence().after);
}

} // namespace
