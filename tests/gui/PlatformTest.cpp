// The platform layer under the windows: titles, paths, boxes, the guard,
// saving, and the fonts that stand in for the Windows faces.

#include "GuiTestMain.h"
#include "ModalDriver.h"
#include "platform/ApplicationTitle.h"
#include "platform/HandlerGuard.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramIcon.h"
#include "platform/QuizFile.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextLayout>
#include <csignal>
#include <stdexcept>
#include <sys/resource.h>

using namespace sorivan::platform;

namespace {

// Returns the whole file, or the bytes "<missing>" when it cannot be opened, so a comparison
// against expected content fails visibly instead of matching nothing.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Turns the std::runtime_error thrown by QuizFile::save into its message. An empty string means
// the save returned normally, and callers compare it against the failure text they expect.
QString saveFailure(const QString& path, const QString& text) {
    try {
        QuizFile::save(path, text);
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    // The rows expect the title to be the last path component cut at its first dot, first letter
    // as written and the rest lowered. For example, "/opt/SORIVAN" gives "Sorivan" and
    // "/opt/x/Sorivan.bin.old" gives "Sorivan". A dot in a folder, as in "/opt/a.b/quiz", does not
    // cut anything.
    void applicationTitleRule_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/bin/sorivan"
                               << "sorivan";
        QTest::newRow("cut at the first dot") << "/opt/x/Sorivan.bin.old"
                                              << "Sorivan";
        QTest::newRow("rest lowered") << "/opt/SORIVAN"
                                      << "Sorivan";
        QTest::newRow("dot in the folder") << "/opt/a.b/quiz"
                                           << "quiz";
        QTest::newRow("no folder") << "Project1.exe"
                                   << "Project1";
    }

    void applicationTitleRule() {
        QFETCH(QString, executable);
        QFETCH(QString, title);
        QCOMPARE(applicationTitle(executable), title);
    }

    // The rows expect only what follows the last dot of the file name to become "txt", so "a.b.c"
    // gives "a.b.txt". A dot in a folder name does not count, and a trailing dot gives "quiz.txt"
    // rather than "quiz..txt". A path ending in a slash comes back unchanged.
    void txtPath_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "/home/u/quiz"
                                      << "/home/u/quiz.txt";
        QTest::newRow("other extension") << "/home/u/quiz.doc"
                                         << "/home/u/quiz.txt";
        QTest::newRow("already txt") << "/home/u/quiz.txt"
                                     << "/home/u/quiz.txt";
        QTest::newRow("last dot only") << "/home/u/a.b.c"
                                       << "/home/u/a.b.txt";
        QTest::newRow("dot in a folder") << "/home/u.v/quiz"
                                         << "/home/u.v/quiz.txt";
        QTest::newRow("trailing dot") << "/home/u/quiz."
                                      << "/home/u/quiz.txt";
        QTest::newRow("empty file name") << "/home/u/"
                                         << "/home/u/";
        QTest::newRow("kanji name") << "/home/u/表ソ"
                                    << "/home/u/表ソ.txt";
    }

    void txtPath() {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QCOMPARE(QuizFile::txtPath(chosen), saved);
    }

