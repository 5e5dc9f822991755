#include "layout/SentenceColumns.h"

#include "layout/Okurigana.h"
#include "quiz/RubyText.h"

#include <algorithm>

namespace sorivan::layout {

namespace {

using Role = typeset::PlacedGlyph::Role;
using Piece = SentenceQuestion::Piece;
using Kind = Piece::Kind;

double pieceHeight(const Piece& p, const SheetLengths& l) {
    switch (p.kind) {
    case Kind::Text:
        return p.cell ? p.cell->ems * l.sentence : l.sentence;
    case Kind::Square:
        return l.square;
    case Kind::Kana:
        return l.kana;
    case Kind::FrameCell:
        break;
    }
    return l.frameCell;
}

double pieceWidth(const Piece& p, const SheetLengths& l) {
    switch (p.kind) {
    case Kind::Text:
        return l.sentence;
    case Kind::Square:
    case Kind::Kana:
        return l.square;
    case Kind::FrameCell:
        break;
    }
    return l.frameWidth;
}

double heightOf(const std::vector<Piece>& pieces, std::size_t from, std::size_t to,
                const SheetLengths& l) {
    double h = 0;
    for (std::size_t i = from; i < to && i < pieces.size(); ++i)
        h += pieceHeight(pieces[i], l);
    return h;
}

// The sentence's lane: as wide as the widest thing set in it.
double laneWidth(const SentenceQuestion& q, const SheetLengths& l) {
    double width = l.sentence;
    for (const Piece& p : q.lane)
        width = std::max(width, pieceWidth(p, l));
    return width;
}

// Beside the lane on its right: the ruby, the side line, the squares' reading.
double sideWidth(const SentenceQuestion& q, const SheetLengths& l) {
    const double ruby = l.sentenceRuby + l.inner / 2;
    if (q.form == SentenceForm::Box && q.squares)
        return std::max(ruby, l.ruby + l.inner / 2);
    return ruby;
}

double boxLaneWidth(const SentenceQuestion& q, const SheetLengths& l) {
    if (q.form == SentenceForm::Box)
        return 0;
    return q.squares ? l.square : l.frameWidth;
}

struct Placement {
    std::vector<typeset::Slot> lane;
    std::vector<typeset::Slot> box;
    std::size_t columns = 1;
};

// The end of the run that must stay in one column when it starts at i (a
// ruby's base, the target with its answer's place), else i + 1; and its height.
std::pair<std::size_t, double> groupAt(const SentenceQuestion& q, std::size_t i,
                                       const SheetLengths& l) {
    if (i == q.targetBegin && q.targetEnd > q.targetBegin) {
        double need = heightOf(q.lane, q.targetBegin, q.targetEnd, l);
        if (q.form == SentenceForm::Line)
            need = std::max(need, heightOf(q.box, 0, q.box.size(), l));
        return {q.targetEnd, need};
    }
    for (const SentenceQuestion::Ruby& r : q.rubies)
        if (r.begin == i)
            return {r.end, heightOf(q.lane, r.begin, r.end, l)};
    return {i + 1, pieceHeight(q.lane[i], l)};
}

Placement placeWithin(const SentenceQuestion& q, const SheetLengths& l, double limit,
                      double ordinary) {
    Placement p;
    std::size_t column = 0;
    double y = l.columnTop();
    typeset::Slot boxStart{0, y};
    std::size_t groupEnd = 0;
    for (std::size_t i = 0; i < q.lane.size(); ++i) {
        const Piece& piece = q.lane[i];
        const double h = pieceHeight(piece, l);
        bool next = false;
        if (y > 0) {
            if (piece.kind == Kind::Text && piece.cell && hangsAtFoot(*piece.cell))
                next = y + h > limit + typeset::Rounding;
            else if (i >= groupEnd) {
                const auto [end, need] = groupAt(q, i, l);
                groupEnd = end;
                next = (end > i + 1 && need <= ordinary + typeset::Rounding &&
                        y + need > ordinary + typeset::Rounding) ||
                       y + h > ordinary + typeset::Rounding;
            } else {
                next = y + h > ordinary + typeset::Rounding;
            }
            // The marks that follow hang with it, or it moves on with them (ー。).
            double tail = 0;
            for (std::size_t j = i + 1; j < q.lane.size() && q.lane[j].kind == Kind::Text &&
                                        q.lane[j].cell && hangsAtFoot(*q.lane[j].cell);
                 ++j)
                tail += pieceHeight(q.lane[j], l);
            if (!(piece.kind == Kind::Text && piece.cell && hangsAtFoot(*piece.cell)))
                next = next || (tail > 0 && y + h + tail > limit + typeset::Rounding);
        }
        if (next) {
            ++column;
            y = 0;
        }
        if (i == q.targetBegin)
            boxStart = {column, y};
        p.lane.push_back({column, y});
        y += h;
    }
    if (q.form == SentenceForm::Line) {
        std::vector<double> heights;
        for (const Piece& piece : q.box)
            heights.push_back(pieceHeight(piece, l));
        p.box = typeset::flow(heights, boxStart.y, limit);
        for (typeset::Slot& s : p.box)
            s.column += boxStart.column;
    }
    p.columns = std::max(typeset::columnsOf(p.lane), typeset::columnsOf(p.box));
    return p;
}

Placement place(const SentenceQuestion& q, const SheetLengths& l, double limit) {
    // A sentence that runs on keeps a character's room at each column's foot
    // for a 。 that would otherwise head the next column.
    if (sentenceHeight(q, l) <= limit + typeset::Rounding)
        return placeWithin(q, l, limit, limit);
    Placement p = placeWithin(q, l, limit, limit - l.sentence);
    // Nor does its last column hold a word's end alone (す。): the earlier
    // ones give up characters to it while the columns stay as many.
    const auto lastHolds = [&](const Placement& placed) {
        return static_cast<std::size_t>(
            std::count_if(placed.lane.begin(), placed.lane.end(), [&](const typeset::Slot& s) {
                return s.column + 1 == typeset::columnsOf(placed.lane);
            }));
    };
    constexpr std::size_t Fewest = 4;
    for (double less = l.sentence; lastHolds(p) < Fewest && less < 4 * l.sentence;
         less += l.sentence) {
        const Placement shorter = placeWithin(q, l, limit, limit - l.sentence - less);
        if (shorter.columns != p.columns || shorter.lane.empty() ||
            typeset::columnsOf(shorter.lane) != typeset::columnsOf(p.lane))
            break;
        p = shorter;
    }
    return p;
}

void addPieces(SentenceQuestion& q, std::u32string_view text,
               const typeset::VerticalMetrics& metrics, bool ruby) {
    for (const quiz::RubyRun& run : quiz::splitRuby(text)) {
        const std::size_t begin = q.lane.size();
        for (typeset::Cell& c : typeset::cellsOf(run.text, metrics))
            q.lane.push_back({Kind::Text, std::move(c), false});
        if (ruby && !run.ruby.empty() && q.lane.size() > begin)
            q.rubies.push_back({begin, q.lane.size(), typeset::cellsOf(run.ruby, metrics)});
    }
}

std::vector<Piece> framePieces(const std::optional<std::u32string>& answer, std::size_t targetCells,
                               quiz::QuizKind kind, const typeset::VerticalMetrics& metrics) {
    std::vector<typeset::Cell> written;
    if (answer)
        written = typeset::cellsOf(*answer, metrics);
    std::size_t cells = written.size();
    if (written.empty())
        cells = (kind == quiz::QuizKind::Reading ? 2 : 1) * targetCells;
    cells = std::max<std::size_t>(cells, 2);
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < cells; ++i)
        pieces.push_back(
            {Kind::FrameCell,
             i < written.size() ? std::optional<typeset::Cell>(written[i]) : std::nullopt, true});
    return pieces;
}

bool isRubyNeighbour(const SentenceQuestion& q, std::size_t i, const std::vector<bool>& inBase) {
    const Piece& p = q.lane[i];
    return p.kind == Kind::Text && !p.target && !inBase[i] && p.cell && p.cell->text.size() == 1 &&
           quiz::isRubyKana(p.cell->text.front());
}

// Ruby cells at the right of their base, centred on it; one longer than its
// base spreads over the kana next to it, and is set smaller when they are
// too few, so that it never stands beside another kanji.
void addRuby(std::vector<typeset::Column>& columns, const SentenceQuestion& q, const Placement& p,
             const SheetLengths& l, double x, std::size_t from, std::size_t to,
             const std::vector<typeset::Cell>& cells, double size, std::vector<double>& used,
             const std::vector<bool>& inBase) {
    if (cells.empty() || from >= to)
        return;
    const std::size_t column = p.lane[from].column;
    std::size_t end = from;
    while (end < to && p.lane[end].column == column)
        ++end;
    const double top = p.lane[from].y;
    const double bottom = p.lane[end - 1].y + pieceHeight(q.lane[end - 1], l);
    const double base = bottom - top;
    const double n = static_cast<double>(cells.size());
    double start = top + (base - n * size) / 2;
    if (n * size > base + typeset::Rounding) {
        const double extra = n * size - base;
        double upRoom = 0;
        for (std::size_t j = from;
             j > 0 && p.lane[j - 1].column == column && isRubyNeighbour(q, j - 1, inBase); --j)
            upRoom += pieceHeight(q.lane[j - 1], l);
        upRoom = std::max(0.0, std::min(upRoom, top - used[column]));
        double downRoom = 0;
        for (std::size_t j = end;
             j < q.lane.size() && p.lane[j].column == column && isRubyNeighbour(q, j, inBase); ++j)
            downRoom += pieceHeight(q.lane[j], l);
        double up = std::min(upRoom, extra / 2);
        const double down = std::min(downRoom, extra - up);
        up = std::min(upRoom, extra - down);
        if (up + down < extra - typeset::Rounding)
            size = (base + up + down) / n;
        start = top - up;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const typeset::Rect rect{x, start + static_cast<double>(i) * size, size, size};
        typeset::addGlyph(columns[column].items, cells[i], rect, size, Role::Text);
    }
    used[column] = start + n * size;
}

} // namespace

