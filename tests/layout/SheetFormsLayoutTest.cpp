// The forms schools give on the vertical sheet: reading and writing parts,
// okurigana asked in squares, the parent's seal beside the score.

#include "SheetGeometry.h"
#include "layout/SheetStructure.h"
#include "layout/VerticalLayout.h"
#include "text/Cp932.h"
#include "typeset/HandForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace sorivan::layout {
namespace {

using quiz::QuizItem;
using quiz::QuizKind;
using Role = typeset::PlacedGlyph::Role;

std::string sj(std::u32string_view text) {
    return text::encodeCp932(text);
}

const PageGeometry A4Landscape = paper(297, 210);

typeset::Rect usable(const PageGeometry& page) {
    const typeset::Rect& p = page.printable;
    return {p.x + 1.5, p.y + 1.5, p.width - 3, p.height - 3};
}

typeset::PlacedSheet layOut(const std::vector<QuizItem>& items, QuizKind kind,
                            std::u32string_view seal = {}, bool okurigana = false) {
    const std::vector<std::string> lines = quiz::SheetFormat::compose(items, kind, true);
    return layOutVertical(readSheetStructure(lines, items), kind, A4Landscape, typeset::HandForms(),
                          {}, SentenceForm::Line, seal, okurigana);
}

// The Fixed glyphs' text, right to left then top to bottom, as a reader takes them.
std::u32string fixedText(const typeset::PlacedPage& page) {
    std::vector<const typeset::PlacedGlyph*> glyphs;
    for (const typeset::PlacedGlyph& g : page.glyphs)
        if (g.role == Role::Fixed)
            glyphs.push_back(&g);
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const auto* a, const auto* b) {
        if (std::abs(a->cell.x - b->cell.x) > 2)
            return a->cell.x > b->cell.x;
        return a->cell.y < b->cell.y;
    });
    std::u32string text;
    for (const auto* g : glyphs)
        text += g->text;
    return text;
}

double rightOfNumber(const typeset::PlacedPage& page, int number) {
    for (const typeset::PlacedGlyph& g : page.glyphs)
        if (isNumber(g) && valueOf(g.text) == number)
            return g.cell.right();
    ADD_FAILURE() << "no question " << number;
    return 0;
}

// The reading part stands first, at the right, its instruction before
// question 1; the writing part's before its first question; the key keeps both.
TEST(SheetForms, MixedPartsRightToLeft) {
    const std::vector<QuizItem> items = {{sj(U"漢字"), sj(U"かんじ"), QuizKind::Reading},
                                         {sj(U"学校"), sj(U"がっこう"), QuizKind::Reading},
                                         {sj(U"としょかん"), sj(U"図書館"), QuizKind::Writing},
                                         {sj(U"しゅくだい"), sj(U"宿題"), QuizKind::Writing}};
    const typeset::PlacedSheet placed = layOut(items, QuizKind::Mixed);
    ASSERT_EQ(placed.pages.size(), 2u);
    for (const typeset::PlacedPage& page : placed.pages) {
        // Each part's heading once, the header without an instruction of its
        // own: the reading part's before, right of or above, the writing part's.
        const typeset::PlacedGlyph* one = nullptr;
        const typeset::PlacedGlyph* two = nullptr;
        std::size_t next = 0;
        for (const typeset::PlacedGlyph& g : page.glyphs) {
            if (g.role != Role::Fixed)
                continue;
            one = g.text == U"一" ? &g : one;
            two = g.text == U"二" ? &g : two;
            next += g.text == U"次" ? 1 : 0;
        }
        ASSERT_TRUE(one && two);
        EXPECT_EQ(next, 2u);
        EXPECT_TRUE(one->cell.x > two->cell.right() ||
                    (std::abs(one->cell.x - two->cell.x) < 1e-6 && one->cell.y < two->cell.y));
        const std::u32string fixed = fixedText(page);
        for (const std::u32string_view words : {U"漢字の読みをひらがなで", U"ひらがなを漢字で"})
            EXPECT_NE(fixed.find(words.substr(0, 3)), std::u32string::npos);
        EXPECT_GT(rightOfNumber(page, 1), rightOfNumber(page, 2));
    }
    // Reading questions have frames, writing ones squares.
    std::size_t squares = 0, frames = 0;
    for (const typeset::PlacedBox& b : placed.pages[0].boxes)
        (b.kind == typeset::PlacedBox::Kind::Square ? squares : frames) += 1;
    EXPECT_EQ(squares, 3u + 2u); // 図書館, 宿題
    EXPECT_GE(frames, 2u + 3u);  // two readings, date, name, score
}

