// The vertical sheet's rules a teacher sees at a glance: how questions are
// spaced, how long frames are, where the reading and the side line stand.

#include "SheetGeometry.h"
#include "layout/SentenceColumns.h"
#include "layout/SheetLengths.h"
#include "layout/SheetStructure.h"
#include "layout/VerticalLayout.h"
#include "quiz/SheetFormat.h"
#include "text/Cp932.h"
#include "typeset/ColumnCells.h"
#include "typeset/HandForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sorivan::layout {
namespace {

using quiz::QuizKind;
using Role = typeset::PlacedGlyph::Role;

const PageGeometry A4Landscape = paper(297, 210);
const PageGeometry B5Portrait = paper(182, 257);
const PageGeometry B4Landscape = paper(364, 257);

std::string sj(std::u32string_view s) {
    return text::encodeCp932(s);
}

typeset::Rect usable(const PageGeometry& page) {
    const typeset::Rect& p = page.printable;
    return {p.x + 1.5, p.y + 1.5, p.width - 3, p.height - 3};
}

// A question as the quiz asks it: `shown` on the sheet, `answer` in the key.
// A sentence marks its target with 〔 〕.
struct Asked {
    std::u32string shown;
    std::u32string answer;
};

std::vector<std::string> sheetOf(const std::vector<Asked>& asked, QuizKind kind, bool answers) {
    std::vector<quiz::QuizItem> items;
    for (const Asked& a : asked)
        items.push_back({sj(a.shown), sj(a.answer)});
    return quiz::SheetFormat::compose(items, kind, answers);
}

typeset::PlacedSheet layOut(const std::vector<std::string>& lines, QuizKind kind,
                            const PageGeometry& page = A4Landscape) {
    return layOutVertical(readSheetStructure(lines), kind, page, typeset::HandForms());
}

// The full-height rule between the header and the questions.
std::optional<double> ruleOf(const typeset::PlacedPage& page, const typeset::Rect& area) {
    for (const typeset::PlacedLine& l : page.lines)
        if (l.y1 <= area.y + 1e-6 && l.y2 >= area.bottom() - 1e-6)
            return l.x1;
    return std::nullopt;
}

// The questions' numbers on a page, left of the rule.
std::vector<const typeset::PlacedGlyph*> numbersOf(const typeset::PlacedPage& page,
                                                   const typeset::Rect& area) {
    const double right = ruleOf(page, area).value_or(area.right());
    std::vector<const typeset::PlacedGlyph*> numbers;
    for (const typeset::PlacedGlyph& g : page.glyphs)
        if (isNumber(g) && g.cell.right() < right)
            numbers.push_back(&g);
    return numbers;
}

// Each question's frame, by its number: the frame nearest right of the
// number's column, in the band the number heads.
std::map<int, typeset::Rect> framesByNumber(const typeset::PlacedPage& page,
                                            const typeset::Rect& area) {
    const std::vector<const typeset::PlacedGlyph*> numbers = numbersOf(page, area);
    std::map<int, typeset::Rect> frames;
    for (const typeset::PlacedBox& b : page.boxes) {
        if (b.kind != typeset::PlacedBox::Kind::Frame)
            continue;
        const typeset::PlacedGlyph* owner = nullptr;
        for (const typeset::PlacedGlyph* n : numbers)
            if (n->cell.x < b.rect.x && n->cell.y <= b.rect.y + 1e-6 &&
                (!owner || n->cell.y > owner->cell.y + 1e-6 ||
                 (std::abs(n->cell.y - owner->cell.y) <= 1e-6 && n->cell.x > owner->cell.x)))
                owner = n;
        if (owner && b.rect.x - owner->cell.x < 3 * owner->cell.width)
            frames.emplace(valueOf(owner->text), b.rect);
    }
    return frames;
}

std::u32string repeated(std::u32string_view pool, std::size_t n) {
    std::u32string s;
    for (std::size_t i = 0; i < n; ++i)
        s += pool[i % pool.size()];
    return s;
}

struct Span {
    double lo = 0;
    double hi = 0;
};

const std::u32string KanaPool = U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";

// A few questions stand together from the right, evenly spaced, not spread
// to the left edge: a gap between two columns is never wider than a column.
TEST(SheetRules, FewQuestionsStandTogetherEvenly) {
    const std::vector<Asked> words = {
        {U"学校", U"がっこう"}, {U"天気", U"てんき"}, {U"音楽", U"おんがく"}};
    for (const QuizKind kind : {QuizKind::Reading, QuizKind::Writing})
        for (const std::size_t count : {2u, 3u}) {
            SCOPED_TRACE(::testing::Message()
                         << (kind == QuizKind::Reading ? "reading " : "writing ") << count);
            std::vector<Asked> asked(words.begin(), words.begin() + static_cast<long>(count));
            if (kind == QuizKind::Writing)
                for (Asked& a : asked)
                    std::swap(a.shown, a.answer);
            // With the key, so that a writing question has its squares.
            const typeset::PlacedSheet placed = layOut(sheetOf(asked, kind, true), kind);
            ASSERT_EQ(placed.questionPages, 1u);
            const typeset::PlacedPage& page = placed.pages[0];
            const typeset::Rect area = usable(A4Landscape);
            const double rule = ruleOf(page, area).value_or(area.right());
            ASSERT_EQ(numbersOf(page, area).size(), count);
            // The columns: what stands left of the rule, a question's word and
            // its frame or squares and reading a few millimetres apart at most.
            std::vector<Span> spans;
            for (const typeset::PlacedGlyph& g : page.glyphs)
                if (g.cell.right() < rule)
                    spans.push_back({g.cell.x, g.cell.right()});
            for (const typeset::PlacedBox& b : page.boxes)
                if (b.rect.right() < rule)
                    spans.push_back({b.rect.x, b.rect.right()});
            std::sort(spans.begin(), spans.end(),
                      [](const Span& a, const Span& b) { return a.lo < b.lo; });
            std::vector<Span> columns;
            for (const Span& sp : spans)
                if (!columns.empty() && sp.lo <= columns.back().hi + 5)
                    columns.back().hi = std::max(columns.back().hi, sp.hi);
                else
                    columns.push_back(sp);
            ASSERT_EQ(columns.size(), count);
            const double width = columns.front().hi - columns.front().lo;
            const double gap = columns[1].lo - columns[0].hi;
            EXPECT_GT(gap, 0);
            EXPECT_LE(gap, width + 1e-6);
            for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
                EXPECT_NEAR(columns[i].hi - columns[i].lo, width, 1e-6);
                EXPECT_NEAR(columns[i + 1].lo - columns[i].hi, gap, 1e-6);
            }
            EXPECT_GT(columns.front().lo - area.x, gap);
        }
}

