/*
 * Turns a line of text into cells for vertical setting and stacks them in columns. cellsOf first
 * widens half-width kana, then makes spaces blank cells, keeps short decimals and two-digit
 * numbers upright in one cell, and gives every other character its vertical form. hangsAtFoot
 * marks closing punctuation, small kana and joined number parts, which the column flows let sit in
 * a column's last em. textColumns breaks by character and phraseColumns keeps phrases whole where
 * it can; addGlyph, translate and addNumber put results on a PlacedPage.
 */
#include "typeset/ColumnCells.h"

#include <algorithm>
#include <array>

namespace sorivan::typeset {

namespace {

// U+FF66 to U+FF9D in order: ｦ ｧｨｩｪｫｬｭｮｯ ｰ ｱ…ﾝ.
constexpr std::u32string_view HalfWidthKana =
    U"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタ"
    U"チツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";

char32_t fullWidth(char32_t c) {
    // HalfWidthKana is indexed by the offset from U+FF66, so it must keep exactly that order up to
    // U+FF9D.
    if (c >= 0xFF66 && c <= 0xFF9D)
        return HalfWidthKana[c - 0xFF66];
    switch (c) {
    case 0xFF61:
        return U'。';
    case 0xFF62:
        return U'「';
    case 0xFF63:
        return U'」';
    case 0xFF64:
        return U'、';
    case 0xFF65:
        return U'・';
    case 0xFF9E:
        return U'゛';
    case 0xFF9F:
        return U'゜';
    default:
        return c;
    }
}

// The kana a sound mark joins, voiced (゛) or half-voiced (゜); none for another.
char32_t joined(char32_t kana, char32_t mark) {
    // The kana here has already been widened, while the mark is still half-width, as fullWidthKana
    // passes them.
    if (mark == 0xFF9E) {
        if (kana == U'ウ')
            return U'ヴ';
        constexpr std::u32string_view Voiced = U"カキクケコサシスセソタチツテトハヒフヘホ";
        // ウ is taken apart above because ヴ is not the code point after it; the list holds only
        // kana whose voiced form is.
        if (Voiced.find(kana) != std::u32string_view::npos)
            return kana + 1; // ガ follows カ, バ follows ハ
    }
    // ハ ヒ フ ヘ ホ stand three apart (ハ バ パ), so an offset from ハ divisible by 3 picks them, and +2
    // gives パ ピ プ ペ ポ.
    if (mark == 0xFF9F && kana >= U'ハ' && kana <= U'ホ' && (kana - U'ハ') % 3 == 0)
        return kana + 2; // パ two after ハ
    return 0;
}

bool isAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// A decimal number (12.5) short enough to stand upright in one cell: its
// length from `i`, or 0. Split, it read as "12" and ".5".
std::size_t decimalAt(std::u32string_view text, std::size_t i) {
    // Only the first digit of a run can start a number: the 2.5 of 12.5 or of 1.2.5 is not taken.
    if (i > 0 && (isAsciiDigit(text[i - 1]) || text[i - 1] == U'.'))
        return 0;
    std::size_t end = i;
    while (end < text.size() && isAsciiDigit(text[end]))
        ++end;
    // Needs a digit, a point and a digit after it: "12." and ".5" both give 0.
    if (end == i || end + 1 >= text.size() || text[end] != U'.' || !isAsciiDigit(text[end + 1]))
        return 0;
    ++end;
    while (end < text.size() && isAsciiDigit(text[end]))
        ++end;
    if (end < text.size() && text[end] == U'.')
        return 0; // a date or a version, not a number
    // 12.5 and 123.4 qualify; 1234.5, six long, falls to the per-character rules.
    constexpr std::size_t Longest = 5;
    return end - i <= Longest ? end - i : 0;
}

// A decimal number's cells, at most two characters each so that none is
// squeezed: the point with the digit after it (12.5 as 12 and .5).
std::vector<std::u32string> decimalParts(std::u32string_view number) {
    // A point and the digit after it form one token, each other character another; then tokens
    // pack into parts of at most two: 123.4 gives 1, 2, 3, .4 and parts 12, 3, .4.
    std::vector<std::u32string> tokens;
    for (std::size_t i = 0; i < number.size(); ++i) {
        if (number[i] == U'.' && i + 1 < number.size()) {
            tokens.emplace_back(number.substr(i, 2));
            ++i;
        } else {
            tokens.emplace_back(1, number[i]);
        }
    }
    std::vector<std::u32string> parts;
    for (const std::u32string& token : tokens) {
        if (parts.empty() || parts.back().size() + token.size() > 2)
            parts.push_back(token);
        else
            parts.back() += token;
    }
    return parts;
}

// Where a phrase may end: after a space, or where a run of hiragana gives
// way to anything but more hiragana or a mark that hangs (次の|――線の|漢字の|
// 読みを|ひらがなで|書きなさい。).
bool isHiragana(char32_t c) {
    return c >= U'ぁ' && c <= U'ゖ';
}

// The first cell never starts a phrase, nor does a blank or hanging one; the cell after a blank
// always does, and otherwise a start is any non-hiragana cell after a one-character hiragana cell.
std::vector<bool> phraseStarts(const std::vector<Cell>& cells) {
    std::vector<bool> starts(cells.size(), false);
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const Cell& before = cells[i - 1];
        const Cell& here = cells[i];
        if (here.text.empty() || hangsAtFoot(here))
            continue;
        if (before.text.empty()) {
            starts[i] = true;
            continue;
        }
        starts[i] = before.text.size() == 1 && isHiragana(before.text.front()) &&
                    !(here.text.size() == 1 && isHiragana(here.text.front()));
    }
    return starts;
}

} // namespace

