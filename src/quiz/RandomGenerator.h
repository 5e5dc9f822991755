#pragma once
// The run's random generator: a 32-bit linear congruential sequence that
// starts at 0 unless another start is chosen, and is never seeded from the
// clock, so a run's quizzes can be repeated.

#include <cstdint>

namespace sorivan::quiz {

class RandomGenerator {
public:
    // 0 is the sequence every run has always started from.
    explicit RandomGenerator(std::uint32_t start = 0) : state_(start) {}

    // Goes on from start, as a run begun there would.
    void restart(std::uint32_t start) { state_ = start; }

    // state := state * 134775813 + 1 (mod 2^32); returns the new state.
    std::uint32_t step();
    // One step, then the high 32 bits of n * state: a value in 0..n-1 (n > 0).
    std::uint32_t draw(std::uint32_t n);
    std::uint32_t state() const { return state_; }

private:
    std::uint32_t state_ = 0;
};

} // namespace sorivan::quiz
