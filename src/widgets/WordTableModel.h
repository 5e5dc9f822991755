#pragma once
// Shows the word table in a QTableView without copying it: the heading row
// and the row-number column become the view's headers, and each cell is
// decoded from CP932 only when the view asks for it.

#include "history/QuizHistory.h"
#include "quiz/QuestionPool.h"

#include <QAbstractTableModel>
#include <QSize>
#include <functional>
#include <optional>
#include <vector>

namespace sorivan::wordlist {
class WordTable;
}

namespace sorivan::platform {

class WordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit WordTableModel(wordlist::WordTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Every change of the table goes through here, inside a model reset, so
    // no view can miss one; the reset ends also when the change throws.
    void change(const std::function<void(wordlist::WordTable&)>& change);

    // The rows a quiz draws from. Rows outside a chosen pool, their row
    // numbers too, are drawn dimmed, and every cell and heading tells the
    // pool in its tooltip; the whole table looks as it always has.
    void setPool(const quiz::QuestionPool& pool);
    const quiz::QuestionPool& pool() const { return pool_; }
    // "出題範囲: 41〜60, 81〜90行 (30語)"; empty for the whole table.
    static QString poolText(const quiz::QuestionPool& pool);

    // What the recorded quizzes know of the words: a row whose word was
    // missed the last time it was asked has its row number on a red ground,
    // and every row asked tells its record in its tooltip.
    void setWordRecords(const std::vector<history::WordRecord>& words);
    // The record of a table row's word, if it was ever asked and recorded.
    const history::WordRecord* wordRecord(int tableRow) const;
    static QString recordText(const history::WordRecord& word);
    // "学年: 3 — 図 2, 書 2, 館 3"; empty for a word with no kanji.
    static QString gradeText(const std::string& word);

    // The row headers' fixed size: given, the view need not measure all
    // 1999 row numbers to size its header.
    void setRowHeaderSize(const QSize& size) { rowHeaderSize_ = size; }
    // The same for the headings, which the view would measure in bold.
    void setColumnHeaderSize(const QSize& size) { columnHeaderSize_ = size; }

    // Table row and column of a model index, and back.
    static int tableRow(int modelRow) { return modelRow + 1; }
    static int tableColumn(int modelColumn) { return modelColumn + 1; }
    static int modelRow(int tableRow) { return tableRow - 1; }

private:
    bool dimmed(int modelRow) const;
    void matchWordRecords();
    // The cell's tip carries the row's sentence; the header's does not.
    QString toolTip(int modelRow, bool withSentence) const;

    wordlist::WordTable& table_;
    quiz::QuestionPool pool_;
    QString poolText_;
    QSize rowHeaderSize_;
    QSize columnHeaderSize_;
    std::vector<history::WordRecord> words_;
    // By table row: the index into words_ plus one, 0 for none.
    std::vector<int> rowWord_;
};

} // namespace sorivan::platform
