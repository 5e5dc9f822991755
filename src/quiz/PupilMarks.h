#pragma once
// One pupil's marks on one quiz, as a teacher types them: the questions
// missed ("3 5 7", "3-5", "2,5"), none, absent, or a ○ or × for each question.

#include "wordlist/RosterImport.h"

#include <string_view>
#include <utility>
#include <vector>

namespace sorivan::quiz {

struct PupilMarks {
    bool absent = false;
    std::vector<int> missed; // question numbers from 1, ascending, each once
    bool operator==(const PupilMarks&) const = default;
};

// Reads what the record window's cell and --wrong take: numbers and ranges
// parted by spaces or commas, "none" (or なし), "absent" (or 欠席),
// or one ○ or × a question in order (spaces and commas between them allowed),
// with as many marks as the quiz has questions. Throws std::invalid_argument
// saying what is wrong: a number outside 1 to `questions`, a range that runs
// backwards, too few or too many marks, anything else.
PupilMarks parsePupilMarks(std::string_view text, int questions);

// A file of every pupil's marks, a pupil a line: 出席番号, then what
// parsePupilMarks takes, in one field or a field a number or mark. A first
// line whose first field is no number is a header; blank lines are skipped.
// Throws wordlist::RosterError naming the line for a pupil given twice or
// marks that cannot be read.
std::vector<std::pair<int, PupilMarks>> readResults(const std::vector<wordlist::ListLine>& lines,
                                                    int questions);

} // namespace sorivan::quiz
