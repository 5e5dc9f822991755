/*
 * Gives each character its vertical form by fixed rules, with no font read. The checks run in
 * order: the four commas and full stops shift furthest, then the small kana shift a little, then
 * the listed marks and brackets turn. Anything else stays upright.
 */
#include "typeset/HandForms.h"

#include <string_view>

namespace sorivan::typeset {

namespace {

constexpr std::u32string_view Small =
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ";
constexpr std::u32string_view Turned =
    U"ー〜～…‥—―‐－＝（）「」『』【】〔〕［］｛｝〈〉《》＜＞｟｠〘〙〖〗：；＿";

} // namespace

VerticalForm handForm(char32_t c) {
    if (c == U'、' || c == U'。' || c == U'，' || c == U'．')
        return {VerticalForm::Kind::Shifted, 0.6, -0.6};
    if (Small.find(c) != std::u32string_view::npos)
        return {VerticalForm::Kind::Shifted, 0.1, -0.1};
    if (Turned.find(c) != std::u32string_view::npos)
        return {VerticalForm::Kind::Rotated, 0, 0};
    return {};
}

} // namespace sorivan::typeset