// The rule between the header and the questions stands in a gap of its own
// on every page it is drawn on, the key's too: neither side comes nearer
// than half the header's gap (8 mm on A4 at 12 mm squares).
TEST(SheetRules, HeaderGapAroundTheRule) {
    struct Sheet {
        const char* name;
        PageGeometry page;
        std::size_t count;
    };
    const Sheet sheets[] = {
        {"A4 landscape, 5", A4Landscape, 5},
        {"A4 landscape, 40", A4Landscape, 40},
        {"B5 portrait, 12", B5Portrait, 12},
        {"B4 landscape, 60", B4Landscape, 60},
    };
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.name);
        std::vector<Asked> asked;
        for (std::size_t i = 0; i < s.count; ++i)
            asked.push_back({repeated(KanaPool.substr(i % 20), 3), i % 2 ? U"図書館" : U"学校"});
        const typeset::PlacedSheet placed =
            layOut(sheetOf(asked, QuizKind::Writing, true), QuizKind::Writing, s.page);
        const typeset::Rect area = usable(s.page);
        std::size_t ruled = 0;
        for (std::size_t p = 0; p < placed.pages.size(); ++p) {
            const typeset::PlacedPage& page = placed.pages[p];
            const std::optional<double> rule = ruleOf(page, area);
            if (!rule)
                continue;
            ++ruled;
            double square = 0;
            double body = area.x;
            double header = area.right();
            const auto add = [&](const typeset::Rect& r) {
                if (r.x > *rule)
                    header = std::min(header, r.x);
                else
                    body = std::max(body, r.right());
            };
            for (const typeset::PlacedGlyph& g : page.glyphs)
                add(g.cell);
            for (const typeset::PlacedBox& b : page.boxes) {
                add(b.rect);
                if (b.kind == typeset::PlacedBox::Kind::Square)
                    square = b.rect.width;
            }
            ASSERT_GT(square, 0) << "page " << p;
            const double halfGap = square * 8.0 / 12.0 / 2;
            EXPECT_GE(*rule - body, halfGap - 1e-6) << "page " << p;
            EXPECT_GE(header - *rule, halfGap - 1e-6) << "page " << p;
        }
        EXPECT_EQ(ruled, 2u);
    }
}