    // The rows expect a period to be appended unless the message already ends with one, and an
    // empty message to become "." alone.
    void errorText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dot added") << "ファイル a は開けません"
                                   << "ファイル a は開けません.";
        QTest::newRow("dot kept") << "Printer error."
                                  << "Printer error.";
        QTest::newRow("empty") << ""
                               << ".";
    }

    void errorText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(MessageBoxes::errorText(message), shown);
    }

    // The driver is armed before runGuarded because the error box is modal and would block the
    // test. driver.done() confirms the box really appeared and was answered.
    void guardShowsTheFailureAndGoesOn() {
        BoxSeen seen;
        ModalDriver driver;
        driver.answerBox(QStringLiteral("ErrorBox"), QStringLiteral("OK"), &seen);
        bool before = false;
        bool after = false;
        // The exception escapes the lambda. runGuarded has to catch it, show the box and return
        // normally, so the checks below run at all.
        runGuarded(nullptr, [&] {
            before = true;
            throw std::runtime_error("ファイル x を作成できません");
            // Never reached; after staying false proves the body stopped at the throw.
            after = true;
        });
        QVERIFY(driver.done());
        QVERIFY(before);
        QVERIFY(!after);
        QCOMPARE(seen.text, QStringLiteral("ファイル x を作成できません."));
        QCOMPARE(seen.title, applicationTitle());
        QCOMPARE(seen.icon, int(QMessageBox::Critical));
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});

        bool ran = false;
        runGuarded(nullptr, [&] { ran = true; }); // no box: nothing waits for one
        QVERIFY(ran);
    }

    // The text holds "<b>" and "&", which would not come back unchanged if the box took its text
    // as rich text. The text seen must equal the input exactly, and the box carries no icon.
    void informationBoxKeepsItsTextPlain() {
        BoxSeen seen;
        ModalDriver driver;
        driver.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"), &seen);
        MessageBoxes::information(nullptr, QStringLiteral("/tmp/<b>&quiz.txt"));
        QVERIFY(driver.done());
        QCOMPARE(seen.text, QStringLiteral("/tmp/<b>&quiz.txt"));
        QCOMPARE(seen.icon, int(QMessageBox::NoIcon));
    }

    // The second save must replace the first, not append to it. The expected bytes hold only the
    // second text, CP932-encoded, with its CRLF line ends kept as written.
    void saveWritesCp932AndOverwrites() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quiz.txt"));
        QuizFile::save(path, QStringLiteral("第一\r\n"));
        QuizFile::save(path, QStringLiteral("表 ソ\r\n～\r\n"));
        QCOMPARE(readFile(path), QByteArray("\x95\x5c \x83\x5c\r\n\x81\x60\r\n"));
    }

    // Each row holds one character outside CP932. The expected message gives the 1-based line
    // number, counted by CRLF ends, and quotes the character itself.
    void unencodableCharacterWritesNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("kanji outside CP932")
            << QStringLiteral("a\r\nb\r\nc𠮟d\r\n")
            << QStringLiteral("3 行目の「𠮟」は Shift_JIS で保存できません");
        QTest::newRow("emoji on the first line")
            << QStringLiteral("名前😀\r\n")
            << QStringLiteral("1 行目の「😀」は Shift_JIS で保存できません");
    }

    // Both targets are checked: an existing file must keep its old bytes, and a path with no file
    // must still have none afterwards. A failed encoding therefore leaves the disk as it was in
    // either case.
    void unencodableCharacterWritesNothing() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("old.txt"));
        QuizFile::save(existing, QStringLiteral("old\r\n"));
        QCOMPARE(saveFailure(existing, text), message);
        QCOMPARE(readFile(existing), QByteArray("old\r\n"));
        const QString fresh = dir.filePath(QStringLiteral("new.txt"));
        QCOMPARE(saveFailure(fresh, text), message);
        QVERIFY(!QFile::exists(fresh));
    }

    void failedWriteLeavesTheOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quiz.txt"));
        QuizFile::save(path, QStringLiteral("old\r\n"));

        // A file size limit makes the write fail whoever runs the test.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored just above, writing past RLIMIT_FSIZE fails with an error instead
        // of killing the test process. The current limits are saved so they can be put back.
        rlimit saved{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        rlimit tight = saved;
        // Only the soft limit is lowered, to 16 bytes, which the 200-character text cannot fit
        // under. Because the hard limit is untouched, setrlimit needs no privilege and can restore
        // it later.
        tight.rlim_cur = 16;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &tight) == 0);
        const QString failure = saveFailure(path, QString(200, u'x'));
        // The limit and handler are restored before any QCOMPARE. A failing comparison returns
        // from the test and would otherwise leave them in force for every later test.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        // The failure is reported as not being able to create the file at that path.
        QCOMPARE(failure, QStringLiteral("ファイル %1 を作成できません").arg(path));
        QCOMPARE(readFile(path), QByteArray("old\r\n"));
        // quiz.txt must be the only file left in the directory, so the failed save leaves no
        // partial or extra file beside the old one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("quiz.txt")});
    }

    // The program's own icon, whatever theme is installed: each drawn size
    // holds exactly the PNG it was built from, other sizes are scaled to fit.
    void programIconMatchesItsPngs() {
        // QIcon takes ownership of the engine it is given. availableSizes must list exactly the
        // six drawn sizes, in ascending order.
        const QIcon icon(new ProgramIcon);
        QList<QSize> drawn;
        for (const int side : {16, 24, 32, 48, 64, 128})
            drawn.append({side, side});
        QCOMPARE(icon.availableSizes(), drawn);
        for (const QSize& size : drawn) {
            // Both images are converted to the same premultiplied format, so the comparison is
            // pixel for pixel and not upset by a different stored format.
            const QImage png =
                QImage(QStringLiteral(SORIVAN_ICONS "/sorivan-%1.png").arg(size.width()))
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QVERIFY(!png.isNull());
            QCOMPARE(
                icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                png);
        }
        // 20 and 256 are not among the drawn sizes, yet the pixmap must come back at exactly the
        // size asked for.
        for (const int side : {20, 256})
            QCOMPARE(icon.pixmap(QSize(side, side)).size(), QSize(side, side));
    }

    // Each row gives a Windows face name and the family that QFontInfo must report as actually
    // chosen for it.
    void quizFontKeepsDoubleWidth_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quiz text")
            << QStringLiteral("ＭＳ ゴシック") << QStringLiteral("IPAGothic");
        QTest::newRow("windows") << QStringLiteral("ＭＳ Ｐゴシック")
                                 << QStringLiteral("IPAPGothic");
    }

    void quizFontKeepsDoubleWidth() {
        QFETCH(QString, family);
        QFETCH(QString, expected);
        QFont font(family);
        font.setPixelSize(19);
        QCOMPARE(QFontInfo(font).family(), expected);
        if (family != QStringLiteral("ＭＳ ゴシック"))
            return; // proportional: only the face matters
        const QFontMetricsF metrics(font);
        // The advance of 'a' is the unit of width. Full-width characters, including the
        // ideographic space and the full-width parenthesis, must be exactly twice it. ASCII space,
        // digit and brackets must be exactly once it.
        const qreal single = metrics.horizontalAdvance(u'a');
        for (const QString& wide : {QStringLiteral("漢"), QStringLiteral("か"),
                                    QStringLiteral("　"), QStringLiteral("（")})
            QCOMPARE(metrics.horizontalAdvance(wide), 2 * single);
        for (const QChar narrow : QStringLiteral(" 1(]"))
            QCOMPARE(metrics.horizontalAdvance(narrow), single);
        // Laid out as the text view lays out a question line: columns line up.
        QTextLayout line(QStringLiteral("( 1)漢字                      ["), font);
        // In the sample line, "( 1)" takes 4 units, the two kanji 4, the spaces 22 and the bracket
        // 1, so the line is 31 units wide in all.
        line.beginLayout();
        line.createLine();
        line.endLayout();
        // naturalTextWidth measures the line as laid out, so any shaping or kerning that moved a
        // glyph off the column grid would break this equality.
        QCOMPARE(line.lineAt(0).naturalTextWidth(), 31 * single);
    }
};

SORIVAN_GUI_TEST_MAIN(TestPlatform)
#include "PlatformTest.moc"
