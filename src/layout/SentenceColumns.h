#pragma once
// A question asked inside its sentence. The sentence runs down its column in
// a size of its own, ruby small at the right of its base. The line form puts
// a side line at the right of the target and the answer's place beside it (a
// square a kanji, kana printed in place, for a writing quiz; a frame for the
// kana for a reading quiz). The box form puts the answer's place inside the
// sentence: the squares where the target stands with its reading as ruby;
// a reading quiz keeps its side-lined kanji and the frame beside them.

#include "layout/SentenceForm.h"
#include "layout/SheetLengths.h"
#include "layout/SheetStructure.h"
#include "quiz/QuizSheet.h"
#include "typeset/ColumnCells.h"

#include <optional>

namespace sorivan::layout {

struct SentenceQuestion {
    struct Piece {
        enum class Kind { Text, Square, Kana, FrameCell };
        Kind kind = Kind::Text;
        std::optional<typeset::Cell>
            cell;            // what it shows, or the key writes in (Square, FrameCell)
        bool target = false; // part of the answer's place or the marked target
    };
    // Ruby over the lane's pieces [begin, end).
    struct Ruby {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::vector<typeset::Cell> cells;
    };
    std::u32string number;
    SentenceForm form = SentenceForm::Line;
    std::vector<Piece> lane; // the sentence down its column
    std::size_t targetBegin = 0;
    std::size_t targetEnd = 0;
    std::vector<Ruby> rubies;
    std::vector<Piece> box; // the line form's answer beside the target
    bool squares = false;   // the answer is written in squares, else in a frame
    std::size_t frameCells = 0;
};

// `okurigana`: a writing target with okurigana asks them too (Okurigana.h).
SentenceQuestion sentenceQuestion(std::u32string_view number, const quiz::SheetSentence& sentence,
                                  const std::optional<std::u32string>& answer, quiz::QuizKind kind,
                                  const typeset::VerticalMetrics& metrics,
                                  SentenceForm form = SentenceForm::Line, bool okurigana = false);

// The frame made `cells` long where it is shorter, so that no frame on the
// sheet gives its answer's length away.
void padFrame(SentenceQuestion& q, std::size_t cells);

double sentenceWidth(const SentenceQuestion& q, const SheetLengths& l);
// The height in one column, whatever the band.
double sentenceHeight(const SentenceQuestion& q, const SheetLengths& l);
// How many columns sentenceColumns gives at `limit`, without building them.
std::size_t sentenceColumnCount(const SentenceQuestion& q, const SheetLengths& l, double limit);

// In one column when it fits `limit`, else run on: a ruby's base and the
// target with its answer's place move on whole when a column holds them, a
// frame longer than a column continues in the next; 。、」）ー never head a
// column but hang at the foot of the one before.
std::vector<typeset::Column> sentenceColumns(const SentenceQuestion& q, const SheetLengths& l,
                                             double limit, bool key);

} // namespace sorivan::layout
