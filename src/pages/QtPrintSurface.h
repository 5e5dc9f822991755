#pragma once
// The line printer device's page on a QPrinter: printer pixels, origin at the
// top left of the printable area, the quiz text's font at its point size.

#include "pages/PainterSurface.h"

class QPrinter;

namespace sorivan::pages {

class QtPrintSurface : public PainterSurface {
public:
    // font keeps its point size, so its height follows the printer's resolution.
    QtPrintSurface(QPrinter& printer, const QFont& font);
    ~QtPrintSurface() override;
    QtPrintSurface(const QtPrintSurface&) = delete;
    QtPrintSurface& operator=(const QtPrintSurface&) = delete;

    // Failures throw std::runtime_error with a message for the error box.
    void beginDocument(const std::string& name) override;
    void endDocument() override;
    void abortDocument() noexcept override;
    void newPage() override;

private:
    QString printerLabel() const;

    QPrinter& printer_;
};

} // namespace sorivan::pages
