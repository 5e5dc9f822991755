/*
 * Edits the classes and rosters held in QuizHistory. The editable class box names the class that
 * every action works on, read trimmed through className. After each change showRoster reloads the
 * pupil grid from history, and listClasses refills the class box from history.classes() with its
 * signals blocked, so callers reload the roster once themselves. Choosing a grid row copies that
 * pupil's number, name and reading into the fields below, which putPupil and removePupil then act
 * on. The class box's handler and each button's handler run through runGuarded.
 */
#include "windows/ClassRosterWindow.h"

#include "history/QuizHistory.h"
#include "widgets/FileDialog.h"
#include "widgets/HandlerGuard.h"
#include "widgets/MessageBoxes.h"
#include "wordlist/RosterImport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace sorivan::windows {

using sorivan::history::Pupil;
using sorivan::history::QuizHistory;
using sorivan::widgets::MessageBoxes;
using sorivan::widgets::runGuarded;

namespace {

// Leaving out Qt::ItemIsEditable keeps the cells read-only, since the grid's edit triggers are
// left as they are; the roster changes only through the fields and buttons.
QTableWidgetItem* fixedItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// autoDefault is off so that Enter in a line edit of the dialog does not press one of these
// buttons.
QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* made = new QPushButton(text, parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setAutoDefault(false);
    return made;
}

} // namespace

// listClasses runs before any signal is connected, so filling the box calls nothing; the
// showRoster at the end then shows the first class listed.
ClassRosterWindow::ClassRosterWindow(QuizHistory& history, QWidget* parent)
    : QDialog(parent), history_(history) {
    setObjectName(QStringLiteral("ClassRosterWindow"));
    setWindowTitle(QStringLiteral("名簿"));
    resize(560, 520);
    createControls();
    listClasses({});
    // guarded turns a member function into a slot that calls it through runGuarded, so each
    // connection below stays one line.
    const auto guarded = [this](void (ClassRosterWindow::*handler)()) {
        return [this, handler] { runGuarded(this, [this, handler] { (this->*handler)(); }); };
    };
    connect(classBox, &QComboBox::currentTextChanged, this,
            guarded(&ClassRosterWindow::showRoster));
    connect(putButton, &QPushButton::clicked, this, guarded(&ClassRosterWindow::putPupil));
    connect(removeButton, &QPushButton::clicked, this, guarded(&ClassRosterWindow::removePupil));
    connect(importButton, &QPushButton::clicked, this,
            guarded(&ClassRosterWindow::chooseRosterFile));
    connect(deleteButton, &QPushButton::clicked, this, guarded(&ClassRosterWindow::deleteClass));
    // The first argument is the new current row; a row below zero, as when no cell is current,
    // leaves the fields as they are. Every row showRoster makes has items in columns 0 to 2, which
    // the lines below read.
    connect(pupilGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row < 0)
            return;
        numberBox->setValue(pupilGrid->item(row, 0)->text().toInt());
        nameEdit->setText(pupilGrid->item(row, 1)->text());
        readingEdit->setText(pupilGrid->item(row, 2)->text());
    });
    showRoster();
}

void ClassRosterWindow::createControls() {
    classBox = new QComboBox(this);
    classBox->setObjectName(QStringLiteral("classBox"));
    classBox->setEditable(true);
    // With NoInsert a typed name is not added to the list; it stays as the box's text until
    // history holds the class and listClasses lists it.
    classBox->setInsertPolicy(QComboBox::NoInsert);
    classBox->lineEdit()->setPlaceholderText(QStringLiteral("例: 3年1組"));
    pupilGrid = new QTableWidget(0, 4, this);
    pupilGrid->setObjectName(QStringLiteral("pupilGrid"));
    pupilGrid->setHorizontalHeaderLabels({QStringLiteral("番号"), QStringLiteral("氏名"),
                                          QStringLiteral("ふりがな"), QStringLiteral("在籍")});
    pupilGrid->verticalHeader()->hide();
    pupilGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    pupilGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    pupilGrid->horizontalHeader()->setStretchLastSection(true);
    numberBox = new QSpinBox(this);
    numberBox->setObjectName(QStringLiteral("numberBox"));
    // Typed values are held between 1 and MaxPupilNumber, and names to MaxNameLength characters,
    // the wordlist's limits.
    numberBox->setRange(1, sorivan::wordlist::MaxPupilNumber);
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    nameEdit->setMaxLength(static_cast<int>(sorivan::wordlist::MaxNameLength));
    readingEdit = new QLineEdit(this);
    readingEdit->setObjectName(QStringLiteral("readingEdit"));
    putButton = button(this, "putButton", QStringLiteral("追加・変更(&P)"));
    removeButton = button(this, "removeButton", QStringLiteral("名簿から外す(&R)"));
    importButton = button(this, "importButton", QStringLiteral("名簿を読み込む(&I)…"));
    deleteButton = button(this, "deleteButton", QStringLiteral("クラスを削除(&D)…"));
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("クラス(&C):"), classBox);
    auto* pupilRow = new QHBoxLayout;
    pupilRow->addWidget(new QLabel(QStringLiteral("番号"), this));
    pupilRow->addWidget(numberBox);
    pupilRow->addWidget(new QLabel(QStringLiteral("氏名"), this));
    pupilRow->addWidget(nameEdit, 2);
    pupilRow->addWidget(new QLabel(QStringLiteral("ふりがな"), this));
    pupilRow->addWidget(readingEdit, 2);
    auto* actions = new QHBoxLayout;
    for (QPushButton* b : {putButton, removeButton, importButton, deleteButton})
        actions->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pupilGrid, 1);
    layout->addLayout(pupilRow);
    layout->addLayout(actions);
    layout->addWidget(statusLabel);
    layout->addWidget(buttons);
}

