#pragma once
// The vertical sheet placed on its pages: every length in millimetres from
// the paper's top left corner, y downwards.

#include "typeset/VerticalForm.h"

#include <string>
#include <vector>

namespace sorivan::typeset {

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool operator==(const Rect&) const = default;
};

struct PlacedGlyph {
    enum class Role {
        Text,   // from the quiz text: title, notes, numbers, questions
        Answer, // an answer on the key pages
        Fixed,  // what the sheet adds: the instruction, labels, "解答"
    };
    // One character, or two digits side by side (縦中横).
    std::u32string text;
    // The cell the character is centred in.
    Rect cell;
    // The character's size, its em; at most the cell's.
    double size = 0;
    VerticalForm form;
    Role role = Role::Text;
};

struct PlacedBox {
    enum class Kind {
        Square, // a マス for one kanji, with a dotted cross
        Frame,  // for a reading, a name, a date or a score
    };
    Kind kind = Kind::Frame;
    Rect rect;
};

struct PlacedLine {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};

struct PlacedPage {
    std::vector<PlacedGlyph> glyphs;
    std::vector<PlacedBox> boxes;
    std::vector<PlacedLine> lines;
};

struct PlacedSheet {
    std::vector<PlacedPage> pages;
    // How many of the pages, from the first, hold the questions; the key follows.
    std::size_t questionPages = 0;
};

} // namespace sorivan::typeset
