/*
 * Turns a QuizRequest into a MadeQuiz. makeQuiz checks the pool and the rows asked first, records
 * the generator's state and picks rows, either plainly or after the given ones. composeQuiz then
 * builds items, sheet lines and an optional stamp from those rows. On a refusal the generator is
 * set back to the recorded state.
 */
#include "quiz/QuizMaker.h"

#include "quiz/RandomGenerator.h"
#include "quiz/SheetStamp.h"
#include "wordlist/WordTable.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace sorivan::quiz {

namespace {

// Throws, naming `what` and the row, for any row outside the table's data rows or whose kanji cell
// is empty.
void requireWords(const std::vector<int>& rows, const wordlist::WordTable& table,
                  const char* what) {
    for (const int row : rows)
        if (row < wordlist::WordTable::FirstDataRow || row > wordlist::WordTable::LastDataRow ||
            table.cell(wordlist::WordTable::KanjiCol, row).empty())
            throw std::invalid_argument(std::string(what) + std::to_string(row) + " holds no word");
}

// The rows asked first, each once, then the rest drawn from the pool without
// them; a pool too small for the rest refuses as the pool alone would.
PickResult pickAfter(const std::vector<int>& given, RandomGenerator& random, std::int32_t count,
                     const wordlist::WordTable& table, const QuestionPool& pool) {
    const int dataCount = table.DataCount();
    PickResult pick;
    const PickRefusal tooMany =
        pool.isWholeTable() ? PickRefusal::TooMany : PickRefusal::TooManyForRange;
    if (dataCount == 0) {
        pick.refusal = PickRefusal::NoData;
        return pick;
    }
    if (count > pool.size(dataCount)) {
        pick.refusal = tooMany;
        return pick;
    }
    // A repeated given row is asked once, and no more than count are kept; e.g. count 5 and given
    // 7,7,3 keep 7,3, leaving 3 to draw.
    std::vector<int> first;
    for (const int row : given)
        if (static_cast<int>(first.size()) < count &&
            std::find(first.begin(), first.end(), row) == first.end())
            first.push_back(row);
    std::vector<int> rest;
    // Given rows need not lie in the pool; only those that do are taken out of what is left to
    // draw.
    for (int position = 0; position < pool.size(dataCount); ++position) {
        const int row = pool.row(position);
        if (std::find(first.begin(), first.end(), row) == first.end())
            rest.push_back(row);
    }
    const int more = count - static_cast<int>(first.size());
    if (more > 0) {
        // ofRows also drops rows whose kanji cell is empty, so the rest can be smaller than the
        // pool minus the first rows, hence this second size check.
        const QuestionPool others = QuestionPool::ofRows(std::move(rest), table);
        if (more > others.size(dataCount)) {
            pick.refusal = tooMany;
            return pick;
        }
        pick = pickQuestions(random, more, dataCount, others);
    }
    // When nothing is left to draw, pick is still the default, with no refusal and no rows, and
    // ends up holding only the first rows.
    pick.rows.insert(pick.rows.begin(), first.begin(), first.end());
    return pick;
}

} // namespace

MadeQuiz makeQuiz(const QuizRequest& request, const wordlist::WordTable& table,
                  RandomGenerator& random, const QuestionPool& pool) {
    requireWords(pool.rows(), table, "the pool's row ");
    requireWords(request.first, table, "the row asked first ");
    MadeQuiz quiz;
    quiz.start = random.state();
    const PickResult pick = request.first.empty()
                                ? pickQuestions(random, request.count, table.DataCount(), pool)
                                : pickAfter(request.first, random, request.count, table, pool);
    quiz.refusal = pick.refusal;
    if (pick.refusal == PickRefusal::None)
        return composeQuiz(request, table, pick.rows, quiz.start);
    random.restart(quiz.start);
    return quiz;
}

MadeQuiz composeQuiz(const QuizRequest& request, const wordlist::WordTable& table,
                     std::vector<int> rows, std::uint32_t start) {
    MadeQuiz quiz;
    quiz.start = start;
    quiz.items =
        quizItems(rows, request.kind, table, request.withSentences, &quiz.visibleAnswers,
                  request.furigana, static_cast<std::size_t>(std::max(0, request.readingCount)));
    quiz.lines = SheetFormat::compose(quiz.items, request.kind, request.withAnswers);
    if (request.stampStart)
        appendStamp(quiz.lines, {0, quiz.start, std::nullopt});
    // rows is moved only after quizItems has read it.
    quiz.rows = std::move(rows);
    return quiz;
}

} // namespace sorivan::quiz
