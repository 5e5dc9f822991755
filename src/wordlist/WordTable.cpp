/*
 * Keeps the 2000-by-3 cell grid, indexed row first, with one sentence per data row and running
 * counts of the data rows holding a kanji or a sentence. setCell and setSentence update those
 * counts on each write, so recount() and hasSentences() read a field instead of scanning. Writing
 * a data row's kanji cell also empties its sentence. clearAll zeroes the counts along with the
 * cells it empties, and the headings and row numbers come only from initialise().
 */
#include "wordlist/WordTable.h"

#include <stdexcept>

namespace sorivan::wordlist {

namespace {

// CP932 bytes of "          漢　  　 字" and "          読 み か た" (21 bytes each).
constexpr const char KanjiHeading[] = "          \x8a\xbf\x81\x40  \x81\x40 \x8e\x9a";
constexpr const char ReadingHeading[] = "          \x93\xc7 \x82\xdd \x82\xa9 \x82\xbd";

void checkIndex(int col, int row) {
    if (col < 0 || col >= WordTable::ColCount || row < 0 || row >= WordTable::RowCount)
        throw std::out_of_range("word table cell (" + std::to_string(col) + ", " +
                                std::to_string(row) + ") does not exist");
}

} // namespace

void WordTable::initialise() {
    cells_[0][KanjiCol] = KanjiHeading;
    cells_[0][ReadingCol] = ReadingHeading;
    for (int row = FirstDataRow; row <= LastDataRow; ++row)
        cells_[row][NumberCol] = std::to_string(row);
    dataCount_ = 0;
}

const std::string& WordTable::cell(int col, int row) const {
    checkIndex(col, row);
    return cells_[row][col];
}

void WordTable::setCell(int col, int row, std::string value) {
    checkIndex(col, row);
    std::string& cell = cells_[row][col];
    if (col == KanjiCol && row >= FirstDataRow) {
        // Each !empty() is 0 or 1, so the count moves by +1 when an empty cell gets text, by -1
        // when text is erased, and by 0 otherwise; it must read the old cell before the move
        // below.
        kanjiRows_ += !value.empty() - !cell.empty();
        setSentence(row, {});
    }
    cell = std::move(value);
}

const std::string& WordTable::sentence(int row) const {
    // KanjiCol is passed only so that checkIndex tests the row range.
    checkIndex(KanjiCol, row);
    if (row < FirstDataRow)
        throw std::out_of_range("the heading row has no sentence");
    return sentences_[row];
}

void WordTable::setSentence(int row, std::string sentence) {
    checkIndex(KanjiCol, row);
    if (row < FirstDataRow)
        throw std::out_of_range("the heading row has no sentence");
    std::string& kept = sentences_[row];
    sentenceRows_ += !sentence.empty() - !kept.empty();
    kept = std::move(sentence);
}

void WordTable::clearAll() {
    for (int row = FirstDataRow; row <= LastDataRow; ++row) {
        cells_[row][KanjiCol].clear();
        cells_[row][ReadingCol].clear();
        sentences_[row].clear();
    }
    kanjiRows_ = 0;
    sentenceRows_ = 0;
    dataCount_ = 0;
}

int WordTable::lastUsedRow() const {
    // The loop stops above FirstDataRow, since that row is the answer either way.
    for (int row = LastDataRow; row > FirstDataRow; --row) {
        if (!cells_[row][KanjiCol].empty() || !cells_[row][ReadingCol].empty())
            return row;
    }
    return FirstDataRow;
}

} // namespace sorivan::wordlist
