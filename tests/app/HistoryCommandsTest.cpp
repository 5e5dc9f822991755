// --record, --list-quizzes and --missed run as a child process on a history
// of each case's own: what is refused, what is stored, and what is printed.

#include "ChildProcess.h"
#include "CoreTestMain.h"
#include "TestFiles.h"
#include "files/QtCp932.h"
#include "history/QuizHistory.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>
#include <unistd.h>

using sorivan::history::QuizHistory;
using sorivan::history::Result;

using namespace sorivan::tests;

namespace {

// Both paths come from macros set at build time; every child runs Binary unless
// readOnlyHistoryIsRead points program at a copy.
const QString Binary = QStringLiteral(SORIVAN_BINARY);
const QString Fixtures = QStringLiteral(SORIVAN_FIXTURES);

// The words of a CP932 list's lines first to last, counted from 1.
QStringList wordsOfLines(const QString& list, int first, int last) {
    // The list is decoded from CP932 and split on CR LF, and the loop stops at lines.size(), so a
    // last past the end is cut short. For example, first 3 and last 5 take the text before the
    // first comma of elements 2 to 4.
    const QStringList lines =
        sorivan::files::toQString(readFile(list).toStdString()).split(QStringLiteral("\r\n"));
    QStringList words;
    for (int line = first; line <= last && line <= lines.size(); ++line)
        words << lines[line - 1].section(u',', 0, 0);
    return words;
}

// The whole sheet is decoded from CP932 so that contains() can find Japanese words in it.
QString sheetText(const QString& txt) {
    return sorivan::files::toQString(readFile(txt).toStdString());
}

} // namespace

// Each case gets a fresh folder under one temporary dir as HOME and XDG roots, so every child
// starts with an empty history of its own. Only readOnlyHistoryIsRead changes program and asUser,
// and init puts them back.
class TestHistoryCommands : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString home; // the current case's
    QProcessEnvironment environment;
    QString program = Binary;
    // When set, the first element is the executable to start, and its other elements come before
    // program and the case's arguments.
    QStringList asUser; // before the program: nobody when run as root

    // The child keeps its history under XDG_DATA_HOME, which init points into home. The cases open
    // this file directly to check what the child stored.
    QString historyFile() const { return home + QStringLiteral("/data/sorivan/history.sqlite3"); }

    // The child's working directory is home, so a relative output path lands in the case's folder.
    Run sorivan(const QStringList& arguments) {
        if (asUser.isEmpty())
            return runChild(program, arguments, environment, home);
        return runChild(asUser.first(), asUser.mid(1) + QStringList{program} + arguments,
                        environment, home);
    }

    // A quiz of count questions from the list, kept as the next number.
    void makeQuiz(int count, const QString& list) {
        // The number given is whichever comes next in the history. Every case calls this first on
        // an empty history, so its quiz is number 1.
        const Run run = sorivan(
            {u"--count"_qs, QString::number(count), u"--output"_qs, home + u"/q.txt"_qs, list});
        QVERIFY2(run.status == 0, qPrintable(run.err));
    }

    // Opens the history in this process after the child has exited and returns one Result per
    // question of quiz number.
    std::vector<Result> results(std::int64_t number) {
        return QuizHistory(historyFile().toStdString()).results(number);
    }

