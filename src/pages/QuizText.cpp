#include "pages/QuizText.h"

#include "files/QtCp932.h"
#include "options/PageSetup.h"
#include "text/Cp932.h"
#include "text/TextLines.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QTextDocument>
#include <QTextLayout>
#include <stdexcept>
#include <unordered_set>

namespace sorivan::pages {

namespace {

// Qt draws a character the font lacks from another installed font when it
// can; glyph 0 is what it draws when none has it.
bool anyFontShows(char32_t c, const QFont& font) {
    QTextLayout layout(QString::fromUcs4(&c, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0) {
                return false;
            }
        }
    }
    return true;
}

[[noreturn]] void cannotShow(char32_t c, std::size_t line) {
    const QString code = QString::number(uint(c), 16).toUpper();
    // An escape stands for a byte of the word list that is no character.
    const QString message =
        text::isByteEscape(c)
            ? QStringLiteral("%1 行目のバイト 0x%2 は文字ではないので印刷できません")
                  .arg(line)
                  .arg(code.right(2))
            : QStringLiteral("%1 行目の「%2」(U+%3) を表示できるフォントがありません")
                  .arg(line)
                  .arg(QString::fromUcs4(&c, 1), code.rightJustified(4, u'0'));
    throw std::runtime_error(message.toStdString());
}

} // namespace

QFont QuizText::font() {
    QFont font(QString::fromUtf8(options::TextFace));
    font.setPixelSize(options::TextPixelSize);
    return font;
}

QString QuizText::fromSheet(const std::vector<std::string>& lines) {
    QString text;
    for (const std::string& line : lines) {
        text += files::toQString(line);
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

std::vector<std::string> QuizText::lines(const QString& text) {
    // Qt's own separators become LF; the whole text is encoded at once so
    // that an error names the right line.
    QString plain(text);
    plain.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    const std::string bytes = files::toCp932For(plain, QStringLiteral("印刷"));
    const std::vector<std::string_view> cut = text::splitLines(bytes);
    return {cut.begin(), cut.end()};
}

std::vector<std::string> QuizText::printableLines(const QString& text, const QFont& font) {
    std::vector<std::string> result = lines(text);
    const QFontMetrics metrics(font);
    // Each character is looked up once, however long the text: a bit for
    // every character of the Basic Multilingual Plane, a set for the rest.
    std::vector<bool> checkedBmp(0x10000);
    std::unordered_set<char32_t> checkedOther;
    for (std::size_t i = 0; i < result.size(); ++i) {
        for (const char32_t c : text::decodeCp932(result[i])) {
            // Control characters move the pen; they are never drawn.
            if (c < 0x20 || c == 0x7F)
                continue;
            if (c < checkedBmp.size() ? checkedBmp[c] : !checkedOther.insert(c).second)
                continue;
            if (c < checkedBmp.size())
                checkedBmp[c] = true;
            if (!metrics.inFontUcs4(c) && !anyFontShows(c, font)) {
                cannotShow(c, i + 1);
            }
        }
    }
    return result;
}

} // namespace sorivan::pages
