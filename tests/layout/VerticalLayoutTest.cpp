#include "layout/VerticalLayout.h"
#include "SheetGeometry.h"
#include "layout/SheetStructure.h"
#include "quiz/QuizSheet.h"
#include "text/Cp932.h"
#include "typeset/HandForms.h"
#include "wordlist/WordTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace sorivan::layout {
namespace {

using quiz::QuizKind;
using wordlist::WordTable;
using Role = typeset::PlacedGlyph::Role;

std::string sj(std::u32string_view text) {
    return text::encodeCp932(text);
}

const PageGeometry A4Landscape = paper(297, 210);
const PageGeometry B5Portrait = paper(182, 257);

// What the layout really has: the printable area less the pen's margin.
typeset::Rect usable(const PageGeometry& page) {
    const typeset::Rect& p = page.printable;
    return {p.x + 1.5, p.y + 1.5, p.width - 3, p.height - 3};
}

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
    std::u32string questionText;  // Text glyphs of the question pages
    std::u32string keyText;       // Text glyphs of the key pages
    std::u32string keyAnswers;    // Answer glyphs of the key pages
    std::u32string questionFixed; // Fixed glyphs: the instruction, the boxes' labels
    std::u32string keyFixed;
    std::size_t squares = 0; // on the question pages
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

// Test names and failures show the case by its name, not its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Forty-two kanji: taller than any band at any size.
const std::u32string LongLine =
    U"春夏秋冬東西南北朝昼夜金銀石鉄木草竹糸紙雨雪風雲星月日年時分週曜色赤青白黒黄緑茶花火";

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
    sheet.questionFixed = instructionFor(c.kind) + U"月日名前点／" + digits(c.count);
    if (c.answers)
        sheet.keyFixed = U"解答";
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

bool within(const typeset::Rect& r, const typeset::Rect& box) {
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
         // A line out of shape is no question: the full mark counts two.
         s.questionFixed.back() = U'2';
         s.squares = 4;
     }},
    // The answer line of question 1 deleted: a frame instead of its squares.
    {"answer_unknown", QuizKind::Writing, 3, true, A4Landscape, nullptr,
     [](Sheet& s) {
         s.lines.erase(s.lines.begin() + static_cast<long>(lineOf(s, U"( 1)", headingLine(s))));
         s.keyAnswers = U"図書館宿題";
         s.squares = 5;
     }},
    // Spaces inside an answer are kept in a frame and get no square.
    {"reading_answer_with_space", QuizKind::Reading, 3, true, A4Landscape,
     [](WordTable& t) { t.setCell(WordTable::ReadingCol, 2, sj(U"がっ こう")); }},
    {"writing_answer_with_space", QuizKind::Writing, 3, true, A4Landscape,
     [](WordTable& t) { t.setCell(WordTable::KanjiCol, 2, sj(U"学　校")); },
     [](Sheet& s) { s.squares -= 1; }},
    // The kana of 答える printed on both pages, only 答 in its square.
    {"writing_okurigana", QuizKind::Writing, 3, true, A4Landscape,
     [](WordTable& t) {
         t.setCell(WordTable::KanjiCol, 2, sj(U"答える"));
         t.setCell(WordTable::ReadingCol, 2, sj(U"こたえる"));
     },
     [](Sheet& s) {
         s.squares -= 2;
         s.keyAnswers.erase(s.keyAnswers.find(U"える"), 2);
     }},
    {"title_wider_than_the_page", QuizKind::Reading, 5, true, B5Portrait, nullptr,
     [](Sheet& s) {
         const std::u32string title(40, U'題');
         s.lines[0] = sj(title);
         s.questionText.replace(0, 10, title);
     }},
    // A paper too short for the date, name and score: they shrink together.
    {"short_paper", QuizKind::Writing, 6, true, paper(257, 110)},
    {"reading_answer_edited", QuizKind::Reading, 2, true, A4Landscape, nullptr,
     [](Sheet& s) {
         const std::size_t a = lineOf(s, U"( 1)", headingLine(s));
         s.lines[a] = sj(U"( 1)学校 [がっこー]");
         s.keyAnswers = U"がっこーとしょかん";
     }},
    // Lines longer than a band run on within the area, whatever they are.
    {"note_longer_than_a_band", QuizKind::Reading, 20, true, A4Landscape, nullptr,
     [](Sheet& s) {
         const std::u32string note = LongLine + LongLine + LongLine;
         s.lines.insert(s.lines.begin() + static_cast<long>(lineOf(s, U"( 3)") + 1), sj(note));
         s.questionText += note;
     }},
    {"word_longer_than_a_band", QuizKind::Reading, 3, true, B5Portrait,
     [](WordTable& t) { t.setCell(WordTable::KanjiCol, 2, sj(LongLine + LongLine)); }},
    {"answer_longer_than_a_band", QuizKind::Writing, 3, true, A4Landscape,
     [](WordTable& t) { t.setCell(WordTable::KanjiCol, 2, sj(LongLine + LongLine)); }},
};

