/*
 * Builds a fresh QFileDialog on every execute() from the filters, suffix and folder stored here.
 * It then copies back what outlives the window: always the folder shown last, and on acceptance
 * the chosen path and filter. Settings take effect at the next execute().
 */
#include "widgets/FileDialog.h"

#include <QFileDialog>
#include <QWidget>

namespace sorivan::widgets {

QString FileDialog::textFilter() {
    return QStringLiteral("テキストファイル(*.txt)");
}

QString FileDialog::pdfFilter() {
    return QStringLiteral("PDFファイル(*.pdf)");
}

FileDialog::FileDialog(Kind kind, const QString& objectName, QWidget* parent)
    : QObject(parent), parentWidget_(parent), kind_(kind) {
    setObjectName(objectName);
}

void FileDialog::setNameFilters(const QStringList& filters) {
    nameFilters_ = filters;
    // value(0) gives an empty string for an empty list, and execute() then selects no filter.
    selectedFilter_ = filters.value(0);
}

bool FileDialog::execute() {
    QFileDialog dialog(parentWidget_);
    dialog.setObjectName(objectName());
    dialog.setAcceptMode(kind_ == Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // AnyFile is what lets an open dialog accept a name that does not exist.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (kind_ == Kind::Save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(nameFilters_);
    if (!selectedFilter_.isEmpty())
        dialog.selectNameFilter(selectedFilter_);
    dialog.setDefaultSuffix(defaultSuffix_);
    if (!directory_.isEmpty())
        dialog.setDirectory(directory_);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // The folder is kept even when the user cancels, so the next showing opens where they last
    // browsed.
    directory_ = dialog.directory().absolutePath();
    if (chosen) {
        fileName_ = dialog.selectedFiles().constFirst();
        selectedFilter_ = dialog.selectedNameFilter();
    }
    return chosen;
}

} // namespace sorivan::widgets
