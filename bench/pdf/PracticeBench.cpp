// A class set of practice sheets: 40 sheets of 10 words each, drawn as the
// batch draws them, against the least any PDF of those pages costs: a bare
// QPdfWriter drawing the same glyphs (the models in the stroke-order face,
// the traced kanji in grey), squares, frames and lines, placed beforehand.
//
// Without arguments a Google Benchmark run; with `count sorivan` or
// `count bare` one run of that side after a warm-up, for callgrind's
// --toggle-collect (bench/pdf/count-instructions practice).

#include "BenchTable.h"
#include "options/FontSubstitutes.h"
#include "options/PageSetup.h"
#include "options/SheetOptions.h"
#include "pages/PracticePages.h"
#include "pages/QuizText.h"
#include "pages/SheetPages.h"
#include "pages/SheetPdf.h"
#include "quiz/QuizMaker.h"
#include "quiz/RandomGenerator.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

using namespace sorivan;

// Both sides draw from these forty sheets. One generator is carried from draw to draw over a
// 400-row bench table, and each made quiz is turned into quiz text tagged as a writing sheet.
std::vector<pages::SheetSource> classSet() {
    const auto table = bench::benchTable(400);
    quiz::RandomGenerator random;
    std::vector<pages::SheetSource> sheets;
    for (int k = 0; k < 40; ++k) {
        const quiz::MadeQuiz made =
            quiz::makeQuiz({10, quiz::QuizKind::Writing, true}, *table, random);
        sheets.push_back({pages::QuizText::fromSheet(made.lines), quiz::QuizKind::Writing});
    }
    return sheets;
}

// One set of practice-layout options serves both sides. sorivanClassSet passes it whole to
// SheetPdf::write, while placedPages and bareClassSet take the family, page layout and practice
// settings from it, so both sides produce the same pages.
const options::SheetOptions Options =
    options::SheetOptions::forLayout(options::SheetLayout::Practice);

// The plain C name and noinline keep one callable symbol that callgrind's --toggle-collect can
// name and that cannot be folded into its callers.
extern "C" __attribute__((noinline)) std::size_t
sorivanClassSet(const std::vector<pages::SheetSource>& sheets) {
    QByteArray bytes;
    {
        // The inner scope ends the writer and the buffer before the size is read at the return, so
        // the count is taken after the writing is done.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        pages::SheetPdf::write(writer, sheets, pages::SheetPages::defaultFont(), Options);
    }
    // The size goes back to the caller, where it becomes the bytes counter and keeps the work from
    // being optimised away.
    return static_cast<std::size_t>(bytes.size());
}

