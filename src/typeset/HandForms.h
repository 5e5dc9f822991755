#pragma once
// The vertical forms by hand, for a character whose font has no vertical
// alternate of its own, and for any font when none can be read.

#include "typeset/VerticalForm.h"
#include "typeset/VerticalMetrics.h"

namespace sorivan::typeset {

// 、。 and the small kana shift to the upper right; long vowel marks, waves,
// dashes, ellipses and brackets turn; everything else stands upright.
VerticalForm handForm(char32_t c);

class HandForms : public VerticalMetrics {
public:
    VerticalForm form(char32_t c) const override { return handForm(c); }
};

} // namespace sorivan::typeset
