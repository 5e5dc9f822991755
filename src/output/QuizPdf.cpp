#include "output/QuizPdf.h"

#include "output/QuizFile.h"
#include "output/SheetPdf.h"

#include <QBuffer>

namespace sorivan::output {

std::string QuizPdf::render(const std::vector<QString>& texts, const QFont& font) {
    // Every text is checked before anything is drawn.
    const SheetOptions options;
    for (const QString& text : texts)
        SheetDrawing::check({text}, font, options);

    // Rendered in memory: the file is then written as safely as a .txt.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        SheetPdf sheets(buffer, font, options);
        for (const QString& text : texts)
            sheets.add({text});
        sheets.finish();
    }
    return pdf.toStdString();
}

void QuizPdf::save(const QString& path, const QString& text, const QFont& font) {
    QuizFile::write({{path, render({text}, font)}});
}

} // namespace sorivan::output
