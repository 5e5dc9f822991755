#include "layout/VerticalLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace sorivan::layout {

namespace {

using Kind = SheetEntry::Kind;
using Role = PlacedGlyph::Role;

// Sizes in millimetres, those of A4 scaled with the paper's side, so that a
// sheet enlarged from A4 to B4 keeps its proportions.
struct Sizes {
    explicit Sizes(const PageGeometry& page)
        : k(std::sqrt(page.width * page.height / (210.0 * 297.0))) {}
    double k;
    double square() const { return 12.0 * k; }
    double question() const { return 8.5 * k; }
    double ruby() const { return 4.5 * k; }      // the reading beside the squares
    double frameCell() const { return 7.0 * k; } // one character of a reading in its frame
    double frameWidth() const { return 9.5 * k; }
    double title() const { return 11.0 * k; }
    double note() const { return 5.5 * k; }
    double number() const { return 5.5 * k; }
    double inner() const { return 1.2 * k; }     // between a column and what stands beside it
    double columnGap() const { return 1.5 * k; } // between the pieces of one long column
    double unitGap() const { return 4.0 * k; }   // between questions
    double bandGap() const { return 7.0 * k; }
    double inset() const { return 1.5; } // keeps pen widths off the printable edge
};

struct Unit {
    double width = 0;
    double height = 0;
    double gapAfter = 0;
    PlacedPage items;
};

struct Cell {
    double height = 0;
    std::u32string text; // empty: a space, nothing drawn
    VerticalForm form;
};

bool isAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// The cells of a text set vertically at one size.
std::vector<Cell> cellsOf(std::u32string_view text, double size, const VerticalMetrics& metrics) {
    std::vector<Cell> cells;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U' ' || c == U'\t') {
            cells.push_back({size / 2, {}, {}});
            continue;
        }
        if (c == U'\u3000') {
            cells.push_back({size, {}, {}});
            continue;
        }
        // Two digits on their own: side by side in one cell.
        if (isAsciiDigit(c) && i + 1 < text.size() && isAsciiDigit(text[i + 1]) &&
            (i == 0 || !isAsciiDigit(text[i - 1])) &&
            (i + 2 >= text.size() || !isAsciiDigit(text[i + 2]))) {
            cells.push_back({size, std::u32string(text.substr(i, 2)), {}});
            ++i;
            continue;
        }
        // Latin letters and digits stand upright, one a cell.
        const VerticalForm form = c < 0x80 ? VerticalForm{} : metrics.form(c);
        cells.push_back({size, std::u32string(1, c), form});
    }
    return cells;
}

double heightOf(const std::vector<Cell>& cells) {
    double h = 0;
    for (const Cell& cell : cells)
        h += cell.height;
    return h;
}

// Where each item of a flow goes: its column (0 the first, on the right) and
// its top in that column. The first column starts at `start`.
struct Slot {
    std::size_t column = 0;
    double y = 0;
};

std::vector<Slot> flow(const std::vector<double>& heights, double start, double limit) {
    std::vector<Slot> slots;
    std::size_t column = 0;
    double y = start;
    for (const double h : heights) {
        if (y + h > limit + 1e-9 && y > 0) {
            ++column;
            y = 0;
        }
        slots.push_back({column, y});
        y += h;
    }
    return slots;
}

std::size_t columnsOf(const std::vector<Slot>& slots) {
    return slots.empty() ? 1 : slots.back().column + 1;
}

void addGlyph(PlacedPage& page, const Cell& cell, double x, double y, double width, double size,
              Role role) {
    if (cell.text.empty())
        return;
    page.glyphs.push_back({cell.text, {x, y, width, cell.height}, size, cell.form, role});
}

std::vector<double> heightsOf(const std::vector<Cell>& cells) {
    std::vector<double> heights;
    heights.reserve(cells.size());
    for (const Cell& cell : cells)
        heights.push_back(cell.height);
    return heights;
}

