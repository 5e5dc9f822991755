#pragma once
// The program's only store of data: 2000 rows by 3 columns of CP932 cells.
// Row 0 holds the headings, column 0 the row numbers, rows 1..1999 the items.

#include <array>
#include <string>

namespace sorivan::wordlist {

class WordTable {
public:
    static constexpr int RowCount = 2000;
    static constexpr int ColCount = 3;
    static constexpr int FirstDataRow = 1;
    static constexpr int LastDataRow = RowCount - 1;
    static constexpr int NumberCol = 0;
    static constexpr int KanjiCol = 1;
    static constexpr int ReadingCol = 2;

    // All cells empty, DataCount 0; call initialise() for headings and numbers.
    WordTable() = default;

    // Writes the two headings and the row numbers, sets DataCount to 0.
    void initialise();

    // Throws std::out_of_range outside columns 0..2, rows 0..1999.
    const std::string& cell(int col, int row) const;
    void setCell(int col, int row, std::string value);

    // A data row's example sentence as the list wrote it, marks included;
    // empty for none. Writing a row's kanji cell drops its sentence, so a
    // sentence never outlives its word. Throws outside rows 1..1999.
    const std::string& sentence(int row) const;
    void setSentence(int row, std::string sentence);
    bool hasSentences() const { return sentenceRows_ > 0; }

    // Empties the kanji and reading cells and the sentence of every data
    // row; DataCount 0.
    void clearAll();

    // Sets DataCount to the number of data rows whose kanji cell is not empty.
    void recount() { dataCount_ = kanjiRows_; }

    int DataCount() const { return dataCount_; }

    // The last data row holding a kanji or a reading; the first data row
    // when none does.
    int lastUsedRow() const;

private:
    // No {} initialiser: it makes clang 14 crash on every local WordTable.
    std::array<std::array<std::string, ColCount>, RowCount> cells_;
    int dataCount_ = 0;
    // Data rows with a kanji, kept as cells change so that recount() after
    // an import of a few lines does not walk all 1999 rows.
    int kanjiRows_ = 0;
    std::array<std::string, RowCount> sentences_;
    int sentenceRows_ = 0;
};

} // namespace sorivan::wordlist
