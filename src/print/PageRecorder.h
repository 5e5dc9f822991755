#pragma once
// The line printer device's pages kept as drawn instead of printed, measured
// on the surface they will be drawn on: the device decides where pages
// break, and the pages are then drawn in whatever order and number the
// print dialog asked for, or handed on as they are finished.

#include "print/PrintSurface.h"

#include <string>
#include <vector>

namespace sorivan::print {

struct TextRun {
    int x = 0;
    int y = 0;
    std::string bytes;
    bool operator==(const TextRun&) const = default;
};

using TextPage = std::vector<TextRun>;

class PageRecorder : public PrintSurface {
public:
    // Measures on target, which it never draws on.
    explicit PageRecorder(const PrintSurface& target);

    void beginDocument(const std::string& name) override;
    // Drops the pages left blank at the end (the first page always stays).
    void endDocument() override;
    void abortDocument() noexcept override;
    void newPage() override;

    void drawText(int x, int y, std::string_view text) override;
    TextExtent measureText(std::string_view text) const override;

    int charHeight() const override;
    int averageCharWidth() const override;
    int pageWidth() const override;
    int pageHeight() const override;

    // The pages recorded and not yet taken; while the job is open, the page
    // being drawn stays.
    std::vector<TextPage> take();

    // Text set at the top right of every page whose first text is drawn
    // from now on, so that each page tells whose it is; empty for none.
    void setPageMark(std::string mark);

private:
    const PrintSurface& target_;
    std::vector<TextPage> pages_;
    std::string mark_;
    bool open_ = false;
};

} // namespace sorivan::print
