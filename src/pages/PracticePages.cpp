/*
 * Turns a sheet into practice words and draws practice pages. practiceWords reads the sheet's
 * printable lines into a sheet structure, keeps the first title that is not one of the three fixed
 * quiz titles, and pairs each question's word with its answer in an order set by the quiz kind.
 * layOut passes those words to the practice layout with the page geometry and the face's metrics.
 * draw paints one laid-out page in three passes through the same vertical drawing.
 */
#include "pages/PracticePages.h"

#include "layout/SheetStructure.h"
#include "options/PageSetup.h"
#include "pages/QuizText.h"
#include "pages/VerticalPages.h"

#include <QPageLayout>
#include <QPainter>
#include <algorithm>

namespace sorivan::pages {

SheetWords practiceWords(const pages::SheetSource& sheet, const QFont& face) {
    // printableLines throws for a character that cannot be shown, which is how layOut throws.
    const std::vector<std::string> lines = pages::QuizText::printableLines(sheet.text, face);
    const layout::SheetStructure structure = layout::readSheetStructure(lines, sheet.items);
    SheetWords found;
    std::vector<layout::PracticeWord>& words = found.words;
    for (const layout::SheetEntry& e : structure.entries) {
        // A quiz's own title names the quiz; the teacher's names the lesson.
        if (e.kind == layout::SheetEntry::Kind::Title && found.title.empty() &&
            e.text != U"小テスト（読み取り）" && e.text != U"小テスト（書き取り）" &&
            e.text != U"小テスト（読み書き）")
            found.title = e.text;
        if (e.kind != layout::SheetEntry::Kind::Question)
            continue;
        const layout::SheetQuestion& q = e.question;
        // A sentence question gives its target word, not the whole sentence.
        const std::u32string shown = q.sentence ? q.sentence->target : q.text;
        const std::u32string answer = q.answer.value_or(std::u32string());
        // A question without its own kind takes the sheet's; a writing question puts its answer
        // first, the reverse of every other kind. A missing answer becomes an empty string.
        if (q.kind.value_or(sheet.kind) != quiz::QuizKind::Writing)
            words.push_back({shown, answer});
        else
            words.push_back({answer, shown});
    }
    return found;
}

PracticePages::PracticePages(const QString& family) : face_(family) {
    // Without the stroke-order face, draw uses face_ for the models.
    if (options::hasStrokeOrderFace())
        strokes_.emplace(QString::fromUtf8(options::StrokeOrderFace));
}

layout::PracticeSheet PracticePages::layOut(const pages::SheetSource& sheet,
                                            const QPageLayout& page,
                                            const layout::PracticeChoice& choice) {
    const SheetWords found = practiceWords(sheet, face_.base());
    return layout::layOutPractice(found.words, choice, pages::pageGeometry(page), face_.metrics(),
                                  found.title);
}

QColor PracticePages::traceInk(int grey) {
    // Grey is clamped to 0..100 and level = 255 − round(255 × grey / 100): 40 gives (10200 + 50) /
    // 100 = 102, so level 153; 0 gives white and 100 black.
    const int level = 255 - (255 * std::clamp(grey, 0, 100) + 50) / 100;
    return QColor(level, level, level);
}

void PracticePages::draw(QPainter& painter, const layout::PracticePage& page,
                         const QPageLayout& layout, int grey) {
    // The page itself, then the traced kanji in grey, then the models; each pass paints over the
    // one before.
    pages::drawVerticalPage(painter, page.page, layout, face_);
    typeset::PlacedPage traced;
    traced.glyphs = page.traced;
    pages::drawVerticalPage(painter, traced, layout, face_, traceInk(grey));
    typeset::PlacedPage models;
    models.glyphs = page.models;
    pages::drawVerticalPage(painter, models, layout, strokes_ ? *strokes_ : face_);
}

} // namespace sorivan::pages
