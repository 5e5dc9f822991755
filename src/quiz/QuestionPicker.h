#pragma once
// Checks a quiz request against the table and draws its rows without repeats.

#include "quiz/QuestionPool.h"

#include <cstdint>
#include <vector>

namespace sorivan::quiz {

class RandomGenerator;

enum class PickRefusal {
    None,            // the pick list is valid
    NoData,          // DataCount is 0
    TooMany,         // more questions asked than DataCount, drawing from the whole table
    TooManyForRange, // more questions asked than the chosen rows hold words
};

// The message the information box shows for a refusal (UTF-8).
const char* refusalMessage(PickRefusal refusal);

struct PickResult {
    PickRefusal refusal = PickRefusal::None;
    std::vector<int> rows; // distinct rows of the pool, in draw order
};

// A refusal draws nothing. count <= 0 passes and yields an empty list. Each
// draw takes a position in the pool, so the whole table draws rows
// 1..dataCount exactly as it always has. A pool's rows may lie past
// dataCount (a list with empty rows), never outside the table.
PickResult pickQuestions(RandomGenerator& random, std::int32_t count, std::int32_t dataCount,
                         const QuestionPool& pool = {});

} // namespace sorivan::quiz