private slots:
    void init() {
        QVERIFY(dir.isValid());
        // The folder is named by the function plus the data tag, so each data row gets a folder of
        // its own.
        home = dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) +
                            QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(home));
        environment = QProcessEnvironment::systemEnvironment();
        // These are removed from the inherited environment so the child does not pick up this
        // session's display.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
        // Reset because readOnlyHistoryIsRead may have replaced the program with a copy and set a
        // setpriv prefix.
        program = Binary;
        asUser.clear();
    }

    // Folders a case left read-only, however it ended, so that all is removed.
    void cleanup() {
        // readOnlyHistoryIsRead strips write permission from home and its data folders. Giving
        // WriteOwner back to every subfolder lets the temporary dir delete its contents, even
        // after a failed case.
        QDirIterator folders(dir.path(), QDir::Dirs | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (folders.hasNext()) {
            const QString folder = folders.next();
            QFile::setPermissions(folder, QFile::permissions(folder) | QFile::WriteOwner);
        }
    }

    void recordOnTheCommandLine_data() {
        QTest::addColumn<QStringList>("wrong"); // after --record 1
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");        // a piece of the output, or of the error
        // No question is numbered 0, so {0} marks "history must not change", while an empty list
        // means no question is missed.
        QTest::addColumn<QList<int>>("recorded"); // the questions missed after; {0}: unchanged
        const QList<int> unchanged{0};
        // Refusals in parsing exit with 2. Numbers beyond the quiz's length are refused later,
        // with 1.
        QTest::newRow("empty") << QStringList{u"--wrong"_qs, QString()} << 2
                               << u"--wrong needs the questions missed"_qs << unchanged;
        QTest::newRow("blank") << QStringList{u"--wrong"_qs, u"  "_qs} << 2
                               << u"--wrong needs the questions missed"_qs << unchanged;
        // This row carries its own --record, so its list replaces the default arguments instead of
        // being appended.
        QTest::newRow("quiz 0") << QStringList{u"--wrong"_qs, u"2"_qs, u"--record"_qs, u"0"_qs} << 2
                                << u"--record needs the quiz's number"_qs << unchanged;
        // The numbers are the sheet's questions, not the grid's rows.
        QTest::newRow("question 0")
            << QStringList{u"--wrong"_qs, u"0"_qs} << 2
            << u"--wrong 0: questions count from 1, as the sheet numbers them"_qs << unchanged;
        QTest::newRow("not a question") << QStringList{u"--wrong"_qs, u"2,x"_qs} << 2
                                        << u"\"x\" is not a question or a range"_qs << unchanged;
        QTest::newRow("question missing")
            << QStringList{u"--wrong"_qs, u"2,,3"_qs} << 2
            << u"a question or a range of questions is missing"_qs << unchanged;
        // 4-9 parses fine but runs past quiz 1's five questions, so it is refused after the quiz
        // is looked up.
        QTest::newRow("range past the end") << QStringList{u"--wrong"_qs, u"4-9"_qs} << 1
                                            << u"No. 1 の問題は 5 番までです"_qs << unchanged;
        QTest::newRow("number past the end") << QStringList{u"--wrong"_qs, u"6"_qs} << 1
                                             << u"No. 1 の問題は 5 番までです"_qs << unchanged;
        // 5 is the highest number that is accepted, because quiz 1 has five questions.
        QTest::newRow("the last question")
            << QStringList{u"--wrong"_qs, u"5"_qs} << 0
            << u"No. 1: 5 問中 1 問を × として記録しました"_qs << QList<int>{5};
        QTest::newRow("up to the last") << QStringList{u"--wrong"_qs, u"1,4-5"_qs} << 0
                                        << u"5 問中 3 問"_qs << QList<int>{1, 4, 5};
        QTest::newRow("none") << QStringList{u"--wrong"_qs, u"none"_qs} << 0 << u"5 問中 0 問"_qs
                              << QList<int>{};
    }

    // Quiz 1 of 5 questions, with 2 recorded missed, then the case.
    void recordOnTheCommandLine() {
        QFETCH(QStringList, wrong);
        QFETCH(int, status);
        QFETCH(QString, said);
        QFETCH(QList<int>, recorded);
        makeQuiz(5, Fixtures + u"/words10.csv"_qs);
        // Question 2 is recorded missed first, so each row shows whether a new --record replaces
        // that mark or keeps it.
        QCOMPARE(sorivan({u"--record"_qs, u"1"_qs, u"--wrong"_qs, u"2"_qs}).status, 0);
        // The state before the case's run is saved for the refused rows, which must leave every
        // Result as it was.
        const std::vector<Result> before = results(1);
        QCOMPARE(before.size(), std::size_t{5});

        QStringList arguments{u"--record"_qs, u"1"_qs};
        // Cleared when the row supplies --record itself, as in "quiz 0".
        if (wrong.contains(u"--record"_qs))
            arguments.clear();
        const Run run = sorivan(arguments + wrong);
        QCOMPARE(run.status, status);
        // Success messages are expected on stdout and refusals on stderr.
        QVERIFY2((status == 0 ? run.out : run.err).contains(said), qPrintable(run.out + run.err));
        const std::vector<Result> after = results(1);
        if (recorded == QList<int>{0}) {
            QVERIFY(after == before);
            return;
        }
        QCOMPARE(after.size(), std::size_t{5});
        // For "up to the last" {1,4,5}, question 2 must now read not missed, so a new record
        // replaces the earlier one rather than merging with it.
        for (int n = 1; n <= 5; ++n)
            QCOMPARE(after[std::size_t(n - 1)].missed, recorded.contains(n));
    }

    // --missed with --rows: only the missed words of those rows.
    void missedWithinRows() {
        const QString list = Fixtures + u"/words20.csv"_qs;
        makeQuiz(20, list);
        // All twenty words are missed, so only --rows limits which are asked again.
        QCOMPARE(sorivan({u"--record"_qs, u"1"_qs, u"--wrong"_qs, u"1-20"_qs}).status, 0);
        const QString retest = home + u"/r.txt"_qs;
        const Run run = sorivan({u"--count"_qs, u"3"_qs, u"--missed"_qs, u"--rows"_qs, u"3-5"_qs,
                                 u"--no-history"_qs, u"--output"_qs, retest, list});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QString sheet = sheetText(retest);
        // Each word of the list must be on the retest exactly when it lies in rows 3 to 5.
        for (const QString& word : wordsOfLines(list, 1, 20))
            QVERIFY2(sheet.contains(word) == wordsOfLines(list, 3, 5).contains(word),
                     qPrintable(word));
        // Rows 3 to 5 hold only three missed words, so asking for four fails with status 1.
        QCOMPARE(sorivan({u"--count"_qs, u"4"_qs, u"--missed"_qs, u"--rows"_qs, u"3-5"_qs,
                          u"--no-history"_qs, u"--output"_qs, home + u"/r4.txt"_qs, list})
                     .status,
                 1);
    }

    // A list name holding a TAB or a line break stays in its column, and a
    // history that fails part way prints nothing at all.
    void listingKeepsItsLines() {
        // The list's file name holds a TAB, a line break and a backslash, all of which the
        // tab-separated listing has to escape.
        const QString name = u"a\tb\nNo.\tx\\.csv"_qs;
        QVERIFY(QFile::copy(Fixtures + u"/words10.csv"_qs, home + u'/' + name));
        makeQuiz(2, home + u'/' + name);
        Run run = sorivan({u"--list-quizzes"_qs});
        QCOMPARE(run.status, 0);
        // One header line and one line for the single quiz.
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        const QStringList columns = lines[1].split(u'\t');
        QCOMPARE(columns.size(), 8); // then the start of its draws and the class
        // In column 4 the TAB becomes \t, the line break \n and the backslash a doubled backslash.
        QCOMPARE(columns[4], u"a\\tb\\nNo.\\tx\\\\.csv"_qs);

        // Quizzes enough for their table to leave the first page, then every
        // page after the first, where the schema lives, overwritten.
        for (int k = 0; k < 3; ++k)
            QCOMPARE(sorivan({u"--count"_qs, u"10"_qs, u"--quizzes"_qs, u"40"_qs, u"--output"_qs,
                              home + u"/many.txt"_qs, Fixtures + u"/words10.csv"_qs})
                         .status,
                     0);
        QFile file(historyFile());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // With 4096 taken as the page size, more than three pages guarantees that the quiz table
        // reaches pages past the first.
        QVERIFY(file.size() > 3 * 4096);
        QVERIFY(file.seek(4096));
        // Every byte after the first 4096 is overwritten with the same value, leaving the header
        // page intact.
        file.write(QByteArray(int(file.size()) - 4096, '\x5a'));
        file.close();
        run = sorivan({u"--list-quizzes"_qs});
        QCOMPARE(run.status, 1);
        // The failing listing must print nothing at all, not a partial table followed by an error.
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(u"sorivan: 履歴を保存できません: "_qs), qPrintable(run.err));
    }

    void readOnlyHistoryIsRead_data() {
        QTest::addColumn<bool>("older"); // of schema 2, read as it is
        QTest::newRow("this schema") << false;
        QTest::newRow("schema 2") << true;
    }

    // On a read-only history the listings, --missed and --review read it,
    // of an older schema too; a keep is refused as a write, never as a file
    // that cannot be opened. As root the runs are nobody's, whom permissions
    // bind.
    void readOnlyHistoryIsRead() {
        QFETCH(bool, older);
        const QString list = Fixtures + u"/words10.csv"_qs;
        // Four questions, with 2 and 3 recorded missed. asked keeps them in position order, so
        // asked[1] and asked[2] are the missed words.
        makeQuiz(4, list);
        QCOMPARE(sorivan({u"--record"_qs, u"1"_qs, u"--wrong"_qs, u"2-3"_qs}).status, 0);
        QStringList asked;
        for (const auto& question : QuizHistory(historyFile().toStdString()).questions(1))
            asked << QString::fromStdString(question.word);
        QCOMPARE(asked.size(), 4);
        {
            // Asked two days ago, so the missed words are due.
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(historyFile()).constData(), &db), SQLITE_OK);
            // made_at is moved two days back, and each word's last_at is set to the made_at of its
            // last quiz, so the missed words fall due.
            QCOMPARE(sqlite3_exec(db,
                                  "UPDATE quiz SET made_at = strftime('%Y-%m-%d %H:%M', 'now', "
                                  "'localtime', '-2 days'); UPDATE word SET last_at = "
                                  "(SELECT made_at FROM quiz WHERE number = last_quiz);",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
        }
        if (older) {
            // The same history as schema 2 wrote it: no quiz's start, no
            // version letter.
            const QString two = historyFile() + u".2"_qs;
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(two).constData(), &db), SQLITE_OK);
            // The quiz table is created without the start column, and user_version is set to 2 for
            // the program to read as an older history.
            const QByteArray sql =
                "PRAGMA journal_mode = WAL;"
                "ATTACH '" +
                QFile::encodeName(historyFile()) +
                "' AS now;"
                "CREATE TABLE quiz(number INTEGER PRIMARY KEY, made_at TEXT NOT NULL,"
                "  kind TEXT NOT NULL, list TEXT NOT NULL, recorded_at TEXT);"
                "CREATE TABLE question(quiz INTEGER NOT NULL REFERENCES quiz(number),"
                "  position INTEGER NOT NULL, word TEXT NOT NULL, reading TEXT NOT NULL,"
                "  sentence TEXT NOT NULL DEFAULT '', missed INTEGER, pupils INTEGER,"
                "  PRIMARY KEY(quiz, position)) WITHOUT ROWID;"
                "CREATE INDEX question_word ON question(word, reading);"
                "CREATE TABLE counter(id INTEGER PRIMARY KEY CHECK(id = 1), next INTEGER NOT NULL);"
                "CREATE TABLE word(word TEXT NOT NULL, reading TEXT NOT NULL,"
                "  sentence TEXT NOT NULL, asked INTEGER NOT NULL, missed INTEGER NOT NULL,"
                "  last_quiz INTEGER NOT NULL, last_at TEXT NOT NULL,"
                "  missed_last INTEGER NOT NULL, PRIMARY KEY(word, reading)) WITHOUT ROWID;"
                "INSERT INTO quiz SELECT number, made_at, kind, list, recorded_at FROM now.quiz;"
                "INSERT INTO question SELECT quiz, position, word, reading, sentence, missed,"
                "  pupils FROM now.question;"
                "INSERT INTO counter SELECT 1, MAX(next) FROM now.counter;"
                "INSERT INTO word SELECT word, reading, sentence, asked, missed, last_quiz,"
                "  last_at, missed_last FROM now.word;"
                "DETACH now;"
                "PRAGMA user_version = 2;";
            QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
            QVERIFY(QFile::remove(historyFile()));
            QVERIFY(QFile::rename(two, historyFile()));
        }
        const QString folder = QFileInfo(historyFile()).path();
        const QString out = home + u"/out"_qs;
        QVERIFY(QDir().mkpath(out));
        // Root ignores file permissions, so as root the child runs as nobody through setpriv, for
        // whom read-only folders really stop writes.
        if (::geteuid() == 0) {
            const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_qs);
            QVERIFY2(!setpriv.isEmpty(), "setpriv, to run as nobody");
            asUser = {setpriv, u"--reuid=nobody"_qs, u"--regid=nogroup"_qs, u"--clear-groups"_qs};
            // A sanitizer build's leak suppressions lie where nobody may not
            // read them; leaks are checked by the runs of the other cases.
            environment.remove(u"LSAN_OPTIONS"_qs);
            // detect_leaks=0 is appended to whatever ASAN_OPTIONS already holds.
            environment.insert(u"ASAN_OPTIONS"_qs,
                               environment.value(u"ASAN_OPTIONS"_qs) + u":detect_leaks=0"_qs);
            // nobody may not read the build's folder: the program and list copied.
            program = home + u"/sorivan"_qs;
            QVERIFY(QFile::copy(Binary, program));
            QVERIFY(QFile::copy(list, home + u"/words10.csv"_qs));
            QFile::setPermissions(home + u"/words10.csv"_qs,
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        } else {
            QVERIFY(QFile::copy(list, home + u"/words10.csv"_qs));
        }
        // Read and search for everyone and no write, so no journal or other file can be created
        // beside the history.
        const QFile::Permissions readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        // Each folder from data/sorivan up to home is made read-only, as the path is cut back one
        // level at a time.
        for (QString path = folder; path.startsWith(home); path = QFileInfo(path).path())
            QVERIFY(QFile::setPermissions(path, readable));
        // The temporary dir's root stays writable by its owner.
        QVERIFY(QFile::setPermissions(dir.path(), readable | QFile::WriteOwner));
        // out stays writable by everyone, so the child, even as nobody, can place its sheets
        // there.
        QVERIFY(QFile::setPermissions(out, readable | QFile::WriteOwner | QFile::WriteOther));
        QVERIFY(QFile::setPermissions(historyFile(),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // The history's bytes before the runs; the final compare proves no run changed them.
        const QByteArray before = readFile(historyFile());

        Run run = sorivan({u"--list-quizzes"_qs});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // A header and quiz 1.
        QCOMPARE(run.out.split(u'\n', Qt::SkipEmptyParts).size(), 2);
        run = sorivan({u"--count"_qs, u"2"_qs, u"--missed"_qs, u"--no-history"_qs, u"--output"_qs,
                       out + u"/r.txt"_qs, home + u"/words10.csv"_qs});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(run.err, QString());
        const QString sheet = sheetText(out + u"/r.txt"_qs);
        // Only asked[1] and asked[2] were missed, so only they may appear on the retest.
        for (int n = 0; n < 4; ++n)
            QVERIFY2(sheet.contains(asked[n]) == (n == 1 || n == 2), qPrintable(asked[n]));
        run = sorivan({u"--list-due"_qs});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // A header line plus the two due words.
        QCOMPARE(run.out.split(u'\n', Qt::SkipEmptyParts).size(), 3);
        run = sorivan({u"--count"_qs, u"2"_qs, u"--review"_qs, u"--no-history"_qs, u"--output"_qs,
                       out + u"/v.txt"_qs, home + u"/words10.csv"_qs});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QString review = sheetText(out + u"/v.txt"_qs);
        for (int n = 0; n < 4; ++n)
            QVERIFY2(review.contains(asked[n]) == (n == 1 || n == 2), qPrintable(asked[n]));
        // Without --no-history the run must keep its quiz, which a read-only history refuses as a
        // write.
        run = sorivan({u"--count"_qs, u"2"_qs, u"--output"_qs, out + u"/k.txt"_qs,
                       home + u"/words10.csv"_qs});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(u"書き込みが許されていません"_qs), qPrintable(run.err));
        QVERIFY2(!run.err.contains(u"開けません"_qs), qPrintable(run.err));
        // When the keep is refused, no sheet is placed.
        QVERIFY(!QFile::exists(out + u"/k.txt"_qs));
        QCOMPARE(readFile(historyFile()), before);
        // Nothing new, such as a journal file, appears beside the history.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{u"history.sqlite3"_qs});
    }
};

// Each child gets a home of its case's; this process a home of its own.
SORIVAN_CORE_TEST_MAIN(TestHistoryCommands)

#include "HistoryCommandsTest.moc"
