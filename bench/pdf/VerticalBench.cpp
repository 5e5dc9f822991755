// A class set as a vertical PDF: 40 quizzes of 20 questions with answers,
// made as the batch makes them, against the least any PDF of those pages
// costs: a bare QPdfWriter drawing the same glyphs, squares, frames and
// lines, placed beforehand.
//
// Without arguments a Google Benchmark run; with `count sorivan` or
// `count bare` one run of that side after a warm-up, for callgrind's
// --toggle-collect (bench/pdf/count-instructions).

#include "BenchTable.h"
#include "files/QtCp932.h"
#include "options/FontSubstitutes.h"
#include "options/SheetOptions.h"
#include "pages/QuizText.h"
#include "pages/SheetPages.h"
#include "pages/SheetPdf.h"
#include "pages/VerticalFont.h"
#include "pages/VerticalPages.h"
#include "quiz/QuizMaker.h"
#include "quiz/RandomGenerator.h"
#include "typeset/PlacedSheet.h"
#include "wordlist/WordTable.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sorivan;
using wordlist::WordTable;

// With sentences, every row asked inside a short sentence of its own; mixed,
// every quiz asks 10 readings and then 10 writings.
std::vector<pages::SheetSource> classSet(bool sentences = false, bool mixed = false) {
    // Only rows up to 400 are filled, so sentences are set on that same range.
    const auto table = bench::benchTable(400);
    // Each row's sentence wraps its own kanji cell. The fixed parts go through toCp932 so that
    // they join the cell's CP932 bytes.
    if (sentences)
        for (int row = WordTable::FirstDataRow; row <= 400; ++row)
            table->setSentence(row, files::toCp932(u"毎日"_qs) +
                                        table->cell(WordTable::KanjiCol, row) +
                                        files::toCp932(u"を学ぶ。"_qs));
    quiz::RandomGenerator random;
    std::vector<pages::SheetSource> sheets;
    for (int k = 0; k < 40; ++k) {
        // Unless mixed, the kind alternates by sheet: k = 0 gives reading and k = 1 gives writing,
        // so twenty of each.
        const auto kind = mixed   ? quiz::QuizKind::Mixed
                          : k % 2 ? quiz::QuizKind::Writing
                                  : quiz::QuizKind::Reading;
        // Twenty questions a sheet. readingCount is set to 10 on every request, whatever the kind.
        quiz::QuizRequest request{20, kind, true};
        request.readingCount = 10;
        const quiz::MadeQuiz made = quiz::makeQuiz(request, *table, random);
        sheets.push_back({pages::QuizText::fromSheet(made.lines), kind});
    }
    return sheets;
}

// Vertical-layout options are shared by both sides, so the floor lays out and pages exactly as the
// writer does.
const options::SheetOptions Options =
    options::SheetOptions::forLayout(options::SheetLayout::Vertical);

// The plain C name and noinline give callgrind a single symbol to toggle on.
extern "C" __attribute__((noinline)) std::size_t
sorivanClassSet(const std::vector<pages::SheetSource>& sheets) {
    QByteArray bytes;
    {
        // The writer lives in an inner scope and is gone before bytes.size() is read.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        sorivan::pages::SheetPdf::write(writer, sheets, sorivan::pages::SheetPages::defaultFont(),
                                        Options);
    }
    return static_cast<std::size_t>(bytes.size());
}

