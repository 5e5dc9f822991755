/*
 * Builds a question with a frame and lays it out in typeset columns. frameQuestion turns the
 * number, word and optional answer into cells and sets the frame length the question needs.
 * frameWidth and frameHeight measure it for one column. frameColumns flows the word's cells and
 * the frame's cells separately down from the column top within `limit`. It then draws the word,
 * one frame piece per column the frame passes through, and on the key the answer's cells.
 */
#include "layout/FrameColumns.h"

#include <algorithm>

namespace sorivan::layout {

namespace {

using Role = typeset::PlacedGlyph::Role;

} // namespace

FrameQuestion frameQuestion(std::u32string_view number, std::u32string_view word,
                            const std::optional<std::u32string>& answer, bool reading,
                            const typeset::VerticalMetrics& metrics) {
    FrameQuestion q;
    q.number.assign(number);
    q.word = typeset::cellsOf(word, metrics);
    q.wordEms = typeset::emsOf(q.word);
    if (answer)
        q.answer = typeset::cellsOf(*answer, metrics);
    // Without an answer, a reading question asks twice the word's cells and a writing question
    // once; a 3-cell reading word gives 6. A known 4-cell answer gives 4.
    const std::size_t own = q.answer.empty() ? (reading ? 2 : 1) * q.word.size() : q.answer.size();
    // Even a one-cell answer gets a two-cell frame.
    q.cells = std::max<std::size_t>(own, 2);
    return q;
}

double frameWidth(const SheetLengths& l) {
    return l.question + l.inner + l.frameWidth;
}

double frameHeight(const FrameQuestion& q, std::size_t cells, const SheetLengths& l) {
    // The longer of the word at question size and the frame decides the height.
    return l.columnTop() +
           std::max(q.wordEms * l.question, static_cast<double>(cells) * l.frameCell);
}

std::vector<typeset::Column> frameColumns(const FrameQuestion& q, std::size_t cells,
                                          const SheetLengths& l, double limit, bool key) {
    // The band's frame may lengthen the question's own frame but never shorten it.
    cells = std::max(cells, q.cells);
    std::vector<double> heights;
    for (const typeset::Cell& cell : q.word)
        heights.push_back(cell.ems * l.question);
    const std::vector<typeset::Slot> word = typeset::flow(heights, l.columnTop(), limit);
    heights.assign(cells, l.frameCell);
    const std::vector<typeset::Slot> frame = typeset::flow(heights, l.columnTop(), limit);
    // The word and the frame wrap independently, so the block takes whichever needs more columns.
    const std::size_t count = std::max(typeset::columnsOf(word), typeset::columnsOf(frame));
    std::vector<typeset::Column> columns =
        typeset::numberedColumns(count, frameWidth(l), q.number, l.number, l.question);

    for (std::size_t i = 0; i < q.word.size(); ++i) {
        typeset::Column& column = columns[word[i].column];
        const typeset::Rect rect{0, word[i].y, l.question, q.word[i].ems * l.question};
        typeset::addGlyph(column.items, q.word[i], rect, l.question, Role::Text);
        column.height = std::max(column.height, rect.bottom());
    }
    // One frame a column it runs through; the key's reading a cell each.
    const double x = l.question + l.inner;
    std::vector<typeset::Rect> pieces(count, typeset::Rect{x, 0, l.frameWidth, 0});
    std::vector<bool> used(count, false);
    for (std::size_t i = 0; i < cells; ++i) {
        const typeset::Slot& slot = frame[i];
        typeset::Rect& piece = pieces[slot.column];
        // A column's first slot sets the piece's top, and each later slot stretches it to that
        // slot's bottom.
        if (!used[slot.column])
            piece.y = slot.y;
        used[slot.column] = true;
        piece.height = slot.y + l.frameCell - piece.y;
        // The answer fills the first cells, and any cells past it stay blank.
        if (key && i < q.answer.size())
            typeset::addGlyph(columns[slot.column].items, q.answer[i],
                              {x, slot.y, l.frameWidth, l.frameCell}, l.frameAnswer, Role::Answer);
    }
    for (std::size_t c = 0; c < count; ++c)
        if (used[c]) {
            columns[c].items.boxes.push_back({typeset::PlacedBox::Kind::Frame, pieces[c]});
            columns[c].height = std::max(columns[c].height, pieces[c].bottom());
        }
    return columns;
}

} // namespace sorivan::layout
