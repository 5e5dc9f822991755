// "保存" with the PDF filter on a machine without any printer or CUPS: the
// sheet laid out as printing lays it out, read back with pdftotext.

#include "GuiTestMain.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "widgets/FileDialog.h"
#include "widgets/SpinEdit.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>

using namespace sorivan::windows;

using sorivan::tests::MainWindowFixture;

namespace {

// Root folder of the word-list fixtures; init loads words5.csv from it through the open dialog.
const QString Fixtures = QStringLiteral(SORIVAN_FIXTURES);

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A missing file reads as "<missing>", not as an empty array, so it never matches an empty
    // file's bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// pdftotext only approximates the spaces, so runs of them count as one.
QString comparable(QString line) {
    static const QRegularExpression blanks(QStringLiteral("[ \u3000]+"));
    return line.replace(blanks, QStringLiteral(" ")).trimmed();
}

// Lines that are empty after comparable are dropped, so blank lines from pdftotext or from the
// sheet do not matter.
QStringList textLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(u'\n'))
        if (!comparable(line).isEmpty())
            lines << comparable(line);
    return lines;
}

struct Pdf {
    int pages = 0;
    QStringList lines;
};

Pdf readPdf(const QString& path) {
    QProcess pdftotext;
    // -layout keeps each printed line on one text line, and "-" sends the text to standard output.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                  QStringLiteral("UTF-8"), path, u"-"_qs});
    Pdf pdf;
    // A timeout or a failing exit gives 0 pages and no lines, which the test's comparisons then
    // reject.
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return pdf;
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // pdftotext puts a form feed after each page, so their count is the page count.
    pdf.pages = static_cast<int>(text.count(u'\f'));
    pdf.lines = textLines(text);
    return pdf;
}

// Chooses the filter as the user does, in the dialog's file type box.
void chooseFilter(QWidget* dialog, const QString& filter) {
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    // With no such box or no such filter, only a warning is given and the dialog keeps its default
    // filter, so the file name checks later fail.
    if (!types || types->findText(filter) < 0) {
        qWarning("no file type %s", qPrintable(filter));
        return;
    }
    types->setCurrentIndex(types->findText(filter));
    // setCurrentIndex does not emit activated, which is emitted only when a user picks an entry,
    // so it is emitted here.
    emit types->activated(types->currentIndex());
}

} // namespace

// Runs with no printer available; each test starts with words5.csv loaded through the window's
// open dialog.
class TestPdfSave : public MainWindowFixture {
    Q_OBJECT

    QTemporaryDir dir;

