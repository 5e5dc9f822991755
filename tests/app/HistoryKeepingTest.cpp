// The batch's keeps in the history, run as a child process: a number printed
// is never given again, a keep that fails is an error, a long run never shuts
// a short one out, and results follow the order of the quizzes' numbers.

#include "ChildProcess.h"
#include "CoreTestMain.h"
#include "TestFiles.h"
#include "files/QtCp932.h"
#include "history/QuizHistory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <set>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>

using sorivan::history::QuizHistory;

using namespace sorivan::tests;

namespace {

const QString Binary = QStringLiteral(SORIVAN_BINARY);
const QString Fixtures = QStringLiteral(SORIVAN_FIXTURES);
const QString Waiting = QStringLiteral("履歴はほかのプログラムが使用中です");

// The numbers of the quizzes kept, lowest first.
std::vector<std::int64_t> keptNumbers(const QString& file) {
    std::vector<std::int64_t> numbers;
    if (!QFile::exists(file))
        return numbers;
    for (const auto& quiz : QuizHistory(file.toStdString()).quizzes())
        numbers.insert(numbers.begin(), quiz.number);
    return numbers;
}

// The numbers a vertical PDF's sheets show.
std::set<std::int64_t> printedNumbers(const QString& pdf) {
    static const QRegularExpression number(QStringLiteral(R"(No\.\s*(\d+))"));
    std::set<std::int64_t> numbers;
    const QString text = pdfToText(pdf);
    for (auto m = number.globalMatch(text); m.hasNext();)
        numbers.insert(m.next().captured(1).toLongLong());
    return numbers;
}

// The words of a text sheet's questions, in order.
QStringList askedOn(const QString& txt) {
    static const QRegularExpression question(QStringLiteral(R"(^\(\s*\d+\)(\S+)\s+\[\s+\]$)"));
    QStringList asked;
    const QString text = sorivan::files::toQString(readFile(txt).toStdString());
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        if (const auto m = question.match(line); m.hasMatch())
            asked << m.captured(1);
    return asked;
}

// The kanji of the CP932 list's rows, counted from 1.
QStringList kanjiOfList(const QString& list) {
    QStringList kanji;
    const QString text = sorivan::files::toQString(readFile(list).toStdString());
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r?\n"))))
        if (!line.isEmpty())
            kanji << line.section(u',', 0, 0);
    return kanji;
}

// One statement on the file through SQLite itself; false when it failed.
bool runSql(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    bool done = sqlite3_open(QFile::encodeName(file).constData(), &db) == SQLITE_OK &&
                sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

} // namespace

class TestHistoryKeeping : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString work; // the current case's folder
    QProcessEnvironment environment;
    const QString list = Fixtures + QStringLiteral("/words20.csv");

    QString historyFile() const { return work + QStringLiteral("/data/sorivan/history.sqlite3"); }

    Run sorivan(const QStringList& arguments, const std::function<void()>& childSetup = {}) {
        return runChild(Binary, arguments, environment, work, childSetup);
    }