// A text in columns of `size`, one unit a column so that a long one can
// run on into the next band or page.
std::vector<Unit> textUnits(std::u32string_view text, double size, Role role, double limit,
                            const Sizes& s, const VerticalMetrics& metrics) {
    const std::vector<Cell> cells = cellsOf(text, size, metrics);
    const std::vector<Slot> slots = flow(heightsOf(cells), 0, limit);
    std::vector<Unit> units(columnsOf(slots));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Unit& unit = units[slots[i].column];
        addGlyph(unit.items, cells[i], 0, slots[i].y, size, size, role);
        unit.height = std::max(unit.height, slots[i].y + cells[i].height);
    }
    for (Unit& unit : units) {
        unit.width = size;
        unit.gapAfter = s.columnGap();
    }
    units.back().gapAfter = s.unitGap();
    return units;
}

// What a question shows and how tall its frame is, the same for the whole sheet.
struct QuestionStyle {
    quiz::QuizKind kind = quiz::QuizKind::Reading;
    bool key = false;
    std::size_t frameCells = 0;
};

std::u32string withoutSpaces(std::u32string_view text) {
    std::u32string kept;
    for (const char32_t c : text)
        if (!isSheetSpace(c))
            kept.push_back(c);
    return kept;
}

std::optional<std::u32string> knownAnswer(const SheetQuestion& q) {
    if (!q.answer || withoutSpaces(*q.answer).empty())
        return std::nullopt;
    return q.answer;
}

// One question: its number at the top, then the squares with the reading
// on their right, or the question with a frame on its right.
std::vector<Unit> questionUnits(const SheetQuestion& q, const QuestionStyle& style, double limit,
                                const Sizes& s, const VerticalMetrics& metrics) {
    const std::optional<std::u32string> answer = knownAnswer(q);
    const bool squares = style.kind == quiz::QuizKind::Writing && answer;

    // The number: two digits side by side, others one a cell.
    std::vector<Cell> number;
    if (q.number.size() == 2)
        number.push_back({s.number(), q.number, {}});
    else
        for (const char32_t c : q.number)
            number.push_back({s.number(), std::u32string(1, c), {}});
    const double numberHeight = heightOf(number);
    const double start = numberHeight + s.inner();

    double mainWidth = 0;
    double sideWidth = 0;
    std::vector<Cell> main;
    std::vector<Cell> side;
    std::vector<Cell> answerCells;
    if (squares) {
        mainWidth = s.square();
        sideWidth = s.ruby();
        for (const char32_t c : withoutSpaces(*answer))
            main.push_back(
                {s.square(), std::u32string(1, c), c < 0x80 ? VerticalForm{} : metrics.form(c)});
        side = cellsOf(q.text, s.ruby(), metrics);
    } else {
        mainWidth = s.question();
        sideWidth = s.frameWidth();
        main = cellsOf(q.text, s.question(), metrics);
        side.assign(style.frameCells, Cell{s.frameCell(), {}, {}});
        if (style.key && answer)
            answerCells = cellsOf(*answer, s.frameCell(), metrics);
    }
    const double pair = mainWidth + s.inner() + sideWidth;

    const std::vector<Slot> mainSlots = flow(heightsOf(main), start, limit);
    std::vector<Slot> sideSlots = flow(heightsOf(side), start, limit);
    const std::size_t columns = std::max(columnsOf(mainSlots), columnsOf(sideSlots));
    // The reading beside the squares, centred on them when both fit one column.
    if (squares && columns == 1) {
        const double shift = (heightOf(main) - heightOf(side)) / 2;
        if (shift > 0)
            for (Slot& slot : sideSlots)
                slot.y += shift;
    }

    std::vector<Unit> units(columns);
    for (Unit& unit : units) {
        unit.width = pair;
        unit.gapAfter = s.columnGap();
    }
    units.back().gapAfter = s.unitGap();
    const double sideX = mainWidth + s.inner();

    Unit& first = units.front();
    double y = 0;
    for (const Cell& cell : number) {
        addGlyph(first.items, cell, (mainWidth - s.number()) / 2, y, s.number(), s.number(),
                 Role::Text);
        y += cell.height;
    }
    first.height = numberHeight;

    for (std::size_t i = 0; i < main.size(); ++i) {
        Unit& unit = units[mainSlots[i].column];
        const double top = mainSlots[i].y;
        if (squares) {
            unit.items.boxes.push_back(
                {PlacedBox::Kind::Square, {0, top, mainWidth, main[i].height}});
            if (style.key)
                addGlyph(unit.items, main[i], 0, top, mainWidth, s.square() / 1.5, Role::Answer);
        } else {
            addGlyph(unit.items, main[i], 0, top, mainWidth, s.question(), Role::Text);
        }
        unit.height = std::max(unit.height, top + main[i].height);
    }

    // The frame: one a column it runs through.
    std::vector<Rect> frames(columns);
    std::vector<bool> used(columns, false);
    for (std::size_t i = 0; i < side.size(); ++i) {
        const std::size_t c = sideSlots[i].column;
        const double top = sideSlots[i].y;
        Unit& unit = units[c];
        if (squares) {
            addGlyph(unit.items, side[i], sideX, top, sideWidth, s.ruby(), Role::Text);
        } else {
            Rect& frame = frames[c];
            if (!used[c])
                frame = {sideX, top, sideWidth, 0};
            used[c] = true;
            frame.height = top + side[i].height - frame.y;
        }
        unit.height = std::max(unit.height, top + side[i].height);
    }
    for (std::size_t c = 0; c < columns; ++c)
        if (used[c])
            units[c].items.boxes.push_back({PlacedBox::Kind::Frame, frames[c]});

    // The key's reading, cell by cell down its frame.
    if (!answerCells.empty()) {
        std::size_t c = 0;
        double top = start;
        for (const Cell& cell : answerCells) {
            while (c < columns && (!used[c] || top + cell.height > frames[c].bottom() + 1e-9)) {
                ++c;
                if (c < columns && used[c])
                    top = frames[c].y;
            }
            if (c >= columns)
                break; // cannot happen: the frame holds the longest answer
            addGlyph(units[c].items, cell, sideX, top, sideWidth, s.frameCell() * 0.85,
                     Role::Answer);
            top += cell.height;
        }
    }
    return units;
}

