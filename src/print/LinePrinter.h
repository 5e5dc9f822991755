#pragma once
// A text output onto printer pages: takes written CP932 text and places it
// line by line from the top, starting new lines and pages by itself.

#include <string>
#include <string_view>

#include "print/PrintSurface.h"

namespace sorivan::print {

class LinePrinter {
public:
    explicit LinePrinter(PrintSurface& surface);
    // A job still open here failed half way; it is cancelled.
    ~LinePrinter();
    LinePrinter(const LinePrinter&) = delete;
    LinePrinter& operator=(const LinePrinter&) = delete;

    // Starts the job (empty document name) and its first page.
    void open();
    // CR ends a run, LF starts a line, FF a page, TAB moves to the next stop.
    // Throws std::logic_error when the device is not open.
    void write(std::string_view text);
    // Moves to the top of a new page, or, when nothing has been drawn on the
    // current page yet, to the top of this one: a page break that never
    // leaves a blank page. Throws std::logic_error when the device is not open.
    void beginFreshPage();
    // Whether run, written next, would stay on the line being written, and
    // whether it fits an empty line at all.
    bool fitsOnLine(std::string_view run);
    bool fitsOnEmptyLine(std::string_view run) const;
    // Ends the job so that the last page holding text comes out; pages begun
    // after it, on which nothing was drawn, are left out.
    void close();
    // Cancels an open job; later jobs on the surface still work.
    void abort() noexcept;

    bool isOpen() const { return open_; }

private:
    void flushRun();
    void drawPart(std::string_view part);
    void newLine();
    void newPage();
    void tab();
    std::size_t fittingLength(std::string_view run) const;

    PrintSurface& surface_;
    std::string pending_;
    int x_ = 0;
    int y_ = 0;
    int lineHeight_ = 0;
    bool pageHasText_ = false;
    // Pages begun but not yet started on the surface.
    int pagesWaiting_ = 0;
    bool open_ = false;
};

} // namespace sorivan::print
