#pragma once
// The paper the vertical sheet is laid out on, in millimetres.

#include "typeset/PlacedSheet.h"

namespace sorivan::layout {

struct PageGeometry {
    double width = 0; // the paper in its orientation
    double height = 0;
    typeset::Rect
        printable; // what a printer can reach, inside the paper: the page set-up's margins
};

} // namespace sorivan::layout
