#pragma once
// How one character stands in a vertical column.

namespace sorivan::typeset {

struct VerticalForm {
    enum class Kind {
        Upright, // as in horizontal text
        Rotated, // turned 90° clockwise about the middle of its cell
        Shifted, // upright, moved within its cell (、。 and the small kana)
    };
    Kind kind = Kind::Upright;
    // The move after any turn, in ems, x to the right and y downwards.
    double dx = 0;
    double dy = 0;

    bool operator==(const VerticalForm&) const = default;
};

} // namespace sorivan::typeset
