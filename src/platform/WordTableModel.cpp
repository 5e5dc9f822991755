/*
 * Presents a word table to Qt views as a flat, read-only table model. Column headings come from
 * the table's row 0 and row headings from its number column, while cells are found through
 * tableColumn and tableRow. Edits go through change, which wraps them in a model reset so that
 * every attached view reloads.
 */
#include "platform/WordTableModel.h"

#include "output/QtCp932.h"
#include "wordlist/WordTable.h"

namespace sorivan::platform {

using wordlist::WordTable;

namespace {

// The headings are laid out with leading spaces; centring would undo that.
constexpr Qt::Alignment CellAlignment = Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

WordTableModel::WordTableModel(WordTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

int WordTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent gets no rows, since the model has no children; otherwise one row fewer than
    // the table holds.
    return parent.isValid() ? 0 : WordTable::RowCount - 1;
}

int WordTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : WordTable::ColCount - 1;
}

QVariant WordTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return output::toQString(table_.cell(tableColumn(index.column()), tableRow(index.row())));
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(CellAlignment.toInt());
    return {};
}

QVariant WordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(CellAlignment.toInt());
    // While the stored size is invalid, as a default QSize is, an empty variant lets the view size
    // the header itself.
    if (role == Qt::SizeHintRole) {
        const QSize& size = orientation == Qt::Vertical ? rowHeaderSize_ : columnHeaderSize_;
        return size.isValid() ? QVariant(size) : QVariant();
    }
    if (role != Qt::DisplayRole || section < 0)
        return {};
    // Sections past the model's counts give nothing, so a header never reads beyond the table.
    if (orientation == Qt::Horizontal)
        return section < columnCount() ? output::toQString(table_.cell(tableColumn(section), 0))
                                       : QVariant();
    // Row headings read the table's number column at the row the section maps to.
    return section < rowCount()
               ? output::toQString(table_.cell(WordTable::NumberCol, tableRow(section)))
               : QVariant();
}

Qt::ItemFlags WordTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void WordTableModel::change(const std::function<void(WordTable&)>& change) {
    beginResetModel();
    struct EndReset {
        WordTableModel& model;
        ~EndReset() { model.endResetModel(); }
    } const end{*this};
    change(table_);
}

} // namespace sorivan::platform
