#pragma once
// The line printer device's page in a PDF: A4 portrait (or the page layout
// given) inside the margins a printer leaves unprinted, the quiz text's font
// at its point size, embedded.

#include "pages/PainterSurface.h"

#include <QPageLayout>

class QPdfWriter;

namespace sorivan::pages {

class PdfSurface : public PainterSurface {
public:
    static constexpr int Resolution = 1200;

    // Sets the writer's page to a4Portrait() at Resolution;
    // the writer must outlive the surface.
    explicit PdfSurface(QPdfWriter& writer, const QFont& font);
    // The same on the page layout given.
    PdfSurface(QPdfWriter& writer, const QFont& font, const QPageLayout& layout);

    // A4 portrait inside printerMargins() (PageSetup.h), in millimetres.
    static QPageLayout a4Portrait();
    ~PdfSurface() override;
    PdfSurface(const PdfSurface&) = delete;
    PdfSurface& operator=(const PdfSurface&) = delete;

    // Failures throw std::runtime_error with a message for the error box.
    void beginDocument(const std::string& name) override;
    void endDocument() override;
    void abortDocument() noexcept override;
    void newPage() override;

private:
    QPdfWriter& writer_;
};

} // namespace sorivan::pages
