#pragma once
// What the line printer device needs of a printer: a page to draw CP932 text
// on, in the printer's device units, origin at the top left of the printable
// area. Kept this small so that the device can be tested without a printer.

#include <string>
#include <string_view>

namespace sorivan::print {

struct TextExtent {
    int width = 0;
    int height = 0;
};

class PrintSurface {
public:
    virtual ~PrintSurface() = default;

    // Starts a print job and its first page.
    virtual void beginDocument(const std::string& name) = 0;
    // Ends the job so that its last page is printed.
    virtual void endDocument() = 0;
    // Cancels a job that failed; must not throw.
    virtual void abortDocument() noexcept = 0;
    // Ends the current page and starts the next.
    virtual void newPage() = 0;

    // Draws text with its top left corner at (x, y).
    virtual void drawText(int x, int y, std::string_view text) = 0;
    virtual TextExtent measureText(std::string_view text) const = 0;

    virtual int charHeight() const = 0;
    virtual int averageCharWidth() const = 0;
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;
};

} // namespace sorivan::print