// Date, name and score, one column; shrunk to fit a short page.
Unit boxesUnit(double limit, const Sizes& s) {
    const double label = s.number();
    const double cell = 6.5 * s.k;
    const double nameCell = 8.5 * s.k;
    const double gap = 6.0 * s.k;
    const double dateHeight = 4 * cell;
    const double nameHeight = 2 * label + s.inner() + 8 * nameCell;
    const double scoreHeight = 3 * nameCell + cell;
    const double total = dateHeight + nameHeight + scoreHeight + 2 * gap;
    const double f = total > limit ? limit / total : 1.0;
    const double width = 13.0 * s.k * f;

    Unit unit;
    unit.width = width;
    unit.gapAfter = s.unitGap();
    PlacedPage& p = unit.items;
    const auto fixed = [&](std::u32string text, double y, double h) {
        const double size = std::min(label * f, width);
        p.glyphs.push_back(
            {std::move(text), {(width - size) / 2, y, size, h}, size, {}, Role::Fixed});
    };
    // 　月　日
    p.boxes.push_back({PlacedBox::Kind::Frame, {0, 0, width, dateHeight * f}});
    fixed(U"月", cell * f, cell * f);
    fixed(U"日", 3 * cell * f, cell * f);
    // 名前 and its frame for about eight characters
    double y = (dateHeight + gap) * f;
    fixed(U"名", y, label * f);
    fixed(U"前", y + label * f, label * f);
    y += (2 * label + s.inner()) * f;
    p.boxes.push_back({PlacedBox::Kind::Frame, {0, y, width, 8 * nameCell * f}});
    // the score at the foot of the column
    const double scoreTop = std::max(y + (8 * nameCell + gap) * f, limit - scoreHeight * f);
    p.boxes.push_back({PlacedBox::Kind::Frame, {0, scoreTop, width, scoreHeight * f}});
    fixed(U"点", scoreTop + 3 * nameCell * f, cell * f);
    unit.height = scoreTop + scoreHeight * f;
    return unit;
}

