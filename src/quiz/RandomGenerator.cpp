#include "quiz/RandomGenerator.h"

namespace sorivan::quiz {

std::uint32_t RandomGenerator::step() {
    // Unsigned arithmetic wraps, which is the mod 2^32 the sequence relies on.
    state_ = state_ * 134775813u + 1u;
    return state_;
}

std::uint32_t RandomGenerator::draw(std::uint32_t n) {
    const std::uint64_t product = std::uint64_t{n} * step();
    return static_cast<std::uint32_t>(product >> 32);
}

} // namespace sorivan::quiz
