// The print preview, reached from the quiz window: its pages for every
// choice, its PDF against the batch mode's, its errors, and the choices kept
// from one start to the next in a settings folder of the test's own.

#include "ComboChoice.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "PrivateHome.h"
#include "options/FontSubstitutes.h"
#include "options/PageSetup.h"
#include "options/SheetSettings.h"
#include "widgets/SpinEdit.h"
#include "windows/PreviewWindow.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <memory>
#include <optional>

using namespace sorivan::windows;

using sorivan::tests::choose;
using sorivan::tests::MainWindowFixture;

using sorivan::options::Paper;
using sorivan::options::SheetLayout;
using sorivan::options::SheetOptions;

Q_DECLARE_METATYPE(SheetOptions)

namespace {

const QString Fixtures = QStringLiteral(SORIVAN_FIXTURES);
const QString Program = QStringLiteral(SORIVAN_BINARY);

// The settings' folder (XDG_CONFIG_HOME), set in main() before anything reads
// the settings.
const QDir* settingsHome = nullptr;

// Builds the path from settingsHome, so it may only be called after main has set that pointer; the
// file sits in a sorivan folder beneath it.
QString settingsFile() {
    return settingsHome->filePath(QStringLiteral("sorivan/sorivan.conf"));
}

// Removing the whole folder, not just sorivan.conf, also drops anything else written there,
// including the file dialog's own state. The folder is then made again, empty, so each test starts
// from the default choices.
void forgetChoices() {
    QFile::remove(settingsFile());
    QDir(settingsHome->path()).removeRecursively();
    QDir().mkpath(settingsHome->path());
}

// A run that times out after 60 s, crashes or exits non-zero yields a marked string naming the
// program and its standard error, never an empty one. A caller that compares the output with an
// empty string therefore fails and shows why.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    // On success only standard output is returned. The batch run in pdfIsTheBatchPdf writes
    // nothing there, so its success reads as an empty string.
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What a PDF reads as: its pages' text, runs of blanks as one, and the size
// of its first page in points.
struct PdfSeen {
    // The text as pdftotext lays it out, with every run of ASCII or ideographic spaces made one
    // plain space.
    QString text;
    // Stays -1 when pdfinfo's output has no page count, as when the tool failed, so a broken PDF
    // never matches a real count.
    int pages = 0;
    // The first page's size in points, width first, as pdfinfo prints it (for example "842 x 595"
    // for A4 landscape); empty when not found.
    QString pageSize;
    // The defaulted comparison lets QCOMPARE set two PDFs side by side field by field, as
    // printedPagesAreThePagesShown does.
    bool operator==(const PdfSeen&) const = default;
};

// Runs two external tools, so pdftotext and pdfinfo must be on the path; a missing tool shows up
// as the failure text from run, not as a crash.
PdfSeen readPdf(const QString& path) {
    PdfSeen seen;
    // The pattern includes U+3000, so a spacing difference between two renderings of the same
    // sheet does not make their texts differ.
    static const QRegularExpression blanks(QStringLiteral("[ \u3000]+"));
    seen.text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), path, QStringLiteral("-")})
            .replace(blanks, QStringLiteral(" "));
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    const auto pages = QRegularExpression(QStringLiteral("Pages: +(\\d+)")).match(info);
    // For example "Pages:          2" in pdfinfo's output gives 2; no match gives -1.
    seen.pages = pages.hasMatch() ? pages.captured(1).toInt() : -1;
    const auto size =
        QRegularExpression(QStringLiteral("Page size: +([\\d.]+ x [\\d.]+)")).match(info);
    // captured(1) of a failed match is an empty string, so a missing size compares unequal to any
    // expected one.
    seen.pageSize = size.captured(1);
    return seen;
}

// The second start of choicesKept: what a fresh preview comes with, as one
// line in the report file, instead of the tests.
int reportChoicesOfASecondStart(const QString& report) {
    // A preview built on an empty source is made only to read the options it loads from the
    // settings folder, which main has pointed at the first start's folder.
    const SheetOptions options = PreviewWindow({}).options();
    QFile file(report);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    // Writes five words separated by spaces, for example "text B4 landscape <family> true", the
    // line choicesKept compares.
    file.write(
        QStringLiteral("%1 %2 %3 %4 %5")
            .arg(options.layout == SheetLayout::Vertical ? u"vertical"_qs : u"text"_qs,
                 QStringList{u"A4"_qs, u"B5"_qs, u"B4"_qs, u"A3"_qs}[int(options.paper)],
                 options.orientation == QPageLayout::Landscape ? u"landscape"_qs : u"portrait"_qs,
                 options.family, options.answersOnNewPage ? u"true"_qs : u"false"_qs)
            .toUtf8());
    // A failed flush gives exit code 1, which choicesKept sees as a failed second start.
    return file.flush() ? 0 : 1;
}

// QCOMPARE finds this overload by argument-dependent lookup and prints a mismatched PdfSeen with
// it; the string returned is owned and freed by QTest.
char* toString(const PdfSeen& seen) {
    return QTest::toString(
        QStringLiteral("%1 pages of %2 pt:\n%3").arg(seen.pages).arg(seen.pageSize, seen.text));
}

// The sizes of the pages the widget shows, as their items stand in its
// scene: wider than high for a landscape page.
QList<QSizeF> pageItems(QPrintPreviewWidget* preview) {
    // Empty when the widget has no graphics view or scene yet, which fails the count check in
    // choicesRedrawThePages.
    QList<QSizeF> sizes;
    auto* view = preview->findChild<QGraphicsView*>();
    if (!view || !view->scene())
        return sizes;
    // Only items without a parent are taken; choicesRedrawThePages expects one of them for each
    // page counted.
    for (QGraphicsItem* item : view->scene()->items())
        if (!item->parentItem())
            sizes << item->boundingRect().size();
    return sizes;
}

// Goes through the program's own paper-to-size mapping, so the test checks the shown page against
// that mapping rather than a table of its own.
QPageSize::PageSizeId pageId(Paper paper) {
    return sorivan::options::pageSize(paper).id();
}

} // namespace

// Each test starts from init with the main window open on words5.csv and a count of 5, and cleanup
// drops that window. dir holds the PDFs the tests write and the socket path that leaves no
// printer.
class TestPreview : public MainWindowFixture {
    Q_OBJECT

    QTemporaryDir dir;

