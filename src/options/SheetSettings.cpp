#include "options/SheetSettings.h"

#include <QFile>
#include <QSettings>
#include <optional>

namespace sorivan::output {

namespace {

// Qt parses a settings file once a process and hands the next QSettings
// what it parsed without the error, which a store would then write over
// the file it could not read: its bytes are remembered, and a file that
// still holds them is left alone.
std::optional<QByteArray> unreadableBytes;

std::optional<QByteArray> bytesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

SheetOptions SheetSettings::load() {
    // sorivan/sorivan.conf under the XDG config folder.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("sorivan"),
                       QStringLiteral("sorivan"));
    if (settings.status() != QSettings::NoError) {
        unreadableBytes = bytesOf(settings.fileName());
        return SheetOptions{};
    }
    settings.beginGroup(QStringLiteral("preview"));
    const bool vertical =
        settings.value(QStringLiteral("layout")).toString() == QLatin1String("vertical");
    SheetOptions options =
        SheetOptions::forLayout(vertical ? SheetLayout::Vertical : SheetLayout::Text);
    if (const auto paper = paperNamed(settings.value(QStringLiteral("paper")).toString()))
        options.paper = *paper;
    const QString orientation = settings.value(QStringLiteral("orientation")).toString();
    if (orientation == QLatin1String("portrait"))
        options.orientation = QPageLayout::Portrait;
    else if (orientation == QLatin1String("landscape"))
        options.orientation = QPageLayout::Landscape;
    const QString family = settings.value(QStringLiteral("font")).toString();
    if (verticalFamilies().contains(family))
        options.family = family;
    options.answersOnNewPage =
        settings.value(QStringLiteral("answersOnNewPage")).toString() == QLatin1String("true");
    return options;
}

void SheetSettings::store(const SheetOptions& options) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("sorivan"),
                       QStringLiteral("sorivan"));
    // A file that could not be read is left as it is rather than replaced.
    if (settings.status() != QSettings::NoError ||
        (unreadableBytes && bytesOf(settings.fileName()) == unreadableBytes))
        return;
    settings.beginGroup(QStringLiteral("preview"));
    settings.setValue(QStringLiteral("layout"), options.layout == SheetLayout::Vertical
                                                    ? QStringLiteral("vertical")
                                                    : QStringLiteral("text"));
    settings.setValue(QStringLiteral("paper"), paperName(options.paper));
    settings.setValue(QStringLiteral("orientation"), options.orientation == QPageLayout::Landscape
                                                         ? QStringLiteral("landscape")
                                                         : QStringLiteral("portrait"));
    settings.setValue(QStringLiteral("font"), options.family);
    settings.setValue(QStringLiteral("answersOnNewPage"),
                      options.answersOnNewPage ? QStringLiteral("true") : QStringLiteral("false"));
    settings.endGroup();
    settings.sync();
}

} // namespace sorivan::output
