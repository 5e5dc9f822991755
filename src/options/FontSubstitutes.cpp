/*
 * Registers fallback families for the face named by TextFace and for ＭＳ Ｐゴシック, which Qt tries in
 * the order listed when the named face is missing.
 */
#include "options/FontSubstitutes.h"

#include "options/PageSetup.h"

#include <QFont>
#include <QStringList>

namespace sorivan::options {

void registerFontSubstitutes() {
    QFont::insertSubstitutions(
        QString::fromUtf8(TextFace),
        {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
}

} // namespace sorivan::options
