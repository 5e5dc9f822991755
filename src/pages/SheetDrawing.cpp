/*
 * Turns quiz sheets into SheetPage values and draws them on a PainterSurface, in one of four
 * layouts chosen once in the constructor: two-up vertical, single vertical, practice, or text
 * through a LinePrinter that records into a PageRecorder. add() returns the pages each sheet
 * completes. rest() flushes whatever is still held: a two-up half waiting for a partner, or the
 * text page still being written. draw() then paints any chosen order of those pages. The calls go
 * begin(), then add() or addAll() with rest(), then draw(), then finish(). begin() and finish()
 * may also come earlier, because begun_ makes begin() run only once.
 */
#include "pages/SheetDrawing.h"

#include "pages/PainterSurface.h"
#include "pages/QuizText.h"
#include "pages/VerticalPages.h"
#include "quiz/QuizSheet.h"
#include "quiz/SheetFormat.h"
#include "quiz/SheetStamp.h"
#include "text/Cp932.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace sorivan::pages {

namespace {

// 保護者印, or おうちの人 on a sheet whose ruby is for grades 1 and 2; none
// unless asked for.
std::u32string sealLabel(const options::SheetOptions& options) {
    if (!options.seal)
        return {};
    const bool young = options.furigana == quiz::FuriganaMode::Automatic &&
                       options.furiganaGrade >= 1 && options.furiganaGrade <= 2;
    return young ? U"おうちの人" : U"保護者印";
}

// The half's page moved onto the sheet, its corner at origin.
void placeOn(typeset::PlacedPage& sheet, const typeset::PlacedPage& half, const QPointF& origin) {
    const double dx = origin.x();
    const double dy = origin.y();
    for (typeset::PlacedGlyph glyph : half.glyphs) {
        glyph.cell.x += dx;
        glyph.cell.y += dy;
        sheet.glyphs.push_back(std::move(glyph));
    }
    for (typeset::PlacedBox box : half.boxes) {
        box.rect.x += dx;
        box.rect.y += dy;
        sheet.boxes.push_back(box);
    }
    for (typeset::PlacedLine line : half.lines) {
        line.x1 += dx;
        line.x2 += dx;
        line.y1 += dy;
        line.y2 += dy;
        sheet.lines.push_back(line);
    }
}

// The questions a sheet asks, as the vertical sheet reads them.
qsizetype countQuestions(const SheetSource& sheet) {
    const quiz::SheetStructure structure =
        quiz::SheetFormat::parse(QuizText::lines(sheet.text), sheet.items);
    return std::count_if(structure.entries.begin(), structure.entries.end(),
                         [](const quiz::SheetEntry& entry) {
                             return entry.kind == quiz::SheetEntry::Kind::Question;
                         });
}

// A line too wide for the page goes on in the next, and an answer's
// brackets (or the empty box) go there whole: "[" at one line's end and "]"
// on the next read as two answers.
void writeKeepingBrackets(print::LinePrinter& printer, std::string_view line) {
    // The loop keeps the last '[' found and the first ']' after it. A new '[' clears close, so
    // only the final closed group is kept whole. For "a[b]c[d]e" the group is "[d]": "a[b]c" is
    // written first, then a line break if "[d]" fits only on an empty line, then "[d]e". An
    // unclosed "[" after the last group, as in "a[b]c[d", leaves close empty, and the line is
    // written as it stands.
    std::size_t open = std::string_view::npos;
    std::size_t close = std::string_view::npos;
    // The loop steps by text::charLength instead of by byte, so brackets are only tested at the
    // start of each character.
    for (std::size_t pos = 0; pos < line.size(); pos += text::charLength(line, pos)) {
        if (line[pos] == '[') {
            open = pos;
            close = std::string_view::npos;
        } else if (line[pos] == ']' && open != std::string_view::npos &&
                   close == std::string_view::npos) {
            close = pos;
        }
    }
    if (close == std::string_view::npos) {
        printer.write(line);
        return;
    }
    const std::string_view group = line.substr(open, close + 1 - open);
    printer.write(line.substr(0, open));
    // A group too long even for an empty line gets no break, because breaking would not keep it
    // whole.
    if (!printer.fitsOnLine(group) && printer.fitsOnEmptyLine(group))
        printer.write("\n");
    printer.write(line.substr(open));
}

// Each text page is moved into its own SheetPage.
void append(std::vector<SheetPage>& to, std::vector<print::TextPage> pages) {
    to.insert(to.end(), std::make_move_iterator(pages.begin()),
              std::make_move_iterator(pages.end()));
}

} // namespace

SheetDrawing::SheetDrawing(PainterSurface& surface, const QPageLayout& page, const QFont& font,
                           const options::SheetOptions& options)
    : surface_(surface), page_(page), font_(font), options_(options), recorder_(surface),
      lines_(recorder_) {
    // Only the text layout opens the line printer. For every other layout lines_ stays closed, so
    // rest() skips it.
    if (options_.layout == options::SheetLayout::Vertical) {
        vertical_.emplace(options_.family);
        if (options_.twoUp)
            twoUp_.emplace(options::TwoUpSheet::of(options_));
    } else if (options_.layout == options::SheetLayout::Practice) {
        practice_.emplace(options_.family);
    } else
        lines_.open();
}

