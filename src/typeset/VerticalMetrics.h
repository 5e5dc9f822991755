#pragma once
// What the layout asks of a font: how each character stands in a column.
// Every character takes one square cell of the font's size; the layout
// decides the cells, the font only each character's form in its cell.

#include "typeset/VerticalForm.h"

namespace sorivan::typeset {

class VerticalMetrics {
public:
    virtual ~VerticalMetrics() = default;
    virtual VerticalForm form(char32_t c) const = 0;
};

} // namespace sorivan::typeset
