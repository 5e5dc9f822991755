#include "windows/ScoreChartLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace sorivan::windows {

ScoreChartLoader::ScoreChartLoader(QStringList folders) : folders_(std::move(folders)) {}

QStringList ScoreChartLoader::defaultFolders() {
    const QString program = QCoreApplication::applicationDirPath();
    // SORIVAN_MODULE_DIR is the install's module folder as seen from its
    // program folder, so that an install moved as a whole still finds it.
    return {program,
            QDir::cleanPath(program + QLatin1Char('/') + QStringLiteral(SORIVAN_MODULE_DIR))};
}

void ScoreChartLoader::load() {
    tried_ = true;
    const QString name = QString::fromLatin1(ScoreChartModuleName);
    for (const QString& folder : folders_) {
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo::exists(path))
            continue;
        // Never unloaded: the widgets it made may outlive any one window.
        QLibrary module(path);
        module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        factory_ = reinterpret_cast<ScoreChartFactory>(module.resolve(ScoreChartFactoryName));
        if (factory_)
            return;
        why_ = QStringLiteral("グラフを表示できません: %1").arg(module.errorString());
        return;
    }
    why_ = QStringLiteral("グラフを表示できません: %1 が見つかりません").arg(name);
}

QWidget* ScoreChartLoader::make(const ScoreChart& chart, QWidget* parent) {
    if (!tried_)
        load();
    return factory_ ? factory_(chart, parent) : nullptr;
}

} // namespace sorivan::windows
