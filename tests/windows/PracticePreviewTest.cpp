// The preview's practice sheet: chosen as 練習プリント, its own choices shown
// for it alone, each choice redrawing the pages and kept for the next start.

#include "ModalDriver.h"
#include "PrivateHome.h"
#include "options/PageSetup.h"
#include "options/SheetSettings.h"
#include "quiz/SheetFormat.h"
#include "text/Cp932.h"
#include "widgets/PracticeChoices.h"
#include "windows/PreviewWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace sorivan::windows;

using sorivan::layout::PracticeDirection;
using sorivan::options::SheetLayout;
using sorivan::pages::SheetSource;

namespace {

const QDir* home = nullptr;

QString toQ(const std::string& cp932) {
    const std::u32string text = sorivan::text::decodeCp932(cp932);
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// A reading quiz of the week's words, with its key.
SheetSource week() {
    std::vector<sorivan::quiz::QuizItem> items;
    for (const auto& [kanji, kana] : std::initializer_list<std::pair<QString, QString>>{
             {u"家族"_qs, u"かぞく"_qs}, {u"学校"_qs, u"がっこう"_qs}, {u"話す"_qs, u"はなす"_qs}})
        items.push_back({sorivan::text::encodeCp932(kanji.toStdU32String()),
                         sorivan::text::encodeCp932(kana.toStdU32String())});
    QString text;
    for (const std::string& line :
         sorivan::quiz::SheetFormat::compose(items, sorivan::quiz::QuizKind::Reading, true))
        text += toQ(line) + u'\n';
    return {text, sorivan::quiz::QuizKind::Reading, items};
}

// The PDF the preview would save, as text.
QString shownText(const PreviewWindow& preview) {
    const QString path = home->filePath(u"shown.pdf"_qs);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    const std::string bytes = preview.pdf();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    QProcess process;
    process.start(u"pdftotext"_qs, {path, u"-"_qs});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestPracticePreview : public QObject {
    Q_OBJECT

private slots:
    void init() { QFile::remove(home->filePath(u"sorivan/sorivan.conf"_qs)); }

    void choosingThePracticeSheet() {
        PreviewWindow preview(week());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QVERIFY(preview.Practice->isHidden());
        preview.layoutBox->setCurrentIndex(preview.layoutBox->findText(u"練習プリント"_qs));
        QCOMPARE(preview.options().layout, SheetLayout::Practice);
        QVERIFY(!preview.Practice->isHidden());
        QVERIFY(preview.fontBox->isEnabled());
        QCOMPARE(preview.pagesView->orientation(), QPageLayout::Landscape);
        QCOMPARE(preview.pagesView->pageCount(), 1);
        QCOMPARE(preview.Practice->TraceBox->value(), 3);
        QCOMPARE(preview.Practice->GreyBox->value(), 20);
        // 家 stands in its model, in 家族 beside 家 and 族, and in each square traced.
        QCOMPARE(shownText(preview).count(u'家'), 3 + 3);
        QCOMPARE(preview.Practice->FaceNote->isHidden(), sorivan::options::hasStrokeOrderFace());

        preview.Practice->TraceBox->setValue(5);
        QCOMPARE(shownText(preview).count(u'家'), 3 + 5);
        // In 話す and はなす, and the instruction's うすい: never traced.
        QCOMPARE(shownText(preview).count(u'す'), 3);
        // Rows across come on portrait paper.
        preview.Practice->RowsBox->setCurrentIndex(1);
        QCOMPARE(preview.options().practice.direction, PracticeDirection::Horizontal);
        QCOMPARE(preview.pagesView->orientation(), QPageLayout::Portrait);
        preview.Practice->GreyBox->setValue(35);

        const sorivan::options::SheetOptions kept = sorivan::options::SheetSettings::load();
        QCOMPARE(kept.layout, SheetLayout::Practice);
        QCOMPARE(kept.orientation, QPageLayout::Portrait);
        QCOMPARE(kept.practice.direction, PracticeDirection::Horizontal);
        QCOMPARE(kept.practice.traced, 5);
        QCOMPARE(kept.practice.grey, 35);

        // Back on the quiz, its choices are gone from view.
        preview.layoutBox->setCurrentIndex(preview.layoutBox->findText(u"縦書き"_qs));
        QVERIFY(preview.Practice->isHidden());
    }

    // A practice sheet printed or saved is no quiz handed out: the history
    // keeps nothing for it.
    void savingIsNoQuizHandedOut() {
        PreviewWindow preview(week());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        bool handed = false;
        preview.handedOut = [&] { handed = true; };
        preview.layoutBox->setCurrentIndex(preview.layoutBox->findText(u"練習プリント"_qs));
        const QString path = home->filePath(u"practice.pdf"_qs);
        ModalDriver driver;
        driver.typeFileName(u"pdfDialog"_qs, path);
        driver.answerBox(u"InformationBox"_qs, u"OK"_qs);
        QTest::mouseClick(preview.savePdfButton, Qt::LeftButton);
        QVERIFY(driver.done());
        QVERIFY(QFile::exists(path));
        QVERIFY(!handed);
    }
};

int main(int argc, char* argv[]) {
    const PrivateHome privateHome;
    // The settings' folder, where the tests also write their PDFs.
    const QDir dir(QString::fromStdString(privateHome.config()));
    if (!dir.mkpath(u"."_qs))
        return 1;
    home = &dir;
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    TestPracticePreview test;
    return QTest::qExec(&test, argc, argv);
}

#include "PracticePreviewTest.moc"
