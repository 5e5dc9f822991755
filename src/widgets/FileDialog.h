#pragma once
// An open or save dialog that exists only while it is shown. A QFileDialog
// costs more to build than the whole main window, so neither window keeps one
// alive; the settings and the folder last visited are kept here instead.

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace sorivan::widgets {

class FileDialog : public QObject {
    Q_OBJECT
public:
    enum class Kind { Open, Save };

    // The save dialogs' filters for a quiz: its text, and its PDF.
    static QString textFilter();
    static QString pdfFilter();

    // The dialog window carries objectName while it is shown.
    FileDialog(Kind kind, const QString& objectName, QWidget* parent);

    void setNameFilter(const QString& filter) { setNameFilters({filter}); }
    // The first filter is chosen when the dialog is first shown; later
    // showings start with the one chosen last.
    void setNameFilters(const QStringList& filters);
    void setDefaultSuffix(const QString& suffix) { defaultSuffix_ = suffix; }

    // Shows the dialog modally; true when the user chose a file. An open
    // dialog also accepts a name that does not exist, and a save dialog
    // overwrites without asking.
    bool execute();

    // The full path chosen by the last execute() that returned true.
    QString fileName() const { return fileName_; }
    // The filter chosen with it.
    QString selectedNameFilter() const { return selectedFilter_; }

private:
    QWidget* parentWidget_;
    Kind kind_;
    QStringList nameFilters_;
    QString selectedFilter_;
    QString defaultSuffix_;
    QString directory_;
    QString fileName_;
};

} // namespace sorivan::widgets