SentenceQuestion sentenceQuestion(std::u32string_view number, const quiz::SheetSentence& sentence,
                                  const std::optional<std::u32string>& answer, quiz::QuizKind kind,
                                  const typeset::VerticalMetrics& metrics, SentenceForm form,
                                  bool okurigana) {
    SentenceQuestion q;
    q.number.assign(number);
    q.form = form;
    addPieces(q, sentence.before, metrics, true);
    // The target never shows ruby: a reading quiz asks for it.
    const std::u32string target = quiz::plainText(quiz::splitRuby(sentence.target));
    const std::vector<typeset::Cell> targetCells = typeset::cellsOf(target, metrics);
    q.targetBegin = q.lane.size();

    std::vector<Piece> squares;
    AnswerParts parts;
    if (kind == quiz::QuizKind::Writing && answer) {
        parts = splitAnswer(*answer, target, okurigana);
        for (const AnswerPiece& piece : parts.pieces)
            squares.push_back({piece.square ? Kind::Square : Kind::Kana,
                               typeset::cellOf(piece.c, metrics), true});
    }
    q.squares = !squares.empty();
    const bool inside = form == SentenceForm::Box;
    if (inside && q.squares) {
        // The squares where the target stands, its reading beside them
        // without the kana printed in place.
        q.lane.insert(q.lane.end(), squares.begin(), squares.end());
        std::size_t first = q.lane.size(), last = q.targetBegin;
        for (std::size_t i = q.targetBegin; i < q.lane.size(); ++i)
            if (q.lane[i].kind == Kind::Square) {
                first = std::min(first, i);
                last = i + 1;
            }
        if (first < last)
            q.rubies.push_back({first, last, typeset::cellsOf(parts.ruby, metrics)});
    } else {
        // A frame for the kana stands beside the kanji it reads, as school
        // reading sheets have it: inside the sentence it made each sentence
        // too long for a band. The side line stays, since a frame as long as
        // the sheet's longest would not show alone which kanji it reads.
        for (const typeset::Cell& c : targetCells)
            q.lane.push_back({Kind::Text, c, true});
        q.box = q.squares ? squares : framePieces(answer, targetCells.size(), kind, metrics);
        q.form = SentenceForm::Line;
    }
    q.targetEnd = q.lane.size();
    // The target's own ruby, written after it, is dropped with its marks.
    std::u32string_view after = sentence.after;
    if (after.starts_with(U"（")) {
        const std::vector<quiz::RubyRun> runs = quiz::splitRuby(U"字" + std::u32string(after));
        if (!runs.empty() && !runs.front().ruby.empty())
            after.remove_prefix(runs.front().ruby.size() + 2);
    }
    addPieces(q, after, metrics, true);
    for (const std::vector<Piece>* pieces : {&q.lane, &q.box})
        q.frameCells += static_cast<std::size_t>(
            std::count_if(pieces->begin(), pieces->end(),
                          [](const Piece& p) { return p.kind == Kind::FrameCell; }));
    return q;
}

