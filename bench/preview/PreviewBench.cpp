// The print preview of a 1999-question quiz with answers (every row of a full
// table), in either layout: opened and its first page painted, against the
// PDF of the same pages that "PDF保存…" writes.

#include "BenchTable.h"
#include "files/QtCp932.h"
#include "options/FontSubstitutes.h"
#include "options/SheetSettings.h"
#include "pages/QuizText.h"
#include "quiz/QuestionPicker.h"
#include "quiz/QuizSheet.h"
#include "quiz/RandomGenerator.h"
#include "windows/PreviewWindow.h"
#include "wordlist/WordTable.h"

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace sorivan::windows;

namespace {

using namespace sorivan;
using wordlist::WordTable;

std::unique_ptr<WordTable> fullTable() {
    return bench::benchTable();
}

const pages::SheetSource& sheet() {
    static const pages::SheetSource source = [] {
        const auto table = fullTable();
        quiz::RandomGenerator random;
        const auto pick = quiz::pickQuestions(random, WordTable::LastDataRow, table->DataCount());
        return pages::SheetSource{pages::QuizText::fromSheet(quiz::composeQuizSheet(
                                      pick.rows, quiz::QuizKind::Reading, true, *table)),
                                  quiz::QuizKind::Reading};
    }();
    return source;
}

// The preview starts from the choices stored last: the layout of the run.
void chooseLayout(const benchmark::State& state) {
    options::SheetSettings::store(options::SheetOptions::forLayout(
        state.range(0) == 0 ? options::SheetLayout::Text : options::SheetLayout::Vertical));
}

// Shown, laid out and painted: the first page is on the screen.
void openPreview(benchmark::State& state) {
    chooseLayout(state);
    int pages = 0;
    for (auto _ : state) {
        PreviewWindow preview(sheet());
        preview.show();
        QApplication::processEvents();
        const QImage shown = preview.grab().toImage();
        benchmark::DoNotOptimize(shown.constBits());
        pages = preview.pagesView->pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(openPreview)->ArgName("vertical")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void writePdf(benchmark::State& state) {
    chooseLayout(state);
    const PreviewWindow preview(sheet());
    std::string pdf;
    for (auto _ : state) {
        pdf = preview.pdf();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(writePdf)->ArgName("vertical")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The preview reads its choices: from a folder of the benchmark's own.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    options::registerFontSubstitutes();
    // Composed once, and the fonts loaded once, outside the timings.
    for (const auto layout : {options::SheetLayout::Text, options::SheetLayout::Vertical}) {
        options::SheetSettings::store(options::SheetOptions::forLayout(layout));
        PreviewWindow(sheet()).pdf();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
