#pragma once
// What the chart of a class's scores draws, handed to the chart module that
// the window loads when the chart is first shown: the program itself never
// links Qt Charts, so start-up does not pay for it.

#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace sorivan::windows {

struct ScoreChart {
    struct Point {
        QString label;                 // the quiz, "No. 12"
        std::optional<double> percent; // the average right; none when no one was marked
    };
    QString title;
    std::vector<Point> points; // oldest first
};

// The module's one entry point: a new widget drawing the chart, owned by parent.
using ScoreChartFactory = QWidget* (*)(const ScoreChart& chart, QWidget* parent);
inline constexpr const char* ScoreChartFactoryName = "sorivan_score_chart";
// The module's file, beside the program in the build and in the install's
// library folder.
inline constexpr const char* ScoreChartModuleName = "sorivan-chart.so";

} // namespace sorivan::windows