// A band's frames are as long as its own longest reading: a long reading
// lengthens the frames of its band and of no other band, on no other page.
TEST(SheetRules, FramesFollowTheirOwnBandsLongestReading) {
    struct Quiz {
        const char* name;
        std::size_t count;
        std::size_t longAt; // the question with the long reading, from 1
    };
    const Quiz quizzes[] = {
        {"first of 12", 12, 1},   {"last of 12", 12, 12},    {"middle of 40", 40, 20},
        {"first of 150", 150, 1}, {"late of 150", 150, 140},
    };
    for (const Quiz& q : quizzes) {
        SCOPED_TRACE(q.name);
        std::vector<Asked> asked;
        std::vector<std::size_t> length(q.count + 1);
        for (std::size_t i = 1; i <= q.count; ++i) {
            length[i] = i == q.longAt ? 12 : 2 + i % 3;
            asked.push_back({U"学校", repeated(KanaPool.substr(i % 10), length[i])});
        }
        const typeset::PlacedSheet placed =
            layOut(sheetOf(asked, QuizKind::Reading, true), QuizKind::Reading);
        const typeset::Rect area = usable(A4Landscape);
        // The key writes one kana a cell: a cell's length.
        double cell = 0;
        for (const typeset::PlacedGlyph& g : placed.pages.back().glyphs)
            if (g.role == Role::Answer)
                cell = g.cell.height;
        ASSERT_GT(cell, 0);
        std::size_t seen = 0;
        bool longSeen = false;
        for (std::size_t p = 0; p < placed.questionPages; ++p) {
            // Bands by the top of their questions' numbers.
            std::map<long, std::vector<std::pair<int, typeset::Rect>>> bands;
            for (const auto& [number, frame] : framesByNumber(placed.pages[p], area)) {
                double top = 0;
                for (const typeset::PlacedGlyph* n : numbersOf(placed.pages[p], area))
                    if (valueOf(n->text) == number)
                        top = n->cell.y;
                bands[std::lround(top * 1000)].emplace_back(number, frame);
            }
            for (const auto& [top, frames] : bands) {
                std::size_t longest = 2;
                for (const auto& [number, frame] : frames) {
                    longest = std::max(longest, length[static_cast<std::size_t>(number)]);
                    longSeen = longSeen || static_cast<std::size_t>(number) == q.longAt;
                }
                for (const auto& [number, frame] : frames) {
                    EXPECT_NEAR(frame.height, static_cast<double>(longest) * cell, 1e-6)
                        << "page " << p << ", question " << number;
                }
                seen += frames.size();
            }
        }
        EXPECT_EQ(seen, q.count);
        EXPECT_TRUE(longSeen);
        if (q.count > 100) {
            EXPECT_GE(placed.questionPages, 2u);
        }
    }
}

