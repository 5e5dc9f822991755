#pragma once
// One pupil's marks on one quiz, as a teacher types them: the questions
// missed ("3 5 7", "3-5", "2,5"), none, absent, or a ○ or × for each question.

#include <string_view>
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

} // namespace sorivan::quiz