class VerticalLayoutTest : public ::testing::TestWithParam<Case> {};

TEST_P(VerticalLayoutTest, EverythingPlacedOnceInsideWithoutOverlap) {
    const Case& c = GetParam();
    const Sheet sheet = makeSheet(c);
    const typeset::HandForms forms;
    const typeset::PlacedSheet placed =
        layOutVertical(readSheetStructure(sheet.lines), c.kind, c.page, forms);
    ASSERT_FALSE(placed.pages.empty());
    ASSERT_LE(placed.questionPages, placed.pages.size());
    EXPECT_EQ(placed.questionPages < placed.pages.size(), c.answers);
    const typeset::Rect area = usable(c.page);

    std::u32string questionText, keyText, keyAnswers, questionFixed, keyFixed;
    std::size_t squares = 0, keySquares = 0;
    for (std::size_t p = 0; p < placed.pages.size(); ++p) {
        const typeset::PlacedPage& page = placed.pages[p];
        const bool key = p >= placed.questionPages;
        // A later page repeats the header's short form beside its rule: the
        // title, or 解答, once more.
        const bool continued = p != 0 && p != placed.questionPages && !page.lines.empty() &&
                               page.lines.front().x1 < area.right() - 1e-6;
        std::u32string repeated;
        for (const typeset::PlacedBox& box : page.boxes) {
            EXPECT_TRUE(inside(box.rect, area)) << "page " << p;
            if (box.kind == typeset::PlacedBox::Kind::Square)
                ++(key ? keySquares : squares);
        }
        for (const typeset::PlacedLine& l : page.lines)
            for (const auto& [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}})
                EXPECT_TRUE(x >= area.x - 1e-6 && x <= area.right() + 1e-6 && y >= area.y - 1e-6 &&
                            y <= area.bottom() + 1e-6);
        for (std::size_t i = 0; i < page.boxes.size(); ++i)
            for (std::size_t j = i + 1; j < page.boxes.size(); ++j)
                EXPECT_FALSE(overlap(page.boxes[i].rect, page.boxes[j].rect)) << "page " << p;
        for (std::size_t i = 0; i < page.glyphs.size(); ++i) {
            const typeset::PlacedGlyph& g = page.glyphs[i];
            EXPECT_TRUE(inside(g.cell, area)) << "page " << p;
            EXPECT_LE(g.size, std::min(g.cell.width, g.cell.height) + 1e-6);
            for (std::size_t j = i + 1; j < page.glyphs.size(); ++j)
                EXPECT_FALSE(overlap(g.cell, page.glyphs[j].cell)) << "page " << p;
            // Answers and the labels of the date and score stand in their
            // boxes; nothing else touches one.
            const bool boxed =
                std::any_of(page.boxes.begin(), page.boxes.end(),
                            [&](const typeset::PlacedBox& b) { return within(g.cell, b.rect); });
            const bool touches =
                std::any_of(page.boxes.begin(), page.boxes.end(),
                            [&](const typeset::PlacedBox& b) { return overlap(g.cell, b.rect); });
            if (g.role == Role::Answer) {
                EXPECT_TRUE(boxed);
            } else if (g.role == Role::Text) {
                EXPECT_FALSE(touches) << "page " << p;
            } else {
                EXPECT_TRUE(boxed || !touches);
            }
            if (continued && g.cell.x >= page.lines.front().x1) {
                repeated += g.text;
                continue;
            }
            std::u32string& to = g.role == Role::Fixed    ? (key ? keyFixed : questionFixed)
                                 : g.role == Role::Answer ? keyAnswers
                                 : key                    ? keyText
                                                          : questionText;
            to += g.text;
        }
        if (continued) {
            for (const std::u32string_view part : {key ? U"解答" : U"名前", key ? U"解答" : U"点"})
                EXPECT_NE(repeated.find(part), std::u32string::npos) << "page " << p;
        }
    }
    EXPECT_EQ(squares, sheet.squares);
    if (c.answers) {
        EXPECT_EQ(keySquares, sheet.squares);
    }
    EXPECT_EQ(sorted(questionText), sorted(visible(sheet.questionText)));
    EXPECT_EQ(sorted(keyText), sorted(visible(sheet.keyText)));
    EXPECT_EQ(sorted(keyAnswers), sorted(visible(sheet.keyAnswers)));
    EXPECT_EQ(sorted(questionFixed), sorted(sheet.questionFixed));
    EXPECT_EQ(sorted(keyFixed), sorted(sheet.keyFixed));
}