    // Makes a quiz of count questions; inside the quiz window, edit runs
    // first, then "保存" is pressed and the save dialog answered with name
    // and filter; whatever box follows is recorded into seen.
    void saveQuiz(int count, const QString& name, const QString& filter, BoxSeen* seen,
                  const QString& box, const std::function<void(TForm2*)>& edit = {},
                  QStringList* filters = nullptr, QString* chosenAtFirst = nullptr) {
        // The count is typed into the spin box field, as a user would type it.
        QLineEdit* field = form1->SpinEdit1->lineEdit();
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, QString::number(count));

        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"), [edit](QWidget* w) {
            auto* form = static_cast<TForm2*>(w);
            if (edit)
                edit(form);
            QTest::mouseClick(form->Button2, Qt::LeftButton);
        });
        // Captured by value, so the lambda keeps name, filter and the output pointers after this
        // function's arguments go out of scope. The filters are read before chooseFilter changes
        // the selection.
        driver.expect(QStringLiteral("SaveDialog1"), [=](QWidget* w) {
            auto* dialog = static_cast<QFileDialog*>(w);
            if (filters)
                *filters = dialog->nameFilters();
            if (chosenAtFirst)
                *chosenAtFirst = dialog->selectedNameFilter();
            chooseFilter(dialog, filter);
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, name);
            // Return in the file name field accepts the dialog.
            QTest::keyClick(edit, Qt::Key_Return);
        });
        // Whichever box is named must come, and its text and icon are recorded into seen.
        driver.answerBox(box, QStringLiteral("OK"), seen);
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done(), qPrintable(driver.missed().join(u',')));
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // No CUPS to ask: not even its socket exists.
        qputenv("CUPS_SERVER", dir.filePath(QStringLiteral("no-cups/cups.sock")).toLocal8Bit());
        QVERIFY(QPrinterInfo::defaultPrinter().isNull());
    }

    void init() {
        openMainWindow();
        ModalDriver driver;
        driver.typeFileName(QStringLiteral("OpenDialog1"),
                            Fixtures + QStringLiteral("/words5.csv"));
        QTest::mouseClick(form1->Button1, Qt::LeftButton);
        QVERIFY(driver.done());
    }

    void cleanup() { form1.reset(); }

    // Typing "quiz" with the PDF filter must write quiz.pdf; the box names that file and shows no
    // icon.
    void pdfFilterWritesThePrintedLayout() {
        BoxSeen seen;
        QStringList filters;
        QString chosenAtFirst;
        saveQuiz(5, dir.filePath(QStringLiteral("quiz")), sorivan::widgets::FileDialog::pdfFilter(),
                 &seen, QStringLiteral("InformationBox"), {}, &filters, &chosenAtFirst);
        // The text filter comes first and is the one selected when the dialog opens.
        QCOMPARE(filters, (QStringList{u"テキストファイル(*.txt)"_qs, u"PDFファイル(*.pdf)"_qs}));
        QCOMPARE(chosenAtFirst, QStringLiteral("テキストファイル(*.txt)"));

        const QString written = dir.filePath(QStringLiteral("quiz.pdf"));
        QCOMPARE(seen.text, written);
        QCOMPARE(seen.icon, int(QMessageBox::NoIcon));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("quiz.txt"))));
        QVERIFY(readFile(written).startsWith("%PDF-"));
        // The printed lines, the key from a page of its own.
        const Pdf pdf = readPdf(written);
        // Two pages: the sheet, then the answer key on a page of its own.
        QCOMPARE(pdf.pages, 2);
        // The PDF's lines, after comparable, must match the quiz window's text line for line.
        QCOMPARE(pdf.lines, textLines(form1->Form2->Memo1->toPlainText()));
        QVERIFY(
            pdf.lines.filter(QRegularExpression(QStringLiteral("^\\( 5\\)\\S+ \\[ \\]$"))).size() ==
            1);
    }

    // The text filter next to it still writes the .txt, whatever was typed.
    void textFilterStillWritesText() {
        BoxSeen seen;
        saveQuiz(2, dir.filePath(QStringLiteral("plain.pdf")),
                 sorivan::widgets::FileDialog::textFilter(), &seen,
                 QStringLiteral("InformationBox"));
        // The typed .pdf ending gives way to .txt under the text filter.
        QCOMPARE(seen.text, dir.filePath(QStringLiteral("plain.txt")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("plain.pdf"))));
        // The text file ends with CRLF.
        QVERIFY(readFile(dir.filePath(QStringLiteral("plain.txt"))).endsWith("\r\n"));
    }

    void failuresKeepTheOldFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed"); // into line 3 of the sheet
        QTest::addColumn<QString>("message");
        // A folder that does not exist makes the file impossible to create.
        QTest::newRow("no such folder") << "none/old.pdf" << QString()
                                        << QStringLiteral("ファイル %1 を作成できません.")
                                               .arg(dir.filePath(u"none/old.pdf"_qs));
        // "plain" is an ordinary file made by the test, so a path through it cannot be created.
        QTest::newRow("a file for a folder") << "plain/old.pdf" << QString()
                                             << QStringLiteral("ファイル %1 を作成できません.")
                                                    .arg(dir.filePath(u"plain/old.pdf"_qs));
        // The words printing uses for the same text.
        QTest::newRow("not in CP932, as printing says")
            << "old.pdf" << QStringLiteral("𠮟")
            << QStringLiteral("3 行目の「𠮟」は Shift_JIS で印刷できません.");
        QTest::newRow("no font has it")
            << "old.pdf" << QString(QChar(0xE000))
            << QStringLiteral("3 行目の「\uE000」(U+E000) を表示できるフォントがありません.");
    }

    void failuresKeepTheOldFile() {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // old.pdf holds "old", so any overwrite would show in its bytes.
        QFile old(dir.filePath(QStringLiteral("old.pdf")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QFile plain(dir.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // Whichever file was asked for, the folder is left as it was: every
        // name, and every file's bytes.
        const auto folder = [this] {
            QStringList seen;
            for (const QFileInfo& entry :
                 QDir(dir.path())
                     .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                    QDir::Name))
                seen << entry.fileName() + u'=' +
                            (entry.isDir()
                                 ? u"/"_qs
                                 : QString::fromLatin1(readFile(entry.absoluteFilePath()).toHex()));
            return seen;
        };
        const QStringList before = folder();

        BoxSeen seen;
        saveQuiz(
            2, dir.filePath(name), sorivan::widgets::FileDialog::pdfFilter(), &seen,
            QStringLiteral("ErrorBox"), [typed](TForm2* form) {
                if (!typed.isEmpty())
                    QTextCursor(form->Memo1->document()->findBlockByNumber(2)).insertText(typed);
            });
        QCOMPARE(seen.text, message);
        // A failure is shown with the critical icon, unlike the success box, which has none.
        QCOMPARE(seen.icon, int(QMessageBox::Critical));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("old.pdf"))), QByteArray("old"));
        // The folder must match its state before the save, name for name and byte for byte.
        QCOMPARE(folder(), before);
    }
};

// SORIVAN_GUI_TEST_MAIN supplies the test program's entry point for TestPdfSave.
SORIVAN_GUI_TEST_MAIN(TestPdfSave)
#include "PdfSaveTest.moc"
