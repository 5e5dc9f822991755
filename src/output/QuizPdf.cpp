#include "output/QuizPdf.h"

#include "output/PdfSurface.h"
#include "output/QuizFile.h"
#include "output/QuizText.h"
#include "print/LinePrinter.h"

#include <QBuffer>
#include <QPdfWriter>

namespace sorivan::output {

std::string QuizPdf::render(const std::vector<QString>& texts, const QFont& font) {
    // Every text is checked before anything is drawn.
    std::vector<std::vector<std::string>> sheets;
    sheets.reserve(texts.size());
    for (const QString& text : texts)
        sheets.push_back(QuizText::printableLines(text, font));

    // Rendered in memory: the file is then written as safely as a .txt.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Sorivan"));
        PdfSurface surface(writer, font);
        print::LinePrinter device(surface);
        device.open();
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            if (i > 0)
                device.beginFreshPage();
            for (const std::string& line : sheets[i]) {
                device.write(line);
                device.write("\r\n");
            }
        }
        device.close();
    }
    return pdf.toStdString();
}

void QuizPdf::save(const QString& path, const QString& text, const QFont& font) {
    QuizFile::write({{path, render({text}, font)}});
}

} // namespace sorivan::output