std::u32string fullWidthKana(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a character that was half-width takes the mark, which is then consumed: ｶﾞ gives ガ,
        // while ﾞ after a full-width カ stays a separate ゛.
        const char32_t c = fullWidth(text[i]);
        if (i + 1 < text.size() && c != text[i]) {
            if (const char32_t both = joined(c, text[i + 1])) {
                out.push_back(both);
                ++i;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

std::vector<Cell> cellsOf(std::u32string_view raw, const VerticalMetrics& metrics) {
    const std::u32string text = fullWidthKana(raw);
    std::vector<Cell> cells;
    cells.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        // A space or tab becomes a half-em blank cell with no text, an ideographic space a full-em
        // one.
        if (c == U' ' || c == U'\t') {
            cells.push_back({0.5, {}, {}});
            continue;
        }
        if (c == U'\u3000') {
            cells.push_back({1, {}, {}});
            continue;
        }
        if (const std::size_t n = decimalAt(text, i)) {
            bool first = true;
            for (std::u32string& part : decimalParts(text.substr(i, n))) {
                // Parts after the first are joined, so hangsAtFoot counts them as hanging: they
                // never open a phrase and may use a column's foot room.
                cells.push_back({1, std::move(part), {}, !first});
                first = false;
            }
            i += n - 1;
            continue;
        }
        // Exactly two digits standing alone share one upright cell: 12 does, while 123 gets a cell
        // per digit.
        if (isAsciiDigit(c) && i + 1 < text.size() && isAsciiDigit(text[i + 1]) &&
            (i == 0 || !isAsciiDigit(text[i - 1])) &&
            (i + 2 >= text.size() || !isAsciiDigit(text[i + 2]))) {
            cells.push_back({1, std::u32string(text.substr(i, 2)), {}});
            ++i;
            continue;
        }
        cells.push_back(cellOf(c, metrics));
    }
    return cells;
}

bool hangsAtFoot(const Cell& cell) {
    static constexpr std::u32string_view Closing =
        U"。、，．」』）〕］｝〉》】ー"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ";
    return cell.joined ||
           (cell.text.size() == 1 && Closing.find(cell.text.front()) != std::u32string_view::npos);
}

Cell cellOf(char32_t c, const VerticalMetrics& metrics) {
    return {1, std::u32string(1, c), c < 0x80 ? VerticalForm{} : metrics.form(c)};
}

double emsOf(const std::vector<Cell>& cells) {
    double ems = 0;
    for (const Cell& cell : cells)
        ems += cell.ems;
    return ems;
}

std::vector<Slot> flow(const std::vector<double>& heights, double start, double limit) {
    std::vector<Slot> slots;
    slots.reserve(heights.size());
    std::size_t column = 0;
    double y = start;
    for (const double h : heights) {
        // A cell that would pass limit, allowing Rounding, starts a new column unless the current
        // one is still empty, so a cell taller than limit takes a column alone; start offsets the
        // first column only.
        if (y + h > limit + Rounding && y > 0) {
            ++column;
            y = 0;
        }
        slots.push_back({column, y});
        y += h;
    }
    return slots;
}

std::size_t columnsOf(const std::vector<Slot>& slots) {
    // No slots still count as one column, so empty input yields one empty column.
    return slots.empty() ? 1 : slots.back().column + 1;
}

std::vector<Column> textColumns(const std::vector<Cell>& cells, double size, double limit,
                                PlacedGlyph::Role role) {
    std::vector<double> heights;
    heights.reserve(cells.size());
    for (const Cell& cell : cells)
        heights.push_back(cell.ems * size);
    std::vector<Slot> slots = flow(heights, 0, limit);
    if (columnsOf(slots) > 1) {
        // Run on: a column keeps a character's room at its foot, where a
        // 。 or 」 that would head the next column hangs instead.
        slots.clear();
        std::size_t column = 0;
        double y = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const double h = heights[i];
            const bool hangs = i > 0 && hangsAtFoot(cells[i]);
            // A hanging cell may reach limit; any other must end within limit - size, keeping an
            // em of foot room.
            const double room = hangs ? limit : limit - size;
            double tail = 0; // the marks that hang with it (ー。)
            // tail sums the hanging cells right after this one, so a character moves on when they
            // could not hang below it.
            for (std::size_t j = i + 1; !hangs && j < cells.size() && hangsAtFoot(cells[j]); ++j)
                tail += heights[j];
            // With size 10 and limit 100, a character at y 80 stays (90 fits room 90) and its 。
            // hangs at 90; at y 90 the character moves on, the 。 with it.
            if (y > 0 && (y + h > room + Rounding || y + h + tail > limit + Rounding)) {
                ++column;
                y = 0;
            }
            slots.push_back({column, y});
            y += h;
        }
    }
    std::vector<Column> columns(columnsOf(slots));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Column& column = columns[slots[i].column];
        addGlyph(column.items, cells[i], {0, slots[i].y, size, heights[i]}, size, role);
        column.height = std::max(column.height, slots[i].y + heights[i]);
    }
    for (Column& column : columns)
        column.width = size;
    return columns;
}

