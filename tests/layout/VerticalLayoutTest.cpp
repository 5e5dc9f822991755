#include "layout/VerticalLayout.h"
#include "layout/HandForms.h"
#include "layout/SheetStructure.h"
#include "quiz/QuizSheet.h"
#include "text/Cp932.h"
#include "wordlist/WordTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace sorivan::layout {
namespace {

using quiz::QuizKind;
using wordlist::WordTable;
using Role = PlacedGlyph::Role;

std::string sj(std::u32string_view text) {
    return text::encodeCp932(text);
}

// A4 landscape and B5 portrait inside the PDF's margins.
const PageGeometry A4Landscape{297, 210, {6.35, 12.7, 297 - 12.7, 210 - 25.4}};
const PageGeometry B5Portrait{182, 257, {6.35, 12.7, 182 - 12.7, 257 - 25.4}};

const std::vector<std::u32string> Kanji = {U"漢字", U"学校",     U"図書館", U"宿題",
                                           U"練習", U"一生懸命", U"音楽",   U"天気"};
const std::vector<std::u32string> Kana = {U"かんじ",     U"がっこう",   U"としょかん",
                                          U"しゅくだい", U"れんしゅう", U"いっしょうけんめい",
                                          U"おんがく",   U"てんき"};

std::u32string digits(int n) {
    std::u32string s;
    for (const char c : std::to_string(n))
        s.push_back(static_cast<char32_t>(c));
    return s;
}

std::u32string visible(std::u32string_view text) {
    std::u32string kept;
    for (const char32_t c : text)
        if (!isSheetSpace(c))
            kept.push_back(c);
    return kept;
}

// A sheet as "問題作成" makes it, maybe edited, with the characters each
// part of the pages must show.
struct Sheet {
    std::vector<std::string> lines;
    std::u32string questionText; // Text glyphs of the question pages
    std::u32string keyText;      // Text glyphs of the key pages
    std::u32string keyAnswers;   // Answer glyphs of the key pages
    std::size_t squares = 0;     // on the question pages
};

struct Case {
    const char* name;
    QuizKind kind;
    int count;
    bool answers;
    PageGeometry page;
    // Changes the table before the sheet is made, or the sheet's lines.
    std::function<void(WordTable&)> table = nullptr;
    std::function<void(Sheet&)> edit = nullptr;
};

std::u32string cell(const WordTable& t, int col, int row) {
    return text::decodeCp932(t.cell(col, row));
}

Sheet makeSheet(const Case& c) {
    WordTable table;
    table.initialise();
    for (int row = WordTable::FirstDataRow; row <= WordTable::LastDataRow; ++row) {
        const auto i = static_cast<std::size_t>(row) % Kanji.size();
        table.setCell(WordTable::KanjiCol, row, sj(Kanji[i]));
        table.setCell(WordTable::ReadingCol, row, sj(Kana[i]));
    }
    if (c.table)
        c.table(table);
    std::vector<int> rows;
    for (int k = 1; k <= c.count; ++k)
        rows.push_back(k);
    Sheet sheet;
    sheet.lines = quiz::composeQuizSheet(rows, c.kind, c.answers, table);
    const bool reading = c.kind == QuizKind::Reading;
    sheet.questionText = reading ? U"小テスト（読み取り）" : U"小テスト（書き取り）";
    for (int k = 1; k <= c.count; ++k) {
        const std::u32string q =
            cell(table, reading ? WordTable::KanjiCol : WordTable::ReadingCol, k);
        const std::u32string a =
            cell(table, reading ? WordTable::ReadingCol : WordTable::KanjiCol, k);
        sheet.questionText += digits(k) + q;
        if (c.answers) {
            sheet.keyText += digits(k) + q;
            sheet.keyAnswers += a;
            if (!reading)
                sheet.squares += a.size();
        }
    }
    if (c.edit)
        c.edit(sheet);
    return sheet;
}

std::size_t lineOf(const Sheet& sheet, std::u32string_view start, std::size_t from = 0) {
    for (std::size_t i = from; i < sheet.lines.size(); ++i)
        if (text::decodeCp932(sheet.lines[i]).starts_with(start))
            return i;
    ADD_FAILURE() << "no line starts so";
    return 0;
}

std::size_t headingLine(const Sheet& sheet) {
    for (std::size_t i = 0; i < sheet.lines.size(); ++i)
        if (quiz::isAnswerHeading(sheet.lines[i]))
            return i;
    return sheet.lines.size();
}

bool inside(const Rect& r, const Rect& area) {
    const double e = 1e-6;
    return r.x >= area.x - e && r.y >= area.y - e && r.right() <= area.right() + e &&
           r.bottom() <= area.bottom() + e && r.width > 0 && r.height > 0;
}

bool overlap(const Rect& a, const Rect& b) {
    const double e = 1e-6;
    return a.x < b.right() - e && b.x < a.right() - e && a.y < b.bottom() - e &&
           b.y < a.bottom() - e;
}

bool within(const Rect& r, const Rect& box) {
    return inside(r, box);
}

std::u32string sorted(std::u32string s) {
    std::sort(s.begin(), s.end());
    return s;
}

const std::vector<Case> Cases = {
    {"reading_1", QuizKind::Reading, 1, true, A4Landscape},
    {"writing_1", QuizKind::Writing, 1, true, A4Landscape},
    {"reading_10", QuizKind::Reading, 10, true, A4Landscape},
    {"writing_10_b5", QuizKind::Writing, 10, true, B5Portrait},
    {"reading_20", QuizKind::Reading, 20, true, A4Landscape},
    {"writing_20", QuizKind::Writing, 20, true, A4Landscape},
    {"writing_21_no_answers", QuizKind::Writing, 21, false, A4Landscape},
    {"reading_21_b5", QuizKind::Reading, 21, true, B5Portrait},
    {"writing_1999", QuizKind::Writing, 1999, true, A4Landscape},
    {"reading_1999_b5", QuizKind::Reading, 1999, true, B5Portrait},
    {"reading_30_character_reading", QuizKind::Reading, 3, true, A4Landscape,
     [](WordTable& t) {
         t.setCell(WordTable::ReadingCol, 2,
                   sj(U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ"));
     }},
    {"writing_30_character_reading", QuizKind::Writing, 3, true, B5Portrait,
     [](WordTable& t) {
         t.setCell(WordTable::ReadingCol, 2,
                   sj(U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ"));
     }},
    {"reading_empty_cell", QuizKind::Reading, 3, true, A4Landscape,
     [](WordTable& t) { t.setCell(WordTable::KanjiCol, 2, ""); }},
    // The kanji missing: no square to count, a frame instead.
    {"writing_empty_cell", QuizKind::Writing, 3, true, A4Landscape,
     [](WordTable& t) { t.setCell(WordTable::KanjiCol, 2, ""); }},
    {"edited_title", QuizKind::Writing, 5, true, A4Landscape, nullptr,
     [](Sheet& s) {
         s.lines[0] = sj(U"  一学期　漢字テスト①");
         s.questionText.replace(0, 10, U"一学期漢字テスト①");
     }},
    {"note_line", QuizKind::Reading, 5, true, A4Landscape, nullptr,
     [](Sheet& s) {
         s.lines.insert(s.lines.begin() + 1, sj(U"※ていねいに書くこと。ABC 12点"));
         s.questionText += U"※ていねいに書くこと。ABC12点";
     }},
    // Question 2 loses its box: a note where it stood, and its answer line
    // finds no question, so the key shows that line as it is.
    {"question_out_of_shape", QuizKind::Writing, 3, true, A4Landscape, nullptr,
     [](Sheet& s) {
         const std::size_t i = lineOf(s, U"( 2)");
         s.lines[i].pop_back();
         s.questionText = U"小テスト（書き取り）1がっこう" +
                          visible(text::decodeCp932(s.lines[i])) + U"3しゅくだい";
         const std::size_t a = lineOf(s, U"( 2)", headingLine(s));
         s.keyText = U"1がっこう3しゅくだい" + visible(text::decodeCp932(s.lines[a]));
         s.keyAnswers = U"学校宿題";
         s.squares = 4;
     }},
    // The answer line of question 1 deleted: a frame instead of its squares.
    {"answer_unknown", QuizKind::Writing, 3, true, A4Landscape, nullptr,
     [](Sheet& s) {
         s.lines.erase(s.lines.begin() + static_cast<long>(lineOf(s, U"( 1)", headingLine(s))));
         s.keyAnswers = U"図書館宿題";
         s.squares = 5;
     }},
    {"reading_answer_edited", QuizKind::Reading, 2, true, A4Landscape, nullptr,
     [](Sheet& s) {
         const std::size_t a = lineOf(s, U"( 1)", headingLine(s));
         s.lines[a] = sj(U"( 1)学校 [がっこー]");
         s.keyAnswers = U"がっこーとしょかん";
     }},
};

class VerticalLayoutTest : public ::testing::TestWithParam<Case> {};

TEST_P(VerticalLayoutTest, EverythingPlacedOnceInsideWithoutOverlap) {
    const Case& c = GetParam();
    const Sheet sheet = makeSheet(c);
    const HandForms forms;
    const PlacedSheet placed =
        layOutVertical(readSheetStructure(sheet.lines), c.kind, c.page, forms);
    ASSERT_FALSE(placed.pages.empty());
    ASSERT_LE(placed.questionPages, placed.pages.size());
    EXPECT_EQ(placed.questionPages < placed.pages.size(), c.answers);

    std::u32string questionText, keyText, keyAnswers;
    std::size_t squares = 0, keySquares = 0;
    for (std::size_t p = 0; p < placed.pages.size(); ++p) {
        const PlacedPage& page = placed.pages[p];
        const bool key = p >= placed.questionPages;
        for (const PlacedBox& box : page.boxes) {
            EXPECT_TRUE(inside(box.rect, c.page.printable)) << "page " << p;
            if (box.kind == PlacedBox::Kind::Square)
                ++(key ? keySquares : squares);
        }
        for (const PlacedLine& l : page.lines)
            EXPECT_TRUE(inside({std::min(l.x1, l.x2), std::min(l.y1, l.y2),
                                std::abs(l.x2 - l.x1) + 1e-3, std::abs(l.y2 - l.y1) + 1e-3},
                               c.page.printable));
        for (std::size_t i = 0; i < page.boxes.size(); ++i)
            for (std::size_t j = i + 1; j < page.boxes.size(); ++j)
                EXPECT_FALSE(overlap(page.boxes[i].rect, page.boxes[j].rect)) << "page " << p;
        for (std::size_t i = 0; i < page.glyphs.size(); ++i) {
            const PlacedGlyph& g = page.glyphs[i];
            EXPECT_TRUE(inside(g.cell, c.page.printable)) << "page " << p;
            EXPECT_LE(g.size, std::min(g.cell.width, g.cell.height) + 1e-6);
            for (std::size_t j = i + 1; j < page.glyphs.size(); ++j)
                EXPECT_FALSE(overlap(g.cell, page.glyphs[j].cell)) << "page " << p;
            // Answers and the labels of the date and score stand in their
            // boxes; nothing else touches one.
            const bool boxed =
                std::any_of(page.boxes.begin(), page.boxes.end(),
                            [&](const PlacedBox& b) { return within(g.cell, b.rect); });
            const bool touches =
                std::any_of(page.boxes.begin(), page.boxes.end(),
                            [&](const PlacedBox& b) { return overlap(g.cell, b.rect); });
            if (g.role == Role::Answer) {
                EXPECT_TRUE(boxed);
            } else if (g.role == Role::Text) {
                EXPECT_FALSE(touches) << "page " << p;
            } else {
                EXPECT_TRUE(boxed || !touches);
            }
            std::u32string& to = g.role == Role::Answer ? keyAnswers : key ? keyText : questionText;
            if (g.role != Role::Fixed)
                to += g.text;
        }
    }
    EXPECT_EQ(squares, sheet.squares);
    if (c.answers) {
        EXPECT_EQ(keySquares, sheet.squares);
    }
    EXPECT_TRUE(sorted(questionText) == sorted(visible(sheet.questionText)));
    EXPECT_TRUE(sorted(keyText) == sorted(visible(sheet.keyText)));
    EXPECT_TRUE(sorted(keyAnswers) == sorted(visible(sheet.keyAnswers)));
}

INSTANTIATE_TEST_SUITE_P(Sheets, VerticalLayoutTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The numbers of a sheet's questions in the order they were placed, with
// where they stand: right to left in a band, bands top to bottom, then pages.
TEST(VerticalLayout, ColumnsRunRightToLeftThenBandsThenPages) {
    for (const QuizKind kind : {QuizKind::Reading, QuizKind::Writing}) {
        const Case c{"order", kind, 45, false, A4Landscape};
        const Sheet sheet = makeSheet(c);
        const PlacedSheet placed =
            layOutVertical(readSheetStructure(sheet.lines), kind, c.page, HandForms());
        int expected = 1;
        for (const PlacedPage& page : placed.pages) {
            const PlacedGlyph* last = nullptr;
            for (const PlacedGlyph& g : page.glyphs) {
                if (g.text.empty() || g.text[0] < U'0' || g.text[0] > U'9')
                    continue;
                EXPECT_EQ(g.text, digits(expected));
                ++expected;
                if (last && std::abs(last->cell.y - g.cell.y) < 1e-6) {
                    EXPECT_LT(g.cell.x, last->cell.x);
                } else if (last) {
                    EXPECT_GT(g.cell.y, last->cell.bottom());
                }
                last = &g;
            }
        }
        EXPECT_EQ(expected, 46);
        EXPECT_GE(placed.pages.size(), 2u);
    }
}

// A4 landscape holds two bands of ten, and the squares are at least 12 mm.
TEST(VerticalLayout, TwentyQuestionsOnOneA4Page) {
    for (const QuizKind kind : {QuizKind::Reading, QuizKind::Writing}) {
        const Case c{"twenty", kind, 20, false, A4Landscape};
        const PlacedSheet placed =
            layOutVertical(readSheetStructure(makeSheet(c).lines), kind, c.page, HandForms());
        EXPECT_EQ(placed.pages.size(), 1u);
        for (const PlacedBox& box : placed.pages[0].boxes)
            if (box.kind == PlacedBox::Kind::Square) {
                EXPECT_GE(box.rect.width, 12.0 - 1e-9);
            }
    }
}

// Every reading frame as tall as the longest reading needs.
TEST(VerticalLayout, ReadingFramesAllAsTallAsTheLongest) {
    const Case c{"frames", QuizKind::Reading, 8, false, A4Landscape};
    const PlacedSheet placed = layOutVertical(readSheetStructure(makeSheet(c).lines),
                                              QuizKind::Reading, c.page, HandForms());
    std::vector<double> heights;
    for (const PlacedBox& box : placed.pages[0].boxes)
        if (box.kind == PlacedBox::Kind::Frame && box.rect.width < 12)
            heights.push_back(box.rect.height);
    ASSERT_EQ(heights.size(), 8u);
    for (const double h : heights)
        EXPECT_DOUBLE_EQ(h, heights[0]);
}

TEST(SheetStructure, ReadsTheFreshSheetsParts) {
    const Case c{"parts", QuizKind::Reading, 2, true, A4Landscape};
    const SheetStructure s = readSheetStructure(makeSheet(c).lines);
    ASSERT_EQ(s.entries.size(), 4u);
    EXPECT_EQ(s.entries[0].kind, SheetEntry::Kind::Title);
    EXPECT_EQ(s.entries[0].text, U"小テスト（読み取り）");
    EXPECT_EQ(s.entries[1].kind, SheetEntry::Kind::NameBox);
    EXPECT_EQ(s.entries[2].question.number, U"1");
    EXPECT_EQ(s.entries[2].question.text, U"学校");
    EXPECT_EQ(s.entries[2].question.answer, std::u32string(U"がっこう"));
    EXPECT_EQ(s.entries[3].question.answer, std::u32string(U"としょかん"));
    EXPECT_TRUE(s.answerHeading);
    EXPECT_TRUE(s.answerNotes.empty());
}

// The pupils' copy is the key's question pages: the made quiz gives the
// squares when the text has no answers to count them from.
TEST(VerticalLayout, QuestionPagesTheSameWithOrWithoutTheKey) {
    for (const QuizKind kind : {QuizKind::Reading, QuizKind::Writing}) {
        const Case with{"with", kind, 12, true, A4Landscape};
        const Case without{"without", kind, 12, false, A4Landscape};
        WordTable table;
        table.initialise();
        for (int row = 1; row <= 12; ++row) {
            const auto i = static_cast<std::size_t>(row) % Kanji.size();
            table.setCell(WordTable::KanjiCol, row, sj(Kanji[i]));
            table.setCell(WordTable::ReadingCol, row, sj(Kana[i]));
        }
        std::vector<int> rows;
        for (int k = 1; k <= 12; ++k)
            rows.push_back(k);
        const std::vector<quiz::QuizItem> items = quiz::quizItems(rows, kind, table);
        const PlacedSheet keyed = layOutVertical(readSheetStructure(makeSheet(with).lines, items),
                                                 kind, A4Landscape, HandForms());
        const PlacedSheet bare = layOutVertical(readSheetStructure(makeSheet(without).lines, items),
                                                kind, A4Landscape, HandForms());
        ASSERT_EQ(bare.questionPages, keyed.questionPages);
        ASSERT_EQ(bare.pages.size(), bare.questionPages);
        std::size_t squares = 0;
        for (std::size_t p = 0; p < bare.questionPages; ++p) {
            const PlacedPage& a = bare.pages[p];
            const PlacedPage& b = keyed.pages[p];
            ASSERT_EQ(a.boxes.size(), b.boxes.size());
            for (std::size_t i = 0; i < a.boxes.size(); ++i) {
                EXPECT_EQ(a.boxes[i].kind, b.boxes[i].kind);
                EXPECT_EQ(a.boxes[i].rect, b.boxes[i].rect);
                squares += a.boxes[i].kind == PlacedBox::Kind::Square;
            }
            ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
            for (std::size_t i = 0; i < a.glyphs.size(); ++i)
                EXPECT_EQ(a.glyphs[i].cell, b.glyphs[i].cell);
        }
        // 漢字, 学校, ...: one square a kanji of the twelve answers.
        std::size_t kanji = 0;
        for (const quiz::QuizItem& item : items)
            kanji += text::decodeCp932(item.answer).size();
        EXPECT_EQ(squares, kind == QuizKind::Writing ? kanji : 0u);
    }
}

TEST(VerticalLayout, EmptyTextGivesOneEmptyPage) {
    const PlacedSheet placed =
        layOutVertical(readSheetStructure({}), QuizKind::Reading, A4Landscape, HandForms());
    ASSERT_EQ(placed.pages.size(), 1u);
    EXPECT_TRUE(placed.pages[0].glyphs.empty());
}

TEST(HandForms, TurnsAndShiftsTheUsualCharacters) {
    EXPECT_EQ(handForm(U'ー').kind, VerticalForm::Kind::Rotated);
    EXPECT_EQ(handForm(U'（').kind, VerticalForm::Kind::Rotated);
    EXPECT_EQ(handForm(U'っ').kind, VerticalForm::Kind::Shifted);
    EXPECT_EQ(handForm(U'、').kind, VerticalForm::Kind::Shifted);
    EXPECT_EQ(handForm(U'漢').kind, VerticalForm::Kind::Upright);
}

} // namespace
} // namespace sorivan::layout