// A job begun and not finished failed half way: the surface cancels it.
SheetDrawing::~SheetDrawing() = default;

void SheetDrawing::check(const std::vector<SheetSource>& sheets, const QFont& font,
                         const options::SheetOptions& options) {
    // Vertical and practice sheets are checked against the vertical face, not against the given
    // font. The lines returned are thrown away: the call is made for its exception.
    const QFont checked =
        options.layout != options::SheetLayout::Text ? VerticalFont::face(options.family) : font;
    for (const SheetSource& sheet : sheets)
        QuizText::printableLines(sheet.text, checked);
}

std::size_t SheetDrawing::questionPages(const SheetSource& sheet,
                                        const options::SheetOptions& options) {
    if (options.layout != options::SheetLayout::Vertical)
        return 1;
    VerticalFont font(options.family);
    // A two-up sheet is measured on the half page, which is the size its questions are actually
    // set on.
    const QPageLayout page =
        options.twoUp ? options::TwoUpSheet::of(options).half : options.pageLayout();
    return layOutVertical(sheet, page, font, options.sentenceForm, sealLabel(options),
                          options.okurigana)
        .questionPages;
}

QString SheetDrawing::pagesNote(std::size_t questionPages) {
    return QStringLiteral("問題が 1 枚に収まりません（問題 %1 ページ）").arg(questionPages);
}

std::vector<SheetPage> SheetDrawing::add(const SheetSource& sheet) {
    std::vector<SheetPage> pages;
    if (practice_) {
        for (layout::PracticePage& page : practice_->layOut(sheet, page_, options_.practice).pages)
            pages.emplace_back(std::move(page));
        return pages;
    }
    if (twoUp_) {
        Half half{layOutVertical(sheet, twoUp_->half, *vertical_, options_.sentenceForm,
                                 sealLabel(options_), options_.okurigana),
                  sheet.version, sheet.number};
        // Cut apart, a quiz spread over two sheets would come to pieces.
        if (half.placed.questionPages > 1)
            throw std::runtime_error(
                QStringLiteral("2 枚取りの半分の用紙に問題が入りきりません: %1 問のうち入るのは "
                               "%2 問までです。問題数を減らすか、2 枚取りをやめてください")
                    .arg(countQuestions(sheet))
                    .arg(questionsOnOnePage(sheet, twoUp_->half, *vertical_, options_.sentenceForm))
                    .toStdString());
        // For example, versions 'A' and 'B' of quiz 7 pair up. If 'A' of quiz 7 waits and quiz 8
        // arrives, 'A' is doubled and emitted, and quiz 8 then waits alone.
        if (waiting_ && !sharesSheet(*waiting_, half)) {
            // The one before stands alone, twice, as the last one does.
            pages = pairHalves(*waiting_, *waiting_);
            waiting_.reset();
        }
        if (!waiting_) {
            waiting_ = std::move(half);
            return pages;
        }
        for (SheetPage& page : pairHalves(*waiting_, half))
            pages.push_back(std::move(page));
        waiting_.reset();
        return pages;
    }
    if (vertical_) {
        for (typeset::PlacedPage& page :
             layOutVertical(sheet, page_, *vertical_, options_.sentenceForm, sealLabel(options_),
                            options_.okurigana)
                 .pages) {
            pages.emplace_back(VerticalPage{std::move(page)});
        }
        return pages;
    }
    const std::vector<std::string> lines = QuizText::printableLines(sheet.text, font_);
    // Every sheet after the first starts a fresh page, so sheets never share a text page.
    if (!firstSheet_)
        lines_.beginFreshPage();
    firstSheet_ = false;
    // Every page of a version, the pupils' as the key's, says which quiz and
    // version it is.
    recorder_.setPageMark(sheet.version
                              ? quiz::stampLine({sheet.version, std::nullopt, sheet.number})
                              : std::string());
    // Lines are written with "\r\n". A line too long for the page wraps inside the printer, with
    // the last bracket group kept whole.
    for (const std::string& line : lines) {
        if (options_.answersOnNewPage && quiz::isAnswerHeading(line))
            lines_.beginFreshPage();
        writeKeepingBrackets(lines_, line);
        lines_.write("\r\n");
    }
    // The page being written may still take the next sheet's first lines.
    append(pages, recorder_.take());
    return pages;
}

// The versions of one quiz share sheets, in their letters' order, as do
// quizzes without versions; a version never shares with another quiz's.
bool SheetDrawing::sharesSheet(const Half& first, const Half& second) {
    // A version of 0 pairs only with another 0. Otherwise the letters must rise and the numbers
    // must match. 'A' then 'B' of quiz 7 pair; 'B' then 'A' do not; 'A' then 'A' do not.
    if (first.version == 0 || second.version == 0)
        return first.version == second.version;
    return second.version > first.version && first.number == second.number;
}

