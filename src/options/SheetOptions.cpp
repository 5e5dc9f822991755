/*
 * Builds a sheet's starting options for a layout, and the one page layout from paper, orientation
 * and printer margins in millimetres.
 */
#include "options/SheetOptions.h"

#include "options/PageSetup.h"

namespace sorivan::options {

SheetOptions SheetOptions::forLayout(SheetLayout layout) {
    SheetOptions options;
    options.layout = layout;
    if (layout != SheetLayout::Text)
        options.orientation = QPageLayout::Landscape;
    return options;
}

QPageLayout SheetOptions::pageLayout() const {
    return QPageLayout(pageSize(paper), orientation, printerMargins(), QPageLayout::Millimeter);
}

} // namespace sorivan::options
