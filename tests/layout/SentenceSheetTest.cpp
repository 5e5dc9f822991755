/*
 * Tests for the vertical sentence quiz sheet: ruby splitting, ruby placement, frame lengths,
 * column-head rules, the header, the number column, instruction breaks and band keeping. Most
 * tests build quiz items as CP932 byte strings, pass them through SheetFormat::compose and parse,
 * and lay them out with layOutVertical. They then check the geometry of the resulting pages: glyph
 * cells, boxes and lines. The column-level tests call sentenceQuestion, padFrame, sentenceColumns,
 * cellsOf and textColumns directly, with a fixed SheetLengths, to test breaking at many column
 * heights.
 */
#include "SheetGeometry.h"
#include "layout/SentenceColumns.h"
#include "layout/SheetHeader.h"
#include "layout/VerticalLayout.h"
#include "quiz/RubyText.h"
#include "quiz/SheetFormat.h"
#include "text/Cp932.h"
#include "typeset/HandForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sorivan::layout {
namespace {

using quiz::QuizKind;
using quiz::RubyRun;
using Role = typeset::PlacedGlyph::Role;

// Area is the page less 6.35 at left and right and 12.7 at top and bottom, inset a further 1.5 on
// each side: 281.3 wide by 181.6 high.
const PageGeometry A4Landscape = paper(297, 210);
const typeset::Rect Area{6.35 + 1.5, 12.7 + 1.5, 297 - 12.7 - 3, 210 - 25.4 - 3};

// A ruby run is a base followed by a bracketed reading, with ｜ optionally marking where the base
// begins. The rows after the "Not ruby" note must come back whole as one plain run, and empty
// input gives no runs.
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
    // The CP932 form of the text is streamed on failure so the failing row can be identified.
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

// Builds quiz items, which are held as CP932 bytes, and gives failure messages a byte form that
// can be printed.
std::string sj(std::u32string_view s) {
    return text::encodeCp932(s);
}

// A ruby glyph is recognised as a Text glyph under 70% of the sentence size. With a sentence size
// of 6, anything under 4.2 counts.
bool small(const typeset::PlacedGlyph& g, double sentence) {
    return g.role == Role::Text && g.size < 0.7 * sentence;
}

// Ruby at the right of its base, centred on it or spread over kana only,
// inside the page and clear of every glyph, box and line; a reading quiz's
// target shows none, though marked.
TEST(SentenceSheet, RubyBesideItsBaseOverlappingNothing) {
    // Four layouts, covering both sentence forms for each quiz kind.
    for (const SentenceForm form : {SentenceForm::Line, SentenceForm::Box})
        for (const QuizKind kind : {QuizKind::Reading, QuizKind::Writing}) {
            const bool reading = kind == QuizKind::Reading;
            std::vector<quiz::QuizItem> items;
            for (int i = 0; i < 20; ++i) {
                // The target carries a bracketed reading in both kinds. The check on り below
                // requires that no small り is placed in any of the four layouts.
                const std::u32string target = reading ? U"旅行" : U"りょこう";
                items.push_back({sj(U"京都（きょうと）の〔" + target +
                                    U"〕（りょこう）は私（わたくし）が決めた。"),
                                 sj(reading ? U"りょこう" : U"旅行")});
            }
            const std::vector<std::string> lines = quiz::SheetFormat::compose(items, kind, true);
            const typeset::PlacedSheet placed =
                layOutVertical(quiz::SheetFormat::parse(lines), kind, A4Landscape,
                               typeset::HandForms(), U"7", form);
            // Twenty short sentences must fit on a single question page.
            ASSERT_EQ(placed.questionPages, 1u);
            const typeset::PlacedPage& page = placed.pages.front();
            // The size of 京, a full-size base character, serves as the reference sentence size for
            // small().
            double sentence = 0;
            for (const typeset::PlacedGlyph& g : page.glyphs)
                if (g.text == U"京")
                    sentence = g.size;
            ASSERT_GT(sentence, 0);
            std::size_t rubies = 0;
            for (const typeset::PlacedGlyph& r : page.glyphs) {
                if (!small(r, sentence))
                    continue;
                ++rubies;
                // Each ruby glyph must lie within the page's Area.
                EXPECT_TRUE(inside(r.cell, Area));
                EXPECT_NE(r.text, U"り") << "the target's ruby shown";
                // What stands at its left, across its height: its base or kana.
                for (const typeset::PlacedGlyph& g : page.glyphs) {
                    if (&g == &r)
                        continue;
                    EXPECT_FALSE(overlap(g.cell, r.cell)) << text::encodeCp932(g.text);
                    // This selects a glyph whose right edge lies within 2 to the left of the
                    // ruby's left edge and whose vertical span overlaps the ruby's by more than
                    // 1e-6. That is the glyph the ruby stands beside in vertical text.
                    if (g.cell.right() <= r.cell.x + 1e-6 && g.cell.right() > r.cell.x - 2 &&
                        g.cell.y < r.cell.bottom() - 1e-6 && r.cell.y < g.cell.bottom() - 1e-6) {
                        const char32_t c = g.text.front();
                        EXPECT_TRUE(c == U'京' || c == U'都' || c == U'私' || quiz::isRubyKana(c))
                            << text::encodeCp932(g.text);
                    }
                }
                for (const typeset::PlacedBox& b : page.boxes)
                    EXPECT_FALSE(overlap(b.rect, r.cell));
                // A line is taken as vertical at x1. It crosses the ruby if x1 lies strictly
                // inside the ruby's width and the spans from y1 to y2 and of the ruby overlap.
                for (const typeset::PlacedLine& l : page.lines)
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
    // Three sentences: one long enough to run over several columns, one whose target falls near a
    // column's foot, and one that starts with the target.
    const typeset::HandForms forms;
    const SheetLengths l(1.0);
    const std::vector<quiz::SheetSentence> sentences = {
        {U"きのうの夕方から雨がずっと降り続いていたので、校庭の", U"三日",
         U"の運動会はとうとう来週の土曜日に延びてしまった。"},
        {U"あいうえおかきくけこさしすせ", U"報告", U"をする。"},
        {U"", U"駅", U"まで行く。"},
    };
    const std::vector<std::u32string> answers = {U"みっか", U"ほうこく", U"えき"};
    // Each limit is the column height at which the questions are broken into columns.
    for (const double limit : {40.0, 60.0, 90.0}) {
        std::vector<SentenceQuestion> qs;
        std::size_t longest = 0;
        for (std::size_t i = 0; i < sentences.size(); ++i) {
            qs.push_back(
                sentenceQuestion(U"1", sentences[i], answers[i], QuizKind::Reading, forms));
            // The largest frameCells among the three questions becomes the common frame length.
            longest = std::max(longest, qs.back().frameCells);
        }
        std::vector<double> lengths;
        for (SentenceQuestion& q : qs) {
            // padFrame raises each question's frame to the longest.
            padFrame(q, longest);
            double length = 0;
            // A frame split across columns yields one box per piece, so the box heights are
            // summed. If longest were 4, the pieces must add up to 4 × l.frameCell wherever the
            // breaks fall.
            for (const typeset::Column& c : sentenceColumns(q, l, limit, false))
                for (const typeset::PlacedBox& b : c.items.boxes) {
                    length += b.rect.height;
                    // No box may extend below the column limit.
                    EXPECT_LE(b.rect.bottom(), limit + 1e-9);
                }
            lengths.push_back(length);
        }
        for (const double length : lengths)
            EXPECT_NEAR(length, static_cast<double>(longest) * l.frameCell, 1e-9) << limit;
    }
}

// 12.5 stands upright in cells of at most two characters (12 and .5, not
// squeezed into one) that never part; no 。、」）ー and no small kana head a
// column, at any height.
TEST(SentenceSheet, DecimalsWholeAndNoClosingMarkHeadsAColumn) {
    const typeset::HandForms forms;
    // Cells pair characters two at a time from a decimal point. 12.5 becomes "12" and ".5", 3.14
    // becomes "3", ".1" and "4", with 秒 and と at indices 2 and 3.
    const std::vector<typeset::Cell> cells = typeset::cellsOf(U"12.5秒と3.14と1.2.3", forms);
    ASSERT_GE(cells.size(), 9u);
    EXPECT_EQ(cells[0].text, U"12");
    EXPECT_EQ(cells[1].text, U".5");
    // hangsAtFoot marks a cell that may end a column but must not start one.
    EXPECT_FALSE(typeset::hangsAtFoot(cells[0]));
    EXPECT_TRUE(typeset::hangsAtFoot(cells[1])) << "the .5 of 12.5 never heads a column";
    EXPECT_EQ(cells[4].text, U"3");
    EXPECT_EQ(cells[5].text, U".1");
    EXPECT_EQ(cells[6].text, U"4");
    // Index 8 is where 1.2.3 begins. Its dots must not be paired as a decimal.
    EXPECT_NE(cells[8].text, U"1.") << "a date's dots are no decimal";
    for (const typeset::Cell& cell : cells)
        EXPECT_LE(cell.text.size(), 2u) << sj(cell.text);
    // Each small kana, taken as a one-character cell, must hang at the foot.
    for (const char32_t small : std::u32string_view(U"ゃゅょっぁぃぅぇぉゎァィゥェォッャュョ"))
        EXPECT_TRUE(typeset::hangsAtFoot({1, std::u32string(1, small), {}})) << sj({&small, 1});

    const SheetLengths l(1.0);
    const quiz::SheetSentence s{U"きょうは、「はれ」だった。べんきょうした12.5", U"公園",
                                U"へ行ったら、とても（とっても）楽しかったー。キャッチボール"};
    // Stepping the column height by 0.7 from 20 to just under 120 gives some 143 heights, so
    // breaks land at many points in the sentence.
    for (double limit = 20; limit < 120; limit += 0.7) {
        const SentenceQuestion q = sentenceQuestion(U"1", s, U"こうえん", QuizKind::Reading, forms);
        const std::vector<typeset::Column> columns = sentenceColumns(q, l, limit, false);
        // Column 0 starts the sentence and may begin with anything, so only the later columns are
        // checked.
        for (std::size_t c = 1; c < columns.size(); ++c) {
            const typeset::PlacedGlyph* head = nullptr;
            for (const typeset::PlacedGlyph& g : columns[c].items.glyphs)
                if (g.cell.x < l.sentence && (!head || g.cell.y < head->cell.y))
                    head = &g;
            if (head) {
                EXPECT_FALSE(typeset::hangsAtFoot({1, head->text, {}})) << limit;
                // ".5" is checked by name as well as through hangsAtFoot.
                EXPECT_NE(head->text, U".5") << limit;
            }
        }
        for (const typeset::Column& c : columns)
            for (const typeset::PlacedGlyph& g : c.items.glyphs)
                EXPECT_LE(g.cell.bottom(), limit + 1e-9) << limit;
    }
    // The teacher's lines and the instruction the same.
    const std::vector<typeset::Cell> note =
        typeset::cellsOf(U"あいうえお。かきくけこー。さしすせそ」", forms);
    // Notes are broken by textColumns at heights from 15 to 55. Each later column's first glyph
    // must not be a closing mark or ー, and no column may exceed the limit.
    for (double limit = 15; limit < 60; limit += 5) {
        const std::vector<typeset::Column> notes = typeset::textColumns(note, 5, limit, Role::Text);
        for (std::size_t c = 1; c < notes.size(); ++c)
            EXPECT_FALSE(typeset::hangsAtFoot({1, notes[c].items.glyphs.front().text, {}}))
                << limit;
        for (const typeset::Column& c : notes)
            EXPECT_LE(c.height, limit + 1e-9);
    }
}

// Every page of a long quiz carries the number, the title, the date, name
// and score boxes (the score out of the questions asked), and each key page
// "No. N" with 解答, at the right beside the rule, clear of the questions.
TEST(SentenceSheet, EveryPageHasTheHeader) {
    // Ninety questions force more than one question page for every form and kind.
    for (const SentenceForm form : {SentenceForm::Line, SentenceForm::Box})
        for (const QuizKind kind : {QuizKind::Reading, QuizKind::Writing}) {
            const bool reading = kind == QuizKind::Reading;
            std::vector<quiz::QuizItem> items;
            for (int i = 0; i < 90; ++i)
                items.push_back({sj(reading ? U"家族（かぞく）で〔旅行〕に行く。"
                                            : U"家族（かぞく）で〔りょこう〕に行く。"),
                                 sj(reading ? U"りょこう" : U"旅行")});
            const std::vector<std::string> lines = quiz::SheetFormat::compose(items, kind, true);
            const typeset::PlacedSheet placed =
                layOutVertical(quiz::SheetFormat::parse(lines), kind, A4Landscape,
                               typeset::HandForms(), U"12", form);
            ASSERT_GT(placed.questionPages, 1u);
            for (std::size_t p = 0; p < placed.pages.size(); ++p) {
                const typeset::PlacedPage& page = placed.pages[p];
                // Pages after questionPages are answer-key pages.
                const bool key = p >= placed.questionPages;
                ASSERT_FALSE(page.lines.empty()) << p;
                // The first line on each page is taken as the rule between header and body. Its x
                // divides the two, and it must span the full height of Area.
                const double rule = page.lines.front().x1;
                EXPECT_NEAR(page.lines.front().y2 - page.lines.front().y1, Area.height, 1e-6);
                std::u32string header;
                // Glyphs right of the rule are joined in order into the header text. Every other
                // glyph must end at or left of the rule.
                for (const typeset::PlacedGlyph& g : page.glyphs)
                    if (g.cell.x > rule)
                        header += g.text;
                    else
                        EXPECT_LT(g.cell.right(), rule + 1e-6) << p;
                // The number "12" is expected as "No.12". Question pages also need the date, name
                // and score, and the score reads ／90点 because ninety questions are asked.
                const std::vector<std::u32string> parts =
                    key ? std::vector<std::u32string>{U"No.12", U"解答"}
                        : std::vector<std::u32string>{U"No.12", U"小テスト", U"月", U"日",
                                                      U"名前",  U"／",       U"90", U"点"};
                for (const std::u32string& part : parts)
                    EXPECT_NE(header.find(part), std::u32string::npos)
                        << "page " << p << " lacks " << sj(part);
            }
        }
}

// A version's letter without a kept number ("A") is set as large as it is
// beside one ("No. 12 A"), on the questions and on the key.
TEST(SentenceSheet, VersionLetterAloneIsTheNumbersSize) {
    // A single question gives one question page and one key page, so two glyphs containing A are
    // expected for each number.
    const std::vector<quiz::QuizItem> items = {{sj(U"家族で〔旅行〕に行く。"), sj(U"りょこう")}};
    const std::vector<std::string> lines =
        quiz::SheetFormat::compose(items, QuizKind::Reading, true);
    // Lays out the sheet with the given number and collects the size of every glyph containing A,
    // page by page.
    auto numberSizes = [&](std::u32string_view number) {
        const typeset::PlacedSheet placed =
            layOutVertical(quiz::SheetFormat::parse(lines), QuizKind::Reading, A4Landscape,
                           typeset::HandForms(), number, SentenceForm::Line);
        std::vector<double> sizes;
        for (const typeset::PlacedPage& page : placed.pages)
            for (const typeset::PlacedGlyph& g : page.glyphs)
                if (g.text.find(U'A') != std::u32string::npos)
                    sizes.push_back(g.size);
        return sizes;
    };
    const std::vector<double> withNumber = numberSizes(U"12 A");
    const std::vector<double> alone = numberSizes(U"A");
    ASSERT_EQ(withNumber.size(), 2u);
    ASSERT_EQ(alone.size(), 2u);
    // Sizes are compared pairwise: the letter alone must match its size beside a number, on each
    // page.
    for (std::size_t i = 0; i < alone.size(); ++i)
        EXPECT_DOUBLE_EQ(alone[i], withNumber[i]) << i;
}

// The number column stands upright at the date's size, never under 4 mm:
// "No." and the number each one cell across (縦中横), the version's letter
// and 乱数 with its start a cell a character, on a sheet and on a half sheet.
TEST(SentenceSheet, TheNumberStandsUprightAtTheDatesSize) {
    const std::vector<quiz::QuizItem> items = {{sj(U"家族で〔旅行〕に行く。"), sj(U"りょこう")}};
    const std::vector<std::string> lines =
        quiz::SheetFormat::compose(items, QuizKind::Reading, false);
    struct Row {
        std::u32string number;
        std::vector<std::u32string> cells;
    };
    // Each number string maps to the cells expected in the number column. No. appears only when a
    // number is kept, and a long run of digits stands two per cell, so 4294967295 gives five
    // cells.
    const std::vector<Row> rows = {
        {U"12 B", {U"No.", U"12", U"B"}},
        {U"B", {U"B"}},
        {U"7 乱数 31", {U"No.", U"7", U"乱", U"数", U"31"}},
        {U"乱数 4294967295", {U"乱", U"数", U"42", U"94", U"96", U"72", U"95"}}};
    // A half sheet of 148 by 210 is checked as well as A4 landscape.
    for (const PageGeometry& page : {A4Landscape, paper(148, 210)})
        for (const Row& row : rows) {
            SCOPED_TRACE(sj(row.number));
            const typeset::PlacedSheet placed =
                layOutVertical(quiz::SheetFormat::parse(lines), QuizKind::Reading, page,
                               typeset::HandForms(), row.number, SentenceForm::Line);
            const typeset::PlacedPage& first = placed.pages.front();
            // The date's size is taken from 月.
            double date = 0;
            for (const typeset::PlacedGlyph& g : first.glyphs)
                if (g.text == U"月")
                    date = g.size;
            ASSERT_GT(date, 0);
            // The number column is the rightmost, above the title.
            double right = 0;
            for (const typeset::PlacedGlyph& g : first.glyphs)
                right = std::max(right, g.cell.right());
            std::vector<std::u32string> got;
            for (const typeset::PlacedGlyph& g : first.glyphs) {
                if (g.cell.right() < right - 1e-6)
                    continue;
                got.push_back(g.text);
                EXPECT_EQ(g.form.kind, typeset::VerticalForm::Kind::Upright) << sj(g.text);
                // The size must be the date's size raised to at least 4. A date of 3.2 gives 4,
                // and a date of 5 gives 5.
                EXPECT_DOUBLE_EQ(g.size, std::max(date, 4.0)) << sj(g.text);
                EXPECT_GE(g.size, 4.0) << sj(g.text);
            }
            EXPECT_EQ(got, row.cells);
        }
}

// The instruction breaks only between its phrases, however large the sheet
// sets it: never 書 / きなさい。, never い。 alone.
TEST(SentenceSheet, TheInstructionBreaksBetweenPhrases) {
    // Twenty layouts in all: two kinds, two forms and five question counts.
    for (const QuizKind kind : {QuizKind::Reading, QuizKind::Writing})
        for (const SentenceForm form : {SentenceForm::Line, SentenceForm::Box})
            for (const std::size_t count : {1u, 3u, 4u, 5u, 6u}) {
                const bool reading = kind == QuizKind::Reading;
                std::vector<quiz::QuizItem> items;
                for (std::size_t i = 0; i < count; ++i)
                    items.push_back(
                        {sj(reading ? U"家族で〔旅行〕に行く。" : U"家族で〔りょこう〕に行く。"),
                         sj(reading ? U"りょこう" : U"旅行")});
                const std::vector<std::string> lines =
                    quiz::SheetFormat::compose(items, kind, false);
                const typeset::PlacedSheet placed =
                    layOutVertical(quiz::SheetFormat::parse(lines), kind, A4Landscape,
                                   typeset::HandForms(), {}, form);
                // The instruction text the layout is expected to set, used to pick out its glyphs
                // and to compare against.
                const std::u32string instruction = instructionFor(kind, true, form);
                // The instruction's columns, right to left, by their glyphs' x.
                std::map<long, std::u32string, std::greater<>> columns;
                for (const typeset::PlacedGlyph& g : placed.pages.front().glyphs)
                    if (g.role == Role::Fixed && g.text.size() == 1 &&
                        instruction.find(g.text) != std::u32string::npos && g.text != U"日" &&
                        g.text != U"月")
                        columns[std::lround(g.cell.x * 1000)] += g.text;
                std::u32string all;
                std::vector<std::size_t> breaks;
                // A break is recorded at the offset where each column after the first begins.
                for (const auto& [x, text] : columns) {
                    if (!all.empty())
                        breaks.push_back(all.size());
                    all += text;
                }
                // All the instruction's characters must be found, in order, across the columns.
                ASSERT_EQ(all, instruction) << count;
                for (const std::size_t b : breaks) {
                    SCOPED_TRACE(sj(all.substr(0, b)) + " / " + sj(all.substr(b)));
                    const auto hiragana = [](char32_t c) { return c >= U'ぁ' && c <= U'ゖ'; };
                    // A break must fall after hiragana and before a non-hiragana character. This
                    // rules out 書 / きなさい。, where the character before the break is a kanji.
                    EXPECT_TRUE(hiragana(all[b - 1]) && !hiragana(all[b])) << count;
                    // More than two characters must follow a break, which rules out い。 standing
                    // alone.
                    EXPECT_GT(all.size() - b, 2u) << count;
                }
            }
}

// One sentence longer than a band's column goes on in a second column of
// its own question; the others keep their two bands, and the sheet its
// pages: 29 sentences with one of 33 characters, 20 of 18 characters.
TEST(SentenceSheet, OneLongSentenceKeepsTheBands) {
    // One sentence far longer than the others, to be placed at index 5.
    const std::u32string longOne =
        U"夏休みにはおじいちゃんの家へ行って、毎日海で泳いだり魚をつったりした。";
    for (const QuizKind kind : {QuizKind::Reading, QuizKind::Writing}) {
        const bool reading = kind == QuizKind::Reading;
        const auto item = [&](std::u32string_view before, std::u32string_view after) {
            return quiz::QuizItem{sj(std::u32string(before) +
                                     (reading ? U"〔公園〕" : U"〔こうえん〕") +
                                     std::u32string(after)),
                                  sj(reading ? U"こうえん" : U"公園")};
        };
        std::vector<quiz::QuizItem> twenty;
        // Twenty items of the same short sentence must fit on one question page.
        for (int i = 0; i < 20; ++i)
            twenty.push_back(item(U"きのうの", U"はとても楽しかった。"));
        std::vector<quiz::QuizItem> many;
        for (int i = 0; i < 28; ++i)
            many.push_back(item(U"日曜日に", U"で遊んだ。"));
        // Inserting the long sentence gives 29 items, which must fit on at most two question
        // pages.
        many.insert(many.begin() + 5, item(U"", longOne));
        for (const auto& [items, pages] :
             {std::pair{twenty, std::size_t{1}}, std::pair{many, std::size_t{2}}}) {
            SCOPED_TRACE(items.size());
            const std::vector<std::string> lines = quiz::SheetFormat::compose(items, kind, true);
            const typeset::PlacedSheet placed = layOutVertical(
                quiz::SheetFormat::parse(lines), kind, A4Landscape, typeset::HandForms());
            // The page count is a bound, so fewer pages also pass.
            EXPECT_LE(placed.questionPages, pages) << reading;
            // Every question page holds questions in its lower half: two bands.
            for (std::size_t p = 0; p < placed.questionPages; ++p) {
                bool lower = false;
                // The smallest 楽 on the page is compared with 4.5. The starting value of 100
                // serves only as a ceiling for the minimum.
                double sentence = 100;
                for (const typeset::PlacedGlyph& g : placed.pages[p].glyphs)
                    if (g.role == Role::Text && isNumber(g)) {
                        // A question number placed below half of Area's height shows that the
                        // lower band holds questions.
                        lower = lower || g.cell.y > Area.y + Area.height / 2;
                    } else if (g.role == Role::Text && g.text == U"楽") {
                        sentence = std::min(sentence, g.size);
                    }
                EXPECT_TRUE(lower) << "page " << p << (reading ? " reading" : " writing");
                EXPECT_GE(sentence, 4.5 - 1e-9) << "page " << p;
            }
        }
    }
}

} // namespace
} // namespace sorivan::layout
