#include "SheetGeometry.h"
#include "layout/SentenceColumns.h"
#include "layout/VerticalLayout.h"
#include "quiz/RubyText.h"
#include "quiz/SheetFormat.h"
#include "text/Cp932.h"
#include "typeset/HandForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sorivan::layout {
namespace {

using quiz::QuizKind;
using quiz::RubyRun;
using Role = PlacedGlyph::Role;

const PageGeometry A4Landscape = paper(297, 210);
const Rect Area{6.35 + 1.5, 12.7 + 1.5, 297 - 12.7 - 3, 210 - 25.4 - 3};

TEST(RubyText, SplitsBasesFromPlainText) {
    struct Row {
        std::u32string text;
        std::vector<RubyRun> runs;
    };
    const std::vector<Row> rows = {
        {U"京都（きょうと）へ行く", {{U"京都", U"きょうと"}, {U"へ行く", U""}}},
        {U"人々（ひとびと）", {{U"人々", U"ひとびと"}}},
        {U"あの京都（きょうと）", {{U"あの", U""}, {U"京都", U"きょうと"}}},
        {U"｜ぶらんこ（ブランコ）", {{U"ぶらんこ", U"ブランコ"}}},
        {U"a|明日の朝（あしたのあさ）", {{U"a", U""}, {U"明日の朝", U"あしたのあさ"}}},
        // Not ruby: no kanji before, something else in the bracket, unclosed, empty.
        {U"ね（ねこ）", {{U"ね（ねこ）", U""}}},
        {U"東京（Tokyo）", {{U"東京（Tokyo）", U""}}},
        {U"東京（とうきょう", {{U"東京（とうきょう", U""}}},
        {U"東京（）", {{U"東京（）", U""}}},
        {U"｜東京", {{U"｜東京", U""}}},
        {U"", {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(quiz::splitRuby(r.text), r.runs) << text::encodeCp932(r.text);
    // On CP932 bytes: a trail byte that looks like ｜ or （ never splits a character.
    const std::string bytes = text::encodeCp932(U"表（ひょう）ソ");
    const std::vector<quiz::RubyRunCp932> runs = quiz::splitRubyCp932(bytes);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, text::encodeCp932(U"表"));
    EXPECT_EQ(runs[0].ruby, text::encodeCp932(U"ひょう"));
    EXPECT_EQ(runs[1].text, text::encodeCp932(U"ソ"));
}

std::string sj(std::u32string_view s) {
    return text::encodeCp932(s);
}

bool small(const PlacedGlyph& g, double sentence) {
    return g.role == Role::Text && g.size < 0.7 * sentence;
}

// Ruby at the right of its base, centred on it or spread over kana only,
// inside the page and clear of every glyph, box and line; a reading quiz's
// target shows none, though marked.
TEST(SentenceSheet, RubyBesideItsBaseOverlappingNothing) {
    for (const SentenceForm form : {SentenceForm::Line, SentenceForm::Box})
        for (const QuizKind kind : {QuizKind::Reading, QuizKind::Writing}) {
            const bool reading = kind == QuizKind::Reading;
            std::vector<quiz::QuizItem> items;
            for (int i = 0; i < 20; ++i) {
                const std::u32string target = reading ? U"旅行" : U"りょこう";
                items.push_back({sj(U"京都（きょうと）の〔" + target +
                                    U"〕（りょこう）は私（わたくし）が決めた。"),
                                 sj(reading ? U"りょこう" : U"旅行")});
            }
            const std::vector<std::string> lines = quiz::SheetFormat::compose(items, kind, true);
            const PlacedSheet placed = layOutVertical(quiz::SheetFormat::parse(lines), kind,
                                                      A4Landscape, HandForms(), U"7", form);
            ASSERT_EQ(placed.questionPages, 1u);
            const PlacedPage& page = placed.pages.front();
            double sentence = 0;
            for (const PlacedGlyph& g : page.glyphs)
                if (g.text == U"京")
                    sentence = g.size;
            ASSERT_GT(sentence, 0);
            std::size_t rubies = 0;
            for (const PlacedGlyph& r : page.glyphs) {
                if (!small(r, sentence))
                    continue;
                ++rubies;
                EXPECT_TRUE(inside(r.cell, Area));
                EXPECT_NE(r.text, U"り") << "the target's ruby shown";
                // What stands at its left, across its height: its base or kana.
                for (const PlacedGlyph& g : page.glyphs) {
                    if (&g == &r)
                        continue;
                    EXPECT_FALSE(overlap(g.cell, r.cell)) << text::encodeCp932(g.text);
                    if (g.cell.right() <= r.cell.x + 1e-6 && g.cell.right() > r.cell.x - 2 &&
                        g.cell.y < r.cell.bottom() - 1e-6 && r.cell.y < g.cell.bottom() - 1e-6) {
                        const char32_t c = g.text.front();
                        EXPECT_TRUE(c == U'京' || c == U'都' || c == U'私' || quiz::isRubyKana(c))
                            << text::encodeCp932(g.text);
                    }
                }
                for (const PlacedBox& b : page.boxes)
                    EXPECT_FALSE(overlap(b.rect, r.cell));
                for (const PlacedLine& l : page.lines)
                    EXPECT_FALSE(l.x1 > r.cell.x + 1e-6 && l.x1 < r.cell.right() - 1e-6 &&
                                 l.y1 < r.cell.bottom() && r.cell.y < l.y2);
            }
            // きょうと and わたくし in each of the twenty, and the squares' reading in the box
            // form.
            EXPECT_GE(rubies, 20u * 8u);
        }
}

// A band's frames one length wherever the target falls: in a sentence over
// three columns, at a column's foot, in a short one.
TEST(SentenceSheet, FramesOneLengthWhereverTheTargetFalls) {
    const HandForms forms;
    const SheetLengths l(1.0);
    const std::vector<quiz::SheetSentence> sentences = {
        {U"きのうの夕方から雨がずっと降り続いていたので、校庭の", U"三日",
         U"の運動会はとうとう来週の土曜日に延びてしまった。"},
        {U"あいうえおかきくけこさしすせ", U"報告", U"をする。"},
        {U"", U"駅", U"まで行く。"},
    };
    const std::vector<std::u32string> answers = {U"みっか", U"ほうこく", U"えき"};
    for (const double limit : {40.0, 60.0, 90.0}) {
        std::vector<SentenceQuestion> qs;
        std::size_t longest = 0;
        for (std::size_t i = 0; i < sentences.size(); ++i) {
            qs.push_back(
                sentenceQuestion(U"1", sentences[i], answers[i], QuizKind::Reading, forms));
            longest = std::max(longest, qs.back().frameCells);
        }
        std::vector<double> lengths;
        for (SentenceQuestion& q : qs) {
            padFrame(q, longest);
            double length = 0;
            for (const Column& c : sentenceColumns(q, l, limit, false))
                for (const PlacedBox& b : c.items.boxes) {
                    length += b.rect.height;
                    EXPECT_LE(b.rect.bottom(), limit + 1e-9);
                }
            lengths.push_back(length);
        }
        for (const double length : lengths)
            EXPECT_NEAR(length, static_cast<double>(longest) * l.frameCell, 1e-9) << limit;
    }
}

// 12.5 stands as one upright unit; no 。、」）ー heads a column, at any height.
TEST(SentenceSheet, DecimalsWholeAndNoClosingMarkHeadsAColumn) {
    const HandForms forms;
    const std::vector<Cell> cells = cellsOf(U"12.5秒と3.14と1.2.3", forms);
    ASSERT_GE(cells.size(), 6u);
    EXPECT_EQ(cells[0].text, U"12.5");
    EXPECT_EQ(cells[3].text, U"3.14");
    EXPECT_NE(cells[5].text, U"1.2") << "a date's dots are no decimal";

    const SheetLengths l(1.0);
    const quiz::SheetSentence s{U"きょうは、「はれ」だった。", U"公園",
                                U"へ行ったら、とても（とっても）楽しかったー。"};
    for (double limit = 20; limit < 120; limit += 0.7) {
        const SentenceQuestion q = sentenceQuestion(U"1", s, U"こうえん", QuizKind::Reading, forms);
        const std::vector<Column> columns = sentenceColumns(q, l, limit, false);
        for (std::size_t c = 1; c < columns.size(); ++c) {
            const PlacedGlyph* head = nullptr;
            for (const PlacedGlyph& g : columns[c].items.glyphs)
                if (g.cell.x < l.sentence && (!head || g.cell.y < head->cell.y))
                    head = &g;
            if (head) {
                EXPECT_FALSE(hangsAtFoot({1, head->text, {}})) << limit;
            }
        }
        for (const Column& c : columns)
            for (const PlacedGlyph& g : c.items.glyphs)
                EXPECT_LE(g.cell.bottom(), limit + 1e-9) << limit;
    }
    // The teacher's lines and the instruction the same.
    const std::vector<Cell> note = cellsOf(U"あいうえお。かきくけこー。さしすせそ」", forms);
    for (double limit = 15; limit < 60; limit += 5) {
        const std::vector<Column> notes = textColumns(note, 5, limit, Role::Text);
        for (std::size_t c = 1; c < notes.size(); ++c)
            EXPECT_FALSE(hangsAtFoot({1, notes[c].items.glyphs.front().text, {}})) << limit;
        for (const Column& c : notes)
            EXPECT_LE(c.height, limit + 1e-9);
    }
}

// Every page of a long quiz carries the number, the title, the date, name
// and score boxes (the score out of the questions asked), and each key page
// "No. N" with 解答, at the right beside the rule, clear of the questions.
TEST(SentenceSheet, EveryPageHasTheHeader) {
    for (const SentenceForm form : {SentenceForm::Line, SentenceForm::Box})
        for (const QuizKind kind : {QuizKind::Reading, QuizKind::Writing}) {
            const bool reading = kind == QuizKind::Reading;
            std::vector<quiz::QuizItem> items;
            for (int i = 0; i < 90; ++i)
                items.push_back({sj(reading ? U"家族（かぞく）で〔旅行〕に行く。"
                                            : U"家族（かぞく）で〔りょこう〕に行く。"),
                                 sj(reading ? U"りょこう" : U"旅行")});
            const std::vector<std::string> lines = quiz::SheetFormat::compose(items, kind, true);
            const PlacedSheet placed = layOutVertical(quiz::SheetFormat::parse(lines), kind,
                                                      A4Landscape, HandForms(), U"12", form);
            ASSERT_GT(placed.questionPages, 1u);
            for (std::size_t p = 0; p < placed.pages.size(); ++p) {
                const PlacedPage& page = placed.pages[p];
                const bool key = p >= placed.questionPages;
                ASSERT_FALSE(page.lines.empty()) << p;
                const double rule = page.lines.front().x1;
                EXPECT_NEAR(page.lines.front().y2 - page.lines.front().y1, Area.height, 1e-6);
                std::u32string header;
                for (const PlacedGlyph& g : page.glyphs)
                    if (g.cell.x > rule)
                        header += g.text;
                    else
                        EXPECT_LT(g.cell.right(), rule + 1e-6) << p;
                const std::vector<std::u32string> parts =
                    key ? std::vector<std::u32string>{U"No. 12", U"解答"}
                        : std::vector<std::u32string>{U"No. 12", U"小テスト", U"月", U"日",
                                                      U"名前",   U"／",       U"90", U"点"};
                for (const std::u32string& part : parts)
                    EXPECT_NE(header.find(part), std::u32string::npos)
                        << "page " << p << " lacks " << sj(part);
            }
        }
}

} // namespace
} // namespace sorivan::layout
