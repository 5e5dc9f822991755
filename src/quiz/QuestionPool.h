#pragma once
// The rows a quiz draws from: the whole table, rows 1 to DataCount, or the
// chosen rows that hold a word wherever they stand, ascending, each once.

#include "quiz/RowList.h"

#include <vector>

namespace sorivan::wordlist {
class WordTable;
}

namespace sorivan::quiz {

class QuestionPool {
public:
    // The whole table, however many items it holds.
    QuestionPool() = default;

    // The given rows whose kanji cell is not empty, wherever they stand,
    // ascending, each once; may be empty.
    static QuestionPool ofRows(std::vector<int> rows, const wordlist::WordTable& table);
    static QuestionPool ofBlocks(const std::vector<RowBlock>& blocks,
                                 const wordlist::WordTable& table);

    bool isWholeTable() const { return whole_; }
    // The chosen rows; empty for the whole table.
    const std::vector<int>& rows() const { return rows_; }
    // The chosen rows as runs of consecutive rows; none for the whole table.
    std::vector<RowBlock> blocks() const { return blocksOf(rows_); }

    // How many rows a quiz can draw from in a table of dataCount items.
    int size(int dataCount) const;
    // The row at position 0..size-1, in ascending order.
    int row(int position) const { return whole_ ? position + 1 : rows_.at(position); }
    // Whether a quiz can draw the row, in a table of dataCount items.
    bool contains(int row, int dataCount) const;

    bool operator==(const QuestionPool&) const = default;

private:
    bool whole_ = true;
    std::vector<int> rows_;
};

} // namespace sorivan::quiz