    void startSorivan(QProcess& child, const QStringList& arguments) {
        child.setProcessEnvironment(environment);
        child.setWorkingDirectory(work);
        child.start(Binary, arguments);
        QVERIFY(child.waitForStarted());
    }

private slots:
    void init() {
        QVERIFY(dir.isValid());
        work = dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) +
                            QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        QVERIFY(QDir().mkpath(work));
        environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "TZ"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), work);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), work + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), work + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), work + QStringLiteral("/cache"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), work);
    }

    // The history on a full disk: when the numbers are taken (the disk full
    // from the start) or when the quizzes are kept (the file may grow no
    // more than the sheets). Either is an error; every output stays as it
    // was, and nothing is kept.
    void keepThatFailsIsAnError_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("request");
        QTest::addColumn<bool>("fullFromTheStart");
        QTest::newRow("numbered PDF, disk full")
            << u"class.pdf"_qs << QStringList{u"--count"_qs, u"20"_qs,       u"--quizzes"_qs,
                                              u"30"_qs,      u"--layout"_qs, u"vertical"_qs}
            << true;
        QTest::newRow("text files, disk filling")
            << u"class.txt"_qs << QStringList{u"--count"_qs, u"20"_qs, u"--quizzes"_qs, u"100"_qs}
            << false;
    }

    void keepThatFailsIsAnError() {
        QFETCH(QString, output);
        QFETCH(QStringList, request);
        QFETCH(bool, fullFromTheStart);
        // A history holding a quiz already.
        QCOMPARE(sorivan({u"--count"_qs, u"3"_qs, u"--output"_qs, u"first.txt"_qs, list}).status,
                 0);
        const std::vector<std::int64_t> kept = keptNumbers(historyFile());
        QCOMPARE(kept.size(), std::size_t{1});

        // Last week's outputs, which must stay.
        const QString stem = work + u'/' + output.section(u'.', 0, 0);
        const QStringList targets =
            output.endsWith(u".pdf"_qs)
                ? QStringList{work + u'/' + output}
                : QStringList{stem + u"-1.txt"_qs, stem + u"-50.txt"_qs, stem + u"-100.txt"_qs};
        for (const QString& target : targets)
            QVERIFY(writeFile(target, "last week's sheet\r\n"));
        const QStringList before = QDir(work).entryList(QDir::Files | QDir::Hidden);

        Run run;
        const QString wal = historyFile() + u"-wal"_qs;
        if (fullFromTheStart) {
            // Every write to the history's journal finds the disk full.
            QVERIFY(!QFile::exists(wal));
            QVERIFY(QFile::link(u"/dev/full"_qs, wal));
            run = sorivan(request + QStringList{u"--output"_qs, output, list});
            QFile::remove(wal);
        } else {
            // The sheets fit; the quizzes' keep does not.
            run = sorivan(request + QStringList{u"--output"_qs, output, list}, [] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{48 * 1024, 48 * 1024};
                setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(u"履歴を保存できません"_qs), qPrintable(run.err));
        for (const QString& target : targets)
            QCOMPARE(readFile(target), QByteArray("last week's sheet\r\n"));
        QCOMPARE(QDir(work).entryList(QDir::Files | QDir::Hidden), before);
        QVERIFY(keptNumbers(historyFile()) == kept);

        // The disk freed, the next quiz is kept after the quiz before.
        QCOMPARE(sorivan({u"--count"_qs, u"3"_qs, u"--output"_qs, u"next.txt"_qs, list}).status, 0);
        const std::vector<std::int64_t> after = keptNumbers(historyFile());
        QCOMPARE(after.size(), std::size_t{2});
        QVERIFY(after.back() > kept.back());
    }

    // Killed the moment its PDF is in place: every number the PDF shows is
    // kept, and none is given to another quiz.
    void printedNumbersOutliveAKill() {
        const QString pdf = work + u"/class.pdf"_qs;
        QProcess child;
        startSorivan(child, {u"--count"_qs, u"20"_qs, u"--quizzes"_qs, u"40"_qs, u"--layout"_qs,
                             u"vertical"_qs, u"--output"_qs, pdf, list});
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(pdf) && child.state() != QProcess::NotRunning &&
               waited.elapsed() < 120000)
            QThread::usleep(200);
        child.kill();
        child.waitForFinished();
        QVERIFY2(QFile::exists(pdf), "no PDF was placed");
        const std::set<std::int64_t> printed = printedNumbers(pdf);
        QCOMPARE(printed.size(), std::size_t{40});
        const std::vector<std::int64_t> kept = keptNumbers(historyFile());
        for (const std::int64_t number : printed)
            QVERIFY2(std::find(kept.begin(), kept.end(), number) != kept.end(),
                     qPrintable(u"No. %1 printed, not kept"_qs.arg(number)));

        QCOMPARE(sorivan({u"--count"_qs, u"3"_qs, u"--layout"_qs, u"vertical"_qs, u"--output"_qs,
                          u"next.pdf"_qs, list})
                     .status,
                 0);
        const std::set<std::int64_t> next = printedNumbers(work + u"/next.pdf"_qs);
        QCOMPARE(next.size(), std::size_t{1});
        QVERIFY(*next.begin() > *printed.rbegin());
    }

    // Another copy holds the history for longer than a lock is waited for:
    // the run says so once, waits on, and keeps its quiz once it may.
    void waitsForAnotherCopy() {
        QCOMPARE(sorivan({u"--count"_qs, u"3"_qs, u"--output"_qs, u"first.txt"_qs, list}).status,
                 0);
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(historyFile()).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        QProcess child;
        startSorivan(child,
                     {u"--count"_qs, u"5"_qs, u"--output"_qs, work + u"/second.txt"_qs, list});
        QElapsedTimer held;
        held.start();
        QString said;
        while (!said.contains(Waiting) && held.elapsed() < 30000 &&
               child.state() != QProcess::NotRunning) {
            child.waitForReadyRead(100);
            said += QString::fromUtf8(child.readAllStandardError());
        }
        // Past the few seconds a lock used to be waited for.
        while (held.elapsed() < 7000 && child.state() != QProcess::NotRunning)
            child.waitForFinished(100);
        const bool stillWaiting = child.state() != QProcess::NotRunning;
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QVERIFY(child.state() == QProcess::NotRunning || child.waitForFinished(60000));
        said += QString::fromUtf8(child.readAllStandardError());
        QVERIFY2(stillWaiting, qPrintable(said));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, qPrintable(said));
        QCOMPARE(said.count(Waiting), 1);
        QCOMPARE(said.count(u'\n'), 1);
        QCOMPARE(keptNumbers(historyFile()), (std::vector<std::int64_t>{1, 2}));
        QVERIFY(QFile::exists(work + u"/second.txt"_qs));
    }

    // A long class set running, a short run keeps its quiz at once, and
    // each quiz of both is kept under a number of its own.
    void longRunLetsAShortOneKeep() {
        QProcess longRun;
        startSorivan(longRun, {u"--count"_qs, u"20"_qs, u"--quizzes"_qs, u"400"_qs, u"--writing"_qs,
                               u"--layout"_qs, u"vertical"_qs, u"--output"_qs,
                               work + u"/class.pdf"_qs, list});
        // Drawing: its numbers are taken.
        QElapsedTimer started;
        started.start();
        sqlite3* db = nullptr;
        std::int64_t next = 0;
        while (next <= 400 && started.elapsed() < 60000 &&
               longRun.state() != QProcess::NotRunning) {
            longRun.waitForFinished(20);
            if (!db && QFile::exists(historyFile()))
                sqlite3_open_v2(QFile::encodeName(historyFile()).constData(), &db,
                                SQLITE_OPEN_READONLY, nullptr);
            sqlite3_stmt* read = nullptr;
            if (db &&
                sqlite3_prepare_v2(db, "SELECT next FROM counter", -1, &read, nullptr) ==
                    SQLITE_OK &&
                sqlite3_step(read) == SQLITE_ROW)
                next = sqlite3_column_int64(read, 0);
            sqlite3_finalize(read);
        }
        sqlite3_close(db);
        QVERIFY2(next > 400, qPrintable(QString::fromUtf8(longRun.readAllStandardError())));

        const Run shortRun =
            sorivan({u"--count"_qs, u"5"_qs, u"--output"_qs, work + u"/short.txt"_qs, list});
        const bool longStillRunning = longRun.state() != QProcess::NotRunning;
        QVERIFY2(shortRun.status == 0, qPrintable(shortRun.err));
        QVERIFY2(!shortRun.err.contains(u"履歴を保存できません"_qs), qPrintable(shortRun.err));
        QVERIFY(longStillRunning);
        QCOMPARE(keptNumbers(historyFile()), (std::vector<std::int64_t>{401}));

        QVERIFY(longRun.state() == QProcess::NotRunning || longRun.waitForFinished(240000));
        QCOMPARE(longRun.exitCode(), 0);
        const std::vector<std::int64_t> kept = keptNumbers(historyFile());
        QCOMPARE(kept.size(), std::size_t{401});
        QCOMPARE(std::set<std::int64_t>(kept.begin(), kept.end()).size(), std::size_t{401});
        QCOMPARE(kept.front(), 1);
        QCOMPARE(kept.back(), 401);
    }

    // The clock moved back between two quizzes: the later quiz's result is
    // the word's last, for the schedule as for --missed.
    void resultsFollowTheQuizzesNumbers() {
        const QString five = Fixtures + u"/words5.csv"_qs;
        environment.insert(u"TZ"_qs, u"Etc/GMT-14"_qs);
        QCOMPARE(sorivan({u"--count"_qs, u"5"_qs, u"--output"_qs, u"a.txt"_qs, five}).status, 0);
        environment.insert(u"TZ"_qs, u"Etc/GMT+12"_qs);
        QCOMPARE(sorivan({u"--count"_qs, u"5"_qs, u"--output"_qs, u"b.txt"_qs, five}).status, 0);
        const QString missed = askedOn(work + u"/b.txt"_qs).value(0);
        QVERIFY(!missed.isEmpty());
        QCOMPARE(sorivan({u"--record"_qs, u"1"_qs, u"--wrong"_qs, u"none"_qs}).status, 0);
        QCOMPARE(sorivan({u"--record"_qs, u"2"_qs, u"--wrong"_qs, u"1"_qs}).status, 0);

        environment.insert(u"TZ"_qs, u"Etc/GMT-14"_qs);
        const Run due = sorivan({u"--list-due"_qs});
        QCOMPARE(due.status, 0);
        const QStringList lines = due.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].startsWith(missed + u'\t'), qPrintable(due.out));
        const Run retest = sorivan({u"--count"_qs, u"1"_qs, u"--missed"_qs, u"--no-history"_qs,
                                    u"--output"_qs, u"m.txt"_qs, five});
        QCOMPARE(retest.status, 0);
        QCOMPARE(askedOn(work + u"/m.txt"_qs), QStringList{missed});
        const Run review = sorivan({u"--count"_qs, u"1"_qs, u"--review"_qs, u"--no-history"_qs,
                                    u"--output"_qs, u"r.txt"_qs, five});
        QVERIFY2(review.status == 0, qPrintable(review.err));
        QCOMPARE(askedOn(work + u"/r.txt"_qs), QStringList{missed});
    }

    // The quiz a --missed run writes is kept, as any other.
    void missedRunIsKept() {
        QCOMPARE(sorivan({u"--count"_qs, u"6"_qs, u"--output"_qs, u"a.txt"_qs, list}).status, 0);
        const QStringList first = askedOn(work + u"/a.txt"_qs);
        QCOMPARE(sorivan({u"--record"_qs, u"1"_qs, u"--wrong"_qs, u"2,5"_qs}).status, 0);
        const Run run = sorivan(
            {u"--count"_qs, u"2"_qs, u"--missed"_qs, u"--output"_qs, u"retest.txt"_qs, list});
        QVERIFY2(run.status == 0 && run.err.isEmpty(), qPrintable(run.err));
        QCOMPARE(keptNumbers(historyFile()), (std::vector<std::int64_t>{1, 2}));
        QStringList kept;
        for (const auto& question :
             QuizHistory(historyFile().toStdString(), sorivan::history::Access::ReadOnly)
                 .questions(2))
            kept << QString::fromStdString(question.word);
        kept.sort();
        QStringList wanted{first[1], first[4]};
        wanted.sort();
        QCOMPARE(kept, wanted);
    }

    // A file that says it is the newest history but lacks a column of it is
    // no history: refused as such, and left as it was.
    void historyLackingAColumnIsRefused() {
        QCOMPARE(sorivan({u"--count"_qs, u"3"_qs, u"--output"_qs, u"a.txt"_qs, list}).status, 0);
        QVERIFY(runSql(historyFile(), "ALTER TABLE quiz DROP COLUMN start; "
                                      "PRAGMA wal_checkpoint(TRUNCATE);"));
        const QByteArray before = readFile(historyFile());
        for (const QStringList& arguments :
             {QStringList{u"--list-quizzes"_qs}, QStringList{u"--list-due"_qs},
              QStringList{u"--record"_qs, u"1"_qs, u"--wrong"_qs, u"1"_qs},
              QStringList{u"--count"_qs, u"3"_qs, u"--output"_qs, u"b.txt"_qs, list}}) {
            const Run run = sorivan(arguments);
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains(u"履歴のファイルではありません"_qs), qPrintable(run.err));
        }
        QCOMPARE(readFile(historyFile()), before);
        QVERIFY(!QFile::exists(work + u"/b.txt"_qs));
    }

    // --review asks a due word wherever it stands in the list, the last row
    // too, and with --rows only the due words of those rows.
    void reviewAsksDueWordsOfTheRows_data() {
        QTest::addColumn<QString>("rows"); // --rows of the review; empty for none
        QTest::addColumn<QList<int>>("asked");
        QTest::newRow("the last row") << QString() << QList<int>{10};
        QTest::newRow("rows 4-5") << u"4-5"_qs << QList<int>{4, 5};
    }

    void reviewAsksDueWordsOfTheRows() {
        QFETCH(QString, rows);
        QFETCH(QList<int>, asked);
        const QString ten = Fixtures + u"/words10.csv"_qs;
        const QStringList kanji = kanjiOfList(ten);
        QCOMPARE(kanji.size(), 10);
        // Every word asked and missed, but for the last row only that one.
        const QStringList quiz = rows.isEmpty()
                                     ? QStringList{u"--count"_qs, u"1"_qs, u"--rows"_qs, u"10"_qs}
                                     : QStringList{u"--count"_qs, u"10"_qs};
        QCOMPARE(sorivan(quiz + QStringList{u"--output"_qs, u"a.txt"_qs, ten}).status, 0);
        QCOMPARE(
            sorivan({u"--record"_qs, u"1"_qs, u"--wrong"_qs, rows.isEmpty() ? u"1"_qs : u"1-10"_qs})
                .status,
            0);
        // Asked two days ago.
        QVERIFY(runSql(historyFile(), "UPDATE quiz SET made_at = strftime('%Y-%m-%d %H:%M', "
                                      "'now', 'localtime', '-2 days')"));
        QStringList review{u"--count"_qs,  QString::number(asked.size()),
                           u"--review"_qs, u"--no-history"_qs,
                           u"--output"_qs, u"r.txt"_qs};
        if (!rows.isEmpty())
            review << u"--rows"_qs << rows;
        const Run run = sorivan(review + QStringList{ten});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QStringList wanted;
        for (const int row : asked)
            wanted << kanji[row - 1];
        QStringList got = askedOn(work + u"/r.txt"_qs);
        got.sort();
        wanted.sort();
        QCOMPARE(got, wanted);
    }
};

SORIVAN_CORE_TEST_MAIN(TestHistoryKeeping)

#include "HistoryKeepingTest.moc"
