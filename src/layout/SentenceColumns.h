#pragma once
// A question asked inside its sentence: the sentence down its column, its
// target with a side line on its right, and beside the target the answer's
// place: a square a kanji (kana printed in place) for a writing quiz, a
// frame for the kana for a reading quiz.

#include "layout/SheetLengths.h"
#include "layout/SheetStructure.h"
#include "quiz/QuizSheet.h"
#include "typeset/ColumnCells.h"

#include <optional>

namespace sorivan::layout {

struct SentenceQuestion {
    struct Piece {
        enum class Kind { Square, Kana, FrameCell };
        Kind kind = Kind::FrameCell;
        std::optional<typeset::Cell> cell; // what the key writes in (a kana: always printed)
    };
    std::u32string number;
    std::vector<typeset::Cell> text; // the whole sentence, the target without its marks
    std::size_t targetBegin = 0;
    std::size_t targetEnd = 0;
    std::vector<Piece> box;
    bool squares = false; // the box lane holds squares, else a frame
    // Measured once, so that the fit's many sizes cost no layout each.
    double leadEms = 0; // the text above the target
    double textEms = 0;
    std::size_t squareCount = 0;
    std::size_t kanaCount = 0;
    std::size_t frameCount = 0;
};

SentenceQuestion sentenceQuestion(std::u32string_view number, const quiz::SheetSentence& sentence,
                                  const std::optional<std::u32string>& answer, quiz::QuizKind kind,
                                  const typeset::VerticalMetrics& metrics);

double sentenceWidth(const SentenceQuestion& q, const SheetLengths& l);
// The height in one column, whatever the band.
double sentenceHeight(const SentenceQuestion& q, const SheetLengths& l);
// How many columns sentenceColumns gives at `limit`, without building them.
std::size_t sentenceColumnCount(const SentenceQuestion& q, const SheetLengths& l, double limit);

// In one column when it fits `limit`, else run on; the target moves on with
// its box to the next column rather than leave the box short of room. A
// frame in one column is `bandFrame` cells long where the column has room,
// so that the band's frames do not give their answers' lengths away.
std::vector<typeset::Column> sentenceColumns(const SentenceQuestion& q, const SheetLengths& l,
                                             double limit, std::size_t bandFrame, bool key);

} // namespace sorivan::layout
