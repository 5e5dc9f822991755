#include "quiz/QuizMaker.h"

#include "quiz/RandomGenerator.h"
#include "wordlist/WordTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sorivan::quiz;
using sorivan::wordlist::WordTable;

namespace {

WordTable tableOf(int items) {
    WordTable table;
    table.initialise();
    for (int row = 1; row <= items; ++row) {
        table.setCell(WordTable::KanjiCol, row, "K" + std::to_string(row));
        table.setCell(WordTable::ReadingCol, row, "r" + std::to_string(row));
    }
    table.recount();
    return table;
}

} // namespace

// The one call gives what the steps give one by one, quiz after quiz.
TEST(QuizMaker, IsThePickThenTheSheet) {
    const WordTable table = tableOf(10);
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
        const bool reading = request.kind == QuizKind::Reading;
        for (std::size_t i = 0; i < pick.rows.size(); ++i) {
            const std::string k = "K" + std::to_string(pick.rows[i]);
            const std::string r = "r" + std::to_string(pick.rows[i]);
            EXPECT_EQ(quiz.items[i].question, reading ? k : r);
            EXPECT_EQ(quiz.items[i].answer, reading ? r : k);
        }
        EXPECT_EQ(made.state(), stepwise.state());
    }
}

// With a pool the sheet holds the pool's rows, numbered as always.
TEST(QuizMaker, DrawsFromThePool) {
    const WordTable table = tableOf(10);
    const QuestionPool pool = QuestionPool::ofBlocks({{3, 5}, {8, 9}}, 10);
    RandomGenerator made;
    RandomGenerator stepwise;
    const MadeQuiz quiz = makeQuiz({5, QuizKind::Reading, false}, table, made, pool);
    const PickResult pick = pickQuestions(stepwise, 5, 10, pool);
    ASSERT_EQ(quiz.refusal, PickRefusal::None);
    EXPECT_EQ(quiz.lines, composeQuizSheet(pick.rows, QuizKind::Reading, false, table));
    EXPECT_EQ(pick.rows, (std::vector<int>{3, 9, 4, 8, 5}));
    EXPECT_EQ(made.state(), stepwise.state());
    EXPECT_EQ(makeQuiz({6, QuizKind::Reading, false}, table, made, pool).refusal,
              PickRefusal::TooMany);
}

TEST(QuizMaker, RefusalMakesNoSheetAndDrawsNothing) {
    struct Case {
        int items;
        int count;
        PickRefusal refusal;
    };
    for (const Case& c : {Case{0, 1, PickRefusal::NoData}, Case{5, 6, PickRefusal::TooMany}}) {
        const WordTable table = tableOf(c.items);
        RandomGenerator random;
        const MadeQuiz quiz = makeQuiz({c.count, QuizKind::Reading, true}, table, random);
        EXPECT_EQ(quiz.refusal, c.refusal);
        EXPECT_TRUE(quiz.lines.empty());
        EXPECT_TRUE(quiz.items.empty());
        EXPECT_EQ(random.state(), 0u);
    }
}
