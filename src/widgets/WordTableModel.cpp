/*
 * Adapts WordTable to a Qt table model by index shifting. Model row r and column c show table row
 * r+1 and column c+1, so table row 0 feeds the horizontal headings and the NumberCol cell of each
 * row feeds the vertical header. Display text is converted with output::toQString on each request.
 * Table edits go through change() as a full model reset. A new pool or new word records emit only
 * dataChanged and headerDataChanged for the roles they affect. Each tooltip is assembled per
 * request from the row's sentence, the cached pool text, its word record and its grade.
 */
#include "widgets/WordTableModel.h"

#include "files/QtCp932.h"
#include "history/HistoryWords.h"
#include "quiz/SentenceQuestion.h"
#include "text/SchoolGrade.h"
#include "wordlist/WordTable.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QStringList>
#include <map>

namespace sorivan::platform {

using wordlist::WordTable;

namespace {

// The headings are laid out with leading spaces; centring would undo that.
constexpr Qt::Alignment CellAlignment = Qt::AlignLeft | Qt::AlignVCenter;

// A long list of single rows is cut short: the word count still tells its size.
constexpr qsizetype MostBlocksListed = 8;

// One row gives "5"; a run from 3 to 7 gives "3〜7".
QString blockText(const quiz::RowBlock& block) {
    return block.first == block.last ? QString::number(block.first)
                                     : QStringLiteral("%1〜%2").arg(block.first).arg(block.last);
}

// Dimmed text uses the application palette's Disabled brush for the role.
QBrush dimmedText(QPalette::ColorRole role) {
    return QGuiApplication::palette().brush(QPalette::Disabled, role);
}

} // namespace

WordTableModel::WordTableModel(WordTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

int WordTableModel::rowCount(const QModelIndex& parent) const {
    // One less than RowCount, because table row 0 is shown only as the horizontal headings.
    return parent.isValid() ? 0 : WordTable::RowCount - 1;
}

int WordTableModel::columnCount(const QModelIndex& parent) const {
    // Table column 0 never becomes a cell; model column 0 is table column 1.
    return parent.isValid() ? 0 : WordTable::ColCount - 1;
}

QVariant WordTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return output::toQString(table_.cell(tableColumn(index.column()), tableRow(index.row())));
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(CellAlignment.toInt());
    // Rows inside the pool return no brush, so the view's normal text colour applies.
    if (role == Qt::ForegroundRole && dimmed(index.row()))
        return dimmedText(QPalette::Text);
    if (role == Qt::ToolTipRole) {
        const QString tip = toolTip(index.row(), true);
        // An empty tip is returned as a null QVariant, so the view shows no tooltip at all.
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    return {};
}

QVariant WordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(CellAlignment.toInt());
    if (role == Qt::SizeHintRole) {
        // Until a size is set, an invalid QSize gives no hint, and the view measures the header
        // itself.
        const QSize& size = orientation == Qt::Vertical ? rowHeaderSize_ : columnHeaderSize_;
        return size.isValid() ? QVariant(size) : QVariant();
    }
    if (role == Qt::ToolTipRole) {
        // A heading passes -1, so its tip carries the pool text only, with no word record or
        // grade.
        const QString tip = toolTip(orientation == Qt::Vertical ? section : -1, false);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (role == Qt::BackgroundRole && orientation == Qt::Vertical) {
        // Sections are model rows; wordRecord expects a table row.
        const history::WordRecord* word = wordRecord(tableRow(section));
        if (word && word->missedLast)
            return QBrush(QColor(0xf4, 0xb6, 0xb0));
        return {};
    }
    if (role == Qt::ForegroundRole && orientation == Qt::Vertical && dimmed(section))
        return dimmedText(QPalette::ButtonText);
    if (role != Qt::DisplayRole || section < 0)
        return {};
    if (orientation == Qt::Horizontal)
        return section < columnCount() ? output::toQString(table_.cell(tableColumn(section), 0))
                                       : QVariant();
    return section < rowCount()
               ? output::toQString(table_.cell(WordTable::NumberCol, tableRow(section)))
               : QVariant();
}

Qt::ItemFlags WordTableModel::flags(const QModelIndex& index) const {
    // Cells are never editable in the view; table edits go through change().
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool WordTableModel::dimmed(int modelRow) const {
    // A whole-table pool dims nothing; otherwise a row is dimmed when the pool does not contain
    // its table row.
    return !pool_.isWholeTable() && !pool_.contains(tableRow(modelRow), WordTable::LastDataRow);
}

void WordTableModel::setPool(const quiz::QuestionPool& pool) {
    // An equal pool emits no signals.
    if (pool == pool_)
        return;
    pool_ = pool;
    // Cached here because every cell's tooltip includes it.
    poolText_ = poolText(pool_);
    const QList<int> roles = {Qt::ForegroundRole, Qt::ToolTipRole};
    // Only the roles that depend on the pool are announced; both headers change as well, for the
    // dimmed row numbers and the heading tips.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), roles);
    emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString WordTableModel::poolText(const quiz::QuestionPool& pool) {
    if (pool.isWholeTable())
        return {};
    const std::vector<quiz::RowBlock> blocks = pool.blocks();
    QStringList listed;
    for (const quiz::RowBlock& block : blocks)
        listed << blockText(block);
    // Example: 10 blocks keep the first 6, then "…", then the last block, 8 entries in all.
    if (listed.size() > MostBlocksListed) {
        const QString last = listed.last();
        listed.resize(MostBlocksListed - 2);
        listed << QStringLiteral("…") << last;
    }
    // The word count is the number of the pool's rows, not the number of blocks.
    return QStringLiteral("出題範囲: %1行 (%2語)")
        .arg(listed.join(QStringLiteral(", ")))
        .arg(pool.rows().size());
}

// beginResetModel comes first. The EndReset guard's destructor calls endResetModel even when the
// change or the rematching throws, so the model never stays inside a reset.
void WordTableModel::change(const std::function<void(WordTable&)>& change) {
    beginResetModel();
    struct EndReset {
        WordTableModel& model;
        ~EndReset() { model.endResetModel(); }
    } const end{*this};
    change(table_);
    // The change may put different words on rows, so the row-to-record links are rebuilt inside
    // the reset.
    matchWordRecords();
}

void WordTableModel::setWordRecords(const std::vector<history::WordRecord>& words) {
    words_ = words;
    matchWordRecords();
    const QList<int> roles = {Qt::ToolTipRole};
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), roles);
    // The horizontal headings do not depend on records, so only the vertical header is refreshed.
    emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void WordTableModel::matchWordRecords() {
    // rowWord_ is indexed by table row, not model row. It is cleared to 0 before matching, so an
    // empty record list leaves no stale links.
    rowWord_.assign(WordTable::RowCount, 0);
    if (words_.empty())
        return;
    std::map<std::pair<std::string, std::string>, int> byWord;
    // Each record is keyed by word and reading. When two records share a key, emplace keeps the
    // first. The stored value is the index plus one, so 0 can mean none.
    for (std::size_t i = 0; i < words_.size(); ++i)
        byWord.emplace(std::pair(words_[i].word, words_[i].reading), static_cast<int>(i) + 1);
    for (int row = WordTable::FirstDataRow; row <= WordTable::LastDataRow; ++row) {
        const std::string& kanji = table_.cell(WordTable::KanjiCol, row);
        // Rows with an empty kanji cell are never matched.
        if (kanji.empty())
            continue;
        // The table's cells are converted with utf8Of to compare with the records' keys.
        const auto found = byWord.find(
            {history::utf8Of(kanji), history::utf8Of(table_.cell(WordTable::ReadingCol, row))});
        if (found != byWord.end())
            rowWord_[static_cast<std::size_t>(row)] = found->second;
    }
}

const history::WordRecord* WordTableModel::wordRecord(int tableRow) const {
    // A negative, too large or unmatched table row gives nullptr.
    if (tableRow < 0 || static_cast<std::size_t>(tableRow) >= rowWord_.size() ||
        rowWord_[static_cast<std::size_t>(tableRow)] == 0)
        return nullptr;
    // The pointer points into words_ and is invalid after the next setWordRecords.
    return &words_[static_cast<std::size_t>(rowWord_[static_cast<std::size_t>(tableRow)] - 1)];
}

QString WordTableModel::recordText(const history::WordRecord& word) {
    // Shows ask and miss counts, the last asked time, and × when the last answer was missed or ○
    // otherwise.
    return QStringLiteral("出題 %1回・間違い %2回・最後 %3 %4")
        .arg(word.asked)
        .arg(word.missed)
        .arg(QString::fromStdString(word.lastAsked),
             word.missedLast ? QStringLiteral("×") : QStringLiteral("○"));
}

QString WordTableModel::gradeText(const std::string& word) {
    // A word with no graded kanji gives an empty string, which toolTip then leaves out.
    const text::WordGrade grade = text::gradeOfCp932Word(word);
    if (grade.kanji.empty())
        return {};
    QStringList kanji;
    for (const text::KanjiGrade& each : grade.kanji)
        kanji << QString::fromUcs4(&each.kanji, 1) + u' ' +
                     QString::fromStdString(text::gradeName(each.grade));
    return QStringLiteral("学年: ") + QString::fromStdString(text::gradeName(grade.grade)) +
           QStringLiteral(" — ") + kanji.join(QStringLiteral(", "));
}

// Lines are joined by newlines in a fixed order: sentence, pool, record, grade. Any may be absent,
// and an empty result means no tip.
QString WordTableModel::toolTip(int modelRow, bool withSentence) const {
    QStringList lines;
    if (modelRow >= 0 && withSentence) {
        // The sentence a row is asked in shows where the grid has no room for it.
        const std::string sentence = quiz::markedSentence(table_, tableRow(modelRow));
        if (!sentence.empty())
            lines << QStringLiteral("例文: ") + output::toQString(sentence);
    }
    if (!poolText_.isEmpty())
        lines << poolText_;
    // A negative modelRow, used by the headings, skips the record lookup.
    if (const history::WordRecord* word = modelRow < 0 ? nullptr : wordRecord(tableRow(modelRow)))
        lines << recordText(*word);
    // A teacher draws by school year: the word's grade, kanji by kanji.
    if (modelRow >= 0 && withSentence)
        if (const QString grade = gradeText(table_.cell(1, tableRow(modelRow))); !grade.isEmpty())
            lines << grade;
    return lines.join(u'\n');
}

} // namespace sorivan::platform
