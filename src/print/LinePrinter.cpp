#include "print/LinePrinter.h"

#include "text/Cp932.h"

#include <stdexcept>
#include <vector>

namespace sorivan::print {

namespace {

constexpr char Tab = '\t';
constexpr char LineFeed = '\n';
constexpr char FormFeed = '\f';
constexpr char CarriageReturn = '\r';

using text::charLength;

} // namespace

LinePrinter::LinePrinter(PrintSurface& surface) : surface_(surface) {}

LinePrinter::~LinePrinter() {
    abort();
}

void LinePrinter::open() {
    if (open_) {
        throw std::logic_error("line printer already open");
    }
    surface_.beginDocument("");
    open_ = true;
    pending_.clear();
    x_ = 0;
    y_ = 0;
    lineHeight_ = 0;
    pageHasText_ = false;
    pagesWaiting_ = 0;
}

void LinePrinter::write(std::string_view text) {
    if (!open_) {
        throw std::logic_error("line printer not open");
    }
    // Control bytes never occur as the second byte of a CP932 character, so
    // the text can be scanned byte by byte.
    for (const char c : text) {
        switch (c) {
        case CarriageReturn:
            flushRun();
            break;
        case LineFeed:
            flushRun();
            newLine();
            break;
        case FormFeed:
            flushRun();
            newPage();
            break;
        case Tab:
            flushRun();
            tab();
            break;
        default:
            pending_ += c;
            break;
        }
    }
}

void LinePrinter::beginFreshPage() {
    if (!open_) {
        throw std::logic_error("line printer not open");
    }
    flushRun();
    if (pageHasText_) {
        newPage();
    }
    x_ = 0;
    y_ = 0;
    lineHeight_ = 0;
}

bool LinePrinter::fitsOnLine(std::string_view run) {
    if (!open_) {
        throw std::logic_error("line printer not open");
    }
    flushRun();
    return surface_.measureText(run).width <= surface_.pageWidth() - x_;
}

bool LinePrinter::fitsOnEmptyLine(std::string_view run) const {
    return surface_.measureText(run).width <= surface_.pageWidth();
}

void LinePrinter::close() {
    if (!open_) {
        return;
    }
    flushRun();
    // Pages begun after the last text would come out blank.
    pagesWaiting_ = 0;
    surface_.endDocument();
    open_ = false;
}

void LinePrinter::abort() noexcept {
    if (!open_) {
        return;
    }
    open_ = false;
    pending_.clear();
    pagesWaiting_ = 0;
    surface_.abortDocument();
}

void LinePrinter::flushRun() {
    std::string_view run = pending_;
    while (!run.empty()) {
        std::size_t n = fittingLength(run);
        if (n == 0 && x_ == 0) {
            // Not even one character fits on an empty line: cutting again
            // would never end, so that character gets a line of its own.
            n = charLength(run, 0);
        }
        if (n > 0) {
            drawPart(run.substr(0, n));
            run.remove_prefix(n);
        }
        if (!run.empty()) {
            newLine();
        }
    }
    pending_.clear();
}

// The longest head of run, in whole characters, that fits between x and the
// page's right edge.
std::size_t LinePrinter::fittingLength(std::string_view run) const {
    const int room = surface_.pageWidth() - x_;
    if (surface_.measureText(run).width <= room) {
        return run.size();
    }
    std::vector<std::size_t> ends;
    for (std::size_t pos = 0; pos < run.size(); pos += charLength(run, pos)) {
        ends.push_back(pos + charLength(run, pos));
    }
    // Widths grow with every character: find the last end that fits.
    std::size_t lo = 0;
    std::size_t hi = ends.size(); // ends[hi - 1] is the whole run, known not to fit
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (surface_.measureText(run.substr(0, ends[mid - 1])).width <= room) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return lo == 0 ? 0 : ends[lo - 1];
}

void LinePrinter::drawPart(std::string_view part) {
    const TextExtent extent = surface_.measureText(part);
    for (; pagesWaiting_ > 0; --pagesWaiting_)
        surface_.newPage();
    surface_.drawText(x_, y_, part);
    pageHasText_ = true;
    x_ += extent.width;
    if (extent.height > lineHeight_) {
        lineHeight_ = extent.height + 2;
    }
}

void LinePrinter::newLine() {
    const int advance = lineHeight_ > 0 ? lineHeight_ : surface_.charHeight();
    x_ = 0;
    y_ += advance;
    // The advance stands for the line just ended even when it was empty, so
    // that runs of empty lines cannot push the next text off the page.
    if (y_ > surface_.pageHeight() - 2 * advance) {
        newPage();
    }
    lineHeight_ = 0;
}

// The surface starts the page only once text is drawn on it, so the job
// never ends on a blank page; blank pages before text still come out.
void LinePrinter::newPage() {
    ++pagesWaiting_;
    x_ = 0;
    y_ = 0;
    pageHasText_ = false;
}

void LinePrinter::tab() {
    const int w = 8 * surface_.averageCharWidth();
    if (w <= 0) {
        return; // a font without width has no tab stops
    }
    x_ += w - ((x_ + w + 1) % w) + 1;
    if (x_ > surface_.pageWidth()) {
        newLine();
    }
}

} // namespace sorivan::print