    // Makes a quiz, runs inQuiz in the quiz window and then inPreview in the
    // preview it opens, and closes both.
    void throughPreview(const std::function<void(TForm2*)>& inQuiz,
                        const std::function<void(PreviewWindow*)>& inPreview) {
        // The expectations are met in order: the quiz window, then the preview, then the quiz
        // window again once the preview has closed, where Button3 ends it.
        ModalDriver driver;
        // The cast relies on the driver handing over the widget whose name matched "Form2".
        driver.expect(QStringLiteral("Form2"),
                      [inQuiz](QWidget* w) { inQuiz(static_cast<TForm2*>(w)); });
        driver.expect(QStringLiteral("PreviewWindow"), [inPreview](QWidget* w) {
            auto* preview = static_cast<PreviewWindow*>(w);
            inPreview(preview);
            // inPreview may already have closed the preview; only a preview still open is closed
            // here, so the quiz window's second expectation is reached either way.
            if (preview->isVisible())
                QTest::mouseClick(preview->closeButton, Qt::LeftButton);
        });
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->Button3, Qt::LeftButton);
        });
        // The click on the main window starts the chain the driver answers; it only returns once
        // the modal windows have been dealt with.
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        // Fails on any expectation left unmet and names the missed ones in the message.
        QVERIFY2(driver.done() && driver.missed().isEmpty(),
                 qPrintable(driver.missed().join(u',')));
    }

