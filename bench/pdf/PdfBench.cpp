// The PDF of a 1999-question quiz with answers (every row of a full table),
// made as "保存" makes it, next to the least any PDF of those lines costs:
// QPainter::drawText of each line onto a QPdfWriter, page after page.

#include "BenchTable.h"
#include "files/QtCp932.h"
#include "options/FontSubstitutes.h"
#include "options/PageSetup.h"
#include "pages/PainterSurface.h"
#include "pages/QuizText.h"
#include "pages/SheetPdf.h"
#include "quiz/QuestionPicker.h"
#include "quiz/QuizSheet.h"
#include "quiz/RandomGenerator.h"
#include "wordlist/WordTable.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sorivan;
using wordlist::WordTable;

std::unique_ptr<WordTable> fullTable() {
    return bench::benchTable();
}

// The view's text of the quiz, LF between lines.
const QString& quizText() {
    static const QString text = [] {
        const auto table = fullTable();
        quiz::RandomGenerator random;
        const auto pick = quiz::pickQuestions(random, WordTable::LastDataRow, table->DataCount());
        return pages::QuizText::fromSheet(
            quiz::composeQuizSheet(pick.rows, quiz::QuizKind::Reading, true, *table));
    }();
    return text;
}

int pagesIn(const std::string& pdf) {
    int pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1)) {
        pages += pdf.compare(at, 12, "/Type /Pages") != 0 ? 1 : 0;
    }
    return pages;
}

void quizPdf(benchmark::State& state) {
    const QString& text = quizText();
    const QFont font = pages::QuizText::font();
    std::string pdf;
    for (auto _ : state) {
        pdf = pages::SheetPdf::render({text}, font);
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["pages"] = pagesIn(pdf);
    state.counters["bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(quizPdf)->Unit(benchmark::kMillisecond);

// The same page, font and lines; a line moves down by its font's height (plus
// 2 when it holds text) and a page ends as the device ends it.
void floorPdf(benchmark::State& state) {
    const QStringList lines = quizText().split(u'\n');
    const QFont font = pages::PainterSurface::pointSized(pages::QuizText::font());
    std::string pdf;
    for (auto _ : state) {
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setResolution(pages::SheetPdf::Resolution);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             options::printerMargins(), QPageLayout::Millimeter));
            QPainter painter(&writer);
            painter.setFont(font);
            const QFontMetrics metrics = painter.fontMetrics();
            const int height = writer.height();
            int y = 0;
            for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                int advance = metrics.height();
                if (!lines[i].isEmpty()) {
                    painter.drawText(QPoint(0, y + metrics.ascent()), lines[i]);
                    advance += 2;
                }
                y += advance;
                if (y > height - 2 * advance) {
                    writer.newPage();
                    y = 0;
                }
            }
        }
        pdf = bytes.toStdString();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["pages"] = pagesIn(pdf);
    state.counters["bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(floorPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    options::registerFontSubstitutes();
    // Composed once, and the fonts loaded once, outside both timings.
    pages::SheetPdf::render({quizText()}, pages::QuizText::font());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
