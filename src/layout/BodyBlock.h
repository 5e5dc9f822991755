#pragma once
// One thing in the sheet's bands: a question, or a line of the teacher's own.
// Measured once in ems, so that the fit can try its sizes cheaply, and built
// at the size it chooses.

#include "layout/FrameColumns.h"
#include "layout/SentenceColumns.h"
#include "layout/SheetLengths.h"
#include "layout/SheetStructure.h"
#include "layout/SquareColumns.h"
#include "quiz/QuizSheet.h"
#include "typeset/ColumnCells.h"

#include <variant>

namespace sorivan::layout {

class BodyBlock {
public:
    // Where the block is drawn: a question on both the question pages and the
    // key, a note on the question pages only (the key keeps its place empty),
    // a line the key had left over on the key only.
    enum class Shown { Both, Questions, Key };

    // `okurigana`: a writing question whose word has okurigana asks them too.
    static BodyBlock question(const SheetQuestion& q, quiz::QuizKind kind,
                              const typeset::VerticalMetrics& metrics,
                              SentenceForm form = SentenceForm::Line, bool okurigana = false);
    static BodyBlock note(std::u32string_view text, Shown shown,
                          const typeset::VerticalMetrics& metrics);
    // A mixed sheet's part heading, its numeral and instruction, on the key
    // too. The text sheet's instruction stands for the form's own (the
    // squares of the box form), an edited one as it was written.
    static BodyBlock part(quiz::QuizKind kind, std::u32string_view instruction,
                          const typeset::VerticalMetrics& metrics, SentenceForm form,
                          bool sentences, bool okurigana = false);

    Shown shown() const { return shown_; }
    // A part's heading runs on into more columns, as an instruction does,
    // rather than make every band as tall as itself.
    bool runsOn() const;
    double width(const SheetLengths& l) const;
    // The frame it asks of its band; 0 without one.
    std::size_t frameCells() const;
    // A sentence's frame made as long as the sheet's longest, which it then
    // keeps whatever band or column it falls in.
    bool isSentence() const;
    void padFrame(std::size_t cells);
    // How many columns it takes at this band height: one unless it alone is
    // taller than a band.
    std::size_t columns(const SheetLengths& l, double bandHeight) const;
    // Its columns, with the band's frame length, for the question pages or the key.
    std::vector<typeset::Column> build(const SheetLengths& l, double bandHeight,
                                       std::size_t bandFrame, bool key) const;

private:
    struct Note {
        std::vector<typeset::Cell> cells;
        typeset::PlacedGlyph::Role role = typeset::PlacedGlyph::Role::Text;
        bool part = false;
    };
    std::variant<SquareQuestion, FrameQuestion, SentenceQuestion, Note> body_;
    Shown shown_ = Shown::Both;
};

} // namespace sorivan::layout