INSTANTIATE_TEST_SUITE_P(Sheets, VerticalLayoutTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The page as a teacher looks at it: bands, columns, spacing. ----

// Where the header ends: the rule beside it, or the area's right edge.
double bodyRight(const typeset::PlacedPage& page, const typeset::Rect& area) {
    return page.lines.empty() ? area.right() : page.lines.front().x1;
}

struct Span {
    double lo = 0;
    double hi = 0;
};

// Intervals closer than `near` merged: two columns (or bands) that touch
// read as one.
std::vector<Span> merged(std::vector<Span> spans, double near = 0) {
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.lo < b.lo; });
    std::vector<Span> out;
    for (const Span& s : spans) {
        if (!out.empty() && s.lo <= out.back().hi + near + 1e-9)
            out.back().hi = std::max(out.back().hi, s.hi);
        else
            out.push_back(s);
    }
    return out;
}

struct Band {
    Span rows;
    std::vector<Span> columns;             // right to left
    std::vector<std::vector<int>> numbers; // of each column
};

// The body of a page cut into bands (by height) and columns (by width).
// A question's frame or reading stands closer to its own column than `near`,
// the next question further away.
std::vector<Band> bandsOf(const typeset::PlacedPage& page, const typeset::Rect& area, double near) {
    const double right = bodyRight(page, area);
    std::vector<typeset::Rect> items;
    for (const typeset::PlacedGlyph& g : page.glyphs)
        if (g.cell.right() < right)
            items.push_back(g.cell);
    for (const typeset::PlacedBox& b : page.boxes)
        if (b.rect.right() < right)
            items.push_back(b.rect);
    std::vector<Span> ys;
    for (const typeset::Rect& r : items)
        ys.push_back({r.y, r.bottom()});
    std::vector<Band> bands;
    for (const Span& rows : merged(ys, near)) {
        Band band{rows, {}, {}};
        std::vector<Span> xs;
        for (const typeset::Rect& r : items)
            if (r.y >= rows.lo - 1e-9 && r.bottom() <= rows.hi + 1e-9)
                xs.push_back({r.x, r.right()});
        band.columns = merged(xs, near);
        std::reverse(band.columns.begin(), band.columns.end());
        band.numbers.resize(band.columns.size());
        for (const typeset::PlacedGlyph& g : page.glyphs)
            if (isNumber(g) && g.cell.right() < right && g.cell.y >= rows.lo - 1e-9 &&
                g.cell.bottom() <= rows.hi + 1e-9)
                for (std::size_t c = 0; c < band.columns.size(); ++c)
                    if (g.cell.x >= band.columns[c].lo - 1e-9 &&
                        g.cell.right() <= band.columns[c].hi + 1e-9)
                        band.numbers[c].push_back(valueOf(g.text));
        bands.push_back(std::move(band));
    }
    return bands;
}

std::vector<typeset::Rect> bodyBoxes(const typeset::PlacedPage& page, const typeset::Rect& area) {
    std::vector<typeset::Rect> boxes;
    for (const typeset::PlacedBox& b : page.boxes)
        if (b.rect.right() < bodyRight(page, area))
            boxes.push_back(b.rect);
    std::sort(boxes.begin(), boxes.end(), [](const typeset::Rect& a, const typeset::Rect& b) {
        return std::tie(a.x, a.y, a.width, a.height) < std::tie(b.x, b.y, b.width, b.height);
    });
    return boxes;
}

