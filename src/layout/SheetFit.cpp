#include "layout/SheetFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sorivan::layout {

namespace {

constexpr std::size_t Unlimited = std::numeric_limits<std::size_t>::max();

// How many columns of `width` stand in `room`, at least a column gap apart.
std::size_t columnsIn(double room, double width, double gap) {
    if (room + typeset::Rounding < width)
        return 0;
    return 1 +
           static_cast<std::size_t>(std::floor((room - width) / (width + gap) + typeset::Rounding));
}

// The geometry at one scale, before the bands are chosen.
SheetFit geometryAt(const std::vector<BodyBlock>& blocks, const SheetHeader& header,
                    const std::optional<SheetHeader>& keyHeader, const typeset::Rect& area,
                    double scale) {
    SheetFit fit{SheetLengths(scale), 1, 0, 0, 0, 0, 0, false, 0, 0, {}, {}, {}, {}};
    const SheetLengths& l = fit.lengths;
    // At least a note's column: the key's left-over lines take these slots too.
    fit.columnWidth = l.note;
    for (const BodyBlock& block : blocks)
        fit.columnWidth = std::max(fit.columnWidth, block.width(l));
    const SheetHeader::Placed placed = header.place(l, area);
    fit.headerPages = placed.pages.empty() ? 0 : placed.pages.size() - 1;
    fit.headerReach = placed.reach;
    if (keyHeader)
        fit.headerReach = std::max(fit.headerReach, keyHeader->place(l, area).reach);
    const double room =
        fit.headerReach > 0 ? area.width - fit.headerReach - l.headerGap : area.width;
    // Every later page repeats the header's short form, unless it leaves no
    // room for a column beside it.
    if (!header.empty()) {
        fit.continuationReach = header.continuation().place(l, area).reach;
        if (keyHeader)
            fit.continuationReach =
                std::max(fit.continuationReach, keyHeader->continuation().place(l, area).reach);
    }
    fit.capacity = columnsIn(area.width - fit.continuationReach -
                                 (fit.continuationReach > 0 ? l.headerGap : 0),
                             fit.columnWidth, l.columnGap);
    if (fit.capacity == 0) {
        fit.continuationReach = 0;
        fit.capacity = columnsIn(area.width, fit.columnWidth, l.columnGap);
    }
    fit.firstCapacity = columnsIn(room, fit.columnWidth, l.columnGap);
    fit.bodyOnNextPage = fit.firstCapacity == 0;
    if (fit.bodyOnNextPage)
        fit.firstCapacity = fit.capacity;
    return fit;
}

// Bands share the page's height.
void setBands(SheetFit& fit, std::size_t bands, const typeset::Rect& area) {
    fit.bands = bands;
    fit.bandHeight = (area.height - static_cast<double>(bands - 1) * fit.lengths.bandGap) /
                     static_cast<double>(bands);
}

// The tallest thing a band must hold in one piece: a number and one square.
bool bandsHold(const SheetFit& fit) {
    const SheetLengths& l = fit.lengths;
    const double cell = std::max({l.square, l.kana, l.question, l.frameCell, l.note});
    return fit.capacity > 0 && fit.bandHeight + typeset::Rounding >= l.number + l.inner + cell;
}

// Blocks in order into the slots: a band takes at most `cap` columns, a
// block that does not fit its band's rest starts the next band, and only a
// block wider than a whole band runs on across bands. `from` continues the
// placing of `blocks` where an earlier one ended.
struct Cursor {
    std::size_t page = 0;
    std::size_t band = 0;
    std::size_t used = 0;
};

// `caps`: the most columns each band takes, page by page; past its end, no limit.
// With `slots` null, only the cursor moves: the fit tries many sizes.
void assign(const SheetFit& fit, const std::vector<BodyBlock>& blocks,
            const std::vector<std::size_t>& caps, Cursor& at,
            std::vector<std::vector<ColumnSlot>>* slots) {
    if (slots)
        slots->reserve(slots->size() + blocks.size());
    const auto capacity = [&](std::size_t page) {
        return std::max<std::size_t>(1, page == 0 ? fit.firstCapacity : fit.capacity);
    };
    const auto nextBand = [&] {
        at.used = 0;
        if (++at.band == fit.bands) {
            at.band = 0;
            ++at.page;
        }
    };
    for (const BodyBlock& block : blocks) {
        const std::size_t k = block.columns(fit.lengths, fit.bandHeight);
        const std::size_t band = at.page * fit.bands + at.band;
        const std::size_t cap = band < caps.size() ? caps[band] : Unlimited;
        const std::size_t room = std::min(cap, capacity(at.page));
        if (at.used > 0 && (at.used + k > std::max(room, k) || at.used + k > capacity(at.page)))
            nextBand();
        std::vector<ColumnSlot>* mine = slots ? &slots->emplace_back() : nullptr;
        for (std::size_t c = 0; c < k; ++c) {
            if (at.used >= capacity(at.page))
                nextBand();
            if (mine)
                mine->push_back({at.page, at.band, at.used});
            ++at.used;
        }
    }
}

std::vector<std::vector<ColumnSlot>> assign(const SheetFit& fit,
                                            const std::vector<BodyBlock>& blocks,
                                            const std::vector<std::size_t>& caps, Cursor& at) {
    std::vector<std::vector<ColumnSlot>> slots;
    assign(fit, blocks, caps, at, &slots);
    return slots;
}

std::size_t pagesOf(const std::vector<std::vector<ColumnSlot>>& slots) {
    std::size_t pages = 1;
    for (const std::vector<ColumnSlot>& block : slots)
        for (const ColumnSlot& slot : block)
            pages = std::max(pages, slot.page + 1);
    return pages;
}

// The question pages at a scale and band count; none when the bands cannot
// hold a question at all, or would give one more columns than `most` allows.
std::size_t pagesAt(const SheetFit& fit, const std::vector<BodyBlock>& blocks,
                    const std::vector<std::size_t>& most) {
    if (!bandsHold(fit))
        return Unlimited;
    for (std::size_t b = 0; b < blocks.size(); ++b)
        if (most[b] != Unlimited && blocks[b].columns(fit.lengths, fit.bandHeight) > most[b])
            return Unlimited;
    Cursor at;
    assign(fit, blocks, {}, at, nullptr);
    return fit.headerPages + (fit.bodyOnNextPage ? 1 : 0) + at.page + 1;
}

// What the fit is asked to place, with the most columns each block may take.
struct FitInput {
    const std::vector<BodyBlock>& blocks;
    const SheetHeader& header;
    const std::optional<SheetHeader>& keyHeader;
    const typeset::Rect& area;
    std::vector<std::size_t> most;
};

constexpr double Smallest = SheetLengths::SmallestScale;
constexpr double Largest = SheetLengths::LargestScale;
// More bands than this never help: each would hold less than a question.
constexpr std::size_t MostBands = 24;

// A question that fits the page's height at the smallest size is never
// split, but a sentence may go on in further columns of its own, so that one
// long sentence does not take every band's room: the others keep their bands.
std::vector<std::size_t> mostColumns(const std::vector<BodyBlock>& blocks,
                                     const typeset::Rect& area, bool runOn) {
    const SheetLengths smallest(Smallest);
    std::vector<std::size_t> most;
    for (const BodyBlock& block : blocks) {
        // A part's heading may run on over columns of its own.
        if (block.runsOn() || block.columns(smallest, area.height) > 1)
            most.push_back(Unlimited);
        else
            most.push_back(runOn && block.isSentence() ? Unlimited : 1);
    }
    return most;
}

SheetFit geometryAt(const FitInput& in, double scale) {
    return geometryAt(in.blocks, in.header, in.keyHeader, in.area, scale);
}

// The bands: as few as a scale allows, since every band more shortens
// the columns; 0 when no count gives `limit` pages or fewer.
std::size_t bandsFor(const FitInput& in, double scale, std::size_t limit) {
    SheetFit fit = geometryAt(in, scale);
    for (std::size_t bands = 1; bands <= MostBands; ++bands) {
        setBands(fit, bands, in.area);
        if (!bandsHold(fit))
            break; // and no more bands will
        if (pagesAt(fit, in.blocks, in.most) <= limit)
            return bands;
    }
    return 0;
}

// The fewest pages the questions can take at the smallest size.
std::size_t fewestPages(const FitInput& in) {
    std::size_t fewest = Unlimited;
    SheetFit fit = geometryAt(in, Smallest);
    for (std::size_t bands = 1; bands <= MostBands; ++bands) {
        setBands(fit, bands, in.area);
        if (!bandsHold(fit))
            break;
        fewest = std::min(fewest, pagesAt(fit, in.blocks, in.most));
    }
    return fewest;
}

// The scale: the largest size at which the questions still take no more
// than the fewest pages. A teacher wants one sheet a quiz first, then
// squares a child can write in.
double bestScale(const FitInput& in, std::size_t fewest) {
    if (fewest == Unlimited)
        return Smallest;
    if (bandsFor(in, Largest, fewest) > 0)
        return Largest;
    // Finer steps than these give the same sheet to the eye.
    constexpr int Steps = 16;
    double best = Smallest;
    double high = Largest;
    for (int step = 0; step < Steps; ++step) {
        const double mid = (best + high) / 2;
        (bandsFor(in, mid, fewest) > 0 ? best : high) = mid;
    }
    return best;
}

// Each page's share of the columns over its bands; the upper bands take
// the odd columns: 11 as 6 and 5. The first page's header leaves it fewer
// columns a band.
std::vector<std::size_t> evenCaps(const SheetFit& fit, std::size_t pagesTaken) {
    std::size_t columns = 0;
    for (const std::vector<ColumnSlot>& block : fit.slots)
        columns += block.size();
    std::vector<std::size_t> caps(pagesTaken * fit.bands);
    std::size_t left = columns;
    for (std::size_t p = 0; p < pagesTaken; ++p) {
        const std::size_t capacity = p == 0 ? fit.firstCapacity : fit.capacity;
        const std::size_t share = (left + pagesTaken - p - 1) / (pagesTaken - p);
        for (std::size_t b = 0; b < fit.bands; ++b) {
            const std::size_t even = share / fit.bands + (b < share % fit.bands ? 1 : 0);
            caps[p * fit.bands + b] = std::clamp<std::size_t>(even, 1, capacity);
            left -= std::min(left, caps[p * fit.bands + b]);
        }
    }
    return caps;
}

// The spacing: the questions spread over the pages they take, each page's
// share over its bands, so that no band (and no last page) holds a few alone.
// Returns the pages the questions take.
std::size_t spreadEvenly(SheetFit& fit, const std::vector<BodyBlock>& blocks) {
    Cursor at;
    fit.slots = assign(fit, blocks, {}, at);
    const std::size_t pagesTaken = fit.bodyPages();
    std::vector<std::size_t> caps = evenCaps(fit, pagesTaken);
    // Blocks that do not fill their bands exactly may need a column more a band.
    for (bool more = true; more;) {
        Cursor even;
        std::vector<std::vector<ColumnSlot>> slots = assign(fit, blocks, caps, even);
        if (pagesOf(slots) <= pagesTaken) {
            fit.caps = caps;
            fit.slots = std::move(slots);
            break;
        }
        more = false;
        for (std::size_t b = 0; b < caps.size(); ++b)
            if (caps[b] < (b < fit.bands ? fit.firstCapacity : fit.capacity)) {
                ++caps[b];
                more = true;
            }
    }
    return pagesTaken;
}

// A band's columns share its width: the first at the right beside the
// header, the last at the left edge, unless the band has so few that
// they would stand apart; then the widest spacing that still reads as
// one sheet, from the right.
void setPitches(SheetFit& fit, const std::vector<BodyBlock>& blocks, const typeset::Rect& area,
                std::size_t pagesTaken) {
    fit.pitch.assign(pagesTaken, 0);
    std::vector<std::size_t> most(pagesTaken, 0);
    fit.bandFrames.assign(pagesTaken * fit.bands, 0);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        for (const ColumnSlot& slot : fit.slots[b])
            most[slot.page] = std::max(most[slot.page], slot.column + 1);
        // A sentence keeps the sheet's frame length in whatever columns it takes.
        if (fit.slots[b].size() == 1 || blocks[b].isSentence()) {
            const ColumnSlot& slot = fit.slots[b].front();
            std::size_t& frame = fit.bandFrames[slot.page * fit.bands + slot.band];
            frame = std::max(frame, blocks[b].frameCells());
        }
    }
    for (std::size_t p = 0; p < pagesTaken; ++p) {
        const double room = fit.right(p, area) - area.x;
        const double widest = fit.lengths.widestPitch(fit.columnWidth);
        // 0: a page without questions, spaced by what the key puts there.
        if (most[p] == 0)
            fit.pitch[p] = 0;
        else if (most[p] == 1)
            fit.pitch[p] = widest;
        else
            fit.pitch[p] =
                std::min(widest, (room - fit.columnWidth) / static_cast<double>(most[p] - 1));
    }
}

} // namespace