// With okurigana asked, a writing word that has some gets a square for each
// kanji and kana and its whole reading side-lined beside them; others as ever.
TEST(SheetForms, OkuriganaAskedInSquares) {
    struct Word {
        std::u32string kanji, reading;
        std::size_t squares;
        bool sideLine;
    };
    const std::vector<Word> words = {{U"書く", U"かく", 2, true},
                                     {U"静か", U"しずか", 2, true},
                                     {U"美しい", U"うつくしい", 3, true},
                                     {U"届ける", U"とどける", 3, true},
                                     {U"取り扱い", U"とりあつかい", 4, true},
                                     {U"学校", U"がっこう", 2, false},
                                     {U"お茶", U"おちゃ", 1, false}};
    for (const bool asked : {false, true}) {
        for (const Word& w : words) {
            SCOPED_TRACE(text::encodeCp932(w.kanji) + (asked ? " asked" : ""));
            const typeset::PlacedSheet placed = layOut(
                {{sj(w.reading), sj(w.kanji), QuizKind::Writing}}, QuizKind::Writing, {}, asked);
            const typeset::PlacedPage& page = placed.pages.front();
            std::size_t squares = 0;
            for (const typeset::PlacedBox& b : page.boxes)
                squares += b.kind == typeset::PlacedBox::Kind::Square ? 1 : 0;
            std::size_t kanji = 0;
            for (const char32_t c : w.kanji)
                kanji += c >= 0x4E00 ? 1 : 0;
            EXPECT_EQ(squares, asked ? w.squares : kanji);
            // The body's lines: the rule, and a side line when asked.
            const bool lined = asked && w.sideLine;
            EXPECT_EQ(page.lines.size(), lined ? 2u : 1u);
            // Beside the squares, left of the header's rule.
            double squareRight = 0;
            for (const typeset::PlacedBox& b : page.boxes)
                if (b.kind == typeset::PlacedBox::Kind::Square)
                    squareRight = b.rect.right();
            std::u32string ruby;
            for (const typeset::PlacedGlyph& g : page.glyphs)
                if (g.role == Role::Text && !isNumber(g) && g.cell.x >= squareRight - 1e-6 &&
                    g.cell.right() < page.lines.front().x1)
                    ruby += g.text;
            if (lined) {
                EXPECT_EQ(text::encodeCp932(ruby), text::encodeCp932(w.reading));
            }
            const bool told = fixedText(page).find(U"漢字と送りがなで") != std::u32string::npos;
            EXPECT_EQ(told, lined);
        }
    }
}

// The seal's box stands beside the score, left of the date, name and score,
// only when asked for.
TEST(SheetForms, SealBesideTheScore) {
    const std::vector<QuizItem> items = {{sj(U"漢字"), sj(U"かんじ"), QuizKind::Reading}};
    for (const std::u32string label : {U"", U"保護者印", U"おうちの人"}) {
        const typeset::PlacedSheet placed = layOut(items, QuizKind::Reading, label);
        const typeset::PlacedPage& page = placed.pages.front();
        const std::u32string fixed = fixedText(page);
        double score = 0, scoreBottom = 0;
        for (const typeset::PlacedGlyph& g : page.glyphs)
            if (g.text == U"点") {
                score = g.cell.x;
                scoreBottom = g.cell.bottom();
            }
        std::size_t beside = 0;
        for (const typeset::PlacedBox& b : page.boxes)
            if (b.kind == typeset::PlacedBox::Kind::Frame && b.rect.right() < score &&
                b.rect.x > page.lines.front().x1 && b.rect.bottom() >= scoreBottom - 1e-6 &&
                b.rect.bottom() <= usable(A4Landscape).bottom() + 1e-6)
                ++beside;
        if (label.empty()) {
            EXPECT_EQ(fixed.find(U"保護者印"), std::u32string::npos);
            continue;
        }
        EXPECT_NE(fixed.find(label), std::u32string::npos);
        EXPECT_GE(beside, 1u);
        for (const typeset::PlacedBox& b : page.boxes)
            EXPECT_TRUE(inside(b.rect, usable(A4Landscape)));
    }
}

