#pragma once
// A text as the cells of a vertical column, measured in ems so that one
// reading of the font's forms serves every size the fit tries.

#include "typeset/PlacedSheet.h"
#include "typeset/VerticalMetrics.h"

#include <string>
#include <string_view>
#include <vector>

namespace sorivan::typeset {

// Lengths are sums of products: one that should meet a limit exactly may
// pass it by rounding, and is let through by this much.
inline constexpr double Rounding = 1e-9;

struct Cell {
    double ems = 1;      // the cell's height; half for a narrow space
    std::u32string text; // empty: a space, nothing drawn
    VerticalForm form;
    bool joined = false; // goes on a unit begun in the cell before (the .5 of 12.5)
};

// Half-width katakana as their full-width forms, a sound mark joined to the
// kana before it (ｶﾞ → ガ) so that neither stands in a cell of its own.
std::u32string fullWidthKana(std::u32string_view text);

// One character in a cell of its own; Latin letters and digits stand upright.
Cell cellOf(char32_t c, const VerticalMetrics& metrics);
// Every character a cell, two digits on their own side by side in one, a
// short decimal number (12.5) upright in cells of at most two characters
// that never part.
std::vector<Cell> cellsOf(std::u32string_view text, const VerticalMetrics& metrics);

double emsOf(const std::vector<Cell>& cells);

// 。、」）ー, the small kana and their kind: never at the head of a column,
// they hang at the foot of the one before.
bool hangsAtFoot(const Cell& cell);

// Where each item of a flow goes: its column (0 the first) and its top in
// that column. The first column starts at `start`, the others at 0; an
// item taller than `limit` still gets a column of its own.
struct Slot {
    std::size_t column = 0;
    double y = 0;
};
std::vector<Slot> flow(const std::vector<double>& heights, double start, double limit);
// How many columns a flow's slots take: at least one.
std::size_t columnsOf(const std::vector<Slot>& slots);

// A column of the sheet before it is placed: its items from its own top
// left corner.
struct Column {
    double width = 0;
    double height = 0;
    PlacedPage items;
};

// A text in columns of `size`, each at most `limit` tall; no column headed
// by a character that hangs at the foot.
std::vector<Column> textColumns(const std::vector<Cell>& cells, double size, double limit,
                                PlacedGlyph::Role role);

// The same, broken only between phrases (where a run of hiragana ends, or
// after a space), unless a phrase alone is taller than a column.
std::vector<Column> phraseColumns(const std::vector<Cell>& cells, double size, double limit,
                                  PlacedGlyph::Role role);

void addGlyph(PlacedPage& page, const Cell& cell, const Rect& rect, double size,
              PlacedGlyph::Role role);

// Everything of `from` moved by dx, dy onto `to`.
void translate(PlacedPage& to, const PlacedPage& from, double dx, double dy);

// A question's number at the top of its column: the digits side by side in
// one cell across the column's `width` (condensed when they need more).
void addNumber(PlacedPage& page, std::u32string_view number, double size, double width);

// A question's `count` columns of `width`, its number at the top of the
// first, `numberSize` tall across `numberWidth`.
std::vector<Column> numberedColumns(std::size_t count, double width, std::u32string_view number,
                                    double numberSize, double numberWidth);

} // namespace sorivan::typeset
