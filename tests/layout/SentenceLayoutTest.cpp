/*
 * Checks vertical sentence sheets end to end: quiz items are encoded to CP932, composed into lines
 * by SheetFormat::compose, parsed by readSheetStructure and placed on A4 landscape by
 * layOutVertical. The parameterised test reads back every page, splitting question pages from key
 * pages at questionPages. It then checks bounds, overlaps, the text of each glyph role, and the
 * side line and box beside each target. Other tests cover marks that do not pair, frames of one
 * length in a band, and agreement of sentenceHeight and sentenceColumnCount with the columns that
 * sentenceColumns builds.
 */
#include "SheetGeometry.h"
#include "layout/SentenceColumns.h"
#include "layout/SheetHeader.h"
#include "layout/SheetStructure.h"
#include "layout/VerticalLayout.h"
#include "quiz/SheetFormat.h"
#include "text/Cp932.h"
#include "typeset/HandForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace sorivan::layout {
namespace {

using quiz::QuizKind;
using Role = PlacedGlyph::Role;

const PageGeometry A4Landscape = paper(297, 210);
// Assumes side margins of 6.35 and top and bottom margins of 12.7, each then shrunk by 1.5: x
// 7.85, y 14.2, width 281.3, height 181.6.
const Rect Area{6.35 + 1.5, 12.7 + 1.5, 297 - 12.7 - 3, 210 - 25.4 - 3};

// A sentence question: the text before, the target as each quiz shows it, after.
struct Sentence {
    std::u32string before, kanji, kana, after;
    // Only 話す has okurigana; a writing answer leaves it out, so its expected answer is 話.
    std::u32string okurigana; // kana of the answer printed beside its squares
};

// Used in a cycle by index, so question i uses Sentences[i % 4].
const std::vector<Sentence> Sentences = {
    {U"家族で", U"旅行", U"りょこう", U"に行く。", U""},
    {U"友だちと", U"話す", U"はなす", U"。", U"す"},
    {U"", U"図書館", U"としょかん", U"で本を借りる。", U""},
    {U"朝早く", U"起", U"お", U"きる。", U""},
};

// QuizItem holds CP932 bytes, so the test's text is encoded before composing.
std::string sj(std::u32string_view s) {
    return text::encodeCp932(s);
}

// The question marks its target with 〔〕: a reading quiz shows the kanji and expects the kana, and
// a writing quiz the reverse, e.g. 家族で〔りょこう〕に行く。 answered 旅行.
std::vector<quiz::QuizItem> itemsOf(QuizKind kind, std::size_t count) {
    std::vector<quiz::QuizItem> items;
    for (std::size_t i = 0; i < count; ++i) {
        const Sentence& s = Sentences[i % Sentences.size()];
        const bool reading = kind == QuizKind::Reading;
        const std::u32string shown = reading ? s.kanji : s.kana;
        items.push_back(
            {sj(s.before + U"〔" + shown + U"〕" + s.after), sj(reading ? s.kana : s.kanji)});
    }
    return items;
}

// `repeated`: the page repeats the header beside its rule, left out here.
std::u32string textOf(const PlacedPage& page, Role role, bool repeated = false) {
    std::u32string s;
    for (const PlacedGlyph& g : page.glyphs)
        if (g.role == role && !(repeated && g.cell.x >= page.lines.front().x1))
            s += g.text;
    return s;
}

// Turns a question number into the digits the sheet prints, e.g. 12 into U"12".
std::u32string digits(std::size_t n) {
    std::u32string s;
    for (const char c : std::to_string(n))
        s.push_back(static_cast<char32_t>(c));
    return s;
}

struct Case {
    const char* name;
    QuizKind kind;
    std::size_t count;
    bool answers;
};

// Lets gtest print a case by its name alone.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SentenceLayoutTest : public testing::TestWithParam<Case> {};

// The whole sheet: inside the page, nothing overlapping, every character of
// each sentence once and in order, a side line beside exactly each target
// with its box beside it from the target's top.
TEST_P(SentenceLayoutTest, SideLineAndBoxBesideTheTarget) {
    const Case& c = GetParam();
    const bool reading = c.kind == QuizKind::Reading;
    const std::vector<std::string> lines =
        quiz::SheetFormat::compose(itemsOf(c.kind, c.count), c.kind, c.answers);
    const HandForms forms;
    const PlacedSheet placed =
        layOutVertical(readSheetStructure(lines), c.kind, A4Landscape, forms);
    // A key follows the questions exactly when answers are asked for, and then questionPages falls
    // short of the page count.
    ASSERT_EQ(placed.questionPages < placed.pages.size(), c.answers);

    std::u32string body, keyBody, answers, keyAnswers, fixed;
    std::vector<std::u32string> lined;
    for (std::size_t p = 0; p < placed.pages.size(); ++p) {
        const PlacedPage& page = placed.pages[p];
        const bool key = p >= placed.questionPages;
        for (const PlacedGlyph& g : page.glyphs) {
            EXPECT_TRUE(inside(g.cell, Area)) << "page " << p;
            // Only Text glyphs must keep clear of every box.
            if (g.role == Role::Text) {
                for (const PlacedBox& b : page.boxes) {
                    EXPECT_FALSE(overlap(g.cell, b.rect)) << "page " << p;
                }
            }
        }
        for (std::size_t i = 0; i < page.glyphs.size(); ++i)
            for (std::size_t j = i + 1; j < page.glyphs.size(); ++j)
                EXPECT_FALSE(overlap(page.glyphs[i].cell, page.glyphs[j].cell)) << "page " << p;
        for (std::size_t i = 0; i < page.boxes.size(); ++i) {
            EXPECT_TRUE(inside(page.boxes[i].rect, Area)) << "page " << p;
            for (std::size_t j = i + 1; j < page.boxes.size(); ++j)
                EXPECT_FALSE(overlap(page.boxes[i].rect, page.boxes[j].rect)) << "page " << p;
        }
        // Every page except the first question page and the first key page repeats the header,
        // which textOf leaves out.
        const bool repeated = p != 0 && p != placed.questionPages;
        (key ? keyBody : body) += textOf(page, Role::Text, repeated);
        (key ? keyAnswers : answers) += textOf(page, Role::Answer, repeated);
        if (!key)
            fixed += textOf(page, Role::Fixed, repeated);

        for (const PlacedLine& line : page.lines) {
            // A line spanning the whole height of Area is taken as the rule.
            if (line.y1 <= Area.y + 1e-6 && line.y2 >= Area.bottom() - 1e-6)
                continue; // the rule beside the header
            // Side lines must be vertical.
            EXPECT_EQ(line.x1, line.x2);
            // The glyphs it lines: just left of it, within its span.
            std::u32string beside;
            double bottom = line.y1;
            // A lined glyph ends at the line or at most 2 to its left and overlaps the line's
            // span; it must then lie wholly within that span.
            for (const PlacedGlyph& g : page.glyphs)
                if (g.role == Role::Text && g.cell.right() <= line.x1 + 1e-6 &&
                    g.cell.right() > line.x1 - 2 && g.cell.bottom() > line.y1 + 1e-6 &&
                    g.cell.y < line.y2 - 1e-6) {
                    EXPECT_GE(g.cell.y, line.y1 - 1e-6);
                    EXPECT_LE(g.cell.bottom(), line.y2 + 1e-6);
                    beside += g.text;
                    bottom = std::max(bottom, g.cell.bottom());
                }
            // The lowest lined glyph ends where the line ends, so the line covers the whole target
            // and no more.
            EXPECT_NEAR(bottom, line.y2, 1e-6);
            lined.push_back(beside);
            // The answer's place starts at the target's top, right of the line
            // past the lane the ruby of other words takes.
            const auto box =
                std::find_if(page.boxes.begin(), page.boxes.end(), [&](const PlacedBox& b) {
                    return b.rect.x > line.x1 && b.rect.x < line.x1 + 6 &&
                           std::abs(b.rect.y - line.y1) < 1e-6;
                });
            EXPECT_NE(box, page.boxes.end()) << "no box beside the target";
        }
    }

    // Expected body: each number, then the sentence with its target as shown; a writing sheet adds
    // the okurigana after it, as printed beside the squares. Expected answers are the readings, or
    // the kanji without okurigana.
    std::u32string want, wantAnswers;
    for (std::size_t i = 0; i < c.count; ++i) {
        const Sentence& s = Sentences[i % Sentences.size()];
        want += digits(i + 1) + s.before + (reading ? s.kanji : s.kana) + s.after;
        if (!reading)
            want += s.okurigana;
        wantAnswers += reading ? s.kana : s.kanji.substr(0, s.kanji.size() - s.okurigana.size());
    }
    // ends_with lets the question pages hold Text glyphs ahead of the first question.
    EXPECT_TRUE(body.ends_with(want)) << text::encodeCp932(body);
    // Answer glyphs may appear only on key pages.
    EXPECT_EQ(answers, U"");
    if (c.answers) {
        EXPECT_EQ(keyBody, want);
        EXPECT_EQ(keyAnswers, wantAnswers);
    }
    EXPECT_TRUE(fixed.starts_with(instructionFor(c.kind, true)));

    // Every question's target lined once on the question pages, again on the key.
    std::vector<std::u32string> wantLined;
    // Two passes when a key exists, one for the question pages and one for the key, in page order.
    for (int pass = 0; pass < (c.answers ? 2 : 1); ++pass)
        for (std::size_t i = 0; i < c.count; ++i) {
            const Sentence& s = Sentences[i % Sentences.size()];
            wantLined.push_back(reading ? s.kanji : s.kana);
        }
    EXPECT_EQ(lined, wantLined);
}

// 40 writing questions span several pages, which exercises the repeated header and the split
// between questions and key.
INSTANTIATE_TEST_SUITE_P(Sheets, SentenceLayoutTest,
                         testing::Values(Case{"ReadingFew", QuizKind::Reading, 4, false},
                                         Case{"ReadingKey", QuizKind::Reading, 10, true},
                                         Case{"WritingKey", QuizKind::Writing, 10, true},
                                         Case{"WritingManyPages", QuizKind::Writing, 40, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A line edited so that its mark no longer pairs keeps every character,
// brackets and all, without a side line; the sheet still draws its others.
TEST(SentenceLayout, BrokenMarkDrawnAsWritten) {
    struct Edit {
        const char* name;
        std::u32string question;
    };
    // Each edit breaks the 〔〕 pair of the first question; the second question stays whole.
    const std::vector<Edit> edits = {
        {"NoClose", U"家族で〔旅行に行く。"},    {"NoOpen", U"家族で旅行〕に行く。"},
        {"Reversed", U"家族で〕旅行〔に行く。"}, {"Empty", U"家族で〔〕に行く。"},
        {"Nested", U"家族で〔旅〔行〕に行く。"},
    };
    for (const Edit& e : edits) {
        std::vector<quiz::QuizItem> items = itemsOf(QuizKind::Reading, 2);
        items[0].question = sj(e.question);
        const std::vector<std::string> lines =
            quiz::SheetFormat::compose(items, QuizKind::Reading, false);
        const HandForms forms;
        const PlacedSheet placed =
            layOutVertical(readSheetStructure(lines), QuizKind::Reading, A4Landscape, forms);
        ASSERT_EQ(placed.pages.size(), 1u) << e.name;
        const PlacedPage& page = placed.pages.front();
        // The broken question's text is kept as written after its number, brackets included,
        // followed by the second question with 話す shown.
        std::u32string want = U"1";
        for (const char32_t ch : e.question)
            want.push_back(ch);
        want += U"2友だちと話す。";
        EXPECT_TRUE(textOf(page, Role::Text).ends_with(want)) << e.name;
        // The rule and the one side line of the question whose mark pairs.
        EXPECT_EQ(page.lines.size(), 2u) << e.name;
    }
}

// A reading sheet's frames in one band are one length, as the plain
// sheet's are, so that none gives its answer's length away.
TEST(SentenceLayout, FramesOfABandOneLength) {
    const std::vector<std::string> lines =
        quiz::SheetFormat::compose(itemsOf(QuizKind::Reading, 4), QuizKind::Reading, true);
    const HandForms forms;
    const PlacedSheet placed =
        layOutVertical(readSheetStructure(lines), QuizKind::Reading, A4Landscape, forms);
    for (const PlacedPage& page : placed.pages) {
        std::vector<double> heights;
        // Finds the frames beside each side line the same way the box search above does; four
        // questions give four per page, on the question page and the key page alike.
        for (const PlacedLine& line : page.lines)
            for (const PlacedBox& b : page.boxes)
                if (b.kind == PlacedBox::Kind::Frame && b.rect.x > line.x1 &&
                    b.rect.x < line.x1 + 6 && std::abs(b.rect.y - line.y1) < 1e-6)
                    heights.push_back(b.rect.height);
        ASSERT_EQ(heights.size(), 4u);
        // Every frame height must equal the first one's.
        for (const double h : heights)
            EXPECT_NEAR(h, heights.front(), 1e-9);
    }
}

// The fit measures a sentence without laying it out; the measure must agree
// with the columns built, at every size and band, or questions overlap.
TEST(SentenceLayout, MeasureAgreesWithTheColumns) {
    struct Form {
        const char* name;
        quiz::SheetSentence sentence;
        std::optional<std::u32string> answer;
    };
    const std::vector<Form> forms = {
        {"Short", {U"家族で", U"旅行", U"に行く。"}, U"りょこう"},
        {"TargetFirst", {U"", U"図書館", U"で本を借りる。"}, U"としょかん"},
        {"TargetLast", {U"友だちと", U"話す", U""}, U"はなす"},
        {"NoAnswer", {U"朝早く", U"起", U"きる。"}, std::nullopt},
        {"LongAnswer", {U"", U"承", U"る。"}, U"うけたまわ"},
        {"Long",
         {U"きのうの夕方から雨が降り続いていたので、", U"運動会", U"は来週に延びた。"},
         U"うんどうかい"},
    };
    const HandForms metrics;
    for (const Form& f : forms)
        for (const QuizKind kind : {QuizKind::Reading, QuizKind::Writing}) {
            // U"12" is passed as the question's number.
            const SentenceQuestion q = sentenceQuestion(U"12", f.sentence, f.answer, kind, metrics);
            for (const double scale :
                 {SheetLengths::SmallestScale, 1.0, SheetLengths::LargestScale}) {
                const SheetLengths l(scale);
                const double height = sentenceHeight(q, l);
                // With no height limit the sentence must fit one column, whose height
                // sentenceHeight must match.
                const std::vector<Column> one =
                    sentenceColumns(q, l, std::numeric_limits<double>::infinity(), false);
                ASSERT_EQ(one.size(), 1u) << f.name;
                EXPECT_NEAR(height, one.front().height, 1e-9) << f.name << " " << scale;
                // Limits from the full height down to a third, plus a fixed 30, so the count is
                // also compared at limits that can force more than one column.
                for (const double limit : {height, height * 0.75, height / 2, height / 3, 30.0}) {
                    EXPECT_EQ(sentenceColumnCount(q, l, limit),
                              sentenceColumns(q, l, limit, false).size())
                        << f.name << " " << scale << " " << limit;
                }
            }
        }
}

} // namespace
} // namespace sorivan::layout
