/*
 * Checks that makeQuiz gives the same rows and sheet as calling pickQuestions and then
 * composeQuizSheet by hand, and that both leave their generators in the same state. It also covers
 * draws from a QuestionPool and refusals, which yield no lines, no items and no draws. It covers a
 * table whose data rows skip a line, and a pool whose rows have no word in the given table.
 * Question and answer texts are checked against the "K<row>" and "r<row>" cells that the
 * expectations here read from tableOf tables.
 */
#include "quiz/QuizMaker.h"

#include "TableOf.h"
#include "quiz/RandomGenerator.h"
#include "wordlist/WordTable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace sorivan::quiz;
using sorivan::wordlist::WordTable;

using sorivan::quiz::tableOf;
using sorivan::quiz::tableWithWordsIn;

// The one call gives what the steps give one by one, quiz after quiz.
TEST(QuizMaker, IsThePickThenTheSheet) {
    const auto words = tableOf(10);
    const WordTable& table = *words;
    // Two default generators: one feeds makeQuiz, the other the separate pick. Neither is reset
    // between the three requests, so later quizzes also check that both runs keep drawing from the
    // same point in the sequence.
    RandomGenerator made;
    RandomGenerator stepwise;
    for (const QuizRequest& request :
         {QuizRequest{5, QuizKind::Reading, true}, QuizRequest{3, QuizKind::Writing, false},
          QuizRequest{10, QuizKind::Writing, true}}) {
        const MadeQuiz quiz = makeQuiz(request, table, made);
        const PickResult pick = pickQuestions(stepwise, request.count, table.DataCount());
        ASSERT_EQ(quiz.refusal, PickRefusal::None);
        EXPECT_EQ(quiz.lines,
                  composeQuizSheet(pick.rows, request.kind, request.withAnswers, table));
        // The questions travel with the sheet, answers too when it has no key.
        ASSERT_EQ(quiz.items.size(), pick.rows.size());
        // A reading quiz asks the "K<row>" cell and answers with "r<row>"; a writing quiz swaps
        // the two.
        const bool reading = request.kind == QuizKind::Reading;
        for (std::size_t i = 0; i < pick.rows.size(); ++i) {
            const std::string k = "K" + std::to_string(pick.rows[i]);
            const std::string r = "r" + std::to_string(pick.rows[i]);
            EXPECT_EQ(quiz.items[i].question, reading ? k : r);
            EXPECT_EQ(quiz.items[i].answer, reading ? r : k);
        }
        // Equal states show that makeQuiz draws exactly as many numbers as pickQuestions alone, so
        // composing the sheet and its items draws nothing more.
        EXPECT_EQ(made.state(), stepwise.state());
    }
}

// With a pool the sheet holds the pool's rows, numbered as always.
TEST(QuizMaker, DrawsFromThePool) {
    const auto words = tableOf(10);
    const WordTable& table = *words;
    // The blocks {3,5} and {8,9} give the five rows 3, 4, 5, 8 and 9, so a count of 5 uses the
    // whole pool.
    const QuestionPool pool = QuestionPool::ofBlocks({{3, 5}, {8, 9}}, table);
    RandomGenerator made;
    RandomGenerator stepwise;
    const MadeQuiz quiz = makeQuiz({5, QuizKind::Reading, false}, table, made, pool);
    const PickResult pick = pickQuestions(stepwise, 5, 10, pool);
    ASSERT_EQ(quiz.refusal, PickRefusal::None);
    EXPECT_EQ(quiz.lines, composeQuizSheet(pick.rows, QuizKind::Reading, false, table));
    // With every pool row asked, only the order depends on the generator; this fixed order pins
    // the default start's sequence.
    EXPECT_EQ(pick.rows, (std::vector<int>{3, 9, 4, 8, 5}));
    EXPECT_EQ(made.state(), stepwise.state());
    // Six questions from a five-row pool is refused as TooManyForRange, although the table itself
    // has ten rows.
    EXPECT_EQ(makeQuiz({6, QuizKind::Reading, false}, table, made, pool).refusal,
              PickRefusal::TooManyForRange);
}

TEST(QuizMaker, RefusalMakesNoSheetAndDrawsNothing) {
    struct Case {
        int items;
        int count;
        PickRefusal refusal;
    };
    // An empty table asked for one question gives NoData; five rows asked for six gives TooMany.
    for (const Case& c : {Case{0, 1, PickRefusal::NoData}, Case{5, 6, PickRefusal::TooMany}}) {
        const auto words = tableOf(c.items);
        const WordTable& table = *words;
        RandomGenerator random;
        const MadeQuiz quiz = makeQuiz({c.count, QuizKind::Reading, true}, table, random);
        EXPECT_EQ(quiz.refusal, c.refusal);
        EXPECT_TRUE(quiz.lines.empty());
        EXPECT_TRUE(quiz.items.empty());
        // State 0 is the default generator's start, so a refusal has drawn no number.
        EXPECT_EQ(random.state(), 0u);
    }
}

// The five-line list whose line 2 has no kanji: four items, row 5 among them.
TEST(QuizMaker, RangeDrawsWordsPastTheItemCount) {
    const auto words = tableWithWordsIn({1, 3, 4, 5});
    ASSERT_EQ(words->DataCount(), 4);
    // Row 5 lies past DataCount 4 but holds a word, so a pool of it alone yields a one-question
    // sheet for row 5.
    const QuestionPool fifth = QuestionPool::ofBlocks({{5, 5}}, *words);
    RandomGenerator random;
    const MadeQuiz quiz = makeQuiz({1, QuizKind::Reading, false}, *words, random, fifth);
    ASSERT_EQ(quiz.refusal, PickRefusal::None);
    EXPECT_EQ(quiz.lines, composeQuizSheet({5}, QuizKind::Reading, false, *words));

    const QuestionPool all = QuestionPool::ofBlocks({{1, 5}}, *words);
    // The block 1..5 keeps only rows with a word, leaving out row 2, so asking five from it is
    // refused.
    EXPECT_EQ(all.rows(), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(makeQuiz({5, QuizKind::Reading, false}, *words, random, all).refusal,
              PickRefusal::TooManyForRange);
    // Without a range the draw is over rows 1..4 as it always was, row 2 too.
    RandomGenerator whole;
    RandomGenerator plain;
    // The plain pick is given DataCount 4 as its range, so it draws over row numbers 1..4 and not
    // over the rows that hold words.
    EXPECT_EQ(makeQuiz({4, QuizKind::Reading, false}, *words, whole).lines,
              composeQuizSheet(pickQuestions(plain, 4, 4).rows, QuizKind::Reading, false, *words));
}

// A pool kept from another table is a fault of the caller, not a quiz.
TEST(QuizMaker, PoolRowWithoutAWordIsAnError) {
    // Rows 3 and 8 are taken against a ten-row table; in the five-row table row 8 has no word, so
    // makeQuiz throws.
    const QuestionPool stale = QuestionPool::ofRows({3, 8}, *tableOf(10));
    RandomGenerator random;
    EXPECT_THROW(makeQuiz({1, QuizKind::Reading, true}, *tableOf(5), random, stale),
                 std::invalid_argument);
    // The throw comes before any draw, as the untouched state 0 shows.
    EXPECT_EQ(random.state(), 0u);
}