// Answers blanked to spaces in the key are no answers: the question pages
// are those of the sheet made without a key, and the key writes nothing in.
TEST(SheetRules, BlankAnswersLayOutAsNone) {
    const std::vector<Asked> words = {{U"学校", U"がっこう"},
                                      {U"図書館", U"としょかん"},
                                      {U"家族で〔旅行〕に行く。", U"りょこう"}};
    const std::u32string blanks[] = {U"    ", U"　　", U" 　 "};
    for (const QuizKind kind : {QuizKind::Reading, QuizKind::Writing})
        for (const std::u32string& blank : blanks) {
            std::vector<Asked> asked = words;
            if (kind == QuizKind::Writing)
                asked = {{U"がっこう", U"学校"},
                         {U"としょかん", U"図書館"},
                         {U"家族で〔りょこう〕に行く。", U"旅行"}};
            std::vector<std::string> lines = sheetOf(asked, kind, true);
            // Everything between an answer line's brackets made spaces.
            bool key = false;
            std::size_t blanked = 0;
            for (std::string& line : lines) {
                if (quiz::SheetFormat::isAnswerHeading(line)) {
                    key = true;
                    continue;
                }
                std::u32string u = text::decodeCp932(line);
                const std::size_t open = u.rfind(U'[');
                const std::size_t close = u.rfind(U']');
                if (!key || open == std::u32string::npos || close < open)
                    continue;
                u.replace(open + 1, close - open - 1, blank);
                line = sj(u);
                ++blanked;
            }
            ASSERT_EQ(blanked, asked.size());
            const typeset::PlacedSheet blank_ = layOut(lines, kind);
            const typeset::PlacedSheet none = layOut(sheetOf(asked, kind, false), kind);
            ASSERT_EQ(blank_.questionPages, none.questionPages);
            for (std::size_t p = 0; p < none.questionPages; ++p) {
                const typeset::PlacedPage& a = blank_.pages[p];
                const typeset::PlacedPage& b = none.pages[p];
                ASSERT_EQ(a.boxes.size(), b.boxes.size());
                for (std::size_t i = 0; i < a.boxes.size(); ++i) {
                    EXPECT_EQ(a.boxes[i].kind, b.boxes[i].kind);
                    EXPECT_EQ(a.boxes[i].rect, b.boxes[i].rect);
                }
                ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
                for (std::size_t i = 0; i < a.glyphs.size(); ++i)
                    EXPECT_EQ(a.glyphs[i].cell, b.glyphs[i].cell);
            }
            for (std::size_t p = blank_.questionPages; p < blank_.pages.size(); ++p)
                for (const typeset::PlacedGlyph& g : blank_.pages[p].glyphs)
                    EXPECT_NE(g.role, Role::Answer);
        }
}

// The reading beside a writing question's squares is centred on them, on
// the squares alone when kana are printed in place; one longer than the
// squares starts at their top.
TEST(SheetRules, ShortReadingCentredBesideItsSquares) {
    struct Word {
        std::u32string kanji;
        std::u32string reading;
        bool centred;
    };
    const std::vector<Word> words = {
        {U"図書館", U"としょかん", true},  {U"学校", U"がっこう", true},
        {U"答える", U"こたえる", true},    {U"お茶", U"おちゃ", true},
        {U"承る", U"うけたまわる", false}, {U"木", U"き", true},
    };
    for (const Word& w : words) {
        SCOPED_TRACE(sj(w.kanji));
        const typeset::PlacedSheet placed =
            layOut(sheetOf({{w.reading, w.kanji}}, QuizKind::Writing, true), QuizKind::Writing);
        for (std::size_t p = 0; p < placed.pages.size(); ++p) {
            const typeset::PlacedPage& page = placed.pages[p];
            double top = 1e9, bottom = -1e9, right = 0;
            for (const typeset::PlacedBox& b : page.boxes)
                if (b.kind == typeset::PlacedBox::Kind::Square) {
                    top = std::min(top, b.rect.y);
                    bottom = std::max(bottom, b.rect.bottom());
                    right = b.rect.right();
                }
            ASSERT_GT(right, 0);
            const double rule = ruleOf(page, usable(A4Landscape)).value_or(1e9);
            double rubyTop = 1e9, rubyBottom = -1e9;
            for (const typeset::PlacedGlyph& g : page.glyphs)
                if (g.cell.x >= right - 1e-6 && g.cell.right() < rule) {
                    rubyTop = std::min(rubyTop, g.cell.y);
                    rubyBottom = std::max(rubyBottom, g.cell.bottom());
                }
            ASSERT_LT(rubyTop, rubyBottom);
            if (w.centred) {
                EXPECT_NEAR((rubyTop + rubyBottom) / 2, (top + bottom) / 2, 1e-6) << "page " << p;
            } else {
                EXPECT_NEAR(rubyTop, top, 1e-6) << "page " << p;
            }
        }
    }
}