// The words of a length: distinct kanji, a reading of two kana each.
const std::u32string KanjiPool =
    U"漢字学校図書館宿題練習音楽天気電車花火山川空海森林春夏秋冬東西南北朝昼夜金銀石"
    U"鉄木草竹糸紙雨雪風雲星月日年時分週曜色赤青白黒黄緑茶";
const std::u32string KanaPool = U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";

std::function<void(WordTable&)> wordsOf(std::size_t length) {
    return [length](WordTable& t) {
        for (int row = WordTable::FirstDataRow; row <= 250; ++row) {
            std::u32string kanji, kana;
            for (std::size_t i = 0; i < length; ++i) {
                kanji += KanjiPool[(static_cast<std::size_t>(row) * 7 + i) % KanjiPool.size()];
                kana += KanaPool[(static_cast<std::size_t>(row) + i) % KanaPool.size()];
                kana += KanaPool[(static_cast<std::size_t>(row) * 3 + i) % KanaPool.size()];
            }
            t.setCell(WordTable::KanjiCol, row, sj(kanji));
            t.setCell(WordTable::ReadingCol, row, sj(kana));
        }
    };
}

std::size_t countQuestions(const typeset::PlacedPage& page) {
    return static_cast<std::size_t>(
        std::count_if(page.glyphs.begin(), page.glyphs.end(), isNumber));
}

// Over papers, orientations, kinds, counts and word lengths: every question
// in a column of its own, right to left, bands top to bottom, a full band
// across the width, squares of 10 to 20 mm, the key over the questions.
TEST(VerticalLayout, FillsItsPagesOnEveryPaper) {
    struct Paper {
        const char* name;
        double width;
        double height;
    };
    const Paper papers[] = {{"A4", 210, 297}, {"B5", 182, 257}, {"B4", 257, 364}, {"A3", 297, 420}};
    for (const Paper& p : papers)
        for (const bool landscape : {false, true})
            for (const QuizKind kind : {QuizKind::Reading, QuizKind::Writing})
                for (const int count : {1, 5, 10, 12, 20, 25, 40, 200})
                    for (const std::size_t length : {1u, 2u, 3u, 5u, 8u, 30u}) {
                        const PageGeometry page =
                            landscape ? paper(p.height, p.width) : paper(p.width, p.height);
                        SCOPED_TRACE(::testing::Message()
                                     << p.name << (landscape ? " landscape " : " portrait ")
                                     << (kind == QuizKind::Reading ? "reading " : "writing ")
                                     << count << " words of " << length);
                        std::function<void(WordTable&)> table = wordsOf(length == 30 ? 2 : length);
                        if (length == 30) // one reading of 30 kana among short ones
                            table = [table](WordTable& t) {
                                table(t);
                                t.setCell(WordTable::ReadingCol, 1, sj(KanaPool));
                            };
                        const Case c{"grid", kind, count, true, page, table};
                        const typeset::PlacedSheet placed =
                            layOutVertical(readSheetStructure(makeSheet(c).lines), kind, page,
                                           typeset::HandForms());
                        const typeset::Rect area = usable(page);
                        ASSERT_EQ(placed.pages.size(), 2 * placed.questionPages);
                        // Long words written in kanji, or readings longer than a band, run on.
                        const bool runsOn =
                            length >= 8 || (length == 30 && kind == QuizKind::Reading);

                        int expected = 1;
                        std::vector<std::size_t> perPage;
                        for (std::size_t n = 0; n < placed.questionPages; ++n) {
                            const typeset::PlacedPage& qp = placed.pages[n];
                            const typeset::PlacedPage& kp = placed.pages[placed.questionPages + n];
                            perPage.push_back(countQuestions(qp));
                            EXPECT_EQ(bodyBoxes(qp, area), bodyBoxes(kp, area)) << "page " << n;
                            for (const typeset::PlacedBox& b : qp.boxes)
                                if (b.kind == typeset::PlacedBox::Kind::Square) {
                                    // A child's hand, whatever the paper.
                                    EXPECT_GE(b.rect.width, 10 - 1e-6);
                                    EXPECT_LE(b.rect.width, 20 + 1e-6);
                                    EXPECT_NEAR(b.rect.width, b.rect.height, 1e-9);
                                }
                            // Lengths do not grow with the paper: the least column gap is 2.5 mm.
                            const std::vector<Band> bands = bandsOf(qp, area, 2.4);
                            const double width = bodyRight(qp, area) - area.x;
                            std::size_t most = 0;
                            for (const Band& band : bands)
                                most = std::max(most, band.columns.size());
                            for (const Band& band : bands) {
                                double columns = 0;
                                for (std::size_t col = 0; col < band.columns.size(); ++col) {
                                    const std::vector<int>& numbers = band.numbers[col];
                                    // Two numbers in one column: columns that touch.
                                    EXPECT_LE(numbers.size(), 1u) << "page " << n;
                                    if (numbers.empty()) {
                                        EXPECT_TRUE(runsOn) << "a column of no question";
                                        continue;
                                    }
                                    EXPECT_EQ(numbers[0], expected++) << "page " << n;
                                    columns += band.columns[col].hi - band.columns[col].lo;
                                }
                                const std::size_t m = band.columns.size();
                                // A band as full as the page's fullest.
                                if (m < 2 || m < most)
                                    continue;
                                const double span =
                                    band.columns.front().hi - band.columns.back().lo;
                                const double gaps = span - columns;
                                // Across the width, or as widely spaced as still reads as one
                                // sheet.
                                EXPECT_TRUE(span >= 0.9 * width ||
                                            gaps / static_cast<double>(m - 1) >=
                                                columns / static_cast<double>(m) - 1e-6)
                                    << "page " << n << ": " << span << " of " << width;
                            }
                        }
                        EXPECT_EQ(expected, count + 1);
                        // Spread evenly: no last page with a few questions.
                        if (perPage.size() > 1) {
                            EXPECT_GE(2 * perPage.back(), perPage[1]);
                        }
                    }
}

