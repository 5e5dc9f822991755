// The chart module: a line of the class's average per cent right over its
// quizzes, in Qt Charts. Built apart from the program and loaded on first use.

#include "windows/ScoreChart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

extern "C" Q_DECL_EXPORT QWidget* sorivan_score_chart(const sorivan::windows::ScoreChart& data,
                                                      QWidget* parent) {
    auto* chart = new QChart;
    chart->setTitle(data.title);
    chart->legend()->hide();
    auto* series = new QLineSeries(chart);
    series->setPointsVisible(true);
    auto* quizzes = new QCategoryAxis(chart);
    quizzes->setStartValue(-0.5);
    quizzes->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (std::size_t i = 0; i < data.points.size(); ++i) {
        const qreal x = static_cast<qreal>(i);
        if (data.points[i].percent)
            series->append(x, *data.points[i].percent);
        quizzes->append(data.points[i].label, x);
    }
    quizzes->setRange(-0.5,
                      data.points.empty() ? 0.5 : static_cast<qreal>(data.points.size()) - 0.5);
    chart->addSeries(series);
    auto* percent = new QValueAxis(chart);
    percent->setRange(0, 100);
    percent->setLabelFormat(QStringLiteral("%d%%"));
    percent->setTitleText(QStringLiteral("平均正答率"));
    chart->addAxis(quizzes, Qt::AlignBottom);
    chart->addAxis(percent, Qt::AlignLeft);
    series->attachAxis(quizzes);
    series->attachAxis(percent);
    auto* view = new QChartView(chart, parent); // the view owns the chart
    view->setObjectName(QStringLiteral("scoreChart"));
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}