std::vector<Column> phraseColumns(const std::vector<Cell>& cells, double size, double limit,
                                  PlacedGlyph::Role role) {
    if (emsOf(cells) * size <= limit + Rounding)
        return textColumns(cells, size, limit, role);
    // Phrases in order, each moved on whole to a column that has room for it;
    // one taller than a column is broken as any text is.
    const std::vector<bool> starts = phraseStarts(cells);
    std::vector<Column> columns(1);
    double y = 0;
    const auto put = [&](const Cell& cell) {
        Column& column = columns.back();
        addGlyph(column.items, cell, {0, y, size, cell.ems * size}, size, role);
        y += cell.ems * size;
        column.height = std::max(column.height, y);
    };
    for (std::size_t begin = 0; begin < cells.size();) {
        std::size_t end = begin + 1;
        while (end < cells.size() && !starts[end])
            ++end;
        double height = 0;
        for (std::size_t i = begin; i < end; ++i)
            height += cells[i].ems * size;
        // A phrase too tall for what is left moves whole to a new column unless the column is
        // still empty.
        if (y > 0 && y + height > limit + Rounding) {
            columns.emplace_back();
            y = 0;
        }
        if (height <= limit + Rounding) {
            for (std::size_t i = begin; i < end; ++i)
                put(cells[i]);
        } else {
            const std::vector<Cell> part(cells.begin() + static_cast<std::ptrdiff_t>(begin),
                                         cells.begin() + static_cast<std::ptrdiff_t>(end));
            std::vector<Column> broken = textColumns(part, size, limit, role);
            // y is 0 here, from the start or from the column just opened, so with positive cell
            // heights the column dropped holds no glyphs.
            columns.pop_back();
            for (Column& c : broken)
                columns.push_back(std::move(c));
            y = columns.back().height;
        }
        begin = end;
    }
    for (Column& column : columns)
        column.width = size;
    return columns;
}

void addGlyph(PlacedPage& page, const Cell& cell, const Rect& rect, double size,
              PlacedGlyph::Role role) {
    if (cell.text.empty())
        return;
    // The glyph's size is the least of size and the rect's sides, so a short or narrow cell
    // shrinks it.
    page.glyphs.push_back(
        {cell.text, rect, std::min({size, rect.width, rect.height}), cell.form, role});
}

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

void addNumber(PlacedPage& page, std::u32string_view number, double size, double width) {
    if (number.empty())
        return;
    // A digit is half an em wide: one or two fill an em, three or four want more.
    const double wanted = size * std::max(1.0, 0.5 * static_cast<double>(number.size()));
    const double cell = std::min(width, wanted);
    page.glyphs.push_back({std::u32string(number),
                           {(width - cell) / 2, 0, cell, size},
                           std::min(size, cell),
                           {},
                           PlacedGlyph::Role::Text});
}

std::vector<Column> numberedColumns(std::size_t count, double width, std::u32string_view number,
                                    double numberSize, double numberWidth) {
    // At least one column, each width wide; the first takes the number and numberSize as its
    // height, even when number is empty.
    std::vector<Column> columns(std::max<std::size_t>(count, 1));
    for (Column& column : columns)
        column.width = width;
    addNumber(columns.front().items, number, numberSize, numberWidth);
    columns.front().height = numberSize;
    return columns;
}

} // namespace sorivan::typeset