// The sheets a teacher hands out: words of up to five characters with
// readings of up to ten.
TEST(VerticalLayout, OneSheetAQuiz) {
    struct Goal {
        const char* name;
        PageGeometry page;
        int count;
        std::size_t length;
    };
    const Goal goals[] = {
        {"A4 landscape", A4Landscape, 25, 5},
        {"B4 landscape", paper(364, 257), 40, 5},
        {"B5 portrait", B5Portrait, 10, 5},
    };
    for (const Goal& g : goals)
        for (const QuizKind kind : {QuizKind::Reading, QuizKind::Writing})
            for (int count = 1; count <= g.count; ++count) {
                SCOPED_TRACE(::testing::Message()
                             << g.name << " " << count << " "
                             << (kind == QuizKind::Reading ? "reading" : "writing"));
                const Case c{"goal", kind, count, true, g.page, wordsOf(g.length)};
                const typeset::PlacedSheet placed = layOutVertical(
                    readSheetStructure(makeSheet(c).lines), kind, g.page, typeset::HandForms());
                EXPECT_EQ(placed.questionPages, 1u);
            }
    // A first grader's ten words get large squares.
    const Case c{"large", QuizKind::Writing, 10, true, A4Landscape, wordsOf(3)};
    const typeset::PlacedSheet placed =
        layOutVertical(readSheetStructure(makeSheet(c).lines), QuizKind::Writing, A4Landscape,
                       typeset::HandForms());
    for (const typeset::PlacedBox& b : placed.pages[0].boxes)
        if (b.kind == typeset::PlacedBox::Kind::Square) {
            EXPECT_GE(b.rect.width, 16.0);
        }
}