// The floor: every glyph drawn as text where the sheet put it (turned when
// it turns), every box and line as a rectangle or a line, nothing decided.
extern "C" __attribute__((noinline)) std::size_t
bareClassSet(const std::vector<typeset::PlacedPage>& pages) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // 1200 dots an inch makes dots ≈ 47.24 units a millimetre, the scale every coordinate
        // below is multiplied by.
        writer.setResolution(1200);
        const QPageLayout layout = Options.pageLayout();
        writer.setPageLayout(layout);
        // Positions are millimetres from the page corner; subtracting the paint rect's corner
        // moves them to the painter's origin.
        const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
        const double dots = 1200 / 25.4;
        QPainter painter(&writer);
        // Only one face is used here, so the cache is keyed by pixel size alone and each size is
        // built once for all pages.
        std::map<int, QFont> fonts;
        QPen solid(Qt::black);
        solid.setWidthF(0.35 * dots);
        QPen dotted(QColor(150, 150, 150));
        dotted.setWidthF(0.2 * dots);
        dotted.setStyle(Qt::DotLine);
        // newPage is called only before the second and later pages, since the writer starts with
        // one open.
        bool first = true;
        for (const typeset::PlacedPage& page : pages) {
            if (!first)
                writer.newPage();
            first = false;
            for (const typeset::PlacedBox& box : page.boxes) {
                const QRectF r((box.rect.x - paint.x()) * dots, (box.rect.y - paint.y()) * dots,
                               box.rect.width * dots, box.rect.height * dots);
                // A square is drawn as a dotted centre cross under a solid frame; other boxes get
                // only the frame.
                if (box.kind == typeset::PlacedBox::Kind::Square) {
                    painter.setPen(dotted);
                    painter.drawLine(QPointF(r.center().x(), r.top()),
                                     QPointF(r.center().x(), r.bottom()));
                    painter.drawLine(QPointF(r.left(), r.center().y()),
                                     QPointF(r.right(), r.center().y()));
                }
                // The pen goes back to solid for each box, because the dotted pen may still be
                // set.
                painter.setPen(solid);
                painter.drawRect(r);
            }
            // Lines map from millimetres to units exactly as boxes do.
            for (const typeset::PlacedLine& l : page.lines)
                painter.drawLine(QPointF((l.x1 - paint.x()) * dots, (l.y1 - paint.y()) * dots),
                                 QPointF((l.x2 - paint.x()) * dots, (l.y2 - paint.y()) * dots));
            // Every glyph on a vertical page is black, so the pen is set once per page before the
            // glyphs.
            painter.setPen(Qt::black);
            for (const typeset::PlacedGlyph& g : page.glyphs) {
                // Rounded to the nearest pixel: a 5 mm glyph is 5 × 47.24 + 0.5 = 236.7, so 236
                // pixels.
                const int pixels = static_cast<int>(g.size * dots + 0.5);
                auto font = fonts.find(pixels);
                if (font == fonts.end()) {
                    QFont f(u"IPAGothic"_qs);
                    f.setPixelSize(pixels);
                    font = fonts.emplace(pixels, f).first;
                }
                painter.setFont(font->second);
                // The cell's centre in painter units; both drawing paths below start from it.
                const QPointF centre((g.cell.x + g.cell.width / 2 - paint.x()) * dots,
                                     (g.cell.y + g.cell.height / 2 - paint.y()) * dots);
                const QString text =
                    QString::fromUcs4(g.text.data(), static_cast<qsizetype>(g.text.size()));
                // Only what turns turns the painter.
                if (g.form.kind != typeset::VerticalForm::Kind::Rotated) {
                    // An upright glyph starts half its size left of the centre, with its baseline
                    // 0.38 of its size below it: 236 pixels gives −118 and +89.7.
                    painter.drawText(centre + QPointF(-pixels / 2.0, pixels * 0.38), text);
                    continue;
                }
                // A rotated glyph moves the origin to the cell centre and turns a quarter
                // clockwise (Qt's positive angle on a y-down page), then draws with the same
                // offsets. Restore undoes both before the next glyph.
                painter.save();
                painter.translate(centre);
                painter.rotate(90);
                painter.drawText(QPointF(-pixels / 2.0, pixels * 0.38), text);
                painter.restore();
            }
        }
    }
    return static_cast<std::size_t>(bytes.size());
}

// One VerticalFont is built from the family and shared by every sheet's layout. All pages are
// moved into one list before timing starts.
std::vector<typeset::PlacedPage> placedPages(const std::vector<pages::SheetSource>& sheets) {
    pages::VerticalFont font(Options.family);
    std::vector<typeset::PlacedPage> pages;
    for (const pages::SheetSource& sheet : sheets)
        for (typeset::PlacedPage& page :
             pages::layOutVertical(sheet, Options.pageLayout(), font).pages)
            pages.push_back(std::move(page));
    return pages;
}

// Both registered benchmarks use the default class set: alternating reading and writing, without
// sentences.
void verticalClassSet(benchmark::State& state) {
    const auto sheets = classSet();
    std::size_t bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = sorivanClassSet(sheets));
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(verticalClassSet)->Unit(benchmark::kMillisecond);

// The floor is timed over pages placed once outside the loop; pages and bytes come from the last
// run.
void verticalFloor(benchmark::State& state) {
    const auto pages = placedPages(classSet());
    std::size_t bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = bareClassSet(pages));
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(verticalFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    // The offscreen platform is used unless one is already set, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    options::registerFontSubstitutes();
    // "count SIDE sentences": the class set of sentence questions; "count
    // SIDE mixed": of reading and writing on each sheet.
    const bool sentences = argc == 4 && std::strcmp(argv[3], "sentences") == 0;
    const bool mixed = argc == 4 && std::strcmp(argv[3], "mixed") == 0;
    const auto sheets = classSet(sentences, mixed);
    const auto pages = placedPages(sheets);
    // Fonts loaded and their subsets made once, outside every count.
    sorivanClassSet(sheets);
    bareClassSet(pages);
    // The argc tests come first, so argv[1] and argv[2] exist before they are compared. A fourth
    // argument other than "sentences" or "mixed" skips count mode and goes to Google Benchmark.
    if ((argc == 3 || sentences || mixed) && std::strcmp(argv[1], "count") == 0) {
        const bool ours = std::strcmp(argv[2], "sorivan") == 0;
        // Any second word other than "sorivan" runs the bare side.
        const std::size_t bytes = ours ? sorivanClassSet(sheets) : bareClassSet(pages);
        std::printf("%s: %zu pages, %zu bytes\n", argv[2], pages.size(), bytes);
        return 0;
    }
    // The class set already made above is not used by the registered benchmarks, which build their
    // own default one.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
