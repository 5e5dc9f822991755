#pragma once
// How a quiz is put on paper: the layout, the paper and its orientation,
// the vertical sheet's face, where the text sheet's answers start, and the
// sentences' ruby and the practice sheet's choices.

#include "quiz/Furigana.h"

#include "layout/PracticeLayout.h"
#include "layout/SentenceForm.h"

#include <QPageLayout>
#include <QString>

namespace sorivan::options {

enum class SheetLayout {
    Text,     // 横書き: the text sheet line by line, as "印刷" prints it
    Vertical, // 縦書き: the school sheet with squares and frames
    Practice, // 練習プリント: each kanji to trace and write, with its stroke order
};

// The JIS B sizes Japanese schools use, not ISO B.
// Letter (8.5 × 11 in) for schools abroad; the rest ISO A and JIS B.
enum class Paper { A4, B5, B4, A3, Letter };

struct SheetOptions {
    SheetLayout layout = SheetLayout::Text;
    Paper paper = Paper::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // The vertical sheet's face; empty for the sheet's own (defaultFamily()).
    QString family;
    // Text layout: the answer heading starts a new page.
    bool answersOnNewPage = false;
    // Vertical layout: how sentence questions show the answer's place.
    layout::SentenceForm sentenceForm = layout::SentenceForm::Line;
    // Vertical layout: two half-size quizzes on each sheet (TwoUpSheet.h).
    bool twoUp = false;
    // Vertical layout: a box for the parent's seal beside the score; its
    // label is おうちの人 when the ruby is for grades 1 and 2, 保護者印 otherwise.
    bool seal = false;
    // Vertical layout: a writing question whose word has okurigana asks them
    // too, a square each (送りがなも書く).
    bool okurigana = false;
    // The sentences' ruby, written into the quiz text when it is made: the
    // list's marks, or automatic ruby on kanji taught after furiganaGrade
    // (1–7; 0 every kanji), or none.
    quiz::FuriganaMode furigana = quiz::FuriganaMode::Marked;
    int furiganaGrade = 0;
    // Practice layout: rows down or across, the squares to trace and their grey.
    layout::PracticeChoice practice;

    // A4 for all; portrait for the text sheet, landscape for the vertical and
    // practice ones.
    static SheetOptions forLayout(SheetLayout layout);

    // The paper in its orientation, inside the margins a printer leaves
    // unprinted (printerMargins() in PageSetup.h): the one page layout every
    // device is given.
    QPageLayout pageLayout() const;

    bool operator==(const SheetOptions&) const = default;
};

} // namespace sorivan::options
