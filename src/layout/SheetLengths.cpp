/*
 * Turns one scale factor into every length on the sheet, in millimetres: each base size is
 * multiplied by it, and the `text` sizes are never set below Legible.
 */
#include "layout/SheetLengths.h"

#include <algorithm>

namespace sorivan::layout {

SheetLengths::SheetLengths(double scale) : scale(scale) {
    const double k = scale;
    const auto text = [&](double mm) { return std::max(Legible, mm * k); };
    square = 12.0 * k;
    answer = square / 1.5;
    kana = 9.0 * k;
    // The kana's type never outgrows its cell: at scale 1 it is 7.5 against the cell's 9.
    kanaSize = std::min(kana, text(7.5));
    ruby = text(4.5);
    question = text(8.5);
    // 5 to 6 mm a character, as printed sentences are: 20 of them fit an A4 sheet.
    sentence = std::clamp(0.45 * square, 4.5, 6.0);
    sentenceRuby = std::max(Legible, sentence / 2);
    frameCell = text(6.0);
    frameAnswer = std::max(Legible, frameCell * 0.85);
    // At scale 1 this is max(8.5, 7.0), so 8.5; it stays at least 1 mm wider than frameCell.
    frameWidth = std::max(8.5 * k, frameCell + 1.0);
    number = text(5.5);
    inner = 1.2 * k;

    title = text(11.0);
    note = text(5.5);
    boxCell = 6.5 * k;
    nameCell = 8.5 * k;
    boxesGap = 6.0 * k;
    boxesWidth = 13.0 * k;

    pieceGap = 1.5 * k;
    unitGap = 4.0 * k;
    headerGap = 8.0 * k;
    columnGap = 3.0 * k;
    bandGap = 7.0 * k;
}

} // namespace sorivan::layout
