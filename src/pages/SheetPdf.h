#pragma once
// A quiz's sheets as a PDF, the one place the program writes one: written as
// the sheets come, each sheet's pages going to the writer as they are drawn so
// that a run of many quizzes holds one of them at a time, or rendered whole in
// memory for a file written as safely as a .txt. The pages are the line
// printer device's (or the vertical sheet's) inside the margins a printer
// leaves unprinted, the text's font embedded.

#include "options/SheetOptions.h"
#include "pages/PainterSurface.h"
#include "pages/SheetDrawing.h"
#include "pages/SheetSource.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

class QFont;
class QPageLayout;
class QPdfWriter;

namespace sorivan::pages {

class SheetPdf {
public:
    static constexpr int Resolution = 1200;

    // The writer as the line printer device's page, at Resolution on the
    // page layout given, for a drawing of one's own; the writer must outlive
    // it. Failures throw std::runtime_error with a message for the error box.
    class Surface : public PainterSurface {
    public:
        Surface(QPdfWriter& writer, const QFont& font, const QPageLayout& layout);
        ~Surface() override;
        Surface(const Surface&) = delete;
        Surface& operator=(const Surface&) = delete;

        void beginDocument(const std::string& name) override;
        void endDocument() override;
        void abortDocument() noexcept override;
        void newPage() override;

    private:
        QPdfWriter& writer_;
    };

    // Starts the PDF on writer (outliving this) on the options' page layout,
    // at Resolution, the text sheet in font.
    SheetPdf(QPdfWriter& writer, const QFont& font, const options::SheetOptions& options);
    ~SheetPdf();
    SheetPdf(const SheetPdf&) = delete;
    SheetPdf& operator=(const SheetPdf&) = delete;

    // Every sheet checked, then drawn, each from a new page, and the PDF
    // ended; throws as SheetDrawing::check and add do.
    static void write(QPdfWriter& writer, const std::vector<SheetSource>& sheets, const QFont& font,
                      const options::SheetOptions& options);

    // The PDF of the texts (each as a quiz view holds it), each text
    // beginning on a new page, drawn by the line printer device in font.
    // Throws as printing does for a character CP932 or the fonts lack.
    static std::string render(const std::vector<QString>& texts, const QFont& font);
    // The sheets in the options' layout and paper, as the preview shows them.
    static std::string render(const std::vector<SheetSource>& sheets,
                              const options::SheetOptions& options);
    // Renders the text, its answers from a new page, and writes it to path
    // as QuizFile writes a quiz.
    static void save(const QString& path, const QString& text, const QFont& font);

    // Draws the sheet from a new page; throws as SheetDrawing::add does.
    void add(const SheetSource& sheet);
    // Ends the PDF; the writer's device holds all of it once its writes held.
    void finish();

private:
    void draw(const std::vector<SheetPage>& pages);

    std::unique_ptr<Surface> surface_;
    SheetDrawing drawing_;
};

} // namespace sorivan::pages
