/*
 * Parses a comma-separated list of row numbers and ranges into RowBlocks, and folds ascending rows
 * back into blocks. Each item is trimmed of spaces and split at its first dash. rowNumber parses
 * each side, and its errors quote the whole trimmed item.
 */
#include "quiz/RowList.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

namespace sorivan::quiz {

namespace {

// Only spaces are trimmed; an all-space text becomes empty.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string one(Numbered numbered) {
    return numbered == Numbered::Rows ? "row" : "question";
}

std::string anyOf(Numbered numbered) {
    return "a " + one(numbered) + " or a range of " + one(numbered) + "s";
}

int rowNumber(std::string_view text, std::string_view item, Numbered numbered) {
    const std::string_view digits = trimmed(text);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        throw std::invalid_argument("\"" + std::string(item) + "\" is not " + anyOf(numbered));
    long long number = 0;
    for (const char c : digits)
        number = std::min<long long>(number * 10 + (c - '0'), INT_MAX);
    // Leading zeros pass, so 007 is 7, but 0 and 00 both throw.
    if (number == 0)
        throw std::invalid_argument(numbered == Numbered::Rows
                                        ? "rows count from 1, as the grid numbers them"
                                        : "questions count from 1, as the sheet numbers them");
    return static_cast<int>(number);
}

} // namespace

std::vector<RowBlock> parseRowList(std::string_view text, Numbered numbered) {
    std::vector<RowBlock> blocks;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view item = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // An empty text, a doubled comma or a trailing comma each gives an empty item and throws.
        if (trimmed(item).empty())
            throw std::invalid_argument(anyOf(numbered) + " is missing");
        const std::size_t dash = item.find('-');
        RowBlock block;
        if (dash == std::string_view::npos) {
            block.first = block.last = rowNumber(item, trimmed(item), numbered);
        } else {
            block.first = rowNumber(item.substr(0, dash), trimmed(item), numbered);
            // Only the first dash splits, so 1-2-3 fails on its right side 2-3, and an open end as
            // in 3- fails as an empty number.
            block.last = rowNumber(item.substr(dash + 1), trimmed(item), numbered);
            if (block.last < block.first)
                throw std::invalid_argument("\"" + std::string(trimmed(item)) +
                                            "\" runs backwards");
        }
        blocks.push_back(block);
        if (comma == std::string_view::npos)
            return blocks;
        start = comma + 1;
    }
}

std::vector<RowBlock> blocksOf(const std::vector<int>& ascendingRows) {
    std::vector<RowBlock> blocks;
    // Rows must be ascending and distinct: 3,4,5,9 gives {3,5},{9,9}, while a repeated row would
    // start a new block.
    for (const int row : ascendingRows) {
        if (!blocks.empty() && blocks.back().last + 1 == row)
            blocks.back().last = row;
        else
            blocks.push_back({row, row});
    }
    return blocks;
}

} // namespace sorivan::quiz
