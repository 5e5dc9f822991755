// The batch as a child process when its output cannot be written whole or its
// request cannot be met: exit status, the files left, the history, and what
// the user is told.

#include "ChildProcess.h"
#include "CoreTestMain.h"
#include "TestFiles.h"
#include "files/QtCp932.h"
#include "history/QuizHistory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <vector>

using sorivan::history::QuizHistory;

using namespace sorivan::tests;

namespace {

const QString Binary = QStringLiteral(SORIVAN_BINARY);
const QString Fixtures = QStringLiteral(SORIVAN_FIXTURES);

// rlim_t 0 for no limit on the size of any file the child writes.
Run runSorivan(const QStringList& arguments, const QProcessEnvironment& environment,
               rlim_t fileSizeLimit = 0) {
    if (fileSizeLimit == 0)
        return runChild(Binary, arguments, environment);
    return runChild(Binary, arguments, environment, {}, [fileSizeLimit] {
        // Ignored, the signal leaves the write to fail short instead of killing.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
}

// The numbers of the quizzes kept, newest first.
std::vector<std::int64_t> keptNumbers(const QString& dataHome) {
    const QString file = dataHome + QStringLiteral("/sorivan/history.sqlite3");
    if (!QFile::exists(file))
        return {};
    std::vector<std::int64_t> numbers;
    for (const auto& quiz : QuizHistory(file.toStdString()).quizzes())
        numbers.push_back(quiz.number);
    return numbers;
}

} // namespace

class TestBatchFaults : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    QString folder(const QString& name) {
        QDir(dir.path()).mkpath(name);
        return dir.filePath(name);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        QVERIFY2(QFile::exists(Binary), qPrintable(Binary));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), dir.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    }

