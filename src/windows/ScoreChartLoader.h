#pragma once
// Finds and loads the chart module when a chart is first wanted: beside the
// program in a build, then in the install's library folder.

#include "windows/ScoreChart.h"

#include <QString>
#include <QStringList>

namespace sorivan::windows {

class ScoreChartLoader {
public:
    // The folders tried, in order.
    explicit ScoreChartLoader(QStringList folders = defaultFolders());
    static QStringList defaultFolders();

    // A new chart owned by parent, or null when the module cannot be had;
    // why() then tells the reason. The module is looked for once.
    QWidget* make(const ScoreChart& chart, QWidget* parent);
    QString why() const { return why_; }

private:
    void load();

    QStringList folders_;
    bool tried_ = false;
    ScoreChartFactory factory_ = nullptr;
    QString why_;
};

} // namespace sorivan::windows
