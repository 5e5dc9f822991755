#pragma once
// The font's own vertical forms: its `vert`/`vrt2` alternates, found by
// shaping each character top to bottom, and told apart (turned or moved)
// by comparing the alternate's outline box with the plain glyph's.

#include "typeset/VerticalMetrics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace sorivan::typeset {

class HarfBuzzMetrics : public VerticalMetrics {
public:
    // The font's tables by their OpenType tag; an empty string for a table
    // the font lacks. With no usable font every form is the hand-made one.
    using TableSource = std::function<std::string(std::uint32_t tag)>;
    explicit HarfBuzzMetrics(TableSource tables);
    ~HarfBuzzMetrics() override;
    HarfBuzzMetrics(const HarfBuzzMetrics&) = delete;
    HarfBuzzMetrics& operator=(const HarfBuzzMetrics&) = delete;

    VerticalForm form(char32_t c) const override;

    // Whether the font was read and has glyphs; false means hand-made forms only.
    bool usable() const;

private:
    struct Font;
    VerticalForm shaped(char32_t c) const;

    std::unique_ptr<Font> font_;
    mutable std::unordered_map<char32_t, VerticalForm> forms_;
};

} // namespace sorivan::typeset