private slots:
    void initTestCase() {
        // The temporary folder must exist before its path is used for the printer socket below.
        QVERIFY(dir.isValid());
        // No printer: "印刷…" must say so as "印刷" does.
        qputenv("CUPS_SERVER", dir.filePath(QStringLiteral("no-cups/cups.sock")).toLocal8Bit());
    }

    // Choices are forgotten before the main window opens, so nothing from an earlier test can be
    // read in when it does.
    void init() {
        // Runs before the main window is built and the fixture file is loaded.
        forgetChoices();
        openMainWindow();
        ModalDriver driver;
        // The driver types the fixture's path into the open dialog that Button1 brings up.
        driver.typeFileName(QStringLiteral("OpenDialog1"),
                            Fixtures + QStringLiteral("/words5.csv"));
        QTest::mouseClick(form1->Button1, Qt::LeftButton);
        QVERIFY(driver.done());
        // Five questions: the quiz the batch run is also given with --count 5.
        typeCount(QStringLiteral("5"));
    }

    // Dropping the window here lets the next init open a fresh one on freshly forgotten settings.
    void cleanup() { form1.reset(); }

    // Every choice, its caption too, stands whole inside the window at
    // 900 × 720, so that a small screen does not cut the row off.
    void choicesFitASmallWindow() {
        // An empty source is enough, since only the widgets' geometry is checked.
        PreviewWindow preview({});
        preview.resize(900, 720);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // If the window's minimum size had forced it wider than 900, the containment check below
        // would not test the small window at all.
        QCOMPARE(preview.width(), 900);
        const QList<QWidget*> choices = {
            preview.layoutBox, preview.paperBox,        preview.orientationBox,
            preview.fontBox,   preview.sentenceFormBox, preview.answersOnNewPageBox,
            preview.twoUpBox,  preview.versionBox,      preview.furiganaBox};
        // Each choice plus every label whose buddy is one of them: the captions.
        QList<QWidget*> shown = choices;
        for (QLabel* label : preview.findChildren<QLabel*>())
            if (choices.contains(label->buddy()))
                shown.push_back(label);
        // Nine choices and seven captions make 16; a caption lost or doubled changes the count.
        QCOMPARE(shown.size(), choices.size() + 7);
        for (QWidget* w : shown) {
            // The widget's rectangle in the preview's own coordinates; the message gives its name
            // and right edge when it sticks out.
            const QRect at(w->mapTo(&preview, QPoint()), w->size());
            QVERIFY2(preview.rect().contains(at),
                     qPrintable(w->objectName() + u' ' + QString::number(at.right())));
        }
    }

    // The fourth button sits between "保存" and "終了", as big as they are.
    void buttonInTheQuizWindow() {
        // Only the quiz window is needed: its layout is checked, then Button3 closes it.
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            auto* form = static_cast<TForm2*>(w);
            // Checks the label, the size of Button3, the row Button3 is on, and the place between
            // Button2 and Button3.
            QCOMPARE(form->printPreviewButton->text(), QStringLiteral("プレビュー"));
            QCOMPARE(form->printPreviewButton->size(), form->Button3->size());
            QCOMPARE(form->printPreviewButton->y(), form->Button3->y());
            QVERIFY(form->printPreviewButton->x() > form->Button2->geometry().right());
            QVERIFY(form->printPreviewButton->geometry().right() < form->Button3->x());
            QCOMPARE(form->printPreviewButton->font(), form->font());
            // Tab from Button3 must reach the preview button next, which the keyboard rows of
            // opensAndClosesLeavingTheQuiz depend on.
            QCOMPARE(form->Button3->nextInFocusChain(), form->printPreviewButton);
            QTest::mouseClick(form->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY(driver.done());
    }

    // Opened by a click, or by Enter or Space on the focused button; the
    // text shown is the view's, edits included, and closing it by "閉じる"
    // or Esc leaves the quiz window as it was.
    void opensAndClosesLeavingTheQuiz_data() {
        // Any other value is the Qt key pressed on the focused button.
        QTest::addColumn<int>("key"); // 0: a click
        QTest::addColumn<bool>("escape");
        QTest::newRow("click, 閉じる") << 0 << false;
        // Return opens it and Esc closes it, so both keyboard paths are covered by one row.
        QTest::newRow("Enter, Esc") << int(Qt::Key_Return) << true;
        QTest::newRow("Space, 閉じる") << int(Qt::Key_Space) << false;
    }

    // Each row edits the quiz text, opens the preview and closes it, then reads the text again
    // once the quiz window is back.
    void opensAndClosesLeavingTheQuiz() {
        QFETCH(int, key);
        QFETCH(bool, escape);
        QString before, after;
        // True only if the preview is a modal dialog whose parent is the quiz window.
        bool modalOverQuiz = false;
        int pages = 0;
        // The PDF is written while the preview is open and read after the run ends.
        QString pdfPath = dir.filePath(QStringLiteral("shown.pdf"));
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"), [&](QWidget* w) {
            auto* form = static_cast<TForm2*>(w);
            // The line is added at the very end of the text, so before holds the edited text that
            // the preview should show.
            QTextCursor cursor(form->Memo1->document());
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(QStringLiteral("書き足した行"));
            before = form->Memo1->toPlainText();
            if (key == 0) {
                QTest::mouseClick(form->printPreviewButton, Qt::LeftButton);
            } else {
                // From the text, Tab past 印刷, 保存 and 終了 to プレビュー.
                form->Memo1->setFocus();
                // Four Tabs from the text; the loop stops early if focus is lost, since keyClick
                // needs a widget.
                for (int i = 0; i < 4 && QApplication::focusWidget(); ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                // If focus did not land on the preview button, Button3 closes the quiz window and
                // the preview never appears, so the driver reports it missed instead of the run
                // hanging.
                if (QApplication::focusWidget() == form->printPreviewButton)
                    QTest::keyClick(form->printPreviewButton, Qt::Key(key));
                else
                    QTest::mouseClick(form->Button3, Qt::LeftButton);
            }
        });
        driver.expect(QStringLiteral("PreviewWindow"), [&](QWidget* w) {
            auto* preview = static_cast<PreviewWindow*>(w);
            // All three conditions must hold: modal, parented to the quiz window, and flagged as a
            // dialog.
            modalOverQuiz = preview->isModal() && preview->parentWidget() == form1->Form2 &&
                            preview->windowFlags().testFlag(Qt::Dialog);
            // A five-question text sheet with the default choices fills one page.
            pages = preview->pagesView->pageCount();
            QFile out(pdfPath);
            if (out.open(QIODevice::WriteOnly)) {
                const std::string bytes = preview->pdf();
                out.write(bytes.data(), qint64(bytes.size()));
            }
            // Closing is harmless when open failed; the PDF check below then fails.
            out.close();
            // Esc for the keyboard row, the close button for the others.
            if (escape)
                QTest::keyClick(preview, Qt::Key_Escape);
            else
                QTest::mouseClick(preview->closeButton, Qt::LeftButton);
        });
        driver.expect(QStringLiteral("Form2"), [&](QWidget* w) {
            auto* form = static_cast<TForm2*>(w);
            after = form->Memo1->toPlainText();
            QTest::mouseClick(form->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done() && driver.missed().isEmpty(),
                 qPrintable(driver.missed().join(u',')));
        QVERIFY(modalOverQuiz);
        QCOMPARE(pages, 1);
        // Opening and closing the preview must leave the quiz text exactly as edited.
        QCOMPARE(after, before);
        // The edit must show in the preview's PDF, not just in the quiz window.
        QVERIFY(readPdf(pdfPath).text.contains(QStringLiteral("書き足した行")));
    }

    // Every choice redraws the pages at once: their number, paper and
    // orientation as the widget shows them.
    void choicesRedrawThePages_data() {
        // Columns are plain ints so that enum values can pass through the table and go to choose.
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("answersOnNewPage");
        QTest::addColumn<int>("pages");
        // The orientations as ints, to match the column types.
        const int portrait = QPageLayout::Portrait, landscape = QPageLayout::Landscape;
        const int text = int(SheetLayout::Text);
        QTest::newRow("A4 縦") << text << int(Paper::A4) << portrait << false << 1;
        QTest::newRow("A4 横") << text << int(Paper::A4) << landscape << false << 1;
        QTest::newRow("B5 縦") << text << int(Paper::B5) << portrait << false << 1;
        QTest::newRow("B4 横") << text << int(Paper::B4) << landscape << false << 1;
        QTest::newRow("A3 縦") << text << int(Paper::A3) << portrait << false << 1;
        QTest::newRow("Letter 縦") << text << int(Paper::Letter) << portrait << false << 1;
        // The same A4 text sheet as the first row, with its answers moved onto a second page.
        QTest::newRow("answers on a new page") << text << int(Paper::A4) << portrait << true << 2;
        const int vertical = int(SheetLayout::Vertical);
        // The vertical sheet puts its answers on a key page of their own.
        QTest::newRow("縦書き A4 横") << vertical << int(Paper::A4) << landscape << false << 2;
        QTest::newRow("縦書き B5 縦") << vertical << int(Paper::B5) << portrait << false << 2;
        QTest::newRow("縦書き A3 横") << vertical << int(Paper::A3) << landscape << false << 2;
    }

    // The preview's state is copied out inside the callback, because the preview is gone once
    // throughPreview returns.
    void choicesRedrawThePages() {
        QFETCH(int, layout);
        QFETCH(int, paper);
        QFETCH(int, orientation);
        QFETCH(bool, answersOnNewPage);
        QFETCH(int, pages);
        struct Shown {
            int pages = 0;
            QPageLayout::Orientation orientation = QPageLayout::Portrait;
            QPageSize::PageSizeId size = QPageSize::Custom;
            QList<QSizeF> items;
            // Initialised opposite to what a text sheet expects, so a value never written does not
            // pass by chance.
            bool fontEnabled = true, answersEnabled = false;
        } shown;
        throughPreview(
            [](TForm2* form) { QTest::mouseClick(form->printPreviewButton, Qt::LeftButton); },
            [&](PreviewWindow* preview) {
                // The order matters: layout first, since it can reset the orientation (see
                // eachLayoutKeepsItsOrientation), then paper, then orientation.
                choose(preview->layoutBox, layout);
                choose(preview->paperBox, paper);
                choose(preview->orientationBox, orientation);
                // The box is toggled only when it is enabled and differs from the row's wish; on
                // the vertical sheet it is disabled and left as it is.
                if (preview->answersOnNewPageBox->isEnabled() &&
                    preview->answersOnNewPageBox->isChecked() != answersOnNewPage) {
                    // Focus first, so the Space key reaches the box.
                    preview->answersOnNewPageBox->setFocus();
                    QTest::keyClick(preview->answersOnNewPageBox, Qt::Key_Space);
                }
                shown.pages = preview->pagesView->pageCount();
                shown.orientation = preview->pagesView->orientation();
                // The page size the window reports, checked against the paper's mapped size below.
                shown.size = preview->shownPageLayout().pageSize().id();
                shown.items = pageItems(preview->pagesView);
                shown.fontEnabled = preview->fontBox->isEnabled();
                shown.answersEnabled = preview->answersOnNewPageBox->isEnabled();
            });
        QCOMPARE(shown.pages, pages);
        QCOMPARE(int(shown.orientation), orientation);
        // For example the "B4 横" row expects the id that the B4 value maps to.
        QCOMPARE(shown.size, pageId(Paper(paper)));
        QCOMPARE(shown.items.size(), pages);
        // value(0) gives an empty size when no item was found; that width is not greater than its
        // height, so a landscape row then fails.
        const QSizeF item = shown.items.value(0);
        QCOMPARE(item.width() > item.height(), orientation == QPageLayout::Landscape);
        // The face choice is open only on the vertical sheet.
        QCOMPARE(shown.fontEnabled, layout == int(SheetLayout::Vertical));
        // The answers-on-a-new-page choice is open only on the text sheet.
        QCOMPARE(shown.answersEnabled, layout == int(SheetLayout::Text));
    }

    // Each layout comes in the orientation it is made for until the user
    // chooses another, which it keeps while the other layout is looked at.
    void eachLayoutKeepsItsOrientation() {
        // Pairs of the stored orientation and the shown one, recorded after each layout switch.
        QList<int> seen;
        throughPreview(
            [](TForm2* form) { QTest::mouseClick(form->printPreviewButton, Qt::LeftButton); },
            [&seen](PreviewWindow* preview) {
                // Records both the stored and the drawn orientation, so the two cannot drift apart
                // unseen.
                const auto shown = [&] {
                    seen << int(preview->options().orientation)
                         << int(preview->pagesView->orientation());
                };
                choose(preview->layoutBox, int(SheetLayout::Vertical));
                shown();
                // Portrait becomes the vertical sheet's own choice.
                choose(preview->orientationBox, int(QPageLayout::Portrait));
                choose(preview->layoutBox, int(SheetLayout::Text));
                shown();
                // Landscape becomes the text sheet's own choice.
                choose(preview->orientationBox, int(QPageLayout::Landscape));
                choose(preview->layoutBox, int(SheetLayout::Vertical));
                shown();
                choose(preview->layoutBox, int(SheetLayout::Text));
                shown();
            });
        const int portrait = QPageLayout::Portrait, landscape = QPageLayout::Landscape;
        // Trace: vertical opens landscape; text opens portrait even after the vertical sheet was
        // set portrait; vertical comes back portrait, the choice made for it; text comes back
        // landscape.
        QCOMPARE(seen, (QList<int>{landscape, landscape, portrait, portrait, portrait, portrait,
                                   landscape, landscape}));
    }

    // Every installed face of the vertical sheet redraws the pages with it.
    void everyFaceRedraws() {
        // The installed faces, in the order the chosen list must come out reversed.
        const QStringList installed = sorivan::options::verticalFamilies();
        // With one face or none, switching between faces cannot be tested.
        if (installed.size() < 2)
            QSKIP("fewer than two of the faces are installed here");
        QStringList chosen, names;
        QList<int> draws, pages;
        throughPreview(
            [](TForm2* form) { QTest::mouseClick(form->printPreviewButton, Qt::LeftButton); },
            [&](PreviewWindow* preview) {
                choose(preview->layoutBox, int(SheetLayout::Vertical));
                // Walks the box from its last entry to its first, which is why the expected list
                // is reversed below.
                for (int i = preview->fontBox->count() - 1; i >= 0; --i) {
                    int drawn = 0;
                    // Counts draw requests made by this one pick; the connection is removed right
                    // after, so the next face's count starts at zero.
                    const auto counting =
                        connect(preview->pagesView, &QPrintPreviewWidget::paintRequested,
                                [&drawn] { ++drawn; });
                    choose(preview->fontBox, preview->fontBox->itemData(i));
                    disconnect(counting);
                    // The face stored in the options, compared with the installed list.
                    chosen << preview->options().family;
                    // The name the box shows, which may differ from the stored family name.
                    names << preview->fontBox->currentText();
                    draws << drawn;
                    pages << preview->pagesView->pageCount();
                }
            });
        QStringList expected = installed;
        std::reverse(expected.begin(), expected.end());
        QCOMPARE(chosen, expected);
        // The box must show this Japanese name among its entries.
        QVERIFY(names.contains(QStringLiteral("IPAゴシック")));
        // A pick that caused no draw leaves a 0 in the list.
        QVERIFY(!draws.contains(0));
        // The vertical sheet has its key page in every face, so each count is 2.
        QCOMPARE(pages, QList<int>(installed.size(), 2));
    }

    // 例文の形 is the vertical sheet's: offered there only, it redraws the
    // pages when chosen and is kept for the next preview.
    void sentenceFormChosen() {
        // Whether the sentence-form box is open on the text sheet, then on the vertical sheet.
        QList<bool> enabled;
        QList<int> draws;
        throughPreview(
            [](TForm2* form) { QTest::mouseClick(form->printPreviewButton, Qt::LeftButton); },
            [&](PreviewWindow* preview) {
                choose(preview->layoutBox, int(SheetLayout::Text));
                enabled << preview->sentenceFormBox->isEnabled();
                choose(preview->layoutBox, int(SheetLayout::Vertical));
                enabled << preview->sentenceFormBox->isEnabled();
                // The form after forgetChoices, before anything has been picked.
                QCOMPARE(preview->sentenceFormBox->currentText(), QStringLiteral("――線"));
                int drawn = 0;
                // Counts the draw requests caused by the form pick alone.
                const auto counting =
                    connect(preview->pagesView, &QPrintPreviewWidget::paintRequested,
                            [&drawn] { ++drawn; });
                choose(preview->sentenceFormBox, int(sorivan::layout::SentenceForm::Box));
                disconnect(counting);
                draws << drawn;
                // The box must show the new form's symbol after the pick.
                QCOMPARE(preview->sentenceFormBox->currentText(), QStringLiteral("□"));
            });
        QCOMPARE(enabled, (QList<bool>{false, true}));
        QVERIFY(!draws.contains(0));
        // The pick is stored as soon as it is made, before the preview is closed.
        QCOMPARE(int(sorivan::options::SheetSettings::load().sentenceForm),
                 int(sorivan::layout::SentenceForm::Box));
        // A second preview must open on the stored form. Setting it back to Line then shows that a
        // change is stored again.
        throughPreview(
            [](TForm2* form) { QTest::mouseClick(form->printPreviewButton, Qt::LeftButton); },
            [&](PreviewWindow* preview) {
                QCOMPARE(preview->sentenceFormBox->currentText(), QStringLiteral("□"));
                choose(preview->sentenceFormBox, int(sorivan::layout::SentenceForm::Line));
            });
        QCOMPARE(int(sorivan::options::SheetSettings::load().sentenceForm),
                 int(sorivan::layout::SentenceForm::Line));
    }

    // The page bar: next and back, the last page, two pages side by side,
    // fit to width and the whole page.
    void pageBar() {
        // Values copied out of the preview, which is gone once throughPreview returns. The zoom
        // modes start as CustomZoom, so a button that did nothing fails.
        struct Seen {
            int pages = 0, afterNext = 0, afterFirst = 0, afterLast = 0;
            QPrintPreviewWidget::ViewMode facing = QPrintPreviewWidget::SinglePageView;
            QPrintPreviewWidget::ZoomMode width = QPrintPreviewWidget::CustomZoom;
            QPrintPreviewWidget::ZoomMode whole = QPrintPreviewWidget::CustomZoom;
            qreal zoomBefore = 0, zoomAfter = 0;
            QString count;
        } seen;
        throughPreview(
            [](TForm2* form) { QTest::mouseClick(form->printPreviewButton, Qt::LeftButton); },
            [&](PreviewWindow* preview) {
                // The choices start at their defaults, so one click turns answers on a new page on
                // and gives two pages to page through.
                QTest::mouseClick(preview->answersOnNewPageBox, Qt::LeftButton);
                seen.pages = preview->pagesView->pageCount();
                // The label shows the total after a slash, for example "/ 2".
                seen.count = preview->pageCountLabel->text();
                QTest::mouseClick(preview->nextPageButton, Qt::LeftButton);
                // Page numbers count from 1: after next on page 1 the current page is 2.
                seen.afterNext = preview->pagesView->currentPage();
                QTest::mouseClick(preview->firstPageButton, Qt::LeftButton);
                seen.afterFirst = preview->pagesView->currentPage();
                QTest::mouseClick(preview->lastPageButton, Qt::LeftButton);
                seen.afterLast = preview->pagesView->currentPage();
                QTest::mouseClick(preview->facingPagesButton, Qt::LeftButton);
                seen.facing = preview->pagesView->viewMode();
                QTest::mouseClick(preview->fitWidthButton, Qt::LeftButton);
                seen.width = preview->pagesView->zoomMode();
                // Read after fit-to-width, so zoom-in is measured from that width.
                seen.zoomBefore = preview->pagesView->zoomFactor();
                QTest::mouseClick(preview->zoomInButton, Qt::LeftButton);
                seen.zoomAfter = preview->pagesView->zoomFactor();
                QTest::mouseClick(preview->fitPageButton, Qt::LeftButton);
                seen.whole = preview->pagesView->zoomMode();
            });
        QCOMPARE(seen.pages, 2);
        QCOMPARE(seen.count, QStringLiteral("/ 2"));
        QCOMPARE(seen.afterNext, 2);
        QCOMPARE(seen.afterFirst, 1);
        QCOMPARE(seen.afterLast, 2);
        QCOMPARE(seen.facing, QPrintPreviewWidget::FacingPagesView);
        QCOMPARE(seen.width, QPrintPreviewWidget::FitToWidth);
        QVERIFY(seen.zoomAfter > seen.zoomBefore);
        QCOMPARE(seen.whole, QPrintPreviewWidget::FitInView);
    }

    // "PDF保存…" writes the pages shown: those of the batch mode's PDF of the
    // same quiz with the same choices, the kind of quiz included.
    void pdfIsTheBatchPdf_data() {
        // Columns: whether to make a writing quiz, the preview's choices, the batch's matching
        // arguments and the page size in points expected in both PDFs.
        QTest::addColumn<bool>("writing");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("pageSize");
        const int text = int(SheetLayout::Text), vertical = int(SheetLayout::Vertical);
        const int portrait = QPageLayout::Portrait, landscape = QPageLayout::Landscape;
        // The preview runs the key on unless told: the batch's --no-key-page.
        QTest::newRow("横書き A4") << false << text << int(Paper::A4) << portrait << QString()
                                   << QStringList{u"--no-key-page"_qs} << "595 x 842";
        // B4 landscape with writing; the expected size puts the wider side first.
        QTest::newRow("横書き B4 横, 書き取り")
            << true << text << int(Paper::B4) << landscape << QString()
            << QStringList{u"--no-key-page"_qs, u"--writing"_qs, u"--paper"_qs, u"B4"_qs,
                           u"--orientation"_qs, u"landscape"_qs}
            << "1032 x 729";
        // The vertical sheet's key page stays on, so --no-key-page is left out.
        QTest::newRow("縦書き A4 横")
            << false << vertical << int(Paper::A4) << landscape << QString()
            << QStringList{u"--layout"_qs, u"vertical"_qs} << "842 x 595";
        // A named face needs the same --font on the batch side; the test is skipped where the face
        // is missing.
        QTest::newRow("縦書き B5 縦 Klee One, 書き取り")
            << true << vertical << int(Paper::B5) << portrait << u"Klee One"_qs
            << QStringList{u"--writing"_qs, u"--layout"_qs, u"vertical"_qs,
                           u"--paper"_qs,   u"B5"_qs,       u"--orientation"_qs,
                           u"portrait"_qs,  u"--font"_qs,   u"Klee One"_qs}
            << "516 x 729";
        // A3 landscape, 1191 by 842 points, with a named face.
        QTest::newRow("縦書き A3 横 IPA明朝")
            << false << vertical << int(Paper::A3) << landscape << u"IPAMincho"_qs
            << QStringList{u"--layout"_qs, u"vertical"_qs, u"--paper"_qs,
                           u"A3"_qs,       u"--font"_qs,   u"IPAMincho"_qs}
            << "1191 x 842";
    }

    // The batch PDF is made first by the program on the fixture. The preview then saves the same
    // quiz with the same choices, and the two texts are compared once digits are removed.
    void pdfIsTheBatchPdf() {
        QFETCH(bool, writing);
        QFETCH(int, layout);
        QFETCH(int, paper);
        QFETCH(int, orientation);
        QFETCH(QString, family);
        QFETCH(QStringList, arguments);
        QFETCH(QString, pageSize);
        // Rows without a face run everywhere; a named face must be among the installed vertical
        // faces.
        if (!family.isEmpty() && !sorivan::options::verticalFamilies().contains(family))
            QSKIP("the face is not installed here");
        const QString batch = dir.filePath(QStringLiteral("batch.pdf"));
        // Success with empty output: run's failure text would show the batch's error here.
        QCOMPARE(run(Program, QStringList{u"--count"_qs, u"5"_qs} + arguments +
                                  QStringList{u"--output"_qs, batch,
                                              Fixtures + QStringLiteral("/words5.csv")}),
                 QString());
        // Chooses the quiz kind that --writing asks for on the batch side.
        if (writing)
            QTest::mouseClick(form1->RadioButton2, Qt::LeftButton);

        // Receives the information box's text after the save.
        BoxSeen seen;
        // The name typed in the dialog has a .doc suffix; the check against written below expects
        // the save to report preview.pdf instead.
        const QString typed = dir.filePath(QStringLiteral("preview.doc"));
        const QString written = dir.filePath(QStringLiteral("preview.pdf"));
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->printPreviewButton, Qt::LeftButton);
        });
        // The row's values are copied into the callback, which the driver calls later.
        driver.expect(QStringLiteral("PreviewWindow"), [=](QWidget* w) {
            auto* preview = static_cast<PreviewWindow*>(w);
            choose(preview->layoutBox, layout);
            choose(preview->paperBox, paper);
            choose(preview->orientationBox, orientation);
            if (!family.isEmpty())
                choose(preview->fontBox, family);
            // Opens the file dialog named pdfDialog, which the driver answers next.
            QTest::mouseClick(preview->savePdfButton, Qt::LeftButton);
        });
        driver.typeFileName(QStringLiteral("pdfDialog"), typed);
        driver.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"), &seen);
        // The preview shows again after the dialog and box close, and is closed here.
        driver.expect(QStringLiteral("PreviewWindow"), [](QWidget* w) {
            QTest::mouseClick(static_cast<PreviewWindow*>(w)->closeButton, Qt::LeftButton);
        });
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done() && driver.missed().isEmpty(),
                 qPrintable(driver.missed().join(u',')));
        // For example, typing preview.doc must report preview.pdf.
        QCOMPARE(seen.text, written);
        const PdfSeen pdf = readPdf(written);
        QVERIFY(pdf.pages > 0);
        // Checks the page size against the row's expected points as well as against the batch PDF.
        QCOMPARE(pdf.pageSize, pageSize);
        // Each is a quiz kept of its own, so the vertical sheets' numbers
        // differ; upright, a number reads among the column beside it, so
        // every digit is left out, the same on both.
        const auto unnumbered = [](PdfSeen seen) {
            // Every run of digits is dropped, so only the text and the layout around them are
            // compared.
            static const QRegularExpression number(QStringLiteral("\\d+"));
            seen.text.replace(number, QString());
            return seen;
        };
        // Pages, size and text must all match once digits are removed.
        QCOMPARE(unnumbered(pdf), unnumbered(readPdf(batch)));
    }

    // The pages "印刷…" prints are the ones shown, each with the quiz's
    // number: on a PDF printer they read as the PDF the preview saves.
    void printedPagesAreThePagesShown() {
        // Both PDFs are read after the run; the preview's pages are counted while it is open.
        PdfSeen printed, saved;
        int shown = 0;
        throughPreview(
            [](TForm2* form) { QTest::mouseClick(form->printPreviewButton, Qt::LeftButton); },
            [&](PreviewWindow* preview) {
                // B5 landscape, a paper and orientation other than the defaults.
                choose(preview->paperBox, int(Paper::B5));
                choose(preview->orientationBox, int(QPageLayout::Landscape));
                shown = preview->pagesView->pageCount();
                // A PDF printer stands in for a real one, so the printed pages can be read as
                // text.
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
                // The printer takes the preview's page layout, so paper and orientation match the
                // shown pages.
                printer.setPageLayout(preview->options().pageLayout());
                // The source is the quiz text as it stands in the quiz window, with the quiz's
                // number, and it is drawn with the preview's options.
                sorivan::pages::SheetPages::print(
                    printer,
                    {{form1->Form2->Memo1->toPlainText(), {}, {}, form1->Form2->quizNumber()}},
                    preview->options());
                // Written while the preview is open, as "PDF保存…" would write it.
                QFile out(dir.filePath(QStringLiteral("saved.pdf")));
                // Runs inside the callback, so a failure here ends the callback before the PDF is
                // written.
                QVERIFY(out.open(QIODevice::WriteOnly));
                const std::string bytes = preview->pdf();
                out.write(bytes.data(), qint64(bytes.size()));
            });
        printed = readPdf(dir.filePath(QStringLiteral("printed.pdf")));
        saved = readPdf(dir.filePath(QStringLiteral("saved.pdf")));
        // The answers go onto a second page of B5 landscape.
        QCOMPARE(shown, 2);
        QCOMPARE(printed.pages, shown);
        // B5 landscape in points, width first.
        QCOMPARE(printed.pageSize, QStringLiteral("729 x 516"));
        // Compares pages, size and text all at once.
        QCOMPARE(printed, saved);
    }

    // The boxes "印刷" and "保存" give, from "印刷…" and "PDF保存…".
    void errors_data() {
        // Columns: text typed into the quiz, the button to press, the name for the file dialog,
        // and the message expected.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // empty: the one shown on opening
        // No printer exists, because initTestCase points CUPS_SERVER at a socket that is never
        // made.
        QTest::newRow("no default printer") << QString() << "printButton" << QString()
                                            << QStringLiteral("デフォルト プリンタが存在しません.");
        // The folder "none" is never made, so the file cannot be created.
        QTest::newRow("no such folder")
            << QString() << "savePdfButton" << dir.filePath(QStringLiteral("none/quiz.pdf"))
            << QStringLiteral("ファイル %1 を作成できません.")
                   .arg(dir.filePath(QStringLiteral("none/quiz.pdf")));
        // U+E000 is a private-use character; the preview reports it when it opens, and again when
        // a button is pressed.
        QTest::newRow("no font has it, printing")
            << QString(QChar(0xE000)) << "printButton" << QString() << QString();
        QTest::newRow("no font has it, PDF")
            << QString(QChar(0xE000)) << "savePdfButton" << QString() << QString();
    }

    // In every row an error box comes on pressing, and the preview must stay open after it.
    void errors() {
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QString, message);
        BoxSeen onOpening, onPressing;
        bool previewStayed = false;
        QString pageCount;
        ModalDriver driver;
        // The character is inserted at the start of the third line, as the expected "3 行目" names.
        driver.expect(QStringLiteral("Form2"), [typed](QWidget* w) {
            auto* form = static_cast<TForm2*>(w);
            if (!typed.isEmpty()) {
                QTextCursor cursor(form->Memo1->document());
                cursor.movePosition(QTextCursor::Start);
                cursor.movePosition(QTextCursor::Down);
                cursor.movePosition(QTextCursor::Down);
                cursor.insertText(typed);
            }
            QTest::mouseClick(form->printPreviewButton, Qt::LeftButton);
        });
        // The box on opening comes only when an undrawable character was typed.
        if (!typed.isEmpty())
            driver.answerBox(QStringLiteral("ErrorBox"), QStringLiteral("OK"), &onOpening);
        // The page count is read on opening, before the button is pressed.
        driver.expect(QStringLiteral("PreviewWindow"), [button, &pageCount](QWidget* w) {
            pageCount = static_cast<PreviewWindow*>(w)->pageCountLabel->text();
            // The button is looked up by its object name, the column's value.
            QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        // Only the folder row gets a name for the file dialog.
        if (!name.isEmpty())
            driver.typeFileName(QStringLiteral("pdfDialog"), name);
        // Each row must end in a critical box once the button is pressed.
        driver.answerBox(QStringLiteral("ErrorBox"), QStringLiteral("OK"), &onPressing);
        // The preview must be back after the box, then it is closed.
        driver.expect(QStringLiteral("PreviewWindow"), [&](QWidget* w) {
            previewStayed = true;
            QTest::mouseClick(static_cast<PreviewWindow*>(w)->closeButton, Qt::LeftButton);
        });
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done() && driver.missed().isEmpty(),
                 qPrintable(driver.missed().join(u',')));
        // True only if the preview came back after the error.
        QVERIFY(previewStayed);
        QCOMPARE(onPressing.icon, int(QMessageBox::Critical));
        // Pages that could not be drawn are not counted.
        QCOMPARE(pageCount, typed.isEmpty() ? QStringLiteral("/ 1") : QString());
        // An empty message means the undrawable character: the same text on opening and on
        // pressing.
        if (message.isEmpty()) {
            QCOMPARE(
                onOpening.text,
                QStringLiteral("3 行目の「\uE000」(U+E000) を表示できるフォントがありません."));
            QCOMPARE(onPressing.text, onOpening.text);
        } else {
            QCOMPARE(onPressing.text, message);
        }
    }

    // An edited title longer than the vertical header holds: the preview
    // says so when it opens, and neither prints nor saves the sheet.
    void aTitleTheHeaderCannotHoldIsRefused() {
        // The stored choices make the preview open on the vertical sheet, whose header must hold
        // the title.
        sorivan::options::SheetSettings::store(
            sorivan::options::SheetOptions::forLayout(SheetLayout::Vertical));
        BoxSeen onOpening, onPressing;
        ModalDriver driver;
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            auto* form = static_cast<TForm2*>(w);
            QTextCursor cursor(form->Memo1->document());
            cursor.movePosition(QTextCursor::Start);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            // Replaces the first line, the title, with 500 copies of one kanji.
            cursor.insertText(QString(500, QChar(0x984C))); // 題
            QTest::mouseClick(form->printPreviewButton, Qt::LeftButton);
        });
        // Refused on opening: an error box comes before the preview.
        driver.answerBox(QStringLiteral("ErrorBox"), QStringLiteral("OK"), &onOpening);
        driver.expect(QStringLiteral("PreviewWindow"), [](QWidget* w) {
            QTest::mouseClick(static_cast<PreviewWindow*>(w)->savePdfButton, Qt::LeftButton);
        });
        // Pressing save brings the same error box. No file dialog is expected before it, so a
        // dialog appearing would break the order.
        driver.answerBox(QStringLiteral("ErrorBox"), QStringLiteral("OK"), &onPressing);
        driver.expect(QStringLiteral("PreviewWindow"), [](QWidget* w) {
            QTest::mouseClick(static_cast<PreviewWindow*>(w)->closeButton, Qt::LeftButton);
        });
        driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
            QTest::mouseClick(static_cast<TForm2*>(w)->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        QVERIFY2(driver.done() && driver.missed().isEmpty(),
                 qPrintable(driver.missed().join(u',')));
        // Only the start of the message is checked.
        QVERIFY2(onOpening.text.startsWith(QStringLiteral("題名が長すぎて見出しに入りません")),
                 qPrintable(onOpening.text));
        // Refused before the file dialog opens.
        QCOMPARE(onPressing.text, onOpening.text);
    }

    // The choices come back in the next preview, and in the next start of
    // the program (a second process on the same settings folder); nothing
    // but them is written there.
    void choicesKept() {
        // The first preview picks B4, landscape and answers on a new page.
        throughPreview(
            [](TForm2* form) { QTest::mouseClick(form->printPreviewButton, Qt::LeftButton); },
            [](PreviewWindow* preview) {
                choose(preview->paperBox, int(Paper::B4));
                choose(preview->orientationBox, int(QPageLayout::Landscape));
                QTest::mouseClick(preview->answersOnNewPageBox, Qt::LeftButton);
            });
        // The second preview's options, read as it opens.
        SheetOptions next;
        throughPreview(
            [](TForm2* form) { QTest::mouseClick(form->printPreviewButton, Qt::LeftButton); },
            [&next](PreviewWindow* preview) { next = preview->options(); });
        // Defaults plus the three picks; the face is the first installed vertical face.
        SheetOptions expected;
        expected.family = sorivan::options::verticalFamilies().value(0);
        expected.paper = Paper::B4;
        expected.orientation = QPageLayout::Landscape;
        expected.answersOnNewPage = true;
        QCOMPARE(next, expected);

        // The second start writes the choices it finds to this file.
        const QString report = dir.filePath(QStringLiteral("second-start.txt"));
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SORIVAN_TEST_REPORT"), report);
        environment.insert(QStringLiteral("SORIVAN_TEST_SETTINGS"), settingsHome->path());
        second.setProcessEnvironment(environment);
        // Runs this same test binary. main sees SORIVAN_TEST_REPORT, writes the report and exits
        // without running the tests.
        second.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(second.waitForFinished(60000));
        // Exit code 0 means the report was written.
        QCOMPARE(second.exitCode(), 0);
        QFile file(report);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Layout, paper, orientation, face and answers, in the order reportChoicesOfASecondStart
        // writes them.
        QCOMPARE(QString::fromUtf8(file.readAll()),
                 QStringLiteral("text B4 landscape %1 true").arg(expected.family));

        // Qt's file dialog keeps its own state beside ours (QtProject.conf).
        const QStringList kept = QDir(settingsHome->path())
                                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                                     .filter(QRegularExpression(QStringLiteral("^(?!QtProject)")));
        QCOMPARE(kept, QStringList{QStringLiteral("sorivan")});
        // Only sorivan.conf inside it.
        QCOMPARE(QDir(settingsHome->filePath(QStringLiteral("sorivan"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("sorivan.conf")});
        QFile conf(settingsFile());
        QVERIFY(conf.open(QIODevice::ReadOnly));
        // Lines not starting with "[" are the key lines; section headers are left out.
        const QStringList keys = QString::fromUtf8(conf.readAll())
                                     .split(u'\n', Qt::SkipEmptyParts)
                                     .filter(QRegularExpression(QStringLiteral("^[^\\[]")));
        // Layout, paper, orientation, face, answers, two-up; the practice
        // sheet's rows, squares to trace and their grey.
        QCOMPARE(keys.size(), 9);
    }

    // A settings file that cannot be read or written costs nothing but the
    // choices: the preview opens with the defaults, no box says a word, and
    // what stands in the file's place is left as it was. Values no longer
    // valid fall back to their defaults one by one.
    void brokenSettingsAreIgnored_data() {
        // Columns: how the settings are broken, the bytes put in the file, and the options the
        // preview must open with.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes"); // the file's, before and after
        QTest::addColumn<SheetOptions>("opened");
        // The values still valid in the last row: B5 and answers on a new page; the rest fall
        // back.
        SheetOptions invalid;
        invalid.paper = Paper::B5;
        invalid.answersOnNewPage = true;
        // A folder stands where the file would be.
        QTest::newRow("a folder in its place") << "folder" << QByteArray() << SheetOptions{};
        // An unterminated section, bytes that are not text and a key with no name. The explicit
        // length of 23 keeps the bytes after the zero byte.
        QTest::newRow("garbage") << "file"
                                 << QByteArray("[preview\npaper=\xff\xfe\x00"
                                               "B5\n=\n",
                                               23)
                                 << SheetOptions{};
        // A file stands where the sorivan folder would be, so the settings file can be neither
        // read nor made.
        QTest::newRow("a file for its folder") << "blocked" << QByteArray() << SheetOptions{};
        // Layout, paper and answers are kept; the orientation and face fall back.
        QTest::newRow("an orientation and a face no longer valid")
            << "file"
            << QByteArray("[preview]\nlayout=text\npaper=B5\norientation=diagonal\n"
                          "font=No Such Face\nanswersOnNewPage=true\n")
            << invalid;
    }

    // Sets up the broken case, opens a preview, picks A3, and checks what was opened, what was
    // shown, and what the file's place holds afterwards.
    void brokenSettingsAreIgnored() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(SheetOptions, opened);
        const QString folder = settingsHome->filePath(QStringLiteral("sorivan"));
        if (kind == QLatin1String("folder")) {
            // mkpath on the file's own path makes a folder by that name.
            QVERIFY(QDir().mkpath(settingsFile()));
        } else if (kind == QLatin1String("file")) {
            QDir().mkpath(folder);
            QFile file(settingsFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        } else {
            // Opening for writing leaves an empty file at the folder's path.
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Optional, so a preview that never opened fails the check below instead of comparing
        // defaults.
        std::optional<SheetOptions> onOpening, shown;
        int pages = 0;
        throughPreview(
            [](TForm2* form) { QTest::mouseClick(form->printPreviewButton, Qt::LeftButton); },
            [&](PreviewWindow* preview) {
                onOpening = preview->options();
                // A pick, so that the preview tries to store its choices into the broken place.
                choose(preview->paperBox, int(Paper::A3));
                shown = preview->options();
                pages = preview->pagesView->pageCount();
            });
        QVERIFY(onOpening && shown);
        QCOMPARE(*onOpening, opened);
        SheetOptions expected = opened;
        expected.paper = Paper::A3;
        // After a pick the options name the first installed vertical face, even where the options
        // on opening did not.
        expected.family = sorivan::options::verticalFamilies().value(0);
        QCOMPARE(*shown, expected);
        // Two pages only when answers on a new page was read back as true.
        QCOMPARE(pages, opened.answersOnNewPage ? 2 : 1);
        // The folder in the file's place must still be there and still empty.
        if (kind == QLatin1String("folder")) {
            QVERIFY(QFileInfo(settingsFile()).isDir());
            QCOMPARE(QDir(settingsFile()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList{});
        } else if (kind == QLatin1String("blocked")) {
            // The blocking file must still be there, still empty.
            QVERIFY(QFileInfo(folder).isFile());
            QCOMPARE(QFileInfo(folder).size(), 0);
        } else if (bytes.startsWith("[preview]")) {
            // Readable: the choice made is written over the values not valid.
            QVERIFY(QSettings(settingsFile(), QSettings::IniFormat)
                        .value(QStringLiteral("preview/paper"))
                        .toString() == QStringLiteral("A3"));
        } else {
            // The garbage must be byte for byte as it was.
            QFile file(settingsFile());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), bytes);
        }
    }
};

int main(int argc, char* argv[]) {
    // The settings live in a folder of the test's own, made before anything
    // can look for the user's.
    const PrivateHome home;
    // The private home's config folder, unless this process is the second start.
    QString settings = QString::fromStdString(home.config());
    if (const QByteArray report = qgetenv("SORIVAN_TEST_REPORT"); !report.isEmpty()) {
        // The second start shares the first's folder, which it was given.
        settings = qEnvironmentVariable("SORIVAN_TEST_SETTINGS");
        // Set after the private home is made, so this process reads the first start's settings.
        qputenv("XDG_CONFIG_HOME", settings.toLocal8Bit());
    }
    // Lives until main returns, so settingsHome stays valid through the tests and the report.
    const QDir settingsFolder(settings);
    settingsHome = &settingsFolder;
    // Set before the application exists, so the open and PDF dialogs are Qt's own widgets, which
    // the driver can find by name.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    // Done before either branch, so the second start's preview sees the same face substitutes as
    // the tests.
    sorivan::options::registerFontSubstitutes();
    // The C locale as default, so locale-dependent formatting does not depend on the machine's own
    // settings.
    QLocale::setDefault(QLocale::c());
    // The second start reports and exits here, without running any test.
    if (const QString report = qEnvironmentVariable("SORIVAN_TEST_REPORT"); !report.isEmpty())
        return reportChoicesOfASecondStart(report);
    TestPreview test;
    return QTest::qExec(&test, argc, argv);
}

#include "PreviewTest.moc"
