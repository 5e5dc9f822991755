#pragma once
// Every length of the vertical sheet, in millimetres, in one place: those of
// a sheet with 12 mm squares, grown or shrunk with the scale the fit chooses
// per quiz. They do not grow with the paper: a child's hand is the same on
// B4 as on A4, so larger paper takes more questions or more room instead.

#include "layout/PageGeometry.h"

namespace sorivan::layout {

struct SheetLengths {
    // Squares from 10 to 20 mm on every paper: under 10 a kanji is hard to
    // write in a square, over 20 a page holds too few.
    static constexpr double SmallestScale = 10.0 / 12.0;
    static constexpr double LargestScale = 20.0 / 12.0;
    // No character printed smaller than about 8.5 pt.
    static constexpr double Legible = 3.0;
    // Keeps pen widths off the printable edge; a pen does not grow with the paper.
    static constexpr double PenMargin = 1.5;

    explicit SheetLengths(double scale);

    double scale;

    // A question's column.
    double square;       // a マス for one kanji
    double answer;       // a kanji written into its square on the key
    double kana;         // okurigana printed in place between the squares
    double kanaSize;     //   and their size
    double ruby;         // the reading beside the squares
    double question;     // the word of a reading quiz
    double sentence;     // a sentence's characters: a size of its own, so it never
    double sentenceRuby; //   crowds the squares out; and its ruby, about half
    double frameCell;    // one character of a reading in its frame
    double frameAnswer;  //   and its size on the key
    double frameWidth;
    double number;
    double inner; // between a column and what stands beside it
    // Where a question's text starts in its column, below its number.
    double columnTop() const { return number + inner; }

    // The header at the right.
    double title;
    double note; // the instruction and the teacher's own lines
    double boxesWidth;
    double boxCell;  // the date's and the score's characters
    double nameCell; // the name box, a cell for each of about eight characters
    double boxesGap; // between date, name and score

    // Between things.
    double pieceGap;  // between the pieces of one text run on into several columns
    double unitGap;   // between the header's columns
    double headerGap; // between the header and the questions, the rule in its middle
    double columnGap; // the least between two questions' columns
    double bandGap;

    // The widest spacing of a band's columns that still reads as one sheet:
    // a gap as wide as the column itself.
    double widestPitch(double columnWidth) const { return 2 * columnWidth; }
};

} // namespace sorivan::layout
