#include "platform/QuizText.h"

#include "platform/QtCp932.h"
#include "platform/WindowLayout.h"

#include <QTextDocument>

namespace sorivan::platform {

QFont QuizText::font() {
    return pixelFont(QStringLiteral("ＭＳ ゴシック"), 19);
}

QString QuizText::fromSheet(const std::vector<std::string>& lines) {
    QString text;
    for (const std::string& line : lines) {
        text += toQString(line);
        text += u'\n';
    }
    return text;
}

QString QuizText::ofDocument(const QTextDocument& document) {
    // Raw text keeps no-break spaces, which toPlainText() would turn into spaces.
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

QString QuizText::withCrLf(const QString& text) {
    QString ended(text);
    ended.replace(u'\n', QStringLiteral("\r\n"));
    return ended;
}

QString QuizText::asSaved(const std::vector<std::string>& lines) {
    // The view keeps its text in a document; whatever setting it changes in
    // the text is changed here too.
    QTextDocument document;
    document.setPlainText(fromSheet(lines));
    return withCrLf(ofDocument(document));
}

} // namespace sorivan::platform