// A frame has room for two kana at least, whether the reading is known
// (one kana) or not (twice a one-kanji word would still be two): a word's
// frame and a sentence's alike.
TEST(SheetRules, OneKanaReadingGetsATwoCellFrame) {
    const std::vector<Asked> questions = {{U"木", U"き"}, {U"大きな〔木〕の下で", U"き"}};
    for (const Asked& q : questions) {
        SCOPED_TRACE(sj(q.shown));
        const typeset::PlacedSheet placed =
            layOut(sheetOf({q}, QuizKind::Reading, true), QuizKind::Reading);
        ASSERT_EQ(placed.pages.size(), 2u);
        double cell = 0;
        for (const typeset::PlacedGlyph& g : placed.pages[1].glyphs)
            if (g.role == Role::Answer)
                cell = g.cell.height;
        ASSERT_GT(cell, 0);
        for (const typeset::PlacedPage& page : placed.pages) {
            const std::map<int, typeset::Rect> frames = framesByNumber(page, usable(A4Landscape));
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_NEAR(frames.begin()->second.height, 2 * cell, 1e-6);
        }
    }
}

// Words and sentences asked in one band share the band's frame length, so
// that no frame gives its answer's length away: the longest is a sentence's.
TEST(SheetRules, WordsAndSentencesShareTheirBandsFrames) {
    const std::vector<Asked> asked = {
        {U"学校", U"がっこう"},
        {U"家族で〔旅行〕に行く。", U"りょこう"},
        {U"木", U"き"},
        {U"〔一生懸命〕に走る。", U"いっしょうけんめい"},
        {U"図書館", U"としょかん"},
        {U"朝早く〔起〕きる。", U"お"},
    };
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "with the key" : "without");
        const typeset::PlacedSheet placed =
            layOut(sheetOf(asked, QuizKind::Reading, answers), QuizKind::Reading);
        for (const typeset::PlacedPage& page : placed.pages) {
            const std::map<int, typeset::Rect> frames = framesByNumber(page, usable(A4Landscape));
            ASSERT_EQ(frames.size(), asked.size());
            for (const auto& [number, frame] : frames) {
                EXPECT_NEAR(frame.height, frames.begin()->second.height, 1e-6)
                    << "question " << number;
            }
        }
    }
}

// The side line stands between the target and its box, touching neither,
// nearer the target than the box, so that it reads as the target's mark.
TEST(SheetRules, SideLineClearOfTheBox) {
    for (const QuizKind kind : {QuizKind::Reading, QuizKind::Writing}) {
        SCOPED_TRACE(kind == QuizKind::Reading ? "reading" : "writing");
        const std::vector<Asked> asked =
            kind == QuizKind::Reading
                ? std::vector<Asked>{{U"家族で〔旅行〕に行く。", U"りょこう"},
                                     {U"〔図書館〕で本を借りる。", U"としょかん"}}
                : std::vector<Asked>{{U"家族で〔りょこう〕に行く。", U"旅行"},
                                     {U"〔としょかん〕で本を借りる。", U"図書館"}};
        const typeset::PlacedSheet placed = layOut(sheetOf(asked, kind, true), kind);
        const typeset::Rect area = usable(A4Landscape);
        std::size_t lines = 0;
        for (const typeset::PlacedPage& page : placed.pages)
            for (const typeset::PlacedLine& line : page.lines) {
                if (line.y1 <= area.y + 1e-6 && line.y2 >= area.bottom() - 1e-6)
                    continue;
                ++lines;
                double text = -1e9;
                for (const typeset::PlacedGlyph& g : page.glyphs)
                    if (g.role == Role::Text && g.cell.right() <= line.x1 + 1e-6 &&
                        g.cell.right() > line.x1 - 3 && g.cell.bottom() > line.y1 &&
                        g.cell.y < line.y2)
                        text = std::max(text, g.cell.right());
                // The ruby lane stands between the side line and the box.
                double box = 1e9;
                for (const typeset::PlacedBox& b : page.boxes)
                    if (b.rect.x >= line.x1 - 1e-6 && b.rect.x < line.x1 + 7 &&
                        b.rect.bottom() > line.y1 && b.rect.y < line.y2 + 20)
                        box = std::min(box, b.rect.x);
                ASSERT_GT(text, -1e9);
                ASSERT_LT(box, 1e9);
                EXPECT_GT(line.x1 - text, 1e-6);
                EXPECT_GT(box - line.x1, line.x1 - text + 1e-6);
            }
        EXPECT_EQ(lines, 2 * asked.size());
    }
}