// One part of the sheet: the columns at the right of its first page, from
// top to bottom, then the rest in bands.
struct Part {
    std::vector<Unit> header;
    std::vector<Unit> body;
};

void translate(PlacedPage& to, const PlacedPage& from, double dx, double dy) {
    for (PlacedGlyph g : from.glyphs) {
        g.cell.x += dx;
        g.cell.y += dy;
        to.glyphs.push_back(std::move(g));
    }
    for (PlacedBox b : from.boxes) {
        b.rect.x += dx;
        b.rect.y += dy;
        to.boxes.push_back(b);
    }
    for (PlacedLine l : from.lines) {
        l.x1 += dx;
        l.x2 += dx;
        l.y1 += dy;
        l.y2 += dy;
        to.lines.push_back(l);
    }
}

class Packer {
public:
    Packer(const Rect& area, const Sizes& s, std::vector<PlacedPage>& pages)
        : area_(area), s_(s), pages_(pages) {}

    // Returns how far the header reached from the right.
    double place(const Part& part, double headerWidth = 0) {
        pages_.emplace_back();
        x_ = area_.right();
        for (const Unit& unit : part.header) {
            if (x_ - unit.width < area_.x - 1e-9 && x_ < area_.right()) {
                pages_.emplace_back();
                x_ = area_.right();
            }
            translate(pages_.back(), unit.items, x_ - unit.width, area_.y);
            x_ -= unit.width + unit.gapAfter;
        }
        // The key's columns stand where the questions' stood.
        x_ = std::min(x_, area_.right() - headerWidth);
        const double reached = area_.right() - x_;
        if (!part.header.empty() && !part.body.empty() && x_ < area_.right()) {
            const double line = x_ + unit() / 2;
            pages_.back().lines.push_back({line, area_.y, line, area_.bottom()});
        }
        const std::vector<Unit>& body = part.body;
        std::vector<Spot> spots = pack(body, 0, x_, SIZE_MAX);
        // The last page's bands evenly filled, when they still fit.
        if (!spots.empty() && spots.back().band > 0) {
            const std::size_t last = spots.back().page;
            std::size_t first = spots.size();
            while (first > 0 && spots[first - 1].page == last)
                --first;
            const std::size_t bands = spots.back().band + 1;
            const std::size_t cap = (spots.size() - first + bands - 1) / bands;
            const std::vector<Spot> even = pack(body, first, last == 0 ? x_ : area_.right(), cap);
            if (even.back().page == 0 && even.back().band < bands)
                for (std::size_t i = 0; i < even.size(); ++i)
                    spots[first + i] = {last, even[i].band, even[i].x, even[i].y};
        }
        const std::size_t base = pages_.size() - 1;
        for (std::size_t i = 0; i < spots.size(); ++i) {
            while (pages_.size() <= base + spots[i].page)
                pages_.emplace_back();
            translate(pages_[base + spots[i].page], body[i].items, spots[i].x, spots[i].y);
        }
        return reached;
    }

private:
    double unit() const { return s_.unitGap(); }

    struct Spot {
        std::size_t page = 0; // from the part's current page
        std::size_t band = 0;
        double x = 0;
        double y = 0;
    };

    // Right to left in a band, at most `cap` units a band, bands top to
    // bottom, then pages; the first page's band starts at `right`.
    std::vector<Spot> pack(const std::vector<Unit>& units, std::size_t from, double right,
                           std::size_t cap) const {
        std::vector<Spot> spots;
        std::size_t page = 0;
        std::size_t band = 0;
        std::size_t inBand = 0;
        double x = right;
        double top = area_.y;
        double height = 0;
        for (std::size_t i = from; i < units.size(); ++i) {
            const Unit& unit = units[i];
            if ((x - unit.width < area_.x - 1e-9 || inBand >= cap) && inBand > 0) {
                top += height + s_.bandGap();
                height = 0;
                x = right;
                ++band;
                inBand = 0;
            }
            // A header that filled its page leaves the questions none of it.
            const bool noRoom = x - unit.width < area_.x - 1e-9 && right < area_.right();
            if (noRoom || (top + unit.height > area_.bottom() + 1e-9 && top > area_.y)) {
                ++page;
                band = 0;
                right = area_.right();
                x = right;
                top = area_.y;
                height = 0;
                inBand = 0;
            }
            spots.push_back({page, band, x - unit.width, top});
            x -= unit.width + unit.gapAfter;
            height = std::max(height, unit.height);
            ++inBand;
        }
        return spots;
    }

