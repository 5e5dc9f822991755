#pragma once
// The one drawing of a quiz's sheets: both layouts made into pages for the
// surface they go to, one sheet after another, each from a new page, and
// pages drawn on it in any order, whether the device is a printer, a PDF
// writer or the preview's printer, and whether the sheets come all at once
// or one at a time.

#include "options/SheetOptions.h"
#include "options/TwoUpSheet.h"
#include "pages/PracticePages.h"
#include "pages/SheetSource.h"
#include "pages/VerticalFont.h"
#include "print/LinePrinter.h"
#include "print/PageRecorder.h"
#include "typeset/PlacedSheet.h"

#include <QFont>
#include <QPageLayout>
#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace sorivan::pages {

class PainterSurface;

// A vertical page, its quiz's number among its glyphs.
struct VerticalPage {
    typeset::PlacedPage placed;
};

// Two half-size vertical pages on one sheet, placed in the sheet's
// millimetres, each half's quiz with its number among its glyphs.
struct TwoUpPage {
    typeset::PlacedPage placed;
};

// A page of any layout, ready to be drawn.
using SheetPage = std::variant<print::TextPage, VerticalPage, TwoUpPage, layout::PracticePage>;

class SheetDrawing {
public:
    // Pages for surface, whose device has the page layout given; the text
    // sheet in font. Nothing is drawn until draw().
    SheetDrawing(PainterSurface& surface, const QPageLayout& page, const QFont& font,
                 const options::SheetOptions& options);
    ~SheetDrawing();
    SheetDrawing(const SheetDrawing&) = delete;
    SheetDrawing& operator=(const SheetDrawing&) = delete;

    // Throws std::runtime_error with the error box's message when a sheet
    // cannot be drawn in font and the options' layout: every sheet is
    // checked here before any is drawn.
    static void check(const std::vector<SheetSource>& sheets, const QFont& font,
                      const options::SheetOptions& options);

    // The pages the vertical sheet's questions take on the options' paper
    // (a half of it, two-up): more than one is a sheet that does not fit.
    // 1 for the other layouts.
    static std::size_t questionPages(const SheetSource& sheet,
                                     const options::SheetOptions& options);
    // What the teacher is told of a sheet that takes more than one page,
    // before it is printed: "問題が 1 枚に収まりません（問題 2 ページ）".
    static QString pagesNote(std::size_t questionPages);

    // Starts the job. A surface measures text as its job's painter does
    // once begun: a PDF written as it goes is begun first, a print job only
    // once its pages are known (draw() begins it then).
    void begin();

    // Adds the sheet from a new page and gives the pages finished so far;
    // throws as check() does.
    std::vector<SheetPage> add(const SheetSource& sheet);
    // The pages left once the last sheet is added.
    std::vector<SheetPage> rest();
    // Every page of the sheets: each added, then the rest.
    std::vector<SheetPage> addAll(const std::vector<SheetSource>& sheets);

    // Draws pages[n - 1] for each n of order in turn, the first on the job's
    // first page, the others each on a new one; the job begins with the
    // first page drawn. Throws when the surface fails.
    void draw(const std::vector<SheetPage>& pages, const std::vector<int>& order);
    // Ends the job so that its last page comes out (one blank page when
    // nothing was drawn).
    void finish();

private:
    // One quiz laid out on a half, waiting for the quiz beside it.
    struct Half {
        typeset::PlacedSheet placed;
        char version = 0;
        std::optional<qint64> number;
    };
    static bool sharesSheet(const Half& first, const Half& second);
    std::vector<SheetPage> pairHalves(const Half& first, const Half& second) const;
    void drawTwoUp(const TwoUpPage& page);

    PainterSurface& surface_;
    QPageLayout page_;
    QFont font_;
    options::SheetOptions options_;
    print::PageRecorder recorder_;
    print::LinePrinter lines_;
    std::optional<VerticalFont> vertical_;
    std::optional<options::TwoUpSheet> twoUp_;
    std::optional<Half> waiting_;
    std::optional<pages::PracticePages> practice_;
    bool firstSheet_ = true;
    bool begun_ = false;
    bool firstPage_ = true;
};

} // namespace sorivan::pages