// Squares taller than the kana of their target stay together beside it:
// where the rest of a column holds the target but not its squares, the
// target moves on with them to the next column.
TEST(SheetRules, SquaresTallerThanTheirTargetKeepTogether) {
    const typeset::HandForms metrics;
    const SheetLengths l(1.0);
    for (std::size_t lead = 0; lead <= 20; ++lead)
        for (double limit = 100; limit <= 160; limit += 1) {
            SCOPED_TRACE(::testing::Message() << lead << " characters before, " << limit << " mm");
            const quiz::SheetSentence sentence{repeated(KanaPool, lead), U"ちず", U"を見る。"};
            const SentenceQuestion q =
                sentenceQuestion(U"1", sentence, U"地図", QuizKind::Writing, metrics);
            const std::vector<typeset::Column> columns = sentenceColumns(q, l, limit, false);
            std::vector<std::size_t> squares;
            std::vector<typeset::Rect> first;
            for (std::size_t c = 0; c < columns.size(); ++c)
                for (const typeset::PlacedBox& b : columns[c].items.boxes)
                    if (b.kind == typeset::PlacedBox::Kind::Square) {
                        squares.push_back(c);
                        first.push_back(b.rect);
                    }
            ASSERT_EQ(squares.size(), 2u);
            EXPECT_EQ(squares[0], squares[1]);
            // The target beside them, its top level with theirs.
            const auto& lined = columns[squares[0]].items.lines;
            ASSERT_EQ(lined.size(), 1u);
            EXPECT_NEAR(lined[0].y1, first[0].y, 1e-6);
            for (const typeset::Column& c : columns)
                EXPECT_LE(c.height, limit + 1e-6);
        }
}

// Digits stand side by side only in pairs: "第123回" gives three upright
// digits, each in a cell of its own, in the title as in any text.
TEST(SheetRules, DigitsSideBySideOnlyInPairs) {
    struct Text {
        std::u32string text;
        std::vector<std::u32string> cells;
    };
    const std::vector<Text> texts = {
        {U"第123回", {U"第", U"1", U"2", U"3", U"回"}},
        {U"第12回", {U"第", U"12", U"回"}},
        {U"第1回", {U"第", U"1", U"回"}},
        {U"1234", {U"1", U"2", U"3", U"4"}},
        {U"12", {U"12"}},
        {U"平成12年3月", {U"平", U"成", U"12", U"年", U"3", U"月"}},
    };
    const typeset::HandForms metrics;
    for (const Text& t : texts) {
        SCOPED_TRACE(sj(t.text));
        std::vector<std::u32string> got;
        for (const typeset::Cell& c : typeset::cellsOf(t.text, metrics)) {
            got.push_back(c.text);
            EXPECT_EQ(c.form.kind, typeset::VerticalForm::Kind::Upright);
        }
        EXPECT_EQ(got, t.cells);
    }
    // On the sheet: the title as the teacher wrote it.
    std::vector<std::string> lines = sheetOf({{U"学校", U"がっこう"}}, QuizKind::Reading, false);
    lines[0] = sj(U"第123回　漢字テスト");
    const typeset::PlacedSheet placed = layOut(lines, QuizKind::Reading);
    const typeset::PlacedPage& page = placed.pages[0];
    const double rule = ruleOf(page, usable(A4Landscape)).value_or(0);
    std::vector<std::u32string> digits;
    for (const typeset::PlacedGlyph& g : page.glyphs)
        if (isNumber(g) && g.cell.x > rule) {
            digits.push_back(g.text);
            EXPECT_EQ(g.form.kind, typeset::VerticalForm::Kind::Upright);
        }
    EXPECT_EQ(digits, (std::vector<std::u32string>{U"1", U"2", U"3"}));
}

} // namespace
} // namespace sorivan::layout
