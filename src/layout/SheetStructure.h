#pragma once
// The vertical sheet's input: the quiz text as the sheet format reads it.

#include "quiz/SheetFormat.h"

#include <string>
#include <vector>

namespace sorivan::layout {

using quiz::SheetEntry;
using quiz::SheetQuestion;
using quiz::SheetStructure;

// Lines in CP932 without line ends, as the view holds them, with the quiz
// they were made from when it is known.
inline SheetStructure readSheetStructure(const std::vector<std::string>& lines,
                                         const std::vector<quiz::QuizItem>& made = {}) {
    return quiz::SheetFormat::parse(lines, made);
}

inline bool isSheetSpace(char32_t c) {
    return quiz::SheetFormat::isSpace(c);
}

} // namespace sorivan::layout
