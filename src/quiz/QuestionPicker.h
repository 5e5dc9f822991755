#pragma once
// Checks a quiz request against the table and draws its rows without repeats.

#include <cstdint>
#include <vector>

namespace sorivan::quiz {

class RandomGenerator;

enum class PickRefusal {
    None,    // the pick list is valid
    NoData,  // DataCount is 0
    TooMany, // more questions asked than DataCount
};

// The message the information box shows for a refusal (UTF-8).
const char* refusalMessage(PickRefusal refusal);

struct PickResult {
    PickRefusal refusal = PickRefusal::None;
    std::vector<int> rows; // distinct rows in 1..dataCount, in draw order
};

// A refusal draws nothing. count <= 0 passes and yields an empty list.
PickResult pickQuestions(RandomGenerator& random, std::int32_t count, std::int32_t dataCount);

} // namespace sorivan::quiz
