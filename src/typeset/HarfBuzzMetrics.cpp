/*
 * Reads a font through HarfBuzz from tables handed in by tag. It finds a character's vertical form
 * by shaping that character alone, top to bottom, with `vert` and `vrt2` on. When the shaped glyph
 * differs from the plain one, the two outline boxes are compared: a box whose width and height
 * have swapped is a turn about the em box's middle, and any other offset beyond a small margin is
 * a shift. Results are kept per character in forms_, and every case the font cannot answer falls
 * back to handForm.
 */
#include "typeset/HarfBuzzMetrics.h"

#include "typeset/HandForms.h"

#include <hb-ot.h>
#include <hb.h>

#include <cmath>
#include <cstdlib>

namespace sorivan::typeset {

// The face's table callback points at `tables` inside this struct, so the struct stays behind a
// unique_ptr and never moves. The destructor body frees buffer, font and face before the members,
// and so before `tables`.
struct HarfBuzzMetrics::Font {
    TableSource tables;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
    double upem = 1000;

    ~Font() {
        hb_buffer_destroy(buffer);
        hb_font_destroy(font);
        hb_face_destroy(face);
    }
};

namespace {

// Called by HarfBuzz for each table it needs; an empty string gives no blob. DUPLICATE copies the
// bytes, because `bytes` dies when this returns.
hb_blob_t* tableOf(hb_face_t*, hb_tag_t tag, void* user) {
    const auto& tables = *static_cast<const HarfBuzzMetrics::TableSource*>(user);
    const std::string bytes = tables(tag);
    if (bytes.empty())
        return nullptr;
    return hb_blob_create(bytes.data(), static_cast<unsigned>(bytes.size()),
                          HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
}

struct Box {
    double x0, y0, x1, y1; // ems, y upwards
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
    double cx() const { return (x0 + x1) / 2; }
    double cy() const { return (y0 + y1) / 2; }
};

} // namespace

HarfBuzzMetrics::HarfBuzzMetrics(TableSource tables) : font_(std::make_unique<Font>()) {
    font_->tables = std::move(tables);
    font_->face = hb_face_create_for_tables(tableOf, &font_->tables, nullptr);
    // Font units per em; every extent below is divided by it to get ems.
    font_->upem = hb_face_get_upem(font_->face);
    font_->font = hb_font_create(font_->face);
    font_->buffer = hb_buffer_create();
}

HarfBuzzMetrics::~HarfBuzzMetrics() = default;

bool HarfBuzzMetrics::usable() const {
    return hb_face_get_glyph_count(font_->face) > 0;
}

// The cache is filled on first ask, so each character is shaped at most once per font.
VerticalForm HarfBuzzMetrics::form(char32_t c) const {
    const auto known = forms_.find(c);
    if (known != forms_.end())
        return known->second;
    const VerticalForm f = shaped(c);
    forms_.emplace(c, f);
    return f;
}

VerticalForm HarfBuzzMetrics::shaped(char32_t c) const {
    hb_font_t* font = font_->font;
    hb_codepoint_t plain = 0;
    // With no glyph of its own the character is drawn from another face, so this font's alternates
    // say nothing about it.
    if (!usable() || !hb_font_get_nominal_glyph(font, c, &plain))
        return handForm(c); // drawn from another face: its alternates are unknown

    hb_buffer_t* buffer = font_->buffer;
    // The one buffer is reused for every character, so it is emptied first.
    hb_buffer_clear_contents(buffer);
    const auto codepoint = static_cast<std::uint32_t>(c);
    hb_buffer_add_utf32(buffer, &codepoint, 1, 0, 1);
    hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
    hb_buffer_set_script(buffer, HB_SCRIPT_HAN);
    hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
    const hb_feature_t features[] = {{HB_TAG('v', 'e', 'r', 't'), 1, 0, ~0u},
                                     {HB_TAG('v', 'r', 't', '2'), 1, 0, ~0u}};
    hb_shape(font, buffer, features, 2);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    // More than one glyph out, or the plain glyph unchanged, means the font has no vertical
    // alternate for this character.
    if (count != 1 || info[0].codepoint == plain)
        return handForm(c); // no alternate of the font's own

    const auto boxOf = [&](hb_codepoint_t glyph, Box& box) {
        hb_glyph_extents_t e{};
        // An empty outline, such as a space's, gives no box to compare, and the hand form is used.
        if (!hb_font_get_glyph_extents(font, glyph, &e) || e.width == 0 || e.height == 0)
            return false;
        const double u = font_->upem;
        // HarfBuzz gives y_bearing as the top and a negative height, so y0 here is the bottom and
        // y1 the top.
        box = {e.x_bearing / u, (e.y_bearing + e.height) / u, (e.x_bearing + e.width) / u,
               e.y_bearing / u};
        return true;
    };
    Box p{};
    Box a{};
    if (!boxOf(plain, p) || !boxOf(info[0].codepoint, a))
        return handForm(c);

    // The em box's middle, about which a turned glyph turns.
    hb_font_extents_t h{};
    hb_font_get_h_extents(font, &h);
    const double u = font_->upem;
    // mx is half the plain advance and my lies midway between ascender and descender. For example,
    // upem 1000, advance 1000, ascender 880 and descender -120 give mx 0.5 and my 0.38.
    const double mx = hb_font_get_glyph_h_advance(font, plain) / u / 2;
    const double my = (h.ascender + h.descender) / u / 2;

    // Turned: the alternate's box is the plain one's on its side.
    const double tolerance = 0.12;
    // A near-square plain box looks the same turned or not, so only a clearly flat one can be
    // called turned. The tolerance is 0.12 em.
    const bool flat = std::abs(p.width() - p.height()) > tolerance;
    // For example, a plain box 0.8 wide and 0.1 tall, with an alternate 0.1 wide and 0.8 tall,
    // counts as turned.
    const bool turned = flat && std::abs(a.width() - p.height()) < tolerance &&
                        std::abs(a.height() - p.width()) < tolerance;
    if (turned) {
        // Clockwise about (mx, my), y upwards: (x, y) -> (mx + y - my, my - x + mx).
        const double cx = mx + p.cy() - my;
        const double cy = my - p.cx() + mx;
        return {VerticalForm::Kind::Rotated, a.cx() - cx, -(a.cy() - cy)};
    }
    // The move is the difference of centres, with y negated because the form's y runs downwards.
    const double dx = a.cx() - p.cx();
    const double dy = -(a.cy() - p.cy());
    // Under 0.02 em both ways counts as no move, so the form is plain upright.
    if (std::abs(dx) < 0.02 && std::abs(dy) < 0.02)
        return {};
    return {VerticalForm::Kind::Shifted, dx, dy};
}

} // namespace sorivan::typeset
