#include "pages/SheetDrawing.h"

#include "pages/PainterSurface.h"
#include "pages/QuizNumberMark.h"
#include "pages/QuizText.h"
#include "pages/SheetPages.h"
#include "quiz/QuizSheet.h"

#include <iterator>

namespace sorivan::output {

namespace {

void append(std::vector<SheetPage>& to, std::vector<print::TextPage> pages) {
    to.insert(to.end(), std::make_move_iterator(pages.begin()),
              std::make_move_iterator(pages.end()));
}

} // namespace

SheetDrawing::SheetDrawing(PainterSurface& surface, const QPageLayout& page, const QFont& font,
                           const SheetOptions& options)
    : surface_(surface), page_(page), font_(font), options_(options), recorder_(surface),
      lines_(recorder_) {
    if (options_.layout == SheetLayout::Vertical)
        vertical_.emplace(options_.family);
    else if (options_.layout == SheetLayout::Practice)
        practice_.emplace(options_.family);
    else
        lines_.open();
}

// A job begun and not finished failed half way: the surface cancels it.
SheetDrawing::~SheetDrawing() = default;

void SheetDrawing::check(const std::vector<SheetSource>& sheets, const QFont& font,
                         const SheetOptions& options) {
    const QFont checked =
        options.layout != SheetLayout::Text ? VerticalFont::face(options.family) : font;
    for (const SheetSource& sheet : sheets)
        QuizText::printableLines(sheet.text, checked);
}

std::vector<SheetPage> SheetDrawing::add(const SheetSource& sheet) {
    std::vector<SheetPage> pages;
    if (practice_) {
        for (layout::PracticePage& page : practice_->layOut(sheet, page_, options_.practice).pages)
            pages.emplace_back(std::move(page));
        return pages;
    }
    if (vertical_) {
        std::optional<qint64> number = sheet.number;
        for (layout::PlacedPage& page :
             SheetPages::layOutVertical(sheet, page_, *vertical_).pages) {
            pages.emplace_back(VerticalPage{std::move(page), number});
            number.reset();
        }
        return pages;
    }
    const std::vector<std::string> lines = QuizText::printableLines(sheet.text, font_);
    if (!firstSheet_)
        lines_.beginFreshPage();
    firstSheet_ = false;
    for (const std::string& line : lines) {
        if (options_.answersOnNewPage && quiz::isAnswerHeading(line))
            lines_.beginFreshPage();
        lines_.write(line);
        lines_.write("\r\n");
    }
    // The page being written may still take the next sheet's first lines.
    append(pages, recorder_.take());
    return pages;
}

std::vector<SheetPage> SheetDrawing::rest() {
    std::vector<SheetPage> pages;
    if (lines_.isOpen()) {
        lines_.close();
        append(pages, recorder_.take());
    }
    return pages;
}

void SheetDrawing::begin() {
    if (begun_)
        return;
    surface_.beginDocument("");
    begun_ = true;
}

void SheetDrawing::draw(const std::vector<SheetPage>& pages, const std::vector<int>& order) {
    begin();
    for (const int n : order) {
        if (!firstPage_)
            surface_.newPage();
        firstPage_ = false;
        const SheetPage& page = pages[static_cast<std::size_t>(n - 1)];
        if (const auto* text = std::get_if<print::TextPage>(&page)) {
            for (const print::TextRun& run : *text)
                surface_.drawText(run.x, run.y, run.bytes);
        } else if (const auto* practice = std::get_if<layout::PracticePage>(&page)) {
            practice_->draw(surface_.painter(), *practice, page_, options_.practice.grey);
        } else {
            const VerticalPage& vertical = std::get<VerticalPage>(page);
            SheetPages::drawVerticalPage(surface_.painter(), vertical.placed, page_, *vertical_);
            if (vertical.number)
                drawQuizNumber(surface_.painter(), *vertical.number, page_);
        }
    }
}

void SheetDrawing::finish() {
    begin();
    surface_.endDocument();
}

} // namespace sorivan::output