// Readings of 40 to 60 kana: each question whole on one page, its answer
// with it on the key, and the frames no longer than their own band needs.
TEST(VerticalLayout, LongReadingsStayWhole) {
    const Case c{"long", QuizKind::Reading, 10, true, A4Landscape, [](WordTable& t) {
                     for (int row = 1; row <= 10; ++row) {
                         std::u32string kana;
                         for (int i = 0; i < 40 + 2 * row; ++i)
                             kana += KanaPool[static_cast<std::size_t>(i + row) % KanaPool.size()];
                         t.setCell(WordTable::ReadingCol, row, sj(kana));
                     }
                     t.setCell(WordTable::ReadingCol, 3, sj(U"さん"));
                 }};
    const Sheet sheet = makeSheet(c);
    const typeset::PlacedSheet placed =
        layOutVertical(readSheetStructure(sheet.lines), c.kind, c.page, typeset::HandForms());
    EXPECT_LE(placed.questionPages, 2u);
    // The key's answers page by page, against the questions on that page.
    for (std::size_t n = 0; n < placed.questionPages; ++n) {
        std::size_t answers = 0;
        for (const typeset::PlacedGlyph& g : placed.pages[placed.questionPages + n].glyphs)
            answers += g.role == Role::Answer ? 1 : 0;
        std::size_t expected = 0;
        for (const typeset::PlacedGlyph& g : placed.pages[n].glyphs)
            if (isNumber(g)) {
                const int row = valueOf(g.text);
                expected += row == 3 ? 2 : static_cast<std::size_t>(40 + 2 * row);
            }
        EXPECT_EQ(answers, expected) << "page " << n;
    }
}

// A reading quiz without answers: each band's frames alike, room for a
// reading twice the word; a short word's frame does not take a long one's.
TEST(VerticalLayout, FramesAsLongAsTheirBandNeeds) {
    const Case c{
        "frames",    QuizKind::Reading,
        12,          false,
        A4Landscape, [](WordTable& t) { t.setCell(WordTable::KanjiCol, 12, sj(U"一生懸命努力")); }};
    const typeset::PlacedSheet placed = layOutVertical(
        readSheetStructure(makeSheet(c).lines), QuizKind::Reading, c.page, typeset::HandForms());
    ASSERT_EQ(placed.pages.size(), 1u);
    const typeset::Rect area = usable(c.page);
    std::vector<std::vector<double>> bands;
    std::vector<double> tops;
    for (const typeset::PlacedBox& box : placed.pages[0].boxes) {
        if (box.kind != typeset::PlacedBox::Kind::Frame ||
            box.rect.right() >= bodyRight(placed.pages[0], area))
            continue;
        std::size_t band = 0;
        while (band < tops.size() && std::abs(tops[band] - box.rect.y) > 1e-6)
            ++band;
        if (band == tops.size()) {
            tops.push_back(box.rect.y);
            bands.emplace_back();
        }
        bands[band].push_back(box.rect.height);
    }
    ASSERT_EQ(bands.size(), 2u);
    for (const std::vector<double>& heights : bands)
        for (const double h : heights)
            EXPECT_DOUBLE_EQ(h, heights.front());
    // Room for twelve kana in the band of 一生懸命努力, for eight in the
    // other, whose longest word is 一生懸命.
    EXPECT_NEAR(bands[1].front() / bands[0].front(), 12.0 / 8.0, 1e-9);
    // Room for a reading twice the word: 12 kana beside six kanji.
    double word = 0;
    for (const typeset::PlacedGlyph& g : placed.pages[0].glyphs)
        if (g.text == U"努")
            word = g.cell.height;
    EXPECT_GE(bands[1].front(), 12 * word * 6.0 / 8.5 - 1e-6);
}