// Sixty two-kanji words and their readings, none twice.
std::vector<std::pair<std::u32string, std::u32string>> sixtyWords() {
    const std::vector<std::pair<std::u32string, std::u32string>> first = {
        {U"山", U"やま"}, {U"川", U"かわ"}, {U"花", U"はな"}, {U"木", U"き"},   {U"空", U"そら"},
        {U"海", U"うみ"}, {U"雨", U"あめ"}, {U"森", U"もり"}, {U"石", U"いし"}, {U"風", U"かぜ"}};
    const std::vector<std::pair<std::u32string, std::u32string>> second = {
        {U"道", U"みち"}, {U"音", U"おと"}, {U"色", U"いろ"},
        {U"糸", U"いと"}, {U"町", U"まち"}, {U"村", U"むら"}};
    std::vector<std::pair<std::u32string, std::u32string>> words;
    for (const auto& a : first)
        for (const auto& b : second)
            words.push_back({a.first + b.first, a.second + b.second});
    return words;
}

// The 50-question term test, 25 readings and 25 writings, on one B4 or A3
// sheet (and as word questions on A3 portrait): squares of 10 mm at least,
// readings of 3.5 mm at least; on B5 it takes more pages, and says so.
TEST(SheetForms, FiftyQuestionsOnOneSheet) {
    const auto words = sixtyWords();
    std::vector<QuizItem> items;
    for (std::size_t i = 0; i < 50; ++i) {
        const bool reading = i < 25;
        const std::string kanji = sj(words[i].first), kana = sj(words[i].second);
        items.push_back({reading ? kanji : kana, reading ? kana : kanji,
                         reading ? QuizKind::Reading : QuizKind::Writing});
    }
    struct Paper {
        const char* name;
        PageGeometry page;
        std::size_t questionPages;
    };
    for (const Paper& p :
         {Paper{"B4 landscape", paper(364, 257), 1}, Paper{"A3 landscape", paper(420, 297), 1},
          Paper{"A3 portrait", paper(297, 420), 1}, Paper{"B5 portrait", paper(182, 257), 4}}) {
        SCOPED_TRACE(p.name);
        const std::vector<std::string> lines =
            quiz::SheetFormat::compose(items, QuizKind::Mixed, true);
        const typeset::PlacedSheet placed = layOutVertical(
            readSheetStructure(lines, items), QuizKind::Mixed, p.page, typeset::HandForms());
        if (p.questionPages > 1) {
            EXPECT_GT(placed.questionPages, 1u);
            continue;
        }
        ASSERT_EQ(placed.questionPages, 1u);
        std::size_t squares = 0;
        for (const typeset::PlacedBox& b : placed.pages[0].boxes)
            if (b.kind == typeset::PlacedBox::Kind::Square) {
                ++squares;
                EXPECT_GE(b.rect.width, 10.0 - 1e-6);
                EXPECT_GE(b.rect.height, 10.0 - 1e-6);
            }
        EXPECT_EQ(squares, 50u);
        // The readings beside the squares, and every question's number there.
        std::size_t numbers = 0;
        for (const typeset::PlacedGlyph& g : placed.pages[0].glyphs) {
            numbers += isNumber(g) ? 1 : 0;
            if (g.role == Role::Text && !isNumber(g) && g.text.size() == 1 && g.text[0] >= U'ぁ' &&
                g.text[0] <= U'ゖ') {
                EXPECT_GE(g.size, 3.5 - 1e-6);
            }
        }
        EXPECT_EQ(numbers, 50u);
    }
}

} // namespace
} // namespace sorivan::layout
