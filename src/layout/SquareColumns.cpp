/*
 * Turns a writing question into placed columns. squareQuestion converts the answer's pieces and
 * reading to cells. oneColumn stacks them below the number, a square's length for each kanji and a
 * kana length for each printed kana, and sets the reading centred on the span from the first
 * square to the last. squareHeight asks only that height. squareColumns uses the single stack when
 * it fits the limit and otherwise flows pieces and reading apart into more columns. It then draws
 * the squares, with kanji written in on the key, the kana, the reading and the side line.
 */
#include "layout/SquareColumns.h"

#include <algorithm>

namespace sorivan::layout {

namespace {

using Role = typeset::PlacedGlyph::Role;

// A kanji takes a full square; a kana printed in place takes only the shorter kana length.
double pieceHeight(const SquareQuestion& q, std::size_t i, const SheetLengths& l) {
    return q.square[i] ? l.square : l.kana;
}

// The tops of the pieces and of the reading in one column: the reading
// centred on the span of the squares, or from its top when longer.
struct OneColumn {
    std::vector<double> pieces;
    double ruby = 0;
    double height = 0;
};

// With `tops` false only the height: the fit asks it at every size it tries.
OneColumn oneColumn(const SquareQuestion& q, const SheetLengths& l, bool tops = true) {
    OneColumn c;
    double y = l.columnTop();
    // -1 marks no square seen yet; with no square the span collapses to the column top and the
    // reading starts there.
    double spanTop = -1;
    double spanBottom = y;
    for (std::size_t i = 0; i < q.pieces.size(); ++i) {
        if (tops)
            c.pieces.push_back(y);
        if (q.square[i]) {
            if (spanTop < 0)
                spanTop = y;
            spanBottom = y + l.square;
        }
        y += pieceHeight(q, i, l);
    }
    if (spanTop < 0)
        spanTop = l.columnTop();
    const double ruby = q.rubyEms * l.ruby;
    // Example: column top 10, square 12, kana 6, pieces square, kana, square give tops 10, 22, 28
    // and span 10 to 40; a 2-em reading at 5 per em is 10 long, so it starts at 10 + (30 - 10) / 2
    // = 20. A reading longer than the span starts at the span top.
    c.ruby = spanTop + std::max(0.0, (spanBottom - spanTop - ruby) / 2);
    // The height is whichever ends lower, the last piece or the reading, so a long reading
    // lengthens the column.
    c.height = std::max(y, c.ruby + ruby);
    return c;
}

} // namespace

SquareQuestion squareQuestion(std::u32string_view number, const AnswerParts& parts,
                              const typeset::VerticalMetrics& metrics) {
    SquareQuestion q;
    q.number.assign(number);
    for (const AnswerPiece& piece : parts.pieces) {
        q.pieces.push_back(typeset::cellOf(piece.c, metrics));
        q.square.push_back(piece.square);
    }
    q.ruby = typeset::cellsOf(parts.ruby, metrics);
    q.rubyEms = typeset::emsOf(q.ruby);
    q.sideLine = parts.okurigana;
    return q;
}

double squareWidth(const SheetLengths& l) {
    // The square, the gap beside it and the reading's width to its right.
    return l.square + l.inner + l.ruby;
}

double squareHeight(const SquareQuestion& q, const SheetLengths& l) {
    return oneColumn(q, l, false).height;
}

std::vector<typeset::Column> squareColumns(const SquareQuestion& q, const SheetLengths& l,
                                           double limit, bool key) {
    std::vector<typeset::Slot> pieces;
    std::vector<typeset::Slot> ruby;
    const OneColumn one = oneColumn(q, l);
    // Rounding lets a column that misses the limit only by rounding still stay whole; every slot
    // then lies in column 0.
    if (one.height <= limit + typeset::Rounding) {
        for (const double y : one.pieces)
            pieces.push_back({0, y});
        double y = one.ruby;
        for (const typeset::Cell& cell : q.ruby) {
            ruby.push_back({0, y});
            y += cell.ems * l.ruby;
        }
    } else {
        std::vector<double> heights;
        for (std::size_t i = 0; i < q.pieces.size(); ++i)
            heights.push_back(pieceHeight(q, i, l));
        // Pieces and reading flow separately from the same top with the same limit; the column
        // count is the larger of the two runs.
        pieces = typeset::flow(heights, l.columnTop(), limit);
        heights.clear();
        for (const typeset::Cell& cell : q.ruby)
            heights.push_back(cell.ems * l.ruby);
        ruby = typeset::flow(heights, l.columnTop(), limit);
    }
    std::vector<typeset::Column> columns =
        typeset::numberedColumns(std::max(typeset::columnsOf(pieces), typeset::columnsOf(ruby)),
                                 squareWidth(l), q.number, l.number, l.square);

    for (std::size_t i = 0; i < q.pieces.size(); ++i) {
        typeset::Column& column = columns[pieces[i].column];
        const typeset::Rect rect{0, pieces[i].y, l.square, pieceHeight(q, i, l)};
        if (q.square[i]) {
            column.items.boxes.push_back({typeset::PlacedBox::Kind::Square, rect});
            // Only the key writes the kanji into the square, at the answer size; the question
            // sheet leaves it empty.
            if (key)
                typeset::addGlyph(column.items, q.pieces[i], rect, l.answer, Role::Answer);
        } else {
            typeset::addGlyph(column.items, q.pieces[i], rect, l.kanaSize, Role::Text);
        }
        // Each column's height grows to the lowest thing placed in it.
        column.height = std::max(column.height, rect.bottom());
    }
    const double x = l.square + l.inner;
    for (std::size_t i = 0; i < q.ruby.size(); ++i) {
        typeset::Column& column = columns[ruby[i].column];
        const typeset::Rect rect{x, ruby[i].y, l.ruby, q.ruby[i].ems * l.ruby};
        typeset::addGlyph(column.items, q.ruby[i], rect, l.ruby, Role::Text);
        column.height = std::max(column.height, rect.bottom());
        // The side line at the reading's right, one stroke a column.
        if (!q.sideLine)
            continue;
        const double line = x + l.ruby;
        std::vector<typeset::PlacedLine>& lines = column.items.lines;
        // A reading cell in the same column as the one before lengthens the column's last line
        // down to its bottom; otherwise a new stroke starts, so each column gets one stroke.
        if (i > 0 && ruby[i - 1].column == ruby[i].column && !lines.empty())
            lines.back().y2 = rect.bottom();
        else
            lines.push_back({line, rect.y, line, rect.bottom()});
    }
    return columns;
}

} // namespace sorivan::layout
