#include "layout/SentenceColumns.h"

#include "layout/Okurigana.h"

#include <algorithm>

namespace sorivan::layout {

namespace {

using Role = typeset::PlacedGlyph::Role;
using Kind = SentenceQuestion::Piece::Kind;

double pieceHeight(const SentenceQuestion::Piece& p, const SheetLengths& l) {
    switch (p.kind) {
    case Kind::Square:
        return l.square;
    case Kind::Kana:
        return l.kana;
    case Kind::FrameCell:
        break;
    }
    return l.frameCell;
}

// The box's pieces one below the other, from its counts.
double boxHeight(const SentenceQuestion& q, const SheetLengths& l) {
    return static_cast<double>(q.squareCount) * l.square +
           static_cast<double>(q.kanaCount) * l.kana +
           static_cast<double>(q.frameCount) * l.frameCell;
}

double laneWidth(const SentenceQuestion& q, const SheetLengths& l) {
    return q.squares ? l.square : l.frameWidth;
}

struct Placement {
    std::vector<typeset::Slot> text;
    std::vector<typeset::Slot> box;
    std::size_t columns = 1;
};

Placement place(const SentenceQuestion& q, const SheetLengths& l, double limit) {
    Placement p;
    std::vector<double> heights;
    for (const SentenceQuestion::Piece& piece : q.box)
        heights.push_back(pieceHeight(piece, l));
    double targetHeight = 0;
    for (std::size_t i = q.targetBegin; i < q.targetEnd; ++i)
        targetHeight += q.text[i].ems * l.question;
    const double need = std::max(targetHeight, boxHeight(q, l));

    std::size_t column = 0;
    double y = l.columnTop();
    typeset::Slot boxStart{0, y};
    for (std::size_t i = 0; i < q.text.size(); ++i) {
        const double h = q.text[i].ems * l.question;
        const bool target = i == q.targetBegin;
        if (y > 0 && ((target && need <= limit + typeset::Rounding &&
                       y + need > limit + typeset::Rounding) ||
                      y + h > limit + typeset::Rounding)) {
            ++column;
            y = 0;
        }
        if (target)
            boxStart = {column, y};
        p.text.push_back({column, y});
        y += h;
    }
    p.box = typeset::flow(heights, boxStart.y, limit);
    for (typeset::Slot& s : p.box)
        s.column += boxStart.column;
    p.columns = std::max(typeset::columnsOf(p.text), typeset::columnsOf(p.box));
    return p;
}

SentenceQuestion measured(SentenceQuestion q) {
    for (std::size_t i = 0; i < q.text.size(); ++i) {
        q.textEms += q.text[i].ems;
        if (i < q.targetBegin)
            q.leadEms += q.text[i].ems;
    }
    for (const SentenceQuestion::Piece& piece : q.box)
        ++(piece.kind == Kind::Square ? q.squareCount
           : piece.kind == Kind::Kana ? q.kanaCount
                                      : q.frameCount);
    return q;
}

} // namespace

SentenceQuestion sentenceQuestion(std::u32string_view number, const quiz::SheetSentence& sentence,
                                  const std::optional<std::u32string>& answer, quiz::QuizKind kind,
                                  const typeset::VerticalMetrics& metrics) {
    SentenceQuestion q;
    q.number.assign(number);
    q.text = typeset::cellsOf(sentence.before, metrics);
    q.targetBegin = q.text.size();
    for (typeset::Cell& c : typeset::cellsOf(sentence.target, metrics))
        q.text.push_back(std::move(c));
    q.targetEnd = q.text.size();
    for (typeset::Cell& c : typeset::cellsOf(sentence.after, metrics))
        q.text.push_back(std::move(c));

    const std::size_t targetCells = q.targetEnd - q.targetBegin;
    if (kind == quiz::QuizKind::Writing && answer) {
        q.squares = true;
        for (const AnswerPiece& piece : splitAnswer(*answer, sentence.target).pieces)
            q.box.push_back(
                {piece.square ? Kind::Square : Kind::Kana, typeset::cellOf(piece.c, metrics)});
        if (!q.box.empty())
            return measured(std::move(q));
        q.squares = false;
    }
    std::vector<typeset::Cell> written;
    if (answer)
        written = typeset::cellsOf(*answer, metrics);
    std::size_t cells = written.size();
    if (written.empty())
        cells = (kind == quiz::QuizKind::Reading ? 2 : 1) * targetCells;
    cells = std::max<std::size_t>(cells, 2);
    for (std::size_t i = 0; i < cells; ++i)
        q.box.push_back({Kind::FrameCell, i < written.size()
                                              ? std::optional<typeset::Cell>(written[i])
                                              : std::nullopt});
    return measured(std::move(q));
}

double sentenceWidth(const SentenceQuestion& q, const SheetLengths& l) {
    return l.question + 2 * l.inner + laneWidth(q, l);
}

double sentenceHeight(const SentenceQuestion& q, const SheetLengths& l) {
    // In one column nothing moves on: the text runs down from the number,
    // the box from the target's top.
    double bottom = l.number;
    if (!q.text.empty())
        bottom = std::max(bottom, l.columnTop() + q.textEms * l.question);
    if (!q.box.empty())
        bottom = std::max(bottom, l.columnTop() + q.leadEms * l.question + boxHeight(q, l));
    return bottom;
}

std::size_t sentenceColumnCount(const SentenceQuestion& q, const SheetLengths& l, double limit) {
    return place(q, l, limit).columns;
}

std::vector<typeset::Column> sentenceColumns(const SentenceQuestion& q, const SheetLengths& l,
                                             double limit, std::size_t bandFrame, bool key) {
    Placement p = place(q, l, limit);
    if (!q.squares && p.columns == 1 && !p.box.empty()) {
        // Cells added below the frame's own, as many as the column holds.
        double y = p.box.back().y + l.frameCell;
        for (std::size_t n = q.box.size();
             n < bandFrame && y + l.frameCell <= limit + typeset::Rounding; ++n, y += l.frameCell)
            p.box.push_back({0, y});
    }
    std::vector<typeset::Column> columns =
        typeset::numberedColumns(p.columns, sentenceWidth(q, l), q.number, l.number, l.question);

    // The side line runs beside the target's characters in each column they take.
    std::vector<std::pair<double, double>> lined(p.columns, {-1, -1});
    for (std::size_t i = 0; i < q.text.size(); ++i) {
        typeset::Column& column = columns[p.text[i].column];
        const typeset::Rect rect{0, p.text[i].y, l.question, q.text[i].ems * l.question};
        typeset::addGlyph(column.items, q.text[i], rect, l.question, Role::Text);
        column.height = std::max(column.height, rect.bottom());
        if (i >= q.targetBegin && i < q.targetEnd) {
            auto& [top, bottom] = lined[p.text[i].column];
            if (top < 0)
                top = rect.y;
            bottom = rect.bottom();
        }
    }
    const double line = l.question + l.inner / 2;
    for (std::size_t c = 0; c < p.columns; ++c)
        if (lined[c].first >= 0)
            columns[c].items.lines.push_back({line, lined[c].first, line, lined[c].second});

    // The line apart from the box beside it, so that it reads as the target's mark.
    const double x = l.question + 2 * l.inner;
    const double width = laneWidth(q, l);
    std::vector<typeset::Rect> frames(p.columns, typeset::Rect{x, -1, width, 0});
    const SentenceQuestion::Piece blank{Kind::FrameCell, std::nullopt};
    for (std::size_t i = 0; i < p.box.size(); ++i) {
        const SentenceQuestion::Piece& piece = i < q.box.size() ? q.box[i] : blank;
        const typeset::Slot& slot = p.box[i];
        typeset::Column& column = columns[slot.column];
        const typeset::Rect rect{x, slot.y, width, pieceHeight(piece, l)};
        column.height = std::max(column.height, rect.bottom());
        switch (piece.kind) {
        case Kind::Square:
            column.items.boxes.push_back({typeset::PlacedBox::Kind::Square, rect});
            if (key)
                typeset::addGlyph(column.items, *piece.cell, rect, l.answer, Role::Answer);
            break;
        case Kind::Kana:
            typeset::addGlyph(column.items, *piece.cell, rect, l.kanaSize, Role::Text);
            break;
        case Kind::FrameCell: {
            typeset::Rect& frame = frames[slot.column];
            if (frame.y < 0)
                frame.y = rect.y;
            frame.height = rect.bottom() - frame.y;
            if (key && piece.cell)
                typeset::addGlyph(column.items, *piece.cell, rect, l.frameAnswer, Role::Answer);
            break;
        }
        }
    }
    for (std::size_t c = 0; c < p.columns; ++c)
        if (frames[c].y >= 0)
            columns[c].items.boxes.push_back({typeset::PlacedBox::Kind::Frame, frames[c]});
    return columns;
}

} // namespace sorivan::layout