std::size_t SheetFit::bodyPages() const {
    return pagesOf(slots);
}

std::size_t SheetFit::questionPages() const {
    return headerPages + (bodyOnNextPage ? 1 : 0) + bodyPages();
}

bool SheetFit::continued(std::size_t page) const {
    return continuationReach > 0 && (page > 0 || bodyOnNextPage);
}

double SheetFit::right(std::size_t page, const typeset::Rect& area) const {
    if (page == 0 && !bodyOnNextPage && headerReach > 0)
        return area.right() - headerReach - lengths.headerGap;
    if (continued(page))
        return area.right() - continuationReach - lengths.headerGap;
    return area.right();
}

double SheetFit::top(std::size_t band, const typeset::Rect& area) const {
    return area.y + static_cast<double>(band) * (bandHeight + lengths.bandGap);
}

SheetFit fitSheet(const std::vector<BodyBlock>& blocks, const SheetHeader& header,
                  const std::optional<SheetHeader>& keyHeader, const typeset::Rect& area) {
    // Sentences run on only where that saves a page: else each keeps its
    // column whole, at the size the sheet allows.
    const FitInput whole{blocks, header, keyHeader, area, mostColumns(blocks, area, false)};
    const FitInput runOn{blocks, header, keyHeader, area, mostColumns(blocks, area, true)};
    const std::size_t fewest = fewestPages(runOn);
    const FitInput& in = fewestPages(whole) <= fewest ? whole : runOn;
    const double best = bestScale(in, fewest);
    const std::size_t bestBands =
        fewest == Unlimited ? 1 : std::max<std::size_t>(1, bandsFor(in, best, fewest));

    SheetFit fit = geometryAt(blocks, header, keyHeader, area, best);
    setBands(fit, bestBands, area);
    const std::size_t pagesTaken = spreadEvenly(fit, blocks);
    setPitches(fit, blocks, area, pagesTaken);
    return fit;
}

std::vector<std::vector<ColumnSlot>> continueFit(const SheetFit& fit,
                                                 const std::vector<BodyBlock>& blocks) {
    // On a page of their own: columns added beside the questions would
    // change the spacing the key shares with the question pages.
    Cursor at;
    if (!fit.slots.empty())
        at.page = fit.bodyPages();
    return assign(fit, blocks, fit.caps, at);
}

} // namespace sorivan::layout
