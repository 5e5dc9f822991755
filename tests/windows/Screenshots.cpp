// Renders the windows offscreen into PNG files for the README: a small word
// list loaded through the open dialog, a quiz made from it, and its preview
// as the vertical sheet and as a practice sheet.

#include "ModalDriver.h"
#include "options/FontSubstitutes.h"
#include "windows/GradeDialog.h"
#include "windows/PreviewWindow.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <cstdio>

using namespace sorivan::windows;

// Takes a word list and an output folder. It exits with 2 on wrong arguments and with 1 when the
// folder or any window image cannot be made.
int main(int argc, char* argv[]) {
    // Set before the application is built, so the open dialog is a Qt widget whose file name the
    // driver can type.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    sorivan::options::registerFontSubstitutes();
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WORDLIST.csv OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QString wordList = QString::fromLocal8Bit(argv[1]);
    const QDir output(QString::fromLocal8Bit(argv[2]));
    // Creates the output folder if it does not exist yet.
    if (!output.mkpath(QStringLiteral(".")))
        return 1;

    TForm1 form1;
    form1.show();
    if (!QTest::qWaitForWindowExposed(&form1))
        return 1;

    ModalDriver driver;
    // The answer is set up before the click, because the click opens the modal file dialog.
    driver.typeFileName(QStringLiteral("OpenDialog1"), wordList);
    form1.Button1->click();
    // A short wait lets the loaded list paint before the window is grabbed.
    QTest::qWait(50);
    const bool mainSaved =
        form1.grab().save(output.filePath(QStringLiteral("main-window.png")), "PNG");

    bool quizSaved = false;
    bool previewSaved = false;
    // The handlers follow one chain: the quiz window opens the preview, and the preview's close
    // leads to the second Form2 handler, which ends with Button3.
    driver.expect(QStringLiteral("Form2"), [&](QWidget* window) {
        auto* quiz = static_cast<TForm2*>(window);
        QTest::qWait(50);
        quizSaved = quiz->grab().save(output.filePath(QStringLiteral("quiz-window.png")), "PNG");
        quiz->printPreviewButton->click();
    });
    driver.expect(QStringLiteral("PreviewWindow"), [&](QWidget* window) {
        auto* preview = static_cast<PreviewWindow*>(window);
        // A fixed size, with the page fitted to it, gives both preview images the same frame.
        preview->resize(900, 720);
        preview->layoutBox->setCurrentIndex(preview->layoutBox->findText(QStringLiteral("縦書き")));
        preview->fitPageButton->click();
        QTest::qWait(200);
        previewSaved = preview->grab().save(output.filePath(QStringLiteral("preview.png")), "PNG");
        // The same words as a practice sheet, its own choices shown.
        preview->layoutBox->setCurrentIndex(
            preview->layoutBox->findText(QStringLiteral("練習プリント")));
        preview->fitPageButton->click();
        QTest::qWait(200);
        // Stays true only if both preview images were saved.
        previewSaved =
            previewSaved &&
            preview->grab().save(output.filePath(QStringLiteral("preview-practice.png")), "PNG");
        preview->closeButton->click();
    });
    driver.expect(QStringLiteral("Form2"),
                  [](QWidget* window) { static_cast<TForm2*>(window)->Button3->click(); });
    // Button2 starts the chain of the three handlers above.
    form1.Button2->click();

    bool gradesSaved = false;
    driver.expect(QStringLiteral("GradeDialog"), [&](QWidget* window) {
        auto* dialog = static_cast<sorivan::windows::GradeDialog*>(window);
        // Ticks grades 2 and 3 so the image shows a selection; reject() then leaves without
        // drawing.
        dialog->gradeBox(2)->setChecked(true);
        dialog->gradeBox(3)->setChecked(true);
        QTest::qWait(50);
        gradesSaved =
            dialog->grab().save(output.filePath(QStringLiteral("grade-dialog.png")), "PNG");
        dialog->reject();
    });
    form1.drawByGrade();
    // done() also covers an expected window that never appeared.
    if (!driver.done() || !mainSaved || !quizSaved || !previewSaved || !gradesSaved) {
        std::fprintf(stderr, "screenshots: a window could not be rendered\n");
        return 1;
    }
    return 0;
}
