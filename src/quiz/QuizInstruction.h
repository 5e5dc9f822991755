#pragma once
// The instruction a kind of question opens with, as the sheets word it.

#include "quiz/SheetFormat.h"

#include <string>

namespace sorivan::quiz {

// Reading or writing; with sentences it names the side line beside each
// target, and with boxes the squares inside the sentence. With okurigana a
// writing one asks them too, beside the side-lined reading.
std::u32string instructionFor(QuizKind kind, bool sentences = false, bool boxes = false,
                              bool okurigana = false);

} // namespace sorivan::quiz
