/*
 * Wraps a modal QFileDialog for choosing one file to open or save. Each execute() builds a new
 * dialog from the stored kind, name filter, default suffix and last directory, and on acceptance
 * keeps the first selected path.
 */
#include "platform/FileDialog.h"

#include <QFileDialog>
#include <QWidget>

namespace sorivan::platform {

FileDialog::FileDialog(Kind kind, const QString& objectName, QWidget* parent)
    : QObject(parent), parentWidget_(parent), kind_(kind) {
    setObjectName(objectName);
}

bool FileDialog::execute() {
    QFileDialog dialog(parentWidget_);
    dialog.setObjectName(objectName());
    dialog.setAcceptMode(kind_ == Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (kind_ == Kind::Save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(nameFilter_);
    dialog.setDefaultSuffix(defaultSuffix_);
    if (!directory_.isEmpty())
        dialog.setDirectory(directory_);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // The directory is kept even after a cancel, so the next dialog reopens where the user last
    // browsed.
    directory_ = dialog.directory().absolutePath();
    if (chosen)
        fileName_ = dialog.selectedFiles().constFirst();
    return chosen;
}

} // namespace sorivan::platform
