#pragma once
// Small word tables for the quiz tests.

#include "wordlist/WordTable.h"

#include <memory>
#include <string>
#include <vector>

namespace sorivan::quiz {

// Words in the given rows only, "K<row>" read "r<row>"; the others empty.
inline std::unique_ptr<wordlist::WordTable> tableWithWordsIn(const std::vector<int>& rows) {
    using wordlist::WordTable;
    auto table = std::make_unique<WordTable>();
    table->initialise();
    for (const int row : rows) {
        table->setCell(WordTable::KanjiCol, row, "K" + std::to_string(row));
        table->setCell(WordTable::ReadingCol, row, "r" + std::to_string(row));
    }
    table->recount();
    return table;
}

// Words in rows 1..items, as an import without empty lines leaves them.
inline std::unique_ptr<wordlist::WordTable> tableOf(int items) {
    std::vector<int> rows;
    for (int row = 1; row <= items; ++row)
        rows.push_back(row);
    return tableWithWordsIn(rows);
}

} // namespace sorivan::quiz
