#include "options/SheetSettings.h"

#include "options/PageSetup.h"

#include <QFile>
#include <QSettings>
#include <optional>
#include <utility>

namespace sorivan::options {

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

// A number kept out of its range, or no number, keeps the default.
void readPractice(const QSettings& settings, layout::PracticeChoice& practice) {
    using layout::PracticeChoice;
    if (const auto direction = valueOf(PracticeDirectionNames,
                                       settings.value(QStringLiteral("practiceRows")).toString()))
        practice.direction = *direction;
    bool ok = false;
    const int traced = settings.value(QStringLiteral("practiceTraced")).toInt(&ok);
    if (ok && traced >= 0 && traced <= PracticeChoice::MostTraced)
        practice.traced = traced;
    const int grey = settings.value(QStringLiteral("practiceGrey")).toInt(&ok);
    if (ok && grey >= PracticeChoice::LeastGrey && grey <= PracticeChoice::MostGrey)
        practice.grey = grey;
}

// "marks", "none", "all" or a grade "1"…"7".
QString furiganaKey(const SheetOptions& options) {
    switch (options.furigana) {
    case quiz::FuriganaMode::None:
        return QStringLiteral("none");
    case quiz::FuriganaMode::Automatic:
        return options.furiganaGrade == 0 ? QStringLiteral("all")
                                          : QString::number(options.furiganaGrade);
    case quiz::FuriganaMode::Marked:
        break;
    }
    return QStringLiteral("marks");
}

void readFuriganaKey(const QString& key, SheetOptions& options) {
    bool number = false;
    const int grade = key.toInt(&number);
    if (key == u"none") {
        options.furigana = quiz::FuriganaMode::None;
    } else if (key == u"all") {
        options.furigana = quiz::FuriganaMode::Automatic;
        options.furiganaGrade = 0;
    } else if (number && grade >= 1 && grade <= 7) {
        options.furigana = quiz::FuriganaMode::Automatic;
        options.furiganaGrade = grade;
    }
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
    SheetOptions options = SheetOptions::forLayout(
        valueOf(LayoutNames, settings.value(QStringLiteral("layout")).toString())
            .value_or(SheetLayout::Text));
    if (const auto paper = paperNamed(settings.value(QStringLiteral("paper")).toString()))
        options.paper = *paper;
    if (const auto orientation =
            valueOf(OrientationNames, settings.value(QStringLiteral("orientation")).toString()))
        options.orientation = *orientation;
    const QString family = settings.value(QStringLiteral("font")).toString();
    if (verticalFamilies().contains(family))
        options.family = family;
    options.answersOnNewPage =
        settings.value(QStringLiteral("answersOnNewPage")).toString() == QLatin1String("true");
    if (settings.value(QStringLiteral("sentenceForm")).toString() == QLatin1String("box"))
        options.sentenceForm = layout::SentenceForm::Box;
    options.twoUp = settings.value(QStringLiteral("twoUp")).toString() == QLatin1String("true");
    options.seal = settings.value(QStringLiteral("seal")).toString() == QLatin1String("true");
    options.okurigana =
        settings.value(QStringLiteral("okurigana")).toString() == QLatin1String("true");
    readFuriganaKey(settings.value(QStringLiteral("furigana")).toString(), options);
    readPractice(settings, options.practice);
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
    settings.setValue(QStringLiteral("layout"), keyOf(LayoutNames, options.layout));
    settings.setValue(QStringLiteral("paper"), paperName(options.paper));
    settings.setValue(QStringLiteral("orientation"), keyOf(OrientationNames, options.orientation));
    settings.setValue(QStringLiteral("font"), options.family);
    settings.setValue(QStringLiteral("answersOnNewPage"),
                      options.answersOnNewPage ? QStringLiteral("true") : QStringLiteral("false"));
    // Kept only once chosen: the file of a teacher who never chose stays as it was.
    if (options.sentenceForm == layout::SentenceForm::Box)
        settings.setValue(QStringLiteral("sentenceForm"), QStringLiteral("box"));
    else
        settings.remove(QStringLiteral("sentenceForm"));
    settings.setValue(QStringLiteral("twoUp"),
                      options.twoUp ? QStringLiteral("true") : QStringLiteral("false"));
    // Kept only once chosen, as the form is.
    for (const auto& [key, on] : {std::pair{QStringLiteral("seal"), options.seal},
                                  std::pair{QStringLiteral("okurigana"), options.okurigana}}) {
        if (on)
            settings.setValue(key, QStringLiteral("true"));
        else
            settings.remove(key);
    }
    // Kept only once chosen, as the form is.
    if (options.furigana != quiz::FuriganaMode::Marked)
        settings.setValue(QStringLiteral("furigana"), furiganaKey(options));
    else
        settings.remove(QStringLiteral("furigana"));
    settings.setValue(QStringLiteral("practiceRows"),
                      keyOf(PracticeDirectionNames, options.practice.direction));
    settings.setValue(QStringLiteral("practiceTraced"), options.practice.traced);
    settings.setValue(QStringLiteral("practiceGrey"), options.practice.grey);
    settings.endGroup();
    settings.sync();
}

} // namespace sorivan::options
