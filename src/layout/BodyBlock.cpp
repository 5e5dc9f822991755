/*
 * Builds one block of a sheet's body: a question, a note or a part's heading, held as one
 * alternative of the body_ variant. It answers the layout's questions about that block, namely its
 * width, how many columns it needs in a band of a given height, and the columns themselves. The
 * question form is chosen once, in question(); every other method dispatches on the alternative
 * held.
 */
#include "layout/BodyBlock.h"

#include "layout/Okurigana.h"
#include "layout/SheetHeader.h"

#include <cmath>

namespace sorivan::layout {

namespace {

// An answer made of nothing but sheet spaces counts as no answer, so the question is laid out as
// one without a known answer.
std::optional<std::u32string> knownAnswer(const SheetQuestion& q) {
    if (!q.answer)
        return std::nullopt;
    for (const char32_t c : *q.answer)
        if (!isSheetSpace(c))
            return q.answer;
    return std::nullopt;
}

} // namespace

BodyBlock BodyBlock::question(const SheetQuestion& q, quiz::QuizKind kind,
                              const typeset::VerticalMetrics& metrics, SentenceForm form,
                              bool okurigana) {
    BodyBlock block;
    const std::optional<std::u32string> answer = knownAnswer(q);
    // A sentence takes precedence over the kind. A writing question with an answer gets squares
    // cut by splitAnswer. Everything else, including writing questions with no answer, gets a
    // frame, told whether it is a reading question.
    if (q.sentence)
        block.body_ =
            sentenceQuestion(q.number, *q.sentence, answer, kind, metrics, form, okurigana);
    else if (kind == quiz::QuizKind::Writing && answer)
        block.body_ = squareQuestion(q.number, splitAnswer(*answer, q.text, okurigana), metrics);
    else
        block.body_ =
            frameQuestion(q.number, q.text, answer, kind == quiz::QuizKind::Reading, metrics);
    return block;
}

BodyBlock BodyBlock::note(std::u32string_view text, Shown shown,
                          const typeset::VerticalMetrics& metrics) {
    BodyBlock block;
    block.body_ = Note{typeset::cellsOf(text, metrics)};
    block.shown_ = shown;
    return block;
}

BodyBlock BodyBlock::part(quiz::QuizKind kind, std::u32string_view instruction,
                          const typeset::VerticalMetrics& metrics, SentenceForm form,
                          bool sentences, bool okurigana) {
    std::u32string text(kind == quiz::QuizKind::Writing ? U"二　" : U"一　");
    // Only the stock instruction is swapped for the one that fits the sentence form and okurigana;
    // a custom instruction is kept word for word.
    text += instruction == instructionFor(kind, sentences)
                ? instructionFor(kind, sentences, form, okurigana)
                : std::u32string(instruction);
    BodyBlock block;
    // The third field marks the note as a part's heading, which is what runsOn() reports.
    block.body_ = Note{typeset::cellsOf(text, metrics), typeset::PlacedGlyph::Role::Fixed, true};
    return block;
}

bool BodyBlock::runsOn() const {
    const auto* note = std::get_if<Note>(&body_);
    return note && note->part;
}

double BodyBlock::width(const SheetLengths& l) const {
    if (std::holds_alternative<SquareQuestion>(body_))
        return squareWidth(l);
    if (std::holds_alternative<FrameQuestion>(body_))
        return frameWidth(l);
    if (const auto* s = std::get_if<SentenceQuestion>(&body_))
        return sentenceWidth(*s, l);
    return l.note;
}

std::size_t BodyBlock::frameCells() const {
    if (const auto* q = std::get_if<FrameQuestion>(&body_))
        return q->cells;
    // A sentence question set in squares reports 0, which leaves the band's frame length to the
    // blocks that use frames.
    if (const auto* s = std::get_if<SentenceQuestion>(&body_))
        return s->squares ? 0 : s->frameCells;
    return 0;
}

bool BodyBlock::isSentence() const {
    return std::holds_alternative<SentenceQuestion>(body_);
}

void BodyBlock::padFrame(std::size_t cells) {
    if (auto* s = std::get_if<SentenceQuestion>(&body_))
        layout::padFrame(*s, cells);
}

std::size_t BodyBlock::columns(const SheetLengths& l, double bandHeight) const {
    double height = 0;
    if (const auto* q = std::get_if<SquareQuestion>(&body_))
        height = squareHeight(*q, l);
    else if (const auto* f = std::get_if<FrameQuestion>(&body_))
        height = frameHeight(*f, f->cells, l);
    else if (const auto* s = std::get_if<SentenceQuestion>(&body_))
        height = sentenceHeight(*s, l);
    else
        height = typeset::emsOf(std::get<Note>(body_).cells) * l.note;
    // Rounding lets a block that matches the band's height, give or take floating-point error,
    // still fit in one column.
    if (height <= bandHeight + typeset::Rounding)
        return 1;
    if (const auto* s = std::get_if<SentenceQuestion>(&body_))
        return sentenceColumnCount(*s, l, bandHeight);
    // This is reached only for a block taller than the band, and build() then treats a frame
    // question as alone, so the 0 passed as bandFrame is never used.
    return build(l, bandHeight, 0, false).size();
}

std::vector<typeset::Column> BodyBlock::build(const SheetLengths& l, double bandHeight,
                                              std::size_t bandFrame, bool key) const {
    if (const auto* q = std::get_if<SquareQuestion>(&body_))
        return squareColumns(*q, l, bandHeight, key);
    if (const auto* s = std::get_if<SentenceQuestion>(&body_))
        return sentenceColumns(*s, l, bandHeight, key);
    if (const auto* f = std::get_if<FrameQuestion>(&body_)) {
        // A band's frames are as long as its longest reading needs, so that
        // none gives its answer's length away; one run on keeps its own.
        const bool alone = frameHeight(*f, f->cells, l) > bandHeight + typeset::Rounding;
        return frameColumns(*f, alone ? f->cells : bandFrame, l, bandHeight, key);
    }
    const Note& note = std::get<Note>(body_);
    // Notes and headings are set as plain text at the note size, with the note's role passed
    // through.
    return typeset::textColumns(note.cells, l.note, bandHeight, note.role);
}

} // namespace sorivan::layout
