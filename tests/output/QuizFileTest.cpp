// Saving a quiz: the file name's extension, CP932 bytes, and the old file
// kept whatever goes wrong; and the font the sheet is laid out in.

#include "output/QuizFile.h"
#include "output/FontSubstitutes.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <csignal>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using sorivan::output::QuizFile;

namespace {

// Returns the file's bytes, or the marker "<missing>" when it cannot be opened, so an absent file
// fails a byte comparison instead of passing as empty content.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Runs the save and turns a thrown std::runtime_error into its UTF-8 message; an empty result
// means the save returned normally, and any other exception type still propagates to the test.
QString saveFailure(const QString& path, const QString& text) {
    try {
        QuizFile::save(path, text);
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// Returns the inode number, or 0 when stat fails; comparing it before and after a save tells a
// rewrite in place (same inode) from a new file renamed over the old one (new inode).
ino_t inode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Saves as the test's user, or, under root, as nobody in a child process,
// since root may write into any folder. Empty on success, else the message.
QString saveAsUser(const QString& path, const QString& text, const QString& helper) {
    // A non-root user is already refused by the folder's permissions, so it saves in this process.
    if (geteuid() != 0)
        return saveFailure(path, text);
    // setpriv sets real and effective uid and gid to 65534 and drops every supplementary group
    // before it runs the helper, with path and text as the helper's two arguments.
    QProcess child;
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups"), helper, path, text});
    // The helper exits 0 on success and 1 with the message on stdout when the save fails; a 30 s
    // timeout, a crash or any higher code, such as its usage error 2, comes back as "the child
    // failed" plus stderr, which matches no expected message.
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() > 1)
        return QStringLiteral("the child failed: ") +
               QString::fromLocal8Bit(child.readAllStandardError());
    // On exit 0 stdout is empty, so success yields the same empty string that saveFailure gives.
    return QString::fromUtf8(child.readAllStandardOutput());
}

} // namespace

// QTest::qExec runs each private slot in turn, and a slot named with a _data suffix supplies the
// rows for the slot of the same name without it.
class TestQuizFile : public QObject {
    Q_OBJECT
private slots:
    // Only the last extension of the file name is replaced; with none, .txt is appended. For
    // example, "/home/u/a.b.c" keeps "a.b" and ends in ".txt", and the dot in "u.v" is left alone
    // because it belongs to a folder.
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

    // The second save replaces the first text completely. In the expected bytes 0x5C appears as
    // the second byte of two-byte sequences, so any handling that treats that byte as a backslash
    // changes the comparison.
    void saveWritesCp932AndOverwrites() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quiz.txt"));
        QuizFile::save(path, QStringLiteral("第一\r\n"));
        QuizFile::save(path, QStringLiteral("表 ソ\r\n～\r\n"));
        QCOMPARE(readFile(path), QByteArray("\x95\x5c \x83\x5c\r\n\x81\x60\r\n"));
    }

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

