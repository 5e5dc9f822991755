/*
 * Draws a quiz's rows from a QuestionPool with a RandomGenerator, and gives the text for each
 * refusal. pickQuestions throws on a data count or pool that does not fit the word table. It then
 * refuses for no data or too many questions before any draw, so a refusal uses up nothing of the
 * sequence.
 */
#include "quiz/QuestionPicker.h"

#include "quiz/RandomGenerator.h"
#include "wordlist/WordTable.h"

#include <bitset>
#include <stdexcept>
#include <string>

namespace sorivan::quiz {

// PickRefusal::None falls out of the switch to the empty string.
const char* refusalMessage(PickRefusal refusal) {
    switch (refusal) {
    case PickRefusal::NoData:
        return "データが読み込まれていません！";
    case PickRefusal::TooMany:
        return "問題数が元データ数を超えています！";
    case PickRefusal::TooManyForRange:
        return "問題数が出題範囲の語数を超えています！";
    case PickRefusal::None:
        break;
    }
    return "";
}

PickResult pickQuestions(RandomGenerator& random, std::int32_t count, std::int32_t dataCount,
                         const QuestionPool& pool) {
    if (dataCount < 0 || dataCount > wordlist::WordTable::LastDataRow)
        throw std::invalid_argument("item count " + std::to_string(dataCount) +
                                    " does not fit the word table");
    // Only the ends are checked, because a pool's rows are ascending, so its front and back bound
    // all the others.
    if (!pool.rows().empty() && (pool.rows().front() < wordlist::WordTable::FirstDataRow ||
                                 pool.rows().back() > wordlist::WordTable::LastDataRow))
        throw std::invalid_argument("the pool's rows lie outside the table");

    PickResult result;
    if (dataCount == 0) {
        result.refusal = PickRefusal::NoData;
        return result;
    }
    const int poolSize = pool.size(dataCount);
    if (count > poolSize) {
        // A whole-table pool refuses with TooMany and a chosen range with TooManyForRange, e.g. 30
        // questions asked of a 25-row range.
        result.refusal = pool.isWholeTable() ? PickRefusal::TooMany : PickRefusal::TooManyForRange;
        return result;
    }
    if (count <= 0)
        return result;

    // Repeats are dropped, so a full pick takes many more draws than rows; the
    // bitset keeps each membership check constant however long the list grows.
    std::bitset<wordlist::WordTable::RowCount> picked;
    result.rows.reserve(static_cast<std::size_t>(count));
    // The loop ends because count is at most poolSize and distinct positions give distinct rows;
    // e.g. poolSize 5 on the whole table draws positions 0..4, which become rows 1..5.
    while (result.rows.size() < static_cast<std::size_t>(count)) {
        const int row =
            pool.row(static_cast<int>(random.draw(static_cast<std::uint32_t>(poolSize))));
        if (picked.test(static_cast<std::size_t>(row)))
            continue;
        picked.set(static_cast<std::size_t>(row));
        result.rows.push_back(row);
    }
    return result;
}

} // namespace sorivan::quiz