    // A PDF cut short by a full disk is an error: the old file stays as it
    // was, and none of its quizzes is kept.
    void fullDiskLeavesTheOldPdf_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("quizzes");
        QTest::newRow("text, one quiz") << QStringLiteral("text") << 1;
        QTest::newRow("text, many") << QStringLiteral("text") << 12;
        QTest::newRow("vertical, one quiz") << QStringLiteral("vertical") << 1;
        QTest::newRow("vertical, many") << QStringLiteral("vertical") << 12;
    }

    void fullDiskLeavesTheOldPdf() {
        QFETCH(QString, layout);
        QFETCH(int, quizzes);
        const QString work = folder(QStringLiteral("full-%1-%2").arg(layout).arg(quizzes));
        QProcessEnvironment own = environment;
        const QString data = work + QStringLiteral("/data");
        own.insert(QStringLiteral("XDG_DATA_HOME"), data);
        const QString list = Fixtures + QStringLiteral("/words20.csv");
        const QStringList request = {QStringLiteral("--count"),   QStringLiteral("20"),
                                     QStringLiteral("--layout"),  layout,
                                     QStringLiteral("--quizzes"), QString::number(quizzes),
                                     QStringLiteral("--output")};

        // How long the PDF is, and a history already holding a quiz.
        const QString probe = work + QStringLiteral("/probe.pdf");
        QCOMPARE(runSorivan(request + QStringList{probe, list}, own).status, 0);
        const qint64 length = QFileInfo(probe).size();
        QVERIFY(length > 8192);
        const std::vector<std::int64_t> kept = keptNumbers(data);
        QCOMPARE(kept.size(), std::size_t(quizzes));

        const QString target = work + QStringLiteral("/class.pdf");
        const QByteArray old = "%PDF-1.4 the class's sheet of last week\n";
        QVERIFY(writeFile(target, old));
        const QStringList before = QDir(work).entryList(QDir::Files | QDir::Hidden);

        const Run run =
            runSorivan(request + QStringList{target, list}, own, static_cast<rlim_t>(length / 2));
        QCOMPARE(run.status, 1);
        // Whichever the full disk stops first: the numbers taken in the
        // history before any sheet is drawn, or the PDF.
        QVERIFY2(run.err.contains(QStringLiteral("作成できません")) ||
                     run.err.contains(QStringLiteral("履歴を保存できません")),
                 qPrintable(run.err));
        QCOMPARE(readFile(target), old);
        QCOMPARE(QDir(work).entryList(QDir::Files | QDir::Hidden), before);
        QVERIFY(keptNumbers(data) == kept);
    }

    // The history keeps each quiz as it was written, in order, under the
    // number its sheet shows.
    void keptQuizzesAreTheWrittenOnes() {
        const QString work = folder(QStringLiteral("kept"));
        QProcessEnvironment own = environment;
        const QString data = work + QStringLiteral("/data");
        own.insert(QStringLiteral("XDG_DATA_HOME"), data);
        const QString list = Fixtures + QStringLiteral("/words20.csv");
        QCOMPARE(runSorivan({u"--count"_qs, u"6"_qs, u"--quizzes"_qs, u"3"_qs, u"--output"_qs,
                             work + u"/q.txt"_qs, list},
                            own)
                     .status,
                 0);
        const std::vector<std::int64_t> numbers = keptNumbers(data);
        QCOMPARE(numbers, (std::vector<std::int64_t>{3, 2, 1}));
        const QuizHistory history((data + u"/sorivan/history.sqlite3"_qs).toStdString());
        for (const std::int64_t number : numbers) {
            QStringList asked;
            const QByteArray bytes = readFile(work + u"/q-%1.txt"_qs.arg(number));
            for (const QString& line :
                 sorivan::files::toQString(bytes.toStdString()).split(u"\r\n"_qs))
                if (line.startsWith(u"( "_qs) && asked.size() < 6)
                    asked << line.mid(4).section(u' ', 0, 0);
            QStringList kept;
            for (const auto& question : history.questions(number))
                kept << QString::fromStdString(question.word);
            QCOMPARE(kept, asked);
        }
    }

    // --missed asked for more questions than words were missed: how many were.
    void missedTellsHowManyWords() {
        const QString work = folder(QStringLiteral("missed"));
        QProcessEnvironment own = environment;
        own.insert(QStringLiteral("XDG_DATA_HOME"), work + QStringLiteral("/data"));
        const QString list = Fixtures + QStringLiteral("/words20.csv");
        QCOMPARE(
            runSorivan({u"--count"_qs, u"4"_qs, u"--output"_qs, work + u"/q.txt"_qs, list}, own)
                .status,
            0);
        QCOMPARE(runSorivan({u"--record"_qs, u"1"_qs, u"--wrong"_qs, u"1,3"_qs}, own).status, 0);
        const Run run = runSorivan(
            {u"--count"_qs, u"3"_qs, u"--missed"_qs, u"--output"_qs, work + u"/r.txt"_qs, list},
            own);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(u"問題数が出題範囲の語数を超えています！"_qs),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(u"前回間違えた語は 2 語"_qs), qPrintable(run.err));
        QVERIFY(!QFile::exists(work + u"/r.txt"_qs));
    }

    // --grade with --missed: the grades' words in the list, and the missed among them.
    void gradeAndMissedTellBothCounts() {
        const QString work = folder(QStringLiteral("grade-missed"));
        QProcessEnvironment own = environment;
        own.insert(QStringLiteral("XDG_DATA_HOME"), work + QStringLiteral("/data"));
        const QString list = Fixtures + QStringLiteral("/graded.csv");
        // Quiz 1 asks 人 alone, and it is missed.
        QCOMPARE(runSorivan({u"--count"_qs, u"1"_qs, u"--rows"_qs, u"1"_qs, u"--output"_qs,
                             work + u"/q.txt"_qs, list},
                            own)
                     .status,
                 0);
        QCOMPARE(runSorivan({u"--record"_qs, u"1"_qs, u"--wrong"_qs, u"1"_qs}, own).status, 0);
        const Run run = runSorivan({u"--count"_qs, u"3"_qs, u"--grade"_qs, u"1-3"_qs,
                                    u"--missed"_qs, u"--output"_qs, work + u"/r.txt"_qs, list},
                                   own);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(u"問題数が出題範囲の語数を超えています！"_qs),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(u"の語は 5 語、そのうち前回間違えた語は 1 語です"_qs),
                 qPrintable(run.err));
        QVERIFY(!QFile::exists(work + u"/r.txt"_qs));
    }

    void helpNamesThePaper() {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(Binary, {u"--help"_qs});
        QVERIFY(child.waitForFinished(60000));
        const QString help = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(help.contains(u"one PDF on the --paper size"_qs), qPrintable(help));
        QVERIFY(!help.contains(u"A4 PDF"_qs));
    }

    // A list longer than the table is cut as the window cuts it, and the
    // lines left out are told; a list that fits is not.
    void linesLeftOutAreTold_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("told");
        QTest::newRow("1999 lines and a blank one") << 1999 << QString();
        QTest::newRow("2005 lines") << 2005 << u"残りの 6 行は読み込んでいません"_qs;
    }

    void linesLeftOutAreTold() {
        QFETCH(int, lines);
        QFETCH(QString, told);
        const QString work = folder(QStringLiteral("long-%1").arg(lines));
        QByteArray bytes;
        for (int row = 1; row <= lines; ++row)
            bytes += "k" + QByteArray::number(row) + ",r" + QByteArray::number(row) + "\r\n";
        QVERIFY(writeFile(work + u"/long.csv"_qs, bytes + "\r\n"));
        const Run run = runSorivan({u"--count"_qs, u"1999"_qs, u"--no-history"_qs, u"--output"_qs,
                                    work + u"/q.txt"_qs, work + u"/long.csv"_qs},
                                   environment);
        QCOMPARE(run.status, 0);
        if (told.isEmpty())
            QCOMPARE(run.err, QString());
        else
            QVERIFY2(run.err.startsWith(u"sorivan: "_qs) && run.err.contains(told),
                     qPrintable(run.err));
    }
};

SORIVAN_CORE_TEST_MAIN(TestBatchFaults)

#include "BatchFaultsTest.moc"