std::vector<SheetPage> SheetDrawing::pairHalves(const Half& first, const Half& second) const {
    std::vector<SheetPage> pages;
    const std::array<const Half*, 2> halves{&first, &second};
    // The questions side by side, then the keys, each from their first page.
    const auto sideBySide = [&](bool keys) {
        // most is the longer of the two halves' runs, so the shorter side leaves its half blank on
        // the extra sheets.
        std::size_t most = 0;
        for (const Half* half : halves) {
            const std::size_t questions = half->placed.questionPages;
            // For example, if the first half has 1 question page out of 3 and the second has 1 out
            // of 2, there is one question sheet. Then come max(2, 1) = 2 key sheets, and the
            // second key sheet carries only the first half.
            most = std::max(most, keys ? half->placed.pages.size() - questions : questions);
        }
        for (std::size_t n = 0; n < most; ++n) {
            TwoUpPage page;
            for (std::size_t h = 0; h < 2; ++h) {
                const typeset::PlacedSheet& placed = halves[h]->placed;
                const std::size_t index = keys ? placed.questionPages + n : n;
                const bool has = keys ? index < placed.pages.size() : n < placed.questionPages;
                if (!has)
                    continue;
                // h selects origins[h], so the first half always lands in the first position and
                // the second in the other.
                placeOn(page.placed, placed.pages[index], twoUp_->origins[h]);
            }
            pages.emplace_back(std::move(page));
        }
    };
    sideBySide(false);
    sideBySide(true);
    return pages;
}

void SheetDrawing::drawTwoUp(const TwoUpPage& page) {
    QPainter& painter = surface_.painter();
    drawVerticalPage(painter, page.placed, page_, *vertical_);
    // logicalDpiX / 25.4 gives dots per millimetre. At 1200 dpi that is about 47.24, so the 0.2 mm
    // pen is about 9.4 dots wide.
    const double dots = painter.device()->logicalDpiX() / 25.4;
    // The cut line is stored in paper millimetres, while the painter's origin is the printable
    // area's corner. Subtracting that corner before scaling aligns the two.
    const QPointF corner = page_.paintRect(QPageLayout::Millimeter).topLeft();
    // save() and restore() keep the dashed grey pen from leaking into the next page's drawing.
    painter.save();
    // Light, so that it guides the scissors without drawing the eye.
    QPen cut(QColor(170, 170, 170));
    cut.setWidthF(0.2 * dots);
    cut.setStyle(Qt::DashLine);
    painter.setPen(cut);
    painter.drawLine((twoUp_->cut.p1() - corner) * dots, (twoUp_->cut.p2() - corner) * dots);
    painter.restore();
}

std::vector<SheetPage> SheetDrawing::rest() {
    std::vector<SheetPage> pages;
    // In the two-up layout lines_ was never opened, so returning here skips nothing.
    if (waiting_) {
        // A quiz left alone takes both halves: two copies to cut apart.
        pages = pairHalves(*waiting_, *waiting_);
        waiting_.reset();
        return pages;
    }
    if (lines_.isOpen()) {
        // Closing the printer finishes the page it was writing, and take() then hands that last
        // page over.
        lines_.close();
        append(pages, recorder_.take());
    }
    return pages;
}

std::vector<SheetPage> SheetDrawing::addAll(const std::vector<SheetSource>& sheets) {
    std::vector<SheetPage> pages;
    for (const SheetSource& sheet : sheets)
        for (SheetPage& page : add(sheet))
            pages.push_back(std::move(page));
    for (SheetPage& page : rest())
        pages.push_back(std::move(page));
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
    // order is 1-based, as print dialogs number pages. firstPage_ persists across calls, so a PDF
    // drawn sheet by sheet still gets a new page between calls.
    for (const int n : order) {
        if (!firstPage_)
            surface_.newPage();
        firstPage_ = false;
        const SheetPage& page = pages[static_cast<std::size_t>(n - 1)];
        if (const auto* two = std::get_if<TwoUpPage>(&page)) {
            drawTwoUp(*two);
        } else if (const auto* text = std::get_if<print::TextPage>(&page)) {
            for (const print::TextRun& run : *text)
                surface_.drawText(run.x, run.y, run.bytes);
        } else if (const auto* practice = std::get_if<layout::PracticePage>(&page)) {
            practice_->draw(surface_.painter(), *practice, page_, options_.practice.grey);
        } else {
            const VerticalPage& vertical = std::get<VerticalPage>(page);
            drawVerticalPage(surface_.painter(), vertical.placed, page_, *vertical_);
        }
    }
}

void SheetDrawing::finish() {
    // begin() is called here so that a job which drew nothing is still started and ended.
    begin();
    surface_.endDocument();
}

} // namespace sorivan::pages
