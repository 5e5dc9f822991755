#pragma once
// Where the sheet's geometry is decided, in three steps: the scale (the
// largest at which the questions take the fewest pages), the bands (as few
// as that scale allows, sharing the page's height) and the spacing (the
// questions spread evenly over the bands, the columns over the width).

#include "layout/BodyBlock.h"
#include "layout/SheetHeader.h"
#include "layout/SheetLengths.h"

#include <optional>

namespace sorivan::layout {

// Where one column of a block stands.
struct ColumnSlot {
    std::size_t page = 0; // of the body's pages, from the first
    std::size_t band = 0;
    std::size_t column = 0; // from the right
};

struct SheetFit {
    SheetLengths lengths;
    std::size_t bands = 1;
    double bandHeight = 0;
    double columnWidth = 0;
    // Pages the questions' header fills before the page the body starts on.
    std::size_t headerPages = 0;
    // How far the header (the key's too, when longer) reaches on the body's first page,
    // and its short form on every later page; 0 where none stands.
    double headerReach = 0;
    double continuationReach = 0;
    // The first page of the body has no room beside the header: it starts on the next.
    bool bodyOnNextPage = false;
    // The most columns each of the body's pages may take a band, and the spacing chosen.
    std::size_t firstCapacity = 0;
    std::size_t capacity = 0;
    std::vector<std::size_t> caps; // the most columns each band takes, page by page
    std::vector<double> pitch;
    std::vector<std::vector<ColumnSlot>> slots; // per block
    std::vector<std::size_t> bandFrames;        // per band of the body, page by page

    std::size_t bodyPages() const;
    // The question pages: header pages and body pages.
    std::size_t questionPages() const;
    // Whether body page `page` repeats the header's short form.
    bool continued(std::size_t page) const;
    // The right edge of a body page's first column, and a band's top.
    double right(std::size_t page, const Rect& area) const;
    double top(std::size_t band, const Rect& area) const;
};

// The questions' blocks, their header, and the key's header when a key follows.
SheetFit fitSheet(const std::vector<BodyBlock>& blocks, const SheetHeader& header,
                  const std::optional<SheetHeader>& keyHeader, const Rect& area);

// The slots of blocks that follow the questions on the key, with the same
// geometry, from the page after the questions'.
std::vector<std::vector<ColumnSlot>> continueFit(const SheetFit& fit,
                                                 const std::vector<BodyBlock>& blocks);

} // namespace sorivan::layout
