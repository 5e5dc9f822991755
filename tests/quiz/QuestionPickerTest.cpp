#include "quiz/QuestionPicker.h"

#include "quiz/RandomGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorivan::quiz {
namespace {

using Rows = std::vector<int>;

// The straightforward pick with a linear search, to hold the fast one against.
Rows plainPick(RandomGenerator& random, int count, int dataCount) {
    Rows rows;
    while (static_cast<int>(rows.size()) < count) {
        const int row = static_cast<int>(random.draw(static_cast<std::uint32_t>(dataCount))) + 1;
        if (std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(row);
    }
    return rows;
}

std::uint32_t stateAfterSteps(int steps) {
    RandomGenerator random;
    for (int i = 0; i < steps; ++i)
        random.step();
    return random.state();
}

TEST(QuestionPicker, FirstQuizzesOfARun) {
    RandomGenerator random;
    PickResult first = pickQuestions(random, 5, 10);
    EXPECT_EQ(first.refusal, PickRefusal::None);
    EXPECT_EQ(first.rows, (Rows{1, 9, 3, 7, 4}));
    // Draws 1, 1, 9, 3, 3, 7, 4: two repeats dropped, seven draws in all.
    EXPECT_EQ(random.state(), stateAfterSteps(7));

    PickResult second = pickQuestions(random, 3, 10);
    EXPECT_EQ(second.refusal, PickRefusal::None);
    EXPECT_EQ(second.rows, (Rows{2, 4, 5}));
}

// Every run draws the same quizzes: those of a fresh generator, worked out
// by hand from its sequence.
TEST(QuestionPicker, AFreshGeneratorRepeatsTheRun) {
    struct Quiz {
        int count;
        int dataCount;
        Rows rows;
    };
    const std::vector<Quiz> quizzes = {
        {5, 10, {1, 9, 3, 7, 4}},
        {3, 10, {2, 4, 5}},
        {20, 1999, {164,  950,  142,  1681, 120, 587, 1834, 736, 1549, 656,
                    1395, 1688, 1436, 613,  326, 659, 932,  494, 1651, 558}},
        {7, 7, {4, 2, 7, 3, 6, 1, 5}},
    };
    for (int run = 0; run < 2; ++run) {
        RandomGenerator random;
        for (const Quiz& quiz : quizzes)
            EXPECT_EQ(pickQuestions(random, quiz.count, quiz.dataCount).rows, quiz.rows)
                << "run " << run << ", " << quiz.count << " of " << quiz.dataCount;
        EXPECT_EQ(random.state(), 2546634309u);
    }
}

TEST(QuestionPicker, MatchesThePlainPickIncludingFullPermutations) {
    struct Case {
        int count;
        int dataCount;
    };
    const Case cases[] = {{1, 1}, {10, 10}, {2, 2}, {500, 1999}, {1999, 1999}, {1, 1999}};
    RandomGenerator fast;
    RandomGenerator plain;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " of " + std::to_string(c.dataCount));
        const Rows rows = pickQuestions(fast, c.count, c.dataCount).rows;
        ASSERT_EQ(rows, plainPick(plain, c.count, c.dataCount));
        ASSERT_EQ(fast.state(), plain.state());
        if (c.count == c.dataCount) {
            Rows sorted = rows;
            std::sort(sorted.begin(), sorted.end());
            Rows every(static_cast<std::size_t>(c.dataCount));
            std::iota(every.begin(), every.end(), 1);
            EXPECT_EQ(sorted, every);
        }
    }
}

TEST(QuestionPicker, RefusalsDrawNothing) {
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t count;
        std::int32_t dataCount;
        PickRefusal refusal;
    };
    // The empty table is checked first, whatever the count.
    const Case cases[] = {
        {5, 0, PickRefusal::NoData},     {0, 0, PickRefusal::NoData},
        {-1, 0, PickRefusal::NoData},    {most, 0, PickRefusal::NoData},
        {11, 10, PickRefusal::TooMany},  {2000, 1999, PickRefusal::TooMany},
        {most, 1, PickRefusal::TooMany}, {0, 10, PickRefusal::None},
        {-1, 10, PickRefusal::None},     {least, 1999, PickRefusal::None},
    };
    RandomGenerator random;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " of " + std::to_string(c.dataCount));
        const PickResult result = pickQuestions(random, c.count, c.dataCount);
        EXPECT_EQ(result.refusal, c.refusal);
        EXPECT_TRUE(result.rows.empty());
    }
    EXPECT_EQ(random.state(), 0u);
    // So the run's next quiz is the one it would have been without them.
    EXPECT_EQ(pickQuestions(random, 5, 10).rows, (Rows{1, 9, 3, 7, 4}));
}

TEST(QuestionPicker, RefusalMessages) {
    EXPECT_STREQ(refusalMessage(PickRefusal::NoData), "データが読み込まれていません！");
    EXPECT_STREQ(refusalMessage(PickRefusal::TooMany), "問題数が元データ数を超えています！");
    EXPECT_STREQ(refusalMessage(PickRefusal::None), "");
}

TEST(QuestionPicker, ItemCountBeyondTheTableIsAnError) {
    RandomGenerator random;
    EXPECT_THROW(pickQuestions(random, 1, 2000), std::invalid_argument);
    EXPECT_THROW(pickQuestions(random, 1, -1), std::invalid_argument);
    EXPECT_EQ(random.state(), 0u);
}

} // namespace
} // namespace sorivan::quiz
