/*
 * Tests `pickQuestions`, which draws distinct rows from a `RandomGenerator` for a quiz of a given
 * size. It is held against `plainPick`: the same rows must come out and both generators must end
 * in the same state. Other tests pin exact draws from a fresh generator, and check that every
 * refusal leaves the generator untouched so later quizzes are unchanged. They also check that a
 * `QuestionPool` of blocks or rows limits the draw and replaces the table's row count in the
 * too-many check.
 */
#include "quiz/QuestionPicker.h"

#include "TableOf.h"
#include "quiz/RandomGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace sorivan::quiz {
namespace {

using Rows = std::vector<int>;

// The straightforward pick with a linear search, to hold the fast one against.
Rows plainPick(RandomGenerator& random, int count, int dataCount) {
    // Draws 1..dataCount and skips repeats, one draw per attempt. It ends only when count is at
    // most dataCount, which every case keeps.
    Rows rows;
    while (static_cast<int>(rows.size()) < count) {
        const int row = static_cast<int>(random.draw(static_cast<std::uint32_t>(dataCount))) + 1;
        if (std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(row);
    }
    return rows;
}

// The state a fresh generator reaches after a given number of steps. It is compared with the state
// after picking, to count the draws a pick used.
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

    // Continues from the first quiz's state, so the same generator gives a different quiz.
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
    // Each run starts a fresh generator. After the same four quizzes, both runs must reach the
    // same fixed state.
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
    // Includes cases where count equals dataCount. In those, the pick must be a permutation of
    // every row.
    const Case cases[] = {{1, 1}, {10, 10}, {2, 2}, {500, 1999}, {1999, 1999}, {1, 1999}};
    // The two generators are never reset between cases, so each case also checks that the earlier
    // cases used the same number of draws.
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
    // Extreme counts: refusals are decided without drawing, however large or small the count.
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
    // A fresh generator's state is 0, and no case moved it. Zero and negative counts succeed with
    // no rows and no draws.
    EXPECT_EQ(random.state(), 0u);
    // So the run's next quiz is the one it would have been without them.
    EXPECT_EQ(pickQuestions(random, 5, 10).rows, (Rows{1, 9, 3, 7, 4}));
}

// The draw over a pool takes positions in it with the same steps.
TEST(QuestionPicker, DrawsOverAPool) {
    struct Case {
        const char* name;
        std::vector<RowBlock> blocks;
        int dataCount;
        int count;
        Rows rows;
        int steps;
    };
    const Case cases[] = {
        // Rows 1..20 would give 1, 18, 5, 6, 14: shifted by 40.
        {"one block", {{41, 60}}, 100, 5, {41, 58, 45, 46, 54}, 6},
        // Draws 3, 3, 9, 4, 4, 8, 4, 3, 4, 5 over positions in 3, 4, 5, 8, 9.
        {"two blocks", {{3, 5}, {8, 9}}, 10, 5, {3, 9, 4, 8, 5}, 10},
        {"one row", {{7, 7}}, 10, 1, {7}, 1},
        {"the whole table chosen", {{1, 10}}, 10, 5, {1, 9, 3, 7, 4}, 7},
        {"cut to the table", {{9, 30}}, 10, 2, {9, 10}, 3},
    };
    // Each case starts fresh. The expected steps give the number of draws spent, repeats included.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RandomGenerator random;
        // `tableOf` comes from TableOf.h and returns something dereferenced to a table with
        // `dataCount` rows.
        const QuestionPool pool = QuestionPool::ofBlocks(c.blocks, *tableOf(c.dataCount));
        const PickResult result = pickQuestions(random, c.count, c.dataCount, pool);
        EXPECT_EQ(result.refusal, PickRefusal::None);
        EXPECT_EQ(result.rows, c.rows);
        EXPECT_EQ(random.state(), stateAfterSteps(c.steps));
    }
}

TEST(QuestionPicker, PoolOfOneBlockIsTheDrawShifted) {
    RandomGenerator overPool;
    RandomGenerator overTable;
    const auto full = tableOf(1999);
    // Pool rows first..first+size-1 must give the whole-table pick over size rows, shifted by
    // first - 1. For example, block 41..60 turns row 1 into 41. Both generators must advance by
    // the same steps.
    for (const auto& [first, size, count] :
         {std::tuple{41, 20, 5}, {1000, 1000, 1000}, {5, 1, 1}, {1990, 10, 3}}) {
        const QuestionPool pool = QuestionPool::ofBlocks({{first, first + size - 1}}, *full);
        Rows expected = pickQuestions(overTable, count, size).rows;
        for (int& row : expected)
            row += first - 1;
        EXPECT_EQ(pickQuestions(overPool, count, 1999, pool).rows, expected);
        EXPECT_EQ(overPool.state(), overTable.state());
    }
}