// Only kanji get squares: the kana that lead, follow or join them are
// printed in their places on both pages; the reading beside the squares
// leaves out what is printed; the key writes the kanji in.
TEST(VerticalLayout, OkuriganaPrintedInPlace) {
    struct Word {
        std::u32string kanji;
        std::u32string reading;
        std::size_t squares;
        std::u32string printed; // in place, top to bottom
        std::u32string ruby;
    };
    const std::vector<Word> words = {
        {U"答える", U"こたえる", 1, U"える", U"こた"},
        {U"お茶", U"おちゃ", 1, U"お", U"ちゃ"},
        {U"取り扱い", U"とりあつかい", 2, U"りい", U"とりあつか"},
        {U"ひらがな", U"ひらがな", 4, U"", U"ひらがな"},
        {U"見る", U"ミル", 1, U"る", U"ミル"}, // a reading that does not match keeps all
    };
    for (const Word& w : words) {
        SCOPED_TRACE(text::encodeCp932(w.kanji));
        const Case c{"okurigana", QuizKind::Writing, 1, true, A4Landscape, [&](WordTable& t) {
                         t.setCell(WordTable::KanjiCol, 1, sj(w.kanji));
                         t.setCell(WordTable::ReadingCol, 1, sj(w.reading));
                     }};
        const typeset::PlacedSheet placed =
            layOutVertical(readSheetStructure(makeSheet(c).lines), QuizKind::Writing, A4Landscape,
                           typeset::HandForms());
        ASSERT_EQ(placed.pages.size(), 2u);
        for (std::size_t p = 0; p < 2; ++p) {
            const typeset::PlacedPage& page = placed.pages[p];
            const typeset::Rect area = usable(A4Landscape);
            std::size_t squares = 0;
            double squareRight = 0;
            for (const typeset::PlacedBox& b : page.boxes)
                if (b.kind == typeset::PlacedBox::Kind::Square) {
                    ++squares;
                    squareRight = b.rect.right();
                }
            EXPECT_EQ(squares, w.squares);
            std::u32string printed, ruby, answers;
            for (const typeset::PlacedGlyph& g : page.glyphs) {
                if (g.cell.right() >= bodyRight(page, area) || isNumber(g))
                    continue;
                if (g.role == Role::Answer)
                    answers += g.text;
                else if (g.cell.x >= squareRight - 1e-6)
                    ruby += g.text;
                else
                    printed += g.text;
            }
            EXPECT_EQ(text::encodeCp932(printed), text::encodeCp932(w.printed));
            EXPECT_EQ(text::encodeCp932(ruby), text::encodeCp932(w.ruby));
            if (p == 1) {
                std::u32string kanji;
                for (const char32_t ch : w.kanji)
                    if (w.printed.find(ch) == std::u32string::npos)
                        kanji += ch;
                EXPECT_EQ(text::encodeCp932(answers), text::encodeCp932(kanji));
            }
        }
    }
}

// Question numbers of three and four digits stand side by side in one cell,
// as two do.
TEST(VerticalLayout, NumbersSideBySide) {
    const Case c{"numbers", QuizKind::Writing, 1200, false, A4Landscape};
    const typeset::PlacedSheet placed =
        layOutVertical(readSheetStructure(makeSheet(c).lines), QuizKind::Writing, A4Landscape,
                       typeset::HandForms());
    int expected = 1;
    for (const typeset::PlacedPage& page : placed.pages)
        for (const typeset::PlacedGlyph& g : page.glyphs)
            if (isNumber(g)) {
                ASSERT_EQ(valueOf(g.text), expected++);
                EXPECT_LE(g.cell.height, g.size + 1e-9);
            }
    EXPECT_EQ(expected, 1201);
}

// Half-width katakana are set as their full-width forms, a sound mark joined.
TEST(VerticalLayout, HalfWidthKatakanaFullWidth) {
    const Case c{"katakana", QuizKind::Reading, 1, true, A4Landscape, [](WordTable& t) {
                     t.setCell(WordTable::KanjiCol, 1, sj(U"ｶﾞｯｺｳﾊﾟﾝ"));
                     t.setCell(WordTable::ReadingCol, 1, sj(U"ｳﾞｧｲｵﾘﾝ"));
                 }};
    const typeset::PlacedSheet placed =
        layOutVertical(readSheetStructure(makeSheet(c).lines), QuizKind::Reading, A4Landscape,
                       typeset::HandForms());
    std::u32string question, answer;
    for (const typeset::PlacedGlyph& g : placed.pages[0].glyphs)
        if (g.role == Role::Text && !isNumber(g))
            question += g.text;
    for (const typeset::PlacedGlyph& g : placed.pages[1].glyphs)
        if (g.role == Role::Answer)
            answer += g.text;
    EXPECT_TRUE(question.ends_with(U"ガッコウパン"));
    EXPECT_EQ(text::encodeCp932(answer), text::encodeCp932(U"ヴァイオリン"));
}

