// Saving a quiz: the file name's extension, CP932 bytes, and the old file
// kept whatever goes wrong; and the font the sheet is laid out in.

#include "files/QuizFile.h"
#include "PrivateHome.h"
#include "TestFiles.h"
#include "files/PendingFiles.h"
#include "options/FontSubstitutes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <csignal>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using sorivan::files::QuizFile;

using sorivan::tests::readFile;

namespace {

QString saveFailure(const QString& path, const QString& text) {
    try {
        QuizFile::save(path, text);
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

ino_t inode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Saves as the test's user, or, under root, as nobody in a child process,
// since root may write into any folder. Empty on success, else the message.
QString saveAsUser(const QString& path, const QString& text, const QString& helper) {
    if (geteuid() != 0)
        return saveFailure(path, text);
    QProcess child;
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups"), helper, path, text});
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() > 1)
        return QStringLiteral("the child failed: ") +
               QString::fromLocal8Bit(child.readAllStandardError());
    return QString::fromUtf8(child.readAllStandardOutput());
}

// Writes the files (path, text, path, text...) all or nothing, as the test's
// user or, under root, as nobody. Empty on success, else the message.
QString writeAsUser(const QStringList& pathsAndTexts, const QString& helper) {
    if (geteuid() != 0) {
        std::vector<QuizFile::Contents> files;
        for (qsizetype i = 0; i + 1 < pathsAndTexts.size(); i += 2)
            files.push_back({pathsAndTexts[i], QuizFile::encode(pathsAndTexts[i + 1])});
        try {
            QuizFile::write(files);
        } catch (const std::runtime_error& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    QProcess child;
    child.start(QStringLiteral("setpriv"),
                QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                            QStringLiteral("--clear-groups"), helper} +
                    pathsAndTexts);
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() > 1)
        return QStringLiteral("the child failed: ") +
               QString::fromLocal8Bit(child.readAllStandardError());
    return QString::fromUtf8(child.readAllStandardOutput());
}

// Runs the helper on the files (path, text, path, text...) with the
// refusals asked for in its environment, as the test's user or, under
// root, as nobody. Empty on success, else the message.
QString commitWithRefusals(const QStringList& pathsAndTexts, const QString& helper,
                           const QProcessEnvironment& refusals) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(refusals);
    child.setProcessEnvironment(environment);
    if (geteuid() == 0)
        child.start(QStringLiteral("setpriv"),
                    QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups"), helper} +
                        pathsAndTexts);
    else
        child.start(helper, pathsAndTexts);
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() > 1)
        return QStringLiteral("the child failed: ") +
               QString::fromLocal8Bit(child.readAllStandardError());
    return QString::fromUtf8(child.readAllStandardOutput());
}

// Every name in folder, hidden ones too, with its bytes ("/" for a folder).
QMap<QString, QByteArray> contents(const QString& folder) {
    QMap<QString, QByteArray> found;
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        found.insert(entry.fileName(),
                     entry.isDir() ? QByteArray("/") : readFile(entry.absoluteFilePath()));
    return found;
}

bool chmodPath(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool chownToNobody(const QString& path) {
    return geteuid() != 0 || ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
}

} // namespace

class TestQuizFile : public QObject {
    Q_OBJECT
private slots:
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

