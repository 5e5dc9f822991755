// The vertical sheet's fuzz entry: any text a quiz window may hold, read into
// its parts and laid out on any paper. Never a crash, nothing outside the
// printable area, every character of the text placed.
//
// The first byte chooses the paper, its orientation, the quiz kind and the
// sentences' form; the rest is the text in CP932, lines ending at LF (a CR
// before it dropped). Ruby marked in a sentence (京都（きょうと）) is placed
// as its base and its ruby, without the brackets.

#include "layout/Okurigana.h"
#include "layout/SheetLengths.h"
#include "layout/SheetStructure.h"
#include "layout/VerticalLayout.h"
#include "quiz/RubyText.h"
#include "typeset/ColumnCells.h"
#include "typeset/HandForms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace sorivan::layout;

// Characters placed: half-width kana set full-width, a sound mark joined.
std::size_t visible(std::u32string_view text) {
    std::size_t n = 0;
    for (const char32_t c : fullWidthKana(text))
        n += isSheetSpace(c) ? 0 : 1;
    return n;
}

// A sentence's text as placed: bases and their ruby, no brackets.
std::size_t visibleRuby(std::u32string_view text) {
    std::size_t n = 0;
    for (const sorivan::quiz::RubyRun& run : sorivan::quiz::splitRuby(text))
        n += visible(run.text) + visible(run.ruby);
    return n;
}

// The ruby a sentence writes right after its target is dropped with it.
std::u32string_view afterTarget(std::u32string_view after) {
    if (after.starts_with(U"（")) {
        const auto runs = sorivan::quiz::splitRuby(U"字" + std::u32string(after));
        if (!runs.empty() && !runs.front().ruby.empty())
            after.remove_prefix(runs.front().ruby.size() + 2);
    }
    return after;
}

bool known(const SheetQuestion& q) {
    return q.answer && visible(*q.answer) > 0;
}

bool inside(const Rect& r, const Rect& area) {
    const double e = 1e-6;
    return r.x >= area.x - e && r.y >= area.y - e && r.right() <= area.right() + e &&
           r.bottom() <= area.bottom() + e;
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_vertical: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // A4, B5, B4, A3 in millimetres, inside the PDF's margins.
    static const double papers[4][2] = {{210, 297}, {182, 257}, {257, 364}, {297, 420}};
    const auto& paper = papers[data[0] & 3];
    const bool landscape = data[0] & 4;
    const auto kind =
        (data[0] & 8) ? sorivan::quiz::QuizKind::Writing : sorivan::quiz::QuizKind::Reading;
    const SentenceForm form = (data[0] & 16) ? SentenceForm::Box : SentenceForm::Line;
    const double w = landscape ? paper[1] : paper[0];
    const double h = landscape ? paper[0] : paper[1];
    const PageGeometry page{w, h, {6.35, 12.7, w - 12.7, h - 25.4}};

    std::vector<std::string> lines;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }

    const SheetStructure sheet = readSheetStructure(lines);
    const PlacedSheet placed = layOutVertical(sheet, kind, page, HandForms(), U"12", form);
    // Pens reach half their width past a line: the layout keeps this margin.
    constexpr double m = SheetLengths::PenMargin;
    const Rect area{page.printable.x + m, page.printable.y + m, page.printable.width - 2 * m,
                    page.printable.height - 2 * m};

    // What each part must show, counted in characters.
    std::size_t questions = 0;
    std::size_t key = 0;
    bool asked = false;
    for (const SheetEntry& e : sheet.entries) {
        if (e.kind == SheetEntry::Kind::Question) {
            asked = true;
            const SheetQuestion& q = e.question;
            std::size_t shown = visible(q.number) + visible(q.text);
            std::size_t answer = known(q) ? visible(*q.answer) : 0;
            // A written answer's kana printed in place on both pages, its
            // reading beside the squares without them.
            if (q.sentence) {
                // The sentence without its marks; its kana printed in place
                // beside a written answer's squares.
                const std::u32string target =
                    sorivan::quiz::plainText(sorivan::quiz::splitRuby(q.sentence->target));
                shown = visible(q.number) + visibleRuby(q.sentence->before) + visible(target) +
                        visibleRuby(afterTarget(q.sentence->after));
                if (kind == sorivan::quiz::QuizKind::Writing && known(q)) {
                    const AnswerParts parts = splitAnswer(*q.answer, target);
                    std::size_t kana = 0;
                    for (const AnswerPiece& piece : parts.pieces)
                        kana += piece.square ? 0 : 1;
                    shown += kana;
                    answer -= kana;
                    // The box form sets squares where the target stood, its
                    // reading beside them.
                    bool squares = false;
                    for (const AnswerPiece& piece : parts.pieces)
                        squares = squares || piece.square;
                    if (form == SentenceForm::Box && !parts.pieces.empty())
                        shown += (squares ? visible(parts.ruby) : 0) - visible(target);
                }
            } else if (kind == sorivan::quiz::QuizKind::Writing && known(q)) {
                const AnswerParts parts = splitAnswer(*q.answer, q.text);
                std::size_t kana = 0;
                for (const AnswerPiece& piece : parts.pieces)
                    kana += piece.square ? 0 : 1;
                shown = visible(q.number) + visible(parts.ruby) + kana;
                answer -= kana;
            }
            questions += shown;
            if (sheet.answerHeading)
                key += shown + answer;
        } else if (e.kind == SheetEntry::Kind::NameBox && asked) {
            questions +=
                visible(U"名前"); // a name line below the questions is a line of text there
        } else {
            questions += visible(e.text);
        }
    }
    for (const std::u32string& note : sheet.answerNotes)
        key += visible(note);

    check(!placed.pages.empty() && placed.questionPages <= placed.pages.size(), "no pages");
    std::size_t placedQuestions = 0;
    std::size_t placedKey = 0;
    for (std::size_t p = 0; p < placed.pages.size(); ++p) {
        for (const PlacedGlyph& g : placed.pages[p].glyphs) {
            if (!inside(g.cell, area))
                std::fprintf(stderr, "page %zu: U+%04X at %.2f %.2f, %.2f x %.2f\n", p,
                             static_cast<unsigned>(g.text[0]), g.cell.x, g.cell.y, g.cell.width,
                             g.cell.height);
            check(inside(g.cell, area), "a glyph outside the printable area");
            if (g.role != PlacedGlyph::Role::Fixed)
                (p < placed.questionPages ? placedQuestions : placedKey) += g.text.size();
        }
        for (const PlacedBox& b : placed.pages[p].boxes)
            check(inside(b.rect, area), "a box outside the printable area");
        for (const PlacedLine& l : placed.pages[p].lines)
            check(inside({std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::abs(l.x2 - l.x1),
                          std::abs(l.y2 - l.y1)},
                         area),
                  "a line outside the printable area");
    }
    check(placedQuestions == questions, "a character of the questions not placed once");
    check(placedKey == key, "a character of the key not placed once");
    return 0;
}
