#pragma once
// Rectangles on a laid-out page, compared with a little slack for rounding.

#include "layout/PageGeometry.h"
#include "typeset/PlacedSheet.h"

namespace sorivan::layout {

// A paper in its orientation inside the PDF's margins.
inline PageGeometry paper(double width, double height) {
    return {width, height, {6.35, 12.7, width - 12.7, height - 25.4}};
}

// Wholly within area, and not empty.
inline bool inside(const typeset::Rect& r, const typeset::Rect& area) {
    const double e = 1e-6;
    return r.x >= area.x - e && r.y >= area.y - e && r.right() <= area.right() + e &&
           r.bottom() <= area.bottom() + e && r.width > 0 && r.height > 0;
}

// Sharing more than an edge.
inline bool overlap(const typeset::Rect& a, const typeset::Rect& b) {
    const double e = 1e-6;
    return a.x < b.right() - e && b.x < a.right() - e && a.y < b.bottom() - e &&
           b.y < a.bottom() - e;
}

} // namespace sorivan::layout
