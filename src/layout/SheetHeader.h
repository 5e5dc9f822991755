#pragma once
// The header column at the sheet's right: the kept quiz's number, the title
// with the instruction, the date, name and score boxes (the score with its
// full mark), and whatever the teacher wrote before the first question; on
// the key, the number and 解答. Later pages repeat its short form.

#include "layout/SentenceForm.h"
#include "layout/SheetLengths.h"
#include "layout/SheetStructure.h"
#include "quiz/QuizSheet.h"
#include "typeset/ColumnCells.h"

#include <cstddef>
#include <stdexcept>

namespace sorivan::layout {

// A title longer than the header holds: "題名が長すぎて見出しに入りません…"
// (UTF-8), with how many characters it holds on this paper.
class TitleTooLong : public std::runtime_error {
public:
    explicit TitleTooLong(std::size_t most);
    std::size_t most() const { return most_; }

private:
    std::size_t most_;
};

// The instruction each kind of quiz opens with; with sentences it names the side line beside each
// target.
std::u32string instructionFor(quiz::QuizKind kind, bool sentences = false,
                              SentenceForm form = SentenceForm::Line, bool okurigana = false);

class SheetHeader {
public:
    // `number`: "12", "12 A", "A", with "乱数 5" after for a chosen start; empty for none.
    // `okurigana`: the sheet asks the okurigana of some writing question.
    static SheetHeader questions(const SheetStructure& sheet, quiz::QuizKind kind,
                                 const typeset::VerticalMetrics& metrics,
                                 std::u32string_view number = {},
                                 SentenceForm form = SentenceForm::Line, bool okurigana = false);
    static SheetHeader key(const typeset::VerticalMetrics& metrics,
                           std::u32string_view number = {});

    // What a continuation page repeats: the number, the title and the boxes;
    // the key's header is short already.
    SheetHeader continuation() const;
    // A sheet to practise on: its title and instruction, the date and the
    // name, no score.
    static SheetHeader practice(std::u32string_view title, std::u32string_view instruction,
                                const typeset::VerticalMetrics& metrics);

    bool empty() const { return parts_.empty(); }
    // A box for the parent's seal beside the score, under this label
    // (保護者印, or おうちの人 for young pupils).
    void addSeal(std::u32string_view label);

    // The header placed right to left from the area's right edge, on as many
    // pages as it needs (one, unless the teacher wrote a great deal).
    struct Placed {
        std::vector<typeset::PlacedPage> pages;
        // How far from the right it reaches on its last page; 0 for none.
        double reach = 0;
    };
    Placed place(const SheetLengths& l, const typeset::Rect& area) const;

    // The title runs on in at most this many columns beside the instruction
    // on the smallest sheet.
    static constexpr std::size_t MostTitleColumns = 3;
    // Throws TitleTooLong when the title, set at these lengths as place()
    // sets it, runs on in more columns.
    void checkTitle(const SheetLengths& l, const typeset::Rect& area) const;

private:
    struct Part {
        enum class Kind { Number, Title, Instruction, Note, Boxes };
        Kind kind = Kind::Note;
        std::vector<typeset::Cell> cells;
        typeset::PlacedGlyph::Role role = typeset::PlacedGlyph::Role::Text;
        bool score = true; // Boxes: the score's too
    };
    std::vector<Part> parts_;
    std::size_t fullMark_ = 0; // the questions counted, for the score box
    std::u32string seal_;      // the seal box's label; empty for none
    bool key_ = false;
};

} // namespace sorivan::layout
