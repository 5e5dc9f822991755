/*
 * Checks layOutPractice, which turns practice words into sheets of pages, each with a header, rows
 * of squares, one model glyph per kanji and traced copies of it, along with kanjiToPractise and
 * the stroke counts it uses. The helpers build inputs and flatten results: twoKanjiWords makes
 * distinct two-kanji words from code points that strokeCount counts, and modelsOf joins every
 * page's models in order. usable and within give the area and the rows every placed rectangle must
 * fall in. The tests sweep papers, orientations, directions, word counts and traced counts for
 * geometry, then check row length, which kanji are picked, whole readings, the title and the
 * stroke table.
 */
#include "layout/PracticeLayout.h"
#include "SheetGeometry.h"
#include "text/SchoolGrade.h"
#include "typeset/HandForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace sorivan::layout {
namespace {

// Shrinks the page's printable area by 1.5 on every side, so width and height each lose 3; a
// printable width of 200 leaves 197.
typeset::Rect usable(const PageGeometry& page) {
    const typeset::Rect& p = page.printable;
    return {p.x + 1.5, p.y + 1.5, p.width - 3, p.height - 3};
}

// `count` words of two kanji each, no kanji twice: the kanji KANJIDIC2
// counts, from 一 on.
std::vector<PracticeWord> twoKanjiWords(std::size_t count) {
    // Code points only rise from U+4E00, so no kanji repeats; those with a stroke count of 0 are
    // skipped. The loop ends as a pair completes, so no single kanji is left over, and every word
    // takes the reading かんじ.
    std::vector<PracticeWord> words;
    std::u32string pair;
    for (char32_t c = 0x4E00; words.size() < count; ++c) {
        if (text::strokeCount(c) == 0)
            continue;
        pair.push_back(c);
        if (pair.size() == 2) {
            words.push_back({pair, U"かんじ"});
            pair.clear();
        }
    }
    return words;
}

// Joins the model glyphs of every page in page order, so its length counts the practised kanji and
// its text gives their order.
std::u32string modelsOf(const PracticeSheet& sheet) {
    std::u32string models;
    for (const PracticePage& page : sheet.pages)
        for (const typeset::PlacedGlyph& g : page.models)
            models += g.text;
    return models;
}

// True when r lies inside the header or inside any one row.
bool within(const typeset::Rect& r, const std::vector<typeset::Rect>& rows,
            const typeset::Rect& header) {
    const auto holds = [&](const typeset::Rect& area) { return inside(r, area); };
    return holds(header) || std::any_of(rows.begin(), rows.end(), holds);
}

// Portrait width and height in millimetres; landscape is made by swapping them.
struct Paper {
    const char* name;
    double width, height; // portrait
};
const Paper Papers[] = {{"A4", 210, 297}, {"B5", 182, 257}, {"B4", 257, 364}, {"A3", 297, 420}};

// Every paper, both orientations, both directions, from no word to several
// pages of them: all of it on the page, the squares 10-20 mm, the model at
// least the size its numbers need, and nothing over anything else.
TEST(PracticeLayout, GeometryHoldsOnEveryPaper) {
    const typeset::HandForms forms;
    for (const Paper& paper : Papers) {
        for (const bool landscape : {false, true}) {
            const PageGeometry page = landscape ? layout::paper(paper.height, paper.width)
                                                : layout::paper(paper.width, paper.height);
            const typeset::Rect area = usable(page);
            for (const auto direction :
                 {PracticeDirection::Vertical, PracticeDirection::Horizontal})
                for (const std::size_t count : {0u, 1u, 5u, 13u, 60u})
                    for (const int traced : {0, 3, 10}) {
                        SCOPED_TRACE(
                            std::string(paper.name) + (landscape ? " landscape" : " portrait") +
                            (direction == PracticeDirection::Vertical ? " 縦 " : " 横 ") +
                            std::to_string(count) + " words, traced " + std::to_string(traced));
                        const PracticeChoice choice{direction, traced, 20};
                        const PracticeSheet sheet =
                            layOutPractice(twoKanjiWords(count), choice, page, forms);
                        ASSERT_FALSE(sheet.pages.empty());
                        const std::size_t kanji = 2 * count;
                        // No kanji repeats, so each becomes exactly one model.
                        EXPECT_EQ(modelsOf(sheet).size(), kanji);
                        if (kanji == 0)
                            continue;
                        // The page count is the ceiling of kanji over perPage: 26 kanji at 12 a
                        // page need (26 + 11) / 12 = 3 pages.
                        EXPECT_EQ(sheet.pages.size(), (kanji + sheet.perPage - 1) / sheet.perPage);
                        // The 1e-9 margins absorb floating-point error in the computed lengths.
                        EXPECT_GE(sheet.square, LeastSquare - 1e-9);
                        EXPECT_LE(sheet.square, LargestSquare + 1e-9);
                        EXPECT_GE(sheet.model, LeastModel - 1e-9);
                        // Each row has room for at least two squares beyond its traced copies.
                        EXPECT_GE(sheet.squaresPerRow, static_cast<std::size_t>(traced) + 2);
                        for (const PracticePage& p : sheet.pages) {
                            for (std::size_t i = 0; i < p.rows.size(); ++i) {
                                EXPECT_TRUE(inside(p.rows[i], area));
                                EXPECT_FALSE(overlap(p.rows[i], p.header));
                                for (std::size_t j = i + 1; j < p.rows.size(); ++j)
                                    EXPECT_FALSE(overlap(p.rows[i], p.rows[j]));
                            }
                            // Squares seen so far on this page, for the pairwise overlap check and
                            // for matching traced glyphs to squares.
                            std::vector<typeset::Rect> squares;
                            for (const typeset::PlacedBox& box : p.page.boxes) {
                                EXPECT_TRUE(inside(box.rect, area));
                                EXPECT_TRUE(within(box.rect, p.rows, p.header));
                                // Boxes other than squares are held only to the page and to a row
                                // or the header.
                                if (box.kind != typeset::PlacedBox::Kind::Square)
                                    continue;
                                EXPECT_NEAR(box.rect.width, sheet.square, 1e-9);
                                EXPECT_NEAR(box.rect.height, sheet.square, 1e-9);
                                for (const typeset::Rect& other : squares)
                                    EXPECT_FALSE(overlap(box.rect, other));
                                squares.push_back(box.rect);
                            }
                            // Every row on the page carries exactly squaresPerRow squares.
                            EXPECT_EQ(squares.size(), p.rows.size() * sheet.squaresPerRow);
                            // The words and readings beside the models, and the header's text.
                            for (std::size_t i = 0; i < p.page.glyphs.size(); ++i) {
                                const typeset::PlacedGlyph& g = p.page.glyphs[i];
                                EXPECT_TRUE(inside(g.cell, area));
                                EXPECT_TRUE(within(g.cell, p.rows, p.header));
                                EXPECT_GE(g.size, 3.0 - 1e-9);
                                // A glyph may lie wholly inside a box, but never across a box's
                                // edge.
                                for (const typeset::PlacedBox& box : p.page.boxes)
                                    EXPECT_FALSE(overlap(g.cell, box.rect) &&
                                                 !inside(g.cell, box.rect));
                                for (std::size_t j = i + 1; j < p.page.glyphs.size(); ++j)
                                    EXPECT_FALSE(overlap(g.cell, p.page.glyphs[j].cell));
                            }
                            // Each model fills its frame; each traced kanji its square.
                            for (const typeset::PlacedGlyph& m : p.models) {
                                EXPECT_GE(m.size, LeastModel - 1e-9);
                                // A model may not be larger than the shorter side of its cell.
                                EXPECT_LE(m.size, std::min(m.cell.width, m.cell.height));
                                EXPECT_TRUE(inside(m.cell, area));
                            }
                            // Each row gets exactly `traced` traced copies.
                            EXPECT_EQ(p.traced.size(), p.rows.size() * traced);
                            for (const typeset::PlacedGlyph& t : p.traced) {
                                // Each traced kanji's cell is exactly one square's rectangle.
                                EXPECT_TRUE(std::any_of(
                                    squares.begin(), squares.end(),
                                    [&](const typeset::Rect& r) { return r == t.cell; }));
                                EXPECT_LT(t.size, t.cell.width);
                            }
                        }
                    }
        }
    }
}

// Each kanji its row to the line's end, however few: the week's five words
// of two kanji on A4, either way, each row as long as the page's body and
// holding as many squares as that allows.
TEST(PracticeLayout, EachKanjiGetsItsRowToTheLinesEnd) {
    // Six words with thirteen kanji between them, none repeated, laid out on A4 portrait and
    // landscape in both directions, with three traced copies each.
    const typeset::HandForms forms;
    const std::vector<PracticeWord> words = {{U"家族", U"かぞく"},   {U"学校", U"がっこう"},
                                             {U"電車", U"でんしゃ"}, {U"図書", U"としょ"},
                                             {U"天気", U"てんき"},   {U"運動会", U"うんどうかい"}};
    for (const auto direction : {PracticeDirection::Vertical, PracticeDirection::Horizontal})
        for (const PageGeometry& page : {paper(210, 297), paper(297, 210)}) {
            SCOPED_TRACE(page.width);
            const PracticeSheet sheet = layOutPractice(words, {direction, 3, 20}, page, forms);
            // Models follow the words' order, each kanji in its place within its word.
            EXPECT_EQ(modelsOf(sheet), U"家族学校電車図書天気運動会");
            const typeset::Rect area = usable(page);
            const bool vertical = direction == PracticeDirection::Vertical;
            for (const PracticePage& p : sheet.pages)
                for (const typeset::Rect& row : p.rows) {
                    // From the header's rule to the far edge.
                    const double length = vertical ? row.height : row.width;
                    const double body = vertical ? area.height : area.width;
                    EXPECT_GT(length, body - 1e-6);
                    std::size_t squares = 0;
                    for (const typeset::PlacedBox& b : p.page.boxes)
                        if (b.kind == typeset::PlacedBox::Kind::Square && inside(b.rect, row))
                            ++squares;
                    EXPECT_EQ(squares, sheet.squaresPerRow);
                    // The row's far end along its length; the last square must end less than one
                    // square short of it, or another square would have fitted.
                    const double end = vertical ? row.bottom() : row.right();
                    // Coordinates on the page are positive, so 0 is below any square's far edge.
                    double last = 0;
                    for (const typeset::PlacedBox& b : p.page.boxes)
                        if (b.kind == typeset::PlacedBox::Kind::Square && inside(b.rect, row))
                            last = std::max(last, vertical ? b.rect.bottom() : b.rect.right());
                    EXPECT_GT(last, end - sheet.square - 1e-6) << "room for another square";
                }
        }
}

// A kanji the words repeat is practised once; kana, okurigana and 々 are
// shown with their word but get no row.
TEST(PracticeLayout, EachKanjiOnceAndNoKana) {
    // Traced: 話す gives 話 (word 0), 電話 gives 電 (word 1) because 話 is already taken, and 日々 gives 日
    // (word 2) because 々 is not a kanji; ノート has no kanji, and 話 and お日さま only repeat kanji
    // already picked.
    const std::vector<PracticeWord> words = {{U"話す", U"はなす"}, {U"電話", U"でんわ"},
                                             {U"日々", U"ひび"},   {U"ノート", U"のーと"},
                                             {U"話", U"はなし"},   {U"お日さま", U"おひさま"}};
    const std::vector<PracticeKanji> kanji = kanjiToPractise(words);
    std::u32string got;
    for (const PracticeKanji& k : kanji)
        got.push_back(k.kanji);
    EXPECT_EQ(got, U"話電日");
    ASSERT_EQ(kanji.size(), 3u);
    // A kanji's word is the index of the first word that holds it.
    EXPECT_EQ(kanji[0].word, 0u);
    EXPECT_EQ(kanji[2].word, 2u);

    const PracticeSheet sheet = layOutPractice(words, {PracticeDirection::Horizontal, 3, 20},
                                               paper(210, 297), typeset::HandForms());
    ASSERT_EQ(sheet.pages.size(), 1u);
    EXPECT_EQ(modelsOf(sheet), U"話電日");
    std::u32string traced;
    for (const typeset::PlacedGlyph& g : sheet.pages[0].traced)
        traced += g.text;
    // Three traced copies of each kanji, from the choice's traced count of 3, in the models'
    // order.
    EXPECT_EQ(traced, U"話話話電電電日日日");
    // The first row shows its word with the okurigana, its reading and count.
    const typeset::Rect& first = sheet.pages[0].rows[0];
    std::u32string beside;
    for (const typeset::PlacedGlyph& g : sheet.pages[0].page.glyphs)
        if (inside(g.cell, first))
            beside += g.text;
    // Glyphs read in placement order: the stroke count 13 with 画, then the word with its
    // okurigana, then its reading.
    EXPECT_EQ(beside, U"13画話すはなす");
}

// A reading stands whole beside its model, never parted between the kana
// of one kanji or before a small kana (うんど / うかい, べんき / ょう).
TEST(PracticeLayout, AReadingStaysWhole) {
    const std::vector<PracticeWord> words = {
        {U"運動会", U"うんどうかい"}, {U"勉強", U"べんきょう"}, {U"宿題", U"しゅくだい"},
        {U"図書館", U"としょかん"},   {U"歩く", U"あるく"},     {U"自動車", U"じどうしゃ"}};
    for (const auto direction : {PracticeDirection::Vertical, PracticeDirection::Horizontal})
        for (const PageGeometry& page : {paper(210, 297), paper(297, 210), paper(182, 257)}) {
            const bool vertical = direction == PracticeDirection::Vertical;
            const PracticeSheet sheet =
                layOutPractice(words, {direction, 3, 20}, page, typeset::HandForms());
            std::size_t seen = 0;
            for (const PracticePage& p : sheet.pages)
                for (const typeset::Rect& row : p.rows) {
                    // Each line of the text beside a model, by where it stands across the row.
                    std::map<long, std::u32string> lines;
                    // Groups the row's glyphs into lines by their position across the row, rounded
                    // to hundredths: vertical lines by x, negated so the map runs right to left,
                    // and horizontal lines by y.
                    for (const typeset::PlacedGlyph& g : p.page.glyphs)
                        if (inside(g.cell, row))
                            lines[std::lround((vertical ? -g.cell.x : g.cell.y) * 100)] += g.text;
                    // Passes when any one line equals a word's whole reading, so a reading split
                    // over two lines fails the row.
                    bool whole = false;
                    for (const auto& [at, text] : lines)
                        for (const PracticeWord& w : words)
                            whole = whole || text == w.reading;
                    EXPECT_TRUE(whole) << page.width << (vertical ? " down" : " across");
                    ++seen;
                }
            // Keeps a sheet with no rows from passing the loop without checking anything.
            EXPECT_GT(seen, 0u);
        }
}

// The teacher's own title heads the sheet, across or down, cut where a
// very long one would reach the boxes.
TEST(PracticeLayout, TheTeachersTitle) {
    const std::vector<PracticeWord> words = {{U"家族", U"かぞく"}};
    const std::u32string title = U"第3課 家族";
    for (const auto direction : {PracticeDirection::Vertical, PracticeDirection::Horizontal}) {
        const PracticeSheet sheet =
            layOutPractice(words, {direction, 3, 20}, paper(210, 297), typeset::HandForms(), title);
        std::u32string header;
        for (const typeset::PlacedGlyph& g : sheet.pages[0].page.glyphs)
            if (inside(g.cell, sheet.pages[0].header))
                header += g.text;
        // The space in the title leaves no glyph, so the header's joined text holds the title
        // without it.
        EXPECT_NE(header.find(U"第3課家族"), std::u32string::npos)
            << (direction == PracticeDirection::Vertical ? "縦" : "横");
    }
    // 200 kanji cannot fit across a B5 header, yet every glyph must stay in the usable area and
    // off the box edges, so the title has to be cut.
    const std::u32string longTitle(200, U'漢');
    const PageGeometry page = paper(182, 257);
    const PracticeSheet sheet = layOutPractice(words, {PracticeDirection::Horizontal, 3, 20}, page,
                                               typeset::HandForms(), longTitle);
    const PracticePage& p = sheet.pages[0];
    for (std::size_t i = 0; i < p.page.glyphs.size(); ++i) {
        EXPECT_TRUE(inside(p.page.glyphs[i].cell, usable(page)));
        for (const typeset::PlacedBox& box : p.page.boxes)
            EXPECT_FALSE(overlap(p.page.glyphs[i].cell, box.rect) &&
                         !inside(p.page.glyphs[i].cell, box.rect));
    }
}

// Zero is the count for 々 and kana, which twoKanjiWords relies on to skip them; isKanji accepts 𠮟,
// outside the Basic Multilingual Plane, but not 々 or the long-vowel mark.
TEST(PracticeLayout, StrokeCountsAreKanjidicsFirst) {
    EXPECT_EQ(text::strokeCount(U'家'), 10);
    EXPECT_EQ(text::strokeCount(U'一'), 1);
    EXPECT_EQ(text::strokeCount(U'鬱'), 29);
    EXPECT_EQ(text::strokeCount(U'頬'), 15); // the CP932 form; 頰 has 16
    EXPECT_EQ(text::strokeCount(U'々'), 0);
    EXPECT_EQ(text::strokeCount(U'あ'), 0);
    EXPECT_TRUE(text::isKanji(U'𠮟'));
    EXPECT_FALSE(text::isKanji(U'々'));
    EXPECT_FALSE(text::isKanji(U'ー'));
}

} // namespace
} // namespace sorivan::layout
