/*
 * Renders sheets to PDF bytes in memory: a QPdfWriter on a QBuffer is handed to SheetPdf, and the
 * bytes are copied out afterwards. The text overload wraps each text as a sheet with default
 * options; save writes the bytes through QuizFile.
 */
#include "pages/QuizPdf.h"

#include "files/QuizFile.h"
#include "pages/QuizText.h"
#include "pages/SheetPdf.h"

#include <QBuffer>
#include <QPdfWriter>

namespace sorivan::pages {

namespace {

// Rendered in memory: the file is then written as safely as a .txt.
std::string rendered(const std::vector<SheetSource>& sheets, const QFont& font,
                     const options::SheetOptions& options) {
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        SheetPdf::write(writer, sheets, font, options);
    }
    return pdf.toStdString();
}

} // namespace

std::string QuizPdf::render(const std::vector<QString>& texts, const QFont& font) {
    std::vector<SheetSource> sheets;
    sheets.reserve(texts.size());
    // Each text becomes a sheet with only its text set.
    for (const QString& text : texts)
        sheets.push_back({text});
    return rendered(sheets, font, options::SheetOptions());
}

std::string QuizPdf::render(const std::vector<SheetSource>& sheets,
                            const options::SheetOptions& options) {
    // This overload always draws in QuizText::font().
    return rendered(sheets, QuizText::font(), options);
}

void QuizPdf::save(const QString& path, const QString& text, const QFont& font) {
    files::QuizFile::write({{path, render({text}, font)}});
}

} // namespace sorivan::pages
