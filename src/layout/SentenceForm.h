#pragma once
// How a sentence question shows where its answer goes.

namespace sorivan::layout {

enum class SentenceForm {
    Line, // the target with a side line, the answer's place beside it
    Box,  // the answer's place inside the sentence, where the target stands
};

} // namespace sorivan::layout