    void saveWritesCp932AndOverwrites() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quiz.txt"));
        QuizFile::save(path, QStringLiteral("第一\r\n"));
        QuizFile::save(path, QStringLiteral("表 ソ\r\n～\r\n"));
        QCOMPARE(readFile(path), QByteArray("\x95\x5c \x83\x5c\r\n\x81\x60\r\n"));
        // The old file's second name, kept while it was replaced, is gone.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("quiz.txt")});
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
        rlimit saved{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        rlimit tight = saved;
        tight.rlim_cur = 16;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &tight) == 0);
        const QString failure = saveFailure(path, QString(200, u'x'));
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(failure, QStringLiteral("ファイル %1 を作成できません").arg(path));
        QCOMPARE(readFile(path), QByteArray("old\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("quiz.txt")});
    }

    // A writer that streams into the device and never looks at what its
    // writes return (as QPdfWriter does): a write cut short still refuses
    // the commit, and the old file stays.
    void streamedWriteCutShortIsRefused() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("class.pdf"));
        QuizFile::save(path, QStringLiteral("old\r\n"));

        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        rlimit tight = saved;
        tight.rlim_cur = 100;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &tight) == 0);
        QString failure;
        try {
            sorivan::files::PendingFiles files({path});
            // More than the limit, in one write that lands short, then more.
            files.device(0).write(QByteArray(150, 'a'));
            files.device(0).write(QByteArray(10, 'b'));
            files.commit();
        } catch (const std::runtime_error& e) {
            failure = QString::fromUtf8(e.what());
        }
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(failure, QStringLiteral("ファイル %1 を作成できません").arg(path));
        QCOMPARE(readFile(path), QByteArray("old\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("class.pdf")});
    }

    // Second names a write killed halfway left beside a file: ours are
    // cleared by the next write, which never fails for them; a file of the
    // user's with an old-style name, or a live writer's, is left alone.
    void leftoversOfAKilledWriteAreCleared() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("q-1.txt"));
        QuizFile::save(path, QStringLiteral("old\r\n"));
        // Every old-style name taken: 98 still names of the file, one the user's.
        for (int n = 1; n < 99; ++n)
            QVERIFY(::link(QFile::encodeName(path).constData(),
                           QFile::encodeName(path + QStringLiteral(".old") +
                                             (n > 1 ? QString::number(n) : QString()))
                               .constData()) == 0);
        QuizFile::save(path + QStringLiteral(".old99"), QStringLiteral("the user's\r\n"));
        // A writer that is gone, and one that is alive.
        const pid_t gone = fork();
        if (gone == 0)
            _exit(0);
        QVERIFY(gone > 0 && waitpid(gone, nullptr, 0) == gone);
        const QString dead = path + QStringLiteral(".sorivan-old-%1").arg(gone);
        const QString live = path + QStringLiteral(".sorivan-old-1");
        QuizFile::save(dead, QStringLiteral("older\r\n"));
        QuizFile::save(live, QStringLiteral("being written\r\n"));

        QCOMPARE(saveFailure(path, QStringLiteral("new\r\n")), QString());
        QCOMPARE(readFile(path), QByteArray("new\r\n"));
        QCOMPARE(readFile(path + QStringLiteral(".old99")), QByteArray("the user's\r\n"));
        QCOMPARE(readFile(live), QByteArray("being written\r\n"));
        QStringList left = {QStringLiteral("q-1.txt"), QStringLiteral("q-1.txt.old99"),
                            QStringLiteral("q-1.txt.sorivan-old-1")};
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), left);
    }

    // A folder that refuses a new file but holds a writable one: that file is
    // rewritten in place; a new name there still cannot be created.
    void saveIntoAFolderThatRefusesNewFiles() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + QStringLiteral("/quiz.txt");
        QuizFile::save(path, QStringLiteral("old\r\n"));
        QString helper = QStringLiteral(SORIVAN_SAVE_QUIZ_FILE);
        if (geteuid() == 0) {
            if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
                QSKIP("root writes into any folder, and setpriv is missing");
            // The child, nobody, reaches the folder and a copy of the helper,
            // and owns only the file.
            const QString copy = dir.filePath(QStringLiteral("save-quiz-file"));
            QVERIFY(QFile::copy(helper, copy));
            helper = copy;
            QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
            QVERIFY(::chmod(QFile::encodeName(copy).constData(), 0755) == 0);
            QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        }
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        const ino_t before = inode(path);

        QCOMPARE(saveAsUser(path, QStringLiteral("新しい\r\n"), helper), QString());
        QCOMPARE(readFile(path), QByteArray("\x90\x56\x82\xb5\x82\xa2\r\n"));
        QCOMPARE(inode(path), before);
        const QString fresh = folder + QStringLiteral("/new.txt");
        QCOMPARE(saveAsUser(fresh, QStringLiteral("x"), helper),
                 QStringLiteral("ファイル %1 を作成できません").arg(fresh));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("quiz.txt")});
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);

        // Where a new file can be made, the save still replaces the old file
        // by renaming a finished one over it.
        QuizFile::save(path, QStringLiteral("again\r\n"));
        QCOMPARE(readFile(path), QByteArray("again\r\n"));
        QVERIFY(inode(path) != before);
    }

    // quiz-1.txt, quiz-2.txt and quiz-3.txt written together: whichever way
    // one of them fails, every file is byte for byte as it was, and nothing
    // else is left in the folder.
    void severalFilesAllOrNothing_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("before"); // quiz-1..3: old bytes, "" none, "/" a folder
        QTest::addColumn<QString>("failing");    // the file named by the message; "" none
        QTest::newRow("open refused: a folder in the way")
            << u"none"_qs << QStringList{u"old 1\r\n"_qs, u"/"_qs, u"old 3\r\n"_qs}
            << u"quiz-2.txt"_qs;
        QTest::newRow("a later write refused")
            << u"size limit"_qs << QStringList{u"old 1\r\n"_qs, QString(), u"old 3\r\n"_qs}
            << u"quiz-2.txt"_qs;
        QTest::newRow("a later rename refused")
            << u"sticky folder"_qs << QStringList{u"old 1\r\n"_qs, u"old 2\r\n"_qs, QString()}
            << u"quiz-2.txt"_qs;
        QTest::newRow("folder refuses new files, quiz-2.txt missing")
            << u"locked folder"_qs << QStringList{u"old 1\r\n"_qs, QString(), QString()}
            << u"quiz-2.txt"_qs;
        QTest::newRow("folder refuses new files, all there: rewritten in place")
            << u"locked folder"_qs << QStringList{u"old 1\r\n"_qs, u"old 2\r\n"_qs, u"old 3\r\n"_qs}
            << QString();
    }

    void severalFilesAllOrNothing() {
        QFETCH(QString, failure);
        QFETCH(QStringList, before);
        QFETCH(QString, failing);
        const bool asRoot = geteuid() == 0;
        if (failure == QStringLiteral("sticky folder") && !asRoot)
            QSKIP("a rename over another user's file needs that user: run as root");
        if (asRoot && failure != QStringLiteral("none") &&
            failure != QStringLiteral("size limit") &&
            QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("root writes into any folder, and setpriv is missing");

        QTemporaryDir dir;
        QVERIFY(chmodPath(dir.path(), 0755));
        const QString folder = dir.filePath(QStringLiteral("quizzes"));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(chownToNobody(folder));
        QString helper = QStringLiteral(SORIVAN_SAVE_QUIZ_FILE);
        if (asRoot) {
            const QString copy = dir.filePath(QStringLiteral("save-quiz-file"));
            QVERIFY(QFile::copy(helper, copy));
            QVERIFY(chmodPath(copy, 0755));
            helper = copy;
        }
        QStringList names;
        QStringList arguments;
        for (int k = 1; k <= 3; ++k) {
            const QString name = QStringLiteral("quiz-%1.txt").arg(k);
            const QString path = folder + u'/' + name;
            const QString& old = before[k - 1];
            if (old == QStringLiteral("/")) {
                QVERIFY(QDir().mkdir(path));
            } else if (!old.isEmpty()) {
                QuizFile::save(path, old);
                // The second file is root's in the sticky folder: nobody may
                // write it but not rename over it, though the folder takes
                // new files.
                if (failure != QStringLiteral("sticky folder") || k != 2)
                    QVERIFY(chownToNobody(path));
                else
                    QVERIFY(chmodPath(path, 0666));
            }
            if (!old.isEmpty())
                names << name;
            // Big enough for the second file to pass the size limit.
            arguments << path << (k == 2 ? QString(200, u'x') : QStringLiteral("new %1").arg(k));
        }
        if (failure == QStringLiteral("sticky folder")) {
            QVERIFY(::chown(QFile::encodeName(folder).constData(), 0, 0) == 0);
            QVERIFY(chmodPath(folder, 01777));
        }
        if (failure == QStringLiteral("locked folder"))
            QVERIFY(chmodPath(folder, 0555));

        const auto inProcess = [&arguments] {
            std::vector<QuizFile::Contents> files;
            for (qsizetype i = 0; i + 1 < arguments.size(); i += 2)
                files.push_back({arguments[i], QuizFile::encode(arguments[i + 1])});
            try {
                QuizFile::write(files);
            } catch (const std::runtime_error& e) {
                return QString::fromUtf8(e.what());
            }
            return QString();
        };
        QString message;
        if (failure == QStringLiteral("size limit")) {
            // A file size limit makes the second write fail whoever runs the test.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit saved{};
            QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
            rlimit tight = saved;
            tight.rlim_cur = 100;
            QVERIFY(setrlimit(RLIMIT_FSIZE, &tight) == 0);
            message = inProcess();
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
        } else if (failure == QStringLiteral("none")) {
            message = inProcess();
        } else {
            message = writeAsUser(arguments, helper);
        }
        QVERIFY(chmodPath(folder, 0755));

        if (failing.isEmpty()) {
            QCOMPARE(message, QString());
            for (int k = 1; k <= 3; ++k)
                QCOMPARE(readFile(arguments[2 * (k - 1)]),
                         QByteArray::fromStdString(QuizFile::encode(arguments[2 * k - 1])));
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                     names);
            return;
        }
        QCOMPARE(message, QStringLiteral("ファイル %1/%2 を作成できません").arg(folder, failing));
        for (int k = 1; k <= 3; ++k) {
            const QString path = arguments[2 * (k - 1)];
            const QString& old = before[k - 1];
            if (old == QStringLiteral("/"))
                QVERIFY(QFileInfo(path).isDir());
            else
                QCOMPARE(readFile(path), old.isEmpty()
                                             ? QByteArray("<missing>")
                                             : QByteArray::fromStdString(QuizFile::encode(old)));
        }
        QCOMPARE(
            QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
            names);
    }

    // The undo of a save of several files, once some are in place: each
    // placed file is taken away again (a new one removed, an old one put back
    // whether it kept a second name or was moved aside), and after success
    // no second name is left. Every folder is checked name by name and byte
    // by byte. quiz-2.txt is the file that fails; it stands in a folder of
    // its own that refuses new files where it is rewritten in place.
    void undoOnceOthersArePlaced_data() {
        QTest::addColumn<QStringList>("before"); // quiz-1..3: old text, or "" for none
        // Names of quiz-2.txt's old style (quiz-2.txt.old...) held by files of
        // the user's, and the second name for its old file taken.
        QTest::addColumn<int>("takenNames");
        QTest::addColumn<bool>("noHardLinks");
        QTest::addColumn<bool>("refuseRename"); // the first rename onto quiz-2.txt
        QTest::addColumn<bool>("inPlace");      // quiz-2.txt rewritten in place, and failing
        QTest::addColumn<bool>("fails");
        const QString old1 = u"old 1\r\n"_qs, old2 = u"old 2\r\n"_qs, old3 = u"old 3\r\n"_qs;
        QTest::newRow("hard links, success")
            << QStringList{old1, old2, QString()} << 0 << false << false << false << false;
        QTest::newRow("no hard links, success")
            << QStringList{old1, old2, old3} << 0 << true << false << false << false;
        QTest::newRow("a new file placed first is removed")
            << QStringList{QString(), old2, QString()} << 99 << false << false << false << true;
        QTest::newRow("an old file placed first is put back")
            << QStringList{old1, old2, old3} << 99 << false << false << false << true;
        QTest::newRow("no hard links: the file moved aside is put back")
            << QStringList{old1, old2, QString()} << 1 << true << false << false << true;
        QTest::newRow("no hard links: the failing file's own old file is put back")
            << QStringList{old1, old2, QString()} << 0 << true << true << false << true;
        QTest::newRow("a later rename refused")
            << QStringList{QString(), old2, old3} << 0 << false << true << false << true;
        QTest::newRow("a rewrite in place fails last")
            << QStringList{old1, old2, QString()} << 0 << false << false << true << true;
    }

    void undoOnceOthersArePlaced() {
        QFETCH(QStringList, before);
        QFETCH(int, takenNames);
        QFETCH(bool, noHardLinks);
        QFETCH(bool, refuseRename);
        QFETCH(bool, inPlace);
        QFETCH(bool, fails);
        if (geteuid() == 0 && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("root writes into any folder, and setpriv is missing");
        QTemporaryDir dir;
        QVERIFY(chmodPath(dir.path(), 0755));
        const QString open = dir.filePath(QStringLiteral("open"));
        const QString second = dir.filePath(QStringLiteral("second"));
        QString helper = QStringLiteral(SORIVAN_SAVE_QUIZ_FILE);
        if (geteuid() == 0) {
            const QString copy = dir.filePath(QStringLiteral("save-quiz-file"));
            QVERIFY(QFile::copy(helper, copy));
            QVERIFY(chmodPath(copy, 0755));
            helper = copy;
        }
        QStringList arguments;
        for (int k = 1; k <= 3; ++k) {
            const QString folder = k == 2 ? second : open;
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(chownToNobody(folder));
            const QString path = folder + QStringLiteral("/quiz-%1.txt").arg(k);
            if (!before[k - 1].isEmpty()) {
                QuizFile::save(path, before[k - 1]);
                QVERIFY(chownToNobody(path));
            }
            // The second text is too long for the limit of the in-place case.
            arguments << path << (k == 2 ? QString(200, u'x') : QStringLiteral("new %1").arg(k));
        }
        for (int n = 1; n <= takenNames; ++n) {
            const QString name = second + QStringLiteral("/quiz-2.txt.old") +
                                 (n > 1 ? QString::number(n) : QString());
            QuizFile::save(name, QStringLiteral("taken %1\r\n").arg(n));
            QVERIFY(chownToNobody(name));
        }
        QProcessEnvironment refusals;
        if (takenNames > 0)
            refusals.insert(QStringLiteral("SAVE_QUIZ_FILE_SECOND_NAME_TAKEN"), arguments[2]);
        if (noHardLinks)
            refusals.insert(QStringLiteral("SAVE_QUIZ_FILE_NO_HARD_LINKS"), QStringLiteral("1"));
        if (refuseRename)
            refusals.insert(QStringLiteral("SAVE_QUIZ_FILE_REFUSE_RENAME"), arguments[2]);
        if (inPlace) {
            refusals.insert(QStringLiteral("SAVE_QUIZ_FILE_COMMIT_LIMIT"), QStringLiteral("100"));
            QVERIFY(chmodPath(second, 0555));
        }
        const auto openBefore = contents(open);
        const auto secondBefore = contents(second);

        const QString message = commitWithRefusals(arguments, helper, refusals);
        QVERIFY(chmodPath(second, 0755));

        if (!fails) {
            QCOMPARE(message, QString());
            QMap<QString, QByteArray> expected;
            for (int k = 1; k <= 3; k += 2)
                expected.insert(QStringLiteral("quiz-%1.txt").arg(k),
                                QByteArray::fromStdString(QuizFile::encode(arguments[2 * k - 1])));
            QCOMPARE(contents(open), expected);
            QCOMPARE(contents(second),
                     (QMap<QString, QByteArray>{
                         {u"quiz-2.txt"_qs,
                          QByteArray::fromStdString(QuizFile::encode(arguments[3]))}}));
            return;
        }
        QCOMPARE(message, QStringLiteral("ファイル %1 を作成できません").arg(arguments[2]));
        QCOMPARE(contents(open), openBefore);
        auto secondAfter = contents(second);
        // A rewrite in place is undone for no file: only its bytes may differ.
        if (inPlace)
            secondAfter[QStringLiteral("quiz-2.txt")] = secondBefore.value(u"quiz-2.txt"_qs);
        QCOMPARE(secondAfter, secondBefore);
    }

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
        const qreal single = metrics.horizontalAdvance(u'a');
        for (const QString& wide : {QStringLiteral("漢"), QStringLiteral("か"),
                                    QStringLiteral("　"), QStringLiteral("（")})
            QCOMPARE(metrics.horizontalAdvance(wide), 2 * single);
        for (const QChar narrow : QStringLiteral(" 1(]"))
            QCOMPARE(metrics.horizontalAdvance(narrow), single);
        // Laid out as the text view lays out a question line: columns line up.
        QTextLayout line(QStringLiteral("( 1)漢字                      ["), font);
        line.beginLayout();
        line.createLine();
        line.endLayout();
        QCOMPARE(line.lineAt(0).naturalTextWidth(), 31 * single);
    }
};

int main(int argc, char* argv[]) {
    const PrivateHome home;
    QGuiApplication app(argc, argv);
    sorivan::options::registerFontSubstitutes();
    TestQuizFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "QuizFileTest.moc"