// N = M gives every row of the pool once; a pool of M rows refuses M + 1,
// as the whole table refuses DataCount + 1, and draws nothing.
TEST(QuestionPicker, PoolSizeTakesThePlaceOfTheItemCount) {
    RandomGenerator random;
    // Blocks 2-4, 8 and 11-12 hold 6 rows: 7 is refused and 6 takes every row.
    const QuestionPool pool = QuestionPool::ofBlocks({{2, 4}, {8, 8}, {11, 12}}, *tableOf(20));
    EXPECT_EQ(pickQuestions(random, 7, 20, pool).refusal, PickRefusal::TooManyForRange);
    // The refusal drew nothing, so the next pick starts from a fresh state.
    EXPECT_EQ(random.state(), 0u);
    Rows all = pickQuestions(random, 6, 20, pool).rows;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (Rows{2, 3, 4, 8, 11, 12}));

    struct Case {
        const char* name;
        QuestionPool pool;
        int count;
        int dataCount;
        PickRefusal refusal;
    };
    const auto ten = tableOf(10);
    // An empty table is refused as NoData before any pool is considered. A default `QuestionPool`
    // stands for the whole table, which refuses with `TooMany`.
    const Case cases[] = {
        {"empty table first", QuestionPool::ofRows({}, *tableOf(0)), 1, 0, PickRefusal::NoData},
        {"chosen but empty", QuestionPool::ofRows({}, *ten), 1, 10, PickRefusal::TooManyForRange},
        {"one more than the pool", QuestionPool::ofRows({5}, *ten), 2, 10,
         PickRefusal::TooManyForRange},
        {"none asked", QuestionPool::ofRows({5}, *ten), 0, 10, PickRefusal::None},
        {"none asked of none", QuestionPool::ofRows({}, *ten), 0, 10, PickRefusal::None},
        // The whole table still says the list's own count is too small.
        {"whole table", QuestionPool(), 11, 10, PickRefusal::TooMany},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RandomGenerator fresh;
        const PickResult result = pickQuestions(fresh, c.count, c.dataCount, c.pool);
        EXPECT_EQ(result.refusal, c.refusal);
        EXPECT_TRUE(result.rows.empty());
        EXPECT_EQ(fresh.state(), 0u);
    }
}

// A list whose line 2 has no kanji holds four items; its row 5 is drawn.
TEST(QuestionPicker, PoolRowsPastTheItemCount) {
    // Row 2 holds no word, so the pool 1..5 holds four items. A count of 5 is refused, and row 5
    // can still be drawn.
    const QuestionPool pool = QuestionPool::ofBlocks({{1, 5}}, *tableWithWordsIn({1, 3, 4, 5}));
    RandomGenerator random;
    Rows all = pickQuestions(random, 4, 4, pool).rows;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (Rows{1, 3, 4, 5}));
    EXPECT_EQ(pickQuestions(random, 5, 4, pool).refusal, PickRefusal::TooManyForRange);
}

// Random pools and counts: every row drawn lies in the pool, none twice, as
// many as asked; a pool of all rows draws as the whole table does.
TEST(QuestionPicker, EveryDrawLiesInThePoolOnce) {
    // A fixed seed, so every run sees the same 2000 rounds.
    std::mt19937 chooser(20261217);
    RandomGenerator random;
    RandomGenerator wholeTable;
    RandomGenerator allChosen;
    for (int round = 0; round < 2000; ++round) {
        const int dataCount = std::uniform_int_distribution(1, 1999)(chooser);
        std::vector<RowBlock> blocks;
        const int blockCount = std::uniform_int_distribution(1, 6)(chooser);
        for (int b = 0; b < blockCount; ++b) {
            // Blocks may start up to 20 rows past the table's end and may overlap. Every third
            // round uses short blocks.
            const int first = std::uniform_int_distribution(1, dataCount + 20)(chooser);
            const int length = std::uniform_int_distribution(0, round % 3 == 0 ? 3 : 400)(chooser);
            blocks.push_back({first, first + length});
        }
        const auto table = tableOf(dataCount);
        const QuestionPool pool = QuestionPool::ofBlocks(blocks, *table);
        // `pool.size` counts rows after cutting to the table, so count ranges up to one past it
        // and reaches the refusal.
        const int size = pool.size(dataCount);
        const int count = std::uniform_int_distribution(0, size + 1)(chooser);
        SCOPED_TRACE(std::to_string(count) + " of " + std::to_string(size) + " in " +
                     std::to_string(dataCount));
        const PickResult result = pickQuestions(random, count, dataCount, pool);
        if (count > size) {
            ASSERT_EQ(result.refusal, PickRefusal::TooManyForRange);
            continue;
        }
        ASSERT_EQ(result.refusal, PickRefusal::None);
        ASSERT_EQ(static_cast<int>(result.rows.size()), count);
        std::set<int> seen;
        for (const int row : result.rows) {
            ASSERT_TRUE(pool.contains(row, dataCount)) << row;
            ASSERT_TRUE(seen.insert(row).second) << row << " twice";
        }

        // A separate pair of generators checks that the block 1..dataCount draws exactly as the
        // table alone does.
        const int wholeCount = std::min(count, dataCount);
        ASSERT_EQ(pickQuestions(allChosen, wholeCount, dataCount,
                                QuestionPool::ofBlocks({{1, dataCount}}, *table))
                      .rows,
                  pickQuestions(wholeTable, wholeCount, dataCount).rows);
    }
}

// Each refusal tells the user its own reason; the words themselves are
// checked where the window and the batch show them.
TEST(QuestionPicker, EachRefusalHasItsOwnMessage) {
    // The three refusals must have non-empty messages that differ from each other. `None` has the
    // empty string.
    std::set<std::string> messages;
    for (const PickRefusal refusal :
         {PickRefusal::NoData, PickRefusal::TooMany, PickRefusal::TooManyForRange}) {
        const std::string message = refusalMessage(refusal);
        EXPECT_FALSE(message.empty());
        EXPECT_TRUE(messages.insert(message).second) << message;
    }
    EXPECT_STREQ(refusalMessage(PickRefusal::None), "");
}

TEST(QuestionPicker, ItemCountBeyondTheTableIsAnError) {
    RandomGenerator random;
    // A table of 2000 rows or of -1 rows throws instead of returning a refusal, and nothing is
    // drawn. The other tests use at most 1999.
    EXPECT_THROW(pickQuestions(random, 1, 2000), std::invalid_argument);
    EXPECT_THROW(pickQuestions(random, 1, -1), std::invalid_argument);
    EXPECT_EQ(random.state(), 0u);
}

} // namespace
} // namespace sorivan::quiz