// The floor: every glyph drawn as text where the sheet put it, in its face
// and ink, every box and line as a rectangle or a line, nothing decided.
extern "C" __attribute__((noinline)) std::size_t
bareClassSet(const std::vector<layout::PracticePage>& pages) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 1200 dots an inch, dots below is 1200 / 25.4 ≈ 47.24 units a millimetre, so the 0.35
        // mm solid pen comes out about 16.5 units wide.
        writer.setResolution(1200);
        const QPageLayout layout = Options.pageLayout();
        writer.setPageLayout(layout);
        // Placed positions are millimetres from the page corner, while the painter starts at the
        // paint rect's corner. Each x and y therefore loses paint.x() or paint.y() before scaling:
        // with paint.x() = 15, a box at 25 mm lands at 10 × 47.24 ≈ 472 units.
        const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
        const double dots = 1200 / 25.4;
        QPainter painter(&writer);
        // Fonts are cached by face (model or not) and pixel size, so each pair is built once for
        // the whole class set.
        std::map<std::pair<bool, int>, QFont> fonts;
        QPen solid(Qt::black);
        solid.setWidthF(0.35 * dots);
        QPen dotted(QColor(150, 150, 150));
        dotted.setWidthF(0.2 * dots);
        dotted.setStyle(Qt::DotLine);
        // Each glyph is centred in its cell by eye. Take an 8 mm glyph: it is 378 pixels, so it
        // starts 189 units left of the cell centre, with its baseline 0.38 × 378 ≈ 144 units below
        // the centre.
        const auto glyphs = [&](const std::vector<typeset::PlacedGlyph>& placed, bool model,
                                const QColor& ink) {
            painter.setPen(ink);
            for (const typeset::PlacedGlyph& g : placed) {
                // Adding 0.5 before truncating rounds to the nearest pixel: 8 × 47.24 + 0.5 =
                // 378.4 gives 378.
                const int pixels = static_cast<int>(g.size * dots + 0.5);
                auto font = fonts.find({model, pixels});
                if (font == fonts.end()) {
                    // Model glyphs take the stroke-order face; page text and traced glyphs take
                    // IPAGothic.
                    QFont f(model ? u"KanjiStrokeOrders"_qs : u"IPAGothic"_qs);
                    f.setPixelSize(pixels);
                    font = fonts.emplace(std::pair{model, pixels}, f).first;
                }
                painter.setFont(font->second);
                // The glyph's text is a run of UCS-4 code points, turned into a QString here.
                painter.drawText(
                    QPointF((g.cell.x + g.cell.width / 2 - paint.x()) * dots - pixels / 2.0,
                            (g.cell.y + g.cell.height / 2 - paint.y()) * dots + pixels * 0.38),
                    QString::fromUcs4(g.text.data(), static_cast<qsizetype>(g.text.size())));
            }
        };
        // A new page is opened only between pages, because the writer already holds an open first
        // page.
        bool first = true;
        for (const layout::PracticePage& page : pages) {
            if (!first)
                writer.newPage();
            first = false;
            for (const typeset::PlacedBox& box : page.page.boxes) {
                const QRectF r((box.rect.x - paint.x()) * dots, (box.rect.y - paint.y()) * dots,
                               box.rect.width * dots, box.rect.height * dots);
                // A square gets a dotted cross through its centre before its frame. Every box,
                // square or not, is then framed with the solid pen.
                if (box.kind == typeset::PlacedBox::Kind::Square) {
                    painter.setPen(dotted);
                    painter.drawLine(QPointF(r.center().x(), r.top()),
                                     QPointF(r.center().x(), r.bottom()));
                    painter.drawLine(QPointF(r.left(), r.center().y()),
                                     QPointF(r.right(), r.center().y()));
                }
                // The pen is set back to solid for each box, because a square just left the dotted
                // pen on.
                painter.setPen(solid);
                painter.drawRect(r);
            }
            // The page's lines use the same millimetre-to-unit mapping as the boxes.
            for (const typeset::PlacedLine& l : page.page.lines)
                painter.drawLine(QPointF((l.x1 - paint.x()) * dots, (l.y1 - paint.y()) * dots),
                                 QPointF((l.x2 - paint.x()) * dots, (l.y2 - paint.y()) * dots));
            // Page text in black is drawn first, then the traced glyphs in grey, then the models
            // in the stroke-order face in black, so the models are painted last.
            glyphs(page.page.glyphs, false, Qt::black);
            glyphs(page.traced, false, QColor(204, 204, 204));
            glyphs(page.models, true, Qt::black);
        }
    }
    return static_cast<std::size_t>(bytes.size());
}

// Layout happens here once, before any timing. Each sheet's laid-out pages are moved into one flat
// list, so the floor pays only for drawing.
std::vector<layout::PracticePage> placedPages(const std::vector<pages::SheetSource>& sheets) {
    pages::PracticePages drawing(Options.family);
    std::vector<layout::PracticePage> pages;
    for (const pages::SheetSource& sheet : sheets)
        for (layout::PracticePage& page :
             drawing.layOut(sheet, Options.pageLayout(), Options.practice).pages)
            pages.push_back(std::move(page));
    return pages;
}

// The sheets are made once outside the loop, and each iteration writes the whole class set; the
// bytes counter reports the last run's size.
void practiceClassSet(benchmark::State& state) {
    const auto sheets = classSet();
    std::size_t bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = sorivanClassSet(sheets));
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(practiceClassSet)->Unit(benchmark::kMillisecond);

// The pages counter gives the length of the flat list, which is every page of the forty sheets.
void practiceFloor(benchmark::State& state) {
    const auto pages = placedPages(classSet());
    std::size_t bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = bareClassSet(pages));
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(practiceFloor)->Unit(benchmark::kMillisecond);

} // namespace

// Without a set platform the offscreen one is used, so the run needs no display. The application
// must exist before any font is found or any page painted.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    options::registerFontSubstitutes();
    // A missing stroke-order face only prints a note; both sides still run.
    if (!options::hasStrokeOrderFace())
        std::fprintf(stderr, "%s\n", options::missingStrokeOrderFace().toUtf8().constData());
    const auto sheets = classSet();
    const auto pages = placedPages(sheets);
    // Fonts loaded and their subsets made once, outside every count.
    sorivanClassSet(sheets);
    bareClassSet(pages);
    // Count mode needs exactly two arguments. Any second word other than "sorivan" runs the bare
    // side, so both "count bare" and "count other" draw the floor. The printed page count is the
    // flat list's length whichever side ran.
    if (argc == 3 && std::strcmp(argv[1], "count") == 0) {
        const bool ours = std::strcmp(argv[2], "sorivan") == 0;
        const std::size_t bytes = ours ? sorivanClassSet(sheets) : bareClassSet(pages);
        std::printf("%s: %zu pages, %zu bytes\n", argv[2], pages.size(), bytes);
        return 0;
    }
    // Any other arguments go to Google Benchmark.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