void padFrame(SentenceQuestion& q, std::size_t cells) {
    if (q.squares || q.frameCells == 0 || q.frameCells >= cells)
        return;
    const std::size_t more = cells - q.frameCells;
    const Piece blank{Kind::FrameCell, std::nullopt, true};
    if (q.form == SentenceForm::Line) {
        q.box.insert(q.box.end(), more, blank);
    } else {
        q.lane.insert(q.lane.begin() + static_cast<std::ptrdiff_t>(q.targetEnd), more, blank);
        for (SentenceQuestion::Ruby& r : q.rubies)
            if (r.begin >= q.targetEnd) {
                r.begin += more;
                r.end += more;
            }
        q.targetEnd += more;
    }
    q.frameCells = cells;
}

double sentenceWidth(const SentenceQuestion& q, const SheetLengths& l) {
    const double box = boxLaneWidth(q, l);
    return laneWidth(q, l) + sideWidth(q, l) + (box > 0 ? l.inner + box : 0);
}

double sentenceHeight(const SentenceQuestion& q, const SheetLengths& l) {
    // In one column nothing moves on: the text runs down from the number,
    // the box from the target's top.
    double bottom = l.number;
    if (!q.lane.empty())
        bottom = std::max(bottom, l.columnTop() + heightOf(q.lane, 0, q.lane.size(), l));
    if (!q.box.empty())
        bottom = std::max(bottom, l.columnTop() + heightOf(q.lane, 0, q.targetBegin, l) +
                                      heightOf(q.box, 0, q.box.size(), l));
    return bottom;
}

