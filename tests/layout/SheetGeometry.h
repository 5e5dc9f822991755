#pragma once
// Rectangles on a laid-out page, compared with a little slack for rounding,
// and the questions' numbers read off it.

#include "layout/PageGeometry.h"
#include "typeset/PlacedSheet.h"

#include <algorithm>
#include <string_view>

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

// A question's number as the text sets it: digits only.
inline bool isNumber(const typeset::PlacedGlyph& g) {
    return g.role == typeset::PlacedGlyph::Role::Text && !g.text.empty() &&
           std::all_of(g.text.begin(), g.text.end(),
                       [](char32_t c) { return c >= U'0' && c <= U'9'; });
}

inline int valueOf(std::u32string_view digits) {
    int n = 0;
    for (const char32_t c : digits)
        n = n * 10 + static_cast<int>(c - U'0');
    return n;
}

} // namespace sorivan::layout
