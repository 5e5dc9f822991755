#include "quiz/RandomGenerator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace sorivan::quiz {
namespace {

TEST(RandomGenerator, StartsAtZeroAndSteps) {
    RandomGenerator random;
    EXPECT_EQ(random.state(), 0u);
    EXPECT_EQ(random.step(), 1u);
    EXPECT_EQ(random.step(), 134775814u);
    EXPECT_EQ(random.state(), 134775814u);
}

TEST(RandomGenerator, DrawTakesTheHighWordOfTheFullProduct) {
    // With the largest n the product needs all 64 bits; a 32-bit multiply
    // would give 0 for the second draw.
    constexpr std::uint32_t largest = std::numeric_limits<std::uint32_t>::max();
    RandomGenerator random;
    EXPECT_EQ(random.draw(largest), 0u);
    EXPECT_EQ(random.draw(largest), 134775813u);
}

TEST(RandomGenerator, DrawsInRangeTen) {
    RandomGenerator random;
    for (const std::uint32_t expected : {0u, 0u, 8u, 2u, 2u, 6u, 3u})
        EXPECT_EQ(random.draw(10), expected);
}

TEST(RandomGenerator, DrawOfOneIsAlwaysZero) {
    RandomGenerator random;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(random.draw(1), 0u);
}

} // namespace
} // namespace sorivan::quiz