    Rect area_;
    const Sizes& s_;
    std::vector<PlacedPage>& pages_;
    double x_ = 0;
};

void append(std::vector<Unit>& to, std::vector<Unit> units) {
    for (Unit& unit : units)
        to.push_back(std::move(unit));
}

// Every cell counted whole, so that a frame of this many holds the text
// wherever its columns break.
std::size_t cellCount(std::u32string_view text, const VerticalMetrics& metrics) {
    return cellsOf(text, 1, metrics).size();
}

// The frame's length: the longest reading known, so that none gives its
// answer away; with none known, room for a reading twice the question's length.
std::size_t frameCells(const SheetStructure& sheet, quiz::QuizKind kind,
                       const VerticalMetrics& metrics) {
    std::size_t known = 0;
    std::size_t longest = 0;
    for (const SheetEntry& e : sheet.entries) {
        if (e.kind != Kind::Question)
            continue;
        longest = std::max(longest, cellCount(e.question.text, metrics));
        if (const auto answer = knownAnswer(e.question))
            known = std::max(known, cellCount(*answer, metrics));
    }
    // A writing quiz's frame stands for kanji, never more than the reading's kana.
    std::size_t cells = kind == quiz::QuizKind::Reading ? (known > 0 ? known : 2 * longest)
                                                        : std::max(known, longest);
    return std::max<std::size_t>(cells, 2);
}

} // namespace

std::u32string instructionFor(quiz::QuizKind kind) {
    return kind == quiz::QuizKind::Reading ? U"次の漢字の読みをひらがなで書きなさい。"
                                           : U"次のひらがなを漢字で書きなさい。";
}

PlacedSheet layOutVertical(const SheetStructure& sheet, quiz::QuizKind kind,
                           const PageGeometry& page, const VerticalMetrics& metrics) {
    const Sizes s(page);
    Rect area = page.printable;
    area.x += s.inset();
    area.y += s.inset();
    area.width -= 2 * s.inset();
    area.height -= 2 * s.inset();
    const double limit = area.height;

    QuestionStyle style{kind, false, frameCells(sheet, kind, metrics)};
    Part questions;
    bool body = false;
    for (const SheetEntry& e : sheet.entries) {
        std::vector<Unit>& to =
            body || e.kind == Kind::Question ? questions.body : questions.header;
        switch (e.kind) {
        case Kind::Title:
            append(to, textUnits(e.text, s.title(), Role::Text, limit, s, metrics));
            append(to, textUnits(instructionFor(kind), s.note(), Role::Fixed, limit, s, metrics));
            break;
        case Kind::NameBox:
            to.push_back(boxesUnit(limit, s));
            break;
        case Kind::Question:
            body = true;
            append(to, questionUnits(e.question, style, limit, s, metrics));
            break;
        case Kind::Note:
            append(to, textUnits(e.text, s.note(), Role::Text, limit, s, metrics));
            break;
        }
    }

    PlacedSheet placed;
    Packer packer(area, s, placed.pages);
    const double header = packer.place(questions);
    placed.questionPages = placed.pages.size();

    if (sheet.answerHeading) {
        style.key = true;
        Part key;
        key.header = textUnits(U"解答", s.title(), Role::Fixed, limit, s, metrics);
        for (const SheetEntry& e : sheet.entries)
            if (e.kind == Kind::Question)
                append(key.body, questionUnits(e.question, style, limit, s, metrics));
        for (const std::u32string& note : sheet.answerNotes)
            append(key.body, textUnits(note, s.note(), Role::Text, limit, s, metrics));
        packer.place(key, std::min(header, area.width / 2));
    }
    return placed;
}

} // namespace sorivan::layout