TEST(VerticalLayout, ColumnsRunRightToLeftThenBandsThenPages) {
    for (const QuizKind kind : {QuizKind::Reading, QuizKind::Writing}) {
        const Case c{"order", kind, 150, false, A4Landscape};
        const Sheet sheet = makeSheet(c);
        const typeset::PlacedSheet placed =
            layOutVertical(readSheetStructure(sheet.lines), kind, c.page, typeset::HandForms());
        int expected = 1;
        for (const typeset::PlacedPage& page : placed.pages) {
            const typeset::PlacedGlyph* last = nullptr;
            for (const typeset::PlacedGlyph& g : page.glyphs) {
                if (!isNumber(g))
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
        EXPECT_EQ(expected, 151);
        EXPECT_GE(placed.pages.size(), 2u);
    }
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
        const typeset::PlacedSheet keyed =
            layOutVertical(readSheetStructure(makeSheet(with).lines, items), kind, A4Landscape,
                           typeset::HandForms());
        const typeset::PlacedSheet bare =
            layOutVertical(readSheetStructure(makeSheet(without).lines, items), kind, A4Landscape,
                           typeset::HandForms());
        ASSERT_EQ(bare.questionPages, keyed.questionPages);
        ASSERT_EQ(bare.pages.size(), bare.questionPages);
        std::size_t squares = 0;
        for (std::size_t p = 0; p < bare.questionPages; ++p) {
            const typeset::PlacedPage& a = bare.pages[p];
            const typeset::PlacedPage& b = keyed.pages[p];
            ASSERT_EQ(a.boxes.size(), b.boxes.size());
            for (std::size_t i = 0; i < a.boxes.size(); ++i) {
                EXPECT_EQ(a.boxes[i].kind, b.boxes[i].kind);
                EXPECT_EQ(a.boxes[i].rect, b.boxes[i].rect);
                squares += a.boxes[i].kind == typeset::PlacedBox::Kind::Square;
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

// A long title runs on in the header, all of it on the first page beside
// the instruction; one longer than the header holds on the smallest sheet
// is refused, saying how much it holds on that paper.
TEST(VerticalLayout, ATitleRunsOnInTheHeaderOrIsRefused) {
    const typeset::HandForms forms;
    for (const PageGeometry& page : {A4Landscape, B5Portrait, paper(148, 210)}) {
        Sheet sheet = makeSheet({"long_title", QuizKind::Reading, 5, true, page});
        const auto titled = [&](std::size_t length) {
            sheet.lines[0] = sj(std::u32string(length, U'筆'));
            return layOutVertical(readSheetStructure(sheet.lines), QuizKind::Reading, page, forms);
        };
        std::size_t most = 0;
        try {
            titled(500);
            ADD_FAILURE() << "a title of 500 characters was laid out";
        } catch (const TitleTooLong& refused) {
            most = refused.most();
            EXPECT_NE(std::string(refused.what()).find(std::to_string(most) + " 字まで"),
                      std::string::npos);
        }
        // A title of a few lines always goes.
        ASSERT_GE(most, 30u);
        const typeset::PlacedSheet placed = titled(most);
        std::size_t shown = 0;
        for (const typeset::PlacedGlyph& g : placed.pages[0].glyphs)
            shown += g.role == Role::Text && g.text == U"筆";
        EXPECT_EQ(shown, most);
        EXPECT_THROW(titled(most + 1), TitleTooLong);
    }
}

TEST(VerticalLayout, EmptyTextGivesOneEmptyPage) {
    const typeset::PlacedSheet placed = layOutVertical(readSheetStructure({}), QuizKind::Reading,
                                                       A4Landscape, typeset::HandForms());
    ASSERT_EQ(placed.pages.size(), 1u);
    EXPECT_TRUE(placed.pages[0].glyphs.empty());
}

TEST(HandForms, TurnsAndShiftsTheUsualCharacters) {
    EXPECT_EQ(typeset::handForm(U'ー').kind, typeset::VerticalForm::Kind::Rotated);
    EXPECT_EQ(typeset::handForm(U'（').kind, typeset::VerticalForm::Kind::Rotated);
    EXPECT_EQ(typeset::handForm(U'っ').kind, typeset::VerticalForm::Kind::Shifted);
    EXPECT_EQ(typeset::handForm(U'、').kind, typeset::VerticalForm::Kind::Shifted);
    EXPECT_EQ(typeset::handForm(U'漢').kind, typeset::VerticalForm::Kind::Upright);
}

} // namespace
} // namespace sorivan::layout