void ClassRosterWindow::listClasses(const QString& current) {
    // Blocking the box's signals keeps clear and addItem from firing showRoster. With current
    // empty the box is left on the first class listed; otherwise setCurrentText puts current in
    // the editable box, whether it is listed or not.
    const QSignalBlocker quiet(classBox);
    classBox->clear();
    for (const sorivan::history::ClassSummary& summary : history_.classes())
        classBox->addItem(QString::fromStdString(summary.name));
    if (!current.isEmpty())
        classBox->setCurrentText(current);
}

QString ClassRosterWindow::className() const {
    // Surrounding spaces are trimmed, so "  3年1組 " is looked up and stored as "3年1組", and a name
    // of spaces alone counts as empty.
    return classBox->currentText().trimmed();
}

// Rows follow the order roster() returns them in, and a pupil taken off stays listed as 外れた.
// Remove and delete are enabled only while the roster has a pupil, so a class whose roster comes
// back empty cannot be deleted here.
void ClassRosterWindow::showRoster() {
    pupilGrid->setRowCount(0);
    const std::vector<Pupil> pupils = history_.roster(className().toStdString());
    for (const Pupil& pupil : pupils) {
        const int row = pupilGrid->rowCount();
        pupilGrid->insertRow(row);
        pupilGrid->setItem(row, 0, fixedItem(QString::number(pupil.number)));
        pupilGrid->setItem(row, 1, fixedItem(QString::fromStdString(pupil.name)));
        pupilGrid->setItem(row, 2, fixedItem(QString::fromStdString(pupil.reading)));
        pupilGrid->setItem(row, 3,
                           fixedItem(pupil.left ? QStringLiteral("外れた") : QStringLiteral("○")));
    }
    pupilGrid->resizeColumnsToContents();
    removeButton->setEnabled(!pupils.empty());
    deleteButton->setEnabled(!pupils.empty());
}

// The class and name are needed; the reading may be empty. listClasses(current) lists a class just
// created and keeps it chosen. The status reads the number before it advances: after putting 35
// the box shows 36, and at MaxPupilNumber it stays there, ready for the next pupil.
void ClassRosterWindow::putPupil() {
    const QString name = nameEdit->text().trimmed();
    if (className().isEmpty() || name.isEmpty()) {
        MessageBoxes::information(this, QStringLiteral("クラスと氏名を入れてください"));
        return;
    }
    const QString current = className();
    history_.putPupil(current.toStdString(), {numberBox->value(), name.toStdString(),
                                              readingEdit->text().trimmed().toStdString()});
    listClasses(current);
    showRoster();
    statusLabel->setText(QStringLiteral("出席番号 %1 を名簿に入れました").arg(numberBox->value()));
    numberBox->setValue(std::min(numberBox->value() + 1, numberBox->maximum()));
    nameEdit->clear();
    readingEdit->clear();
    nameEdit->setFocus();
}

void ClassRosterWindow::removePupil() {
    // The number passed is the spin box's; it follows the chosen row but can be changed by hand,
    // so the pupil removed is the one whose number is shown.
    history_.removePupil(className().toStdString(), numberBox->value());
    showRoster();
    statusLabel->setText(
        QStringLiteral("出席番号 %1 を名簿から外しました。結果は残ります").arg(numberBox->value()));
}

// The confirmation defaults to No. After deletion listClasses({}) leaves the first remaining class
// chosen, and showRoster shows it.
void ClassRosterWindow::deleteClass() {
    const QString current = className();
    if (!MessageBoxes::confirm(
            this,
            QStringLiteral("クラス「%1」と、その名簿と一人ずつの結果を削除しますか？").arg(current),
            MessageBoxes::Default::No))
        return;
    history_.deleteClass(current.toStdString());
    listClasses({});
    showRoster();
    statusLabel->setText(QStringLiteral("クラス「%1」を削除しました").arg(current));
}

void ClassRosterWindow::chooseRosterFile() {
    // A class name is needed first because an import replaces that class's roster.
    if (className().isEmpty()) {
        MessageBoxes::information(this, QStringLiteral("先にクラスの名前を入れてください"));
        return;
    }
    sorivan::widgets::FileDialog dialog(sorivan::widgets::FileDialog::Kind::Open,
                                        QStringLiteral("rosterDialog"), this);
    dialog.setNameFilters(
        {QStringLiteral("CSVファイル(*.csv)"), QStringLiteral("すべてのファイル(*)")});
    // When execute returns false nothing is read.
    if (dialog.execute())
        importRoster(dialog.fileName());
}

void ClassRosterWindow::importRoster(const QString& path) {
    const QString current = className();
    // The whole file is read before history is touched; each entry's number, name and reading
    // become a Pupil, and replaceRoster puts them all in place of the class's roster. Thirty
    // entries read into 3年1組 report "クラス「3年1組」の名簿に 30 人を入れました".
    const std::vector<sorivan::wordlist::RosterEntry> entries =
        sorivan::wordlist::readRosterFile(path.toStdString());
    std::vector<Pupil> pupils;
    for (const sorivan::wordlist::RosterEntry& entry : entries)
        pupils.push_back({entry.number, entry.name, entry.reading});
    history_.replaceRoster(current.toStdString(), pupils);
    listClasses(current);
    showRoster();
    statusLabel->setText(
        QStringLiteral("クラス「%1」の名簿に %2 人を入れました").arg(current).arg(pupils.size()));
}

} // namespace sorivan::windows
