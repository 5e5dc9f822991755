#pragma once
// "名簿…": the classes and each one's roster. A class list (CSV) is read in
// whole or not at all; a pupil is added or renamed by number, and one taken
// off the roster keeps their results, marked as left. Deleting a class
// deletes its pupils' names.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace sorivan::history {
class QuizHistory;
}

namespace sorivan::windows {

class ClassRosterWindow : public QDialog {
    Q_OBJECT
public:
    // Reads the classes from history; throws HistoryError.
    explicit ClassRosterWindow(sorivan::history::QuizHistory& history, QWidget* parent = nullptr);

    QComboBox* classBox = nullptr;     // the classes by name, editable for a new one
    QTableWidget* pupilGrid = nullptr; // 番号, 氏名, ふりがな, 在籍
    QSpinBox* numberBox = nullptr;
    QLineEdit* nameEdit = nullptr;
    QLineEdit* readingEdit = nullptr;
    QPushButton* putButton = nullptr;    // 追加・変更
    QPushButton* removeButton = nullptr; // 名簿から外す
    QPushButton* importButton = nullptr; // 名簿を読み込む…
    QPushButton* deleteButton = nullptr; // クラスを削除…
    QLabel* statusLabel = nullptr;

    // Reads a class list into the class named in classBox, replacing its
    // roster; a refusal is told in the error box and nothing is changed.
    void importRoster(const QString& path);

private:
    void createControls();
    void listClasses(const QString& current);
    void showRoster();
    QString className() const;
    void putPupil();
    void removePupil();
    void deleteClass();
    void chooseRosterFile();

    sorivan::history::QuizHistory& history_;
};

} // namespace sorivan::windows
