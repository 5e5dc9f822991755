#pragma once
// The window icon's pixels, decoded from data/icons at build time (see
// EmbedIcon.cpp), so start-up copies them instead of decoding PNGs.

#include <cstdint>
#include <span>

namespace sorivan::icon {

struct IconImage {
    int side;                    // square, in pixels
    const std::uint32_t* pixels; // side * side, premultiplied ARGB, by rows
};

// Smallest first.
std::span<const IconImage> iconImages();

} // namespace sorivan::icon
