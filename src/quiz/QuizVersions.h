#pragma once
// Versions A, B, ... of one quiz: the same questions in other orders, so
// that neighbours cannot copy. Each version is a quiz of its own, with its
// own sheet and key.

#include "quiz/QuizMaker.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorivan::quiz {

inline constexpr int FewestVersions = 2;
inline constexpr int MostVersions = 4;

// 'A' for the first version, 'B' for the second, ...
constexpr char versionLetter(int index) {
    return static_cast<char>('A' + index);
}

// For each version, the drawn question it asks at each place: the first
// keeps the drawn order; the others are powers of one cycle through all
// places, so that no two versions ask a question at the same place while
// the quiz has at least as many questions as versions. The cycle comes from start
// alone, never from the run's generator, so the versions change no later
// quiz and are made again from the same start.
std::vector<std::vector<std::size_t>> versionOrders(std::size_t questions, int versions,
                                                    std::uint32_t start);

// The quiz in count versions (2 to MostVersions; 1 gives the quiz itself),
// each composed anew with its letter in its stamp, and the start too when
// the request stamps it. A refused quiz has no versions.
std::vector<MadeQuiz> makeVersions(const MadeQuiz& quiz, const QuizRequest& request, int count);

// The quiz as the teacher edited its sheet, for versions to be made from:
// its items and rows in the order the edited sheet asks them, its title
// line as edited, and for each place the index of the made question it
// asks. Nothing when the edit is more than versions can carry: a question
// removed, added or changed, an answer or a note changed.
struct EditedQuiz {
    MadeQuiz quiz;
    std::vector<std::size_t> order;
    std::string titleLine; // the edited title's line in CP932; empty when unchanged
};
std::optional<EditedQuiz> editedQuiz(const MadeQuiz& made, const std::vector<std::string>& edited);

// The versions of an edited quiz: makeVersions of its quiz, each with the
// edited title line.
std::vector<MadeQuiz> makeVersions(const EditedQuiz& edited, const QuizRequest& request, int count);

} // namespace sorivan::quiz
