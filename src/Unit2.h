#pragma once
// The quiz window: shows the quiz sheet for editing, prints and saves it.

#include <QDialog>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace sorivan::platform {
class FileDialog;
}

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* Button1; // 印刷
    QPushButton* Button2; // 保存
    QPushButton* Button3; // 終了
    sorivan::platform::FileDialog* SaveDialog1;

    // The save dialog's two filters; the text one is chosen at first.
    static QString textFilter();
    static QString pdfFilter();

    // Replaces the whole text with the sheet's CP932 lines, each followed by
    // a line end, so a fresh sheet ends with an empty last line.
    void setQuizText(const std::vector<std::string>& lines);

    // The text as the view holds it, lines joined by CR LF.
    QString memoText() const;

    // Centres the window on its screen and runs it modally.
    int ShowModal();

    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    QString viewText() const;
};
