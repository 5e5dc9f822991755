#pragma once
// Rows written as a list of single rows and ranges, "41-60" or
// "1-10,31-40,55", counted from 1 as the grid numbers them.

#include <string_view>
#include <vector>

namespace sorivan::quiz {

// Rows first to last, both included.
struct RowBlock {
    int first = 0;
    int last = 0;
    bool operator==(const RowBlock&) const = default;
};

// What the numbers count, for the refusals' words: the grid's rows, or the
// questions of a quiz as its sheet numbers them.
enum class Numbered { Rows, Questions };

// The blocks in the order written; a number too large for any table is kept
// as the largest int. Spaces around the numbers are allowed. Throws
// std::invalid_argument saying what is wrong: an empty item, a number that
// is not one, a 0, a range that runs backwards.
std::vector<RowBlock> parseRowList(std::string_view text, Numbered numbered = Numbered::Rows);

// Ascending distinct rows as runs of consecutive rows.
std::vector<RowBlock> blocksOf(const std::vector<int>& ascendingRows);

} // namespace sorivan::quiz
