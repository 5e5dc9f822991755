/*
 * Builds a message-box caption from an executable path: the part after the last '/', cut at its
 * first dot, then lower case after the first character.
 */
#include "widgets/ApplicationTitle.h"

#include <QCoreApplication>

namespace sorivan::widgets {

QString applicationTitle(const QString& executablePath) {
    QString name = executablePath.mid(executablePath.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    // A path ending in '/', or a name starting with '.', leaves nothing, and the empty title is
    // returned.
    if (name.isEmpty())
        return name;
    // The first character keeps its case, so "SORIVAN" gives "Sorivan".
    return name.left(1) + name.mid(1).toLower();
}

QString applicationTitle() {
    return applicationTitle(QCoreApplication::applicationFilePath());
}

} // namespace sorivan::widgets
