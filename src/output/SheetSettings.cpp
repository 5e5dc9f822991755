/*
 * Reads and writes the sheet options in the "preview" group of the user's settings, each option
 * kept as a string: layout as "vertical" or "text", paper by its name in Papers, orientation as
 * "portrait" or "landscape", the font family, and answersOnNewPage as "true" or "false". load
 * starts from the defaults of the stored layout and takes over only values it recognises, so a
 * missing or unknown entry keeps the default. store writes the keys and syncs. Both give up,
 * without touching the file, when it cannot be read.
 */
#include "output/SheetSettings.h"

#include <QSettings>
#include <array>
#include <utility>

namespace sorivan::output {

namespace {

// The one table for both directions, so a paper stored by name loads back as the same value; a
// Paper missing from it is neither stored nor loaded.
constexpr std::array<std::pair<Paper, const char*>, 4> Papers{
    {{Paper::A4, "A4"}, {Paper::B5, "B5"}, {Paper::B4, "B4"}, {Paper::A3, "A3"}}};

} // namespace

SheetOptions SheetSettings::load() {
    // sorivan/sorivan.conf under the XDG config folder.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("sorivan"),
                       QStringLiteral("sorivan"));
    // An unreadable file gives plain default options, not the defaults of either layout.
    if (settings.status() != QSettings::NoError)
        return SheetOptions{};
    settings.beginGroup(QStringLiteral("preview"));
    // Any layout value other than "vertical", a missing one included, gives the text layout.
    const bool vertical =
        settings.value(QStringLiteral("layout")).toString() == QLatin1String("vertical");
    SheetOptions options =
        SheetOptions::forLayout(vertical ? SheetLayout::Vertical : SheetLayout::Text);
    const QString paper = settings.value(QStringLiteral("paper")).toString();
    // A name matching no entry leaves the layout's default paper in place.
    for (const auto& [value, name] : Papers) {
        if (paper == QLatin1String(name))
            options.paper = value;
    }
    const QString orientation = settings.value(QStringLiteral("orientation")).toString();
    if (orientation == QLatin1String("portrait"))
        options.orientation = QPageLayout::Portrait;
    else if (orientation == QLatin1String("landscape"))
        options.orientation = QPageLayout::Landscape;
    const QString family = settings.value(QStringLiteral("font")).toString();
    // A family outside verticalFamilies() is ignored and the default family stays.
    if (verticalFamilies().contains(family))
        options.family = family;
    // Only the exact string "true" turns this on; anything else, or no entry, turns it off.
    options.answersOnNewPage =
        settings.value(QStringLiteral("answersOnNewPage")).toString() == QLatin1String("true");
    return options;
}

void SheetSettings::store(const SheetOptions& options) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("sorivan"),
                       QStringLiteral("sorivan"));
    // A file that could not be read is left as it is rather than replaced.
    if (settings.status() != QSettings::NoError)
        return;
    settings.beginGroup(QStringLiteral("preview"));
    settings.setValue(QStringLiteral("layout"), options.layout == SheetLayout::Vertical
                                                    ? QStringLiteral("vertical")
                                                    : QStringLiteral("text"));
    for (const auto& [value, name] : Papers) {
        // A paper with no entry in Papers leaves the stored paper as it was.
        if (options.paper == value)
            settings.setValue(QStringLiteral("paper"), QString::fromLatin1(name));
    }
    // Every orientation but landscape is stored as portrait.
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
