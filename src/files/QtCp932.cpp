/*
 * Converts between QString and CP932 bytes by way of UCS-4 code points and the core's codec. An
 * encode failure becomes the error box's message for a named use.
 */
#include "files/QtCp932.h"

#include "text/Cp932.h"

#include <QList>
#include <stdexcept>

namespace sorivan::files {

QString toQString(std::string_view cp932) {
    const std::u32string text = text::decodeCp932(cp932);
    // The length is passed explicitly, so a NUL decoded from the bytes stays in the string.
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toCp932(const QString& text) {
    const QList<uint> ucs4 = text.toUcs4();
    std::u32string codePoints(ucs4.begin(), ucs4.end());
    return text::encodeCp932(codePoints);
}

QString unencodableMessage(const text::EncodeError& error, const QString& use) {
    const char32_t character = error.character();
    return QStringLiteral("%1 行目の「%2」は Shift_JIS で%3できません")
        .arg(error.line())
        .arg(QString::fromUcs4(&character, 1), use);
}

std::string toCp932For(const QString& text, const QString& use) {
    try {
        return toCp932(text);
    } catch (const text::EncodeError& e) {
        // The EncodeError's line and character survive only as words in the runtime_error.
        throw std::runtime_error(unencodableMessage(e, use).toStdString());
    }
}

} // namespace sorivan::files