std::size_t sentenceColumnCount(const SentenceQuestion& q, const SheetLengths& l, double limit) {
    return place(q, l, limit).columns;
}

std::vector<typeset::Column> sentenceColumns(const SentenceQuestion& q, const SheetLengths& l,
                                             double limit, bool key) {
    const Placement p = place(q, l, limit);
    const double lane = laneWidth(q, l);
    std::vector<typeset::Column> columns =
        typeset::numberedColumns(p.columns, sentenceWidth(q, l), q.number, l.number, lane);

    // A frame a column: one that runs on continues in the next.
    const auto addPiece = [&](const Piece& piece, const typeset::Slot& slot, double x, double width,
                              std::vector<typeset::Rect>& frames) {
        typeset::Column& column = columns[slot.column];
        const double h = pieceHeight(piece, l);
        column.height = std::max(column.height, slot.y + h);
        switch (piece.kind) {
        case Kind::Text: {
            const double x0 = x + (width - l.sentence) / 2;
            if (piece.cell)
                typeset::addGlyph(column.items, *piece.cell, {x0, slot.y, l.sentence, h},
                                  l.sentence, Role::Text);
            break;
        }
        case Kind::Square: {
            const typeset::Rect rect{x + (width - l.square) / 2, slot.y, l.square, l.square};
            column.items.boxes.push_back({typeset::PlacedBox::Kind::Square, rect});
            if (key)
                typeset::addGlyph(column.items, *piece.cell, rect, l.answer, Role::Answer);
            break;
        }
        case Kind::Kana:
            typeset::addGlyph(column.items, *piece.cell,
                              {x + (width - l.square) / 2, slot.y, l.square, h}, l.kanaSize,
                              Role::Text);
            break;
        case Kind::FrameCell: {
            const typeset::Rect rect{x + (width - l.frameWidth) / 2, slot.y, l.frameWidth, h};
            typeset::Rect& frame = frames[slot.column];
            if (frame.y < 0)
                frame = rect;
            frame.height = rect.bottom() - frame.y;
            if (key && piece.cell)
                typeset::addGlyph(column.items, *piece.cell, rect, l.frameAnswer, Role::Answer);
            break;
        }
        }
    };
    const auto closeFrames = [&](const std::vector<typeset::Rect>& frames) {
        for (std::size_t c = 0; c < p.columns; ++c)
            if (frames[c].y >= 0)
                columns[c].items.boxes.push_back({typeset::PlacedBox::Kind::Frame, frames[c]});
    };

    std::vector<typeset::Rect> frames(p.columns, typeset::Rect{0, -1, 0, 0});
    for (std::size_t i = 0; i < q.lane.size(); ++i)
        addPiece(q.lane[i], p.lane[i], 0, lane, frames);
    closeFrames(frames);

    // Ruby at the right of the sentence's characters; the squares' reading
    // at the right of the squares, the size of the plain sheet's.
    std::vector<bool> inBase(q.lane.size(), false);
    for (const SentenceQuestion::Ruby& r : q.rubies)
        for (std::size_t i = r.begin; i < r.end && i < inBase.size(); ++i)
            inBase[i] = true;
    std::vector<double> used(p.columns, 0);
    for (const SentenceQuestion::Ruby& r : q.rubies) {
        const bool squares = q.lane[r.begin].kind != Kind::Text;
        const double x = squares ? lane + l.inner / 4 : (lane + l.sentence) / 2 + l.inner / 4;
        addRuby(columns, q, p, l, x, r.begin, r.end, r.cells, squares ? l.ruby : l.sentenceRuby,
                used, inBase);
    }

    if (q.form == SentenceForm::Box)
        return columns;

    // The side line beside the target's characters in each column they take,
    // where ruby stands elsewhere: a target never has any.
    std::vector<std::pair<double, double>> lined(p.columns, {-1, -1});
    for (std::size_t i = q.targetBegin; i < q.targetEnd; ++i) {
        auto& [top, bottom] = lined[p.lane[i].column];
        if (top < 0)
            top = p.lane[i].y;
        bottom = p.lane[i].y + pieceHeight(q.lane[i], l);
    }
    const double line = (lane + l.sentence) / 2 + l.inner / 2;
    for (std::size_t c = 0; c < p.columns; ++c)
        if (lined[c].first >= 0)
            columns[c].items.lines.push_back({line, lined[c].first, line, lined[c].second});

    // The answer's place apart from the line, so that the line reads as the target's mark.
    const double x = lane + sideWidth(q, l) + l.inner;
    std::vector<typeset::Rect> boxFrames(p.columns, typeset::Rect{0, -1, 0, 0});
    for (std::size_t i = 0; i < q.box.size(); ++i)
        addPiece(q.box[i], p.box[i], x, boxLaneWidth(q, l), boxFrames);
    closeFrames(boxFrames);
    return columns;
}

} // namespace sorivan::layout