    // Each text is tried twice: over an existing file, which must keep its old bytes, and at a new
    // name, which must not be created at all.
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
        // SIGXFSZ is ignored so that going over the limit makes the write return an error instead
        // of killing the test process; the current limit is saved so it can be restored.
        rlimit saved{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        rlimit tight = saved;
        // 16 bytes is well below the 200 bytes of the text, so the write fails part way whatever
        // the user's privileges.
        tight.rlim_cur = 16;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &tight) == 0);
        const QString failure = saveFailure(path, QString(200, u'x'));
        // The limit and the handler are restored before any check, because a failing QCOMPARE
        // returns from the slot and would otherwise leave the limit in force for the tests that
        // follow.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(failure, QStringLiteral("ファイル %1 を作成できません").arg(path));
        QCOMPARE(readFile(path), QByteArray("old\r\n"));
        // The folder lists only quiz.txt, so the failed save left no partly written file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("quiz.txt")});
    }

    // A folder that refuses a new file but holds a writable one: that file is
    // rewritten in place; a new name there still cannot be created.
    void saveIntoAFolderThatRefusesNewFiles() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + QStringLiteral("/quiz.txt");
        QuizFile::save(path, QStringLiteral("old\r\n"));
        // SORIVAN_SAVE_QUIZ_FILE must be defined at compile time as the helper program's path.
        QString helper = QStringLiteral(SORIVAN_SAVE_QUIZ_FILE);
        if (geteuid() == 0) {
            if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
                QSKIP("root writes into any folder, and setpriv is missing");
            // The child, nobody, reaches the folder and a copy of the helper,
            // and owns only the file.
            const QString copy = dir.filePath(QStringLiteral("save-quiz-file"));
            QVERIFY(QFile::copy(helper, copy));
            helper = copy;
            // Mode 0755 lets nobody enter the temporary folder and run the copy, and chown gives
            // it the file, so the child can rewrite that file but owns nothing else.
            QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
            QVERIFY(::chmod(QFile::encodeName(copy).constData(), 0755) == 0);
            QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        }
        // Mode 0555 forbids new entries in the folder, while the existing file keeps its own write
        // permission.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        const ino_t before = inode(path);

        QCOMPARE(saveAsUser(path, QStringLiteral("新しい\r\n"), helper), QString());
        QCOMPARE(readFile(path), QByteArray("\x90\x56\x82\xb5\x82\xa2\r\n"));
        // An unchanged inode shows that the save wrote into the existing file because it could not
        // create a new one beside it.
        QCOMPARE(inode(path), before);
        const QString fresh = folder + QStringLiteral("/new.txt");
        QCOMPARE(saveAsUser(fresh, QStringLiteral("x"), helper),
                 QStringLiteral("ファイル %1 を作成できません").arg(fresh));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("quiz.txt")});
        // The folder is made writable again so that the last save can create its new file and
        // QTemporaryDir can remove everything afterwards.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);

        // Where a new file can be made, the save still replaces the old file
        // by renaming a finished one over it.
        QuizFile::save(path, QStringLiteral("again\r\n"));
        QCOMPARE(readFile(path), QByteArray("again\r\n"));
        // A different inode shows the file was replaced by a rename rather than rewritten.
        QVERIFY(inode(path) != before);
    }

    void quizFontKeepsDoubleWidth_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("expected");
        // The family QFontInfo reports depends on the substitutes that main registers before the
        // tests run.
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
        // Only the fixed-width face is measured; the proportional row checks just which face was
        // chosen.
        if (family != QStringLiteral("ＭＳ ゴシック"))
            return; // proportional: only the face matters
        const QFontMetricsF metrics(font);
        // The width of one ASCII letter is one column; each full-width character must take exactly
        // two columns and each narrow one exactly one.
        const qreal single = metrics.horizontalAdvance(u'a');
        for (const QString& wide : {QStringLiteral("漢"), QStringLiteral("か"),
                                    QStringLiteral("　"), QStringLiteral("（")})
            QCOMPARE(metrics.horizontalAdvance(wide), 2 * single);
        for (const QChar narrow : QStringLiteral(" 1(]"))
            QCOMPARE(metrics.horizontalAdvance(narrow), single);
        // Laid out as the text view lays out a question line: columns line up.
        QTextLayout line(QStringLiteral("( 1)漢字                      ["), font);
        // The line's narrow characters count one column each and its two kanji two each, 31
        // columns in all, so shaping must add no kerning or extra spacing when the line is laid
        // out.
        line.beginLayout();
        line.createLine();
        line.endLayout();
        QCOMPARE(line.lineAt(0).naturalTextWidth(), 31 * single);
    }
};

int main(int argc, char* argv[]) {
    // A QGuiApplication must exist before any QFont is resolved, and the substitutes are
    // registered before qExec so that every font test sees them.
    QGuiApplication app(argc, argv);
    sorivan::output::registerFontSubstitutes();
    TestQuizFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "QuizFileTest.moc"
