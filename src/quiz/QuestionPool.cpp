/*
 * Builds the pool a quiz draws from, either the whole table or a filtered list of chosen rows, and
 * answers its size and membership for a data count. ofBlocks expands ranges and hands them to
 * ofRows. ofRows keeps the rows ascending and distinct, which contains and pickQuestions rely on.
 */
#include "quiz/QuestionPool.h"

#include "wordlist/WordTable.h"

#include <algorithm>

namespace sorivan::quiz {

QuestionPool QuestionPool::ofRows(std::vector<int> rows, const wordlist::WordTable& table) {
    using wordlist::WordTable;
    std::erase_if(rows, [&table](int row) {
        return row < WordTable::FirstDataRow || row > WordTable::LastDataRow ||
               table.cell(WordTable::KanjiCol, row).empty();
    });
    std::sort(rows.begin(), rows.end());
    // Overlapping blocks collapse here: {3,5} and {4,6} give 3,4,5,6.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QuestionPool pool;
    pool.whole_ = false;
    pool.rows_ = std::move(rows);
    return pool;
}

QuestionPool QuestionPool::ofBlocks(const std::vector<RowBlock>& blocks,
                                    const wordlist::WordTable& table) {
    using wordlist::WordTable;
    std::vector<int> rows;
    for (const RowBlock& block : blocks)
        // Cut before walking, so a block up to a huge number costs nothing.
        for (int row = std::max(block.first, WordTable::FirstDataRow);
             row <= std::min(block.last, WordTable::LastDataRow); ++row)
            rows.push_back(row);
    return ofRows(std::move(rows), table);
}

int QuestionPool::size(int dataCount) const {
    return whole_ ? dataCount : static_cast<int>(rows_.size());
}

bool QuestionPool::contains(int row, int dataCount) const {
    // The whole table counts rows 1..dataCount without looking at any cell.
    if (whole_)
        return row >= 1 && row <= dataCount;
    return std::binary_search(rows_.begin(), rows_.end(), row);
}

} // namespace sorivan::quiz
