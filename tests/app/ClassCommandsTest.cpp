// The class on the command line, as a child process on a history of each
// case's own: a roster in, quizzes given to it, every pupil's marks, and the
// scores out for the register.

#include "ChildProcess.h"
#include "CoreTestMain.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace sorivan::tests;

namespace {

// Both paths are string-literal macros given at build time: every case runs that binary as a child
// process and takes its word lists from the fixture folder.
const QString Binary = QStringLiteral(SORIVAN_BINARY);
const QString Fixtures = QStringLiteral(SORIVAN_FIXTURES);

// Made-up names: 生徒 and the pupil's number in kanji-free digits.
QString pupilName(int number) {
    // pupilName(3) gives "生徒 3号"; the roster and the tally rows expected from it are both built
    // here, so each name is spelt the same way on both sides.
    return QStringLiteral("生徒 %1号").arg(number);
}

// QVERIFY only returns from this helper when the open fails, so the caller goes on running; the
// text is written as UTF-8 with nothing before it.
void writeUtf8(const QString& path, const QString& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

} // namespace

class TestClassCommands : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Set by init to a folder named after the running test function, so each function starts from
    // a history of its own; the rows of a data-driven function share that one folder.
    QString home;
    // Built in init from the system environment with HOME and the XDG folders moved under home,
    // and passed whole to every child.
    QProcessEnvironment environment;

    // The child runs with home as its working directory, so relative arguments such as r.csv or
    // q.txt resolve inside home.
    Run sorivan(const QStringList& arguments) {
        return runChild(Binary, arguments, environment, home);
    }
    // Follows from XDG_DATA_HOME being home/data in init; the program keeps its history in the
    // sorivan folder under it.
    QString historyFile() const { return home + u"/data/sorivan/history.sqlite3"_qs; }

    // Writes a roster of the given size and imports it as 4組: for two pupils the file holds the
    // heading, then "1,生徒 1号," and "2,生徒 2号,", the furigana column left empty.
    void importClass(int pupils) {
        QString roster = u"出席番号,氏名,ふりがな\n"_qs;
        for (int p = 1; p <= pupils; ++p)
            roster += QStringLiteral("%1,%2,\n").arg(p).arg(pupilName(p));
        writeUtf8(home + u"/roster.csv"_qs, roster);
        const Run run =
            sorivan({u"--roster"_qs, home + u"/roster.csv"_qs, u"--class"_qs, u"4組"_qs});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // The import's report on standard output must give the head count, for 35 pupils "35 人".
        QVERIFY2(run.out.contains(QStringLiteral("%1 人").arg(pupils)), qPrintable(run.out));
    }

private slots:
    void init() {
        QVERIFY(dir.isValid());
        // currentTestFunction names the function and not the data row, which is why the rows of
        // whatIsRefused share one folder.
        home = dir.filePath(QString::fromLatin1(QTest::currentTestFunction()));
        QVERIFY(QDir().mkpath(home));
        // Starting from the system environment keeps PATH and the rest; only the home, config and
        // data folders are replaced, and the offscreen platform lets the child start Qt with no
        // display.
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_qs, home);
        environment.insert(u"XDG_CONFIG_HOME"_qs, home + u"/config"_qs);
        environment.insert(u"XDG_DATA_HOME"_qs, home + u"/data"_qs);
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    }

    // 35 pupils over 10 quizzes, each pupil's marks from a results file, the
    // tally read back as a spreadsheet reads CSV.
    void aClassOverTenQuizzes() {
        importClass(35);
        // Ten quizzes of five words, each given to 4組 and written over the same q.txt; the
        // --record numbers 1 to 10 rely on the fresh history numbering quizzes in the order they
        // are made.
        for (int q = 1; q <= 10; ++q) {
            Run run = sorivan({u"--count"_qs, u"5"_qs, u"--class"_qs, u"4組"_qs, u"--output"_qs,
                               home + u"/q.txt"_qs, Fixtures + u"/words10.csv"_qs});
            QVERIFY2(run.status == 0, qPrintable(run.err));
            // Pupil p misses question p mod 5 + 1 on every quiz; pupil 35 is away.
            QString results = u"出席番号,結果\n"_qs;
            // Pupil 3 gets 3 % 5 + 1 = 4 and misses question 4, pupil 5 gets 0 + 1 = 1; the second
            // column is the one question each pupil missed.
            for (int p = 1; p <= 34; ++p)
                results += QStringLiteral("%1,%2\n").arg(p).arg(p % 5 + 1);
            results += u"35,absent\n"_qs;
            writeUtf8(home + u"/results.csv"_qs, results);
            // One results file per quiz holds all 35 pupils, so no --pupil is given here.
            run = sorivan(
                {u"--record"_qs, QString::number(q), u"--results"_qs, home + u"/results.csv"_qs});
            QVERIFY2(run.status == 0, qPrintable(run.err));
        }
        // One pupil corrected on the last quiz: ○ for every question.
        Run run =
            sorivan({u"--record"_qs, u"10"_qs, u"--pupil"_qs, u"3"_qs, u"--wrong"_qs, u"○○○○○"_qs});
        QVERIFY2(run.status == 0, qPrintable(run.err));

        run = sorivan(
            {u"--tally"_qs, u"--class"_qs, u"4組"_qs, u"--output"_qs, home + u"/tally.csv"_qs});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QByteArray csv = readFile(home + u"/tally.csv"_qs);
        // The tally begins with three marker bytes, which mid(3) drops before decoding; its rows
        // end in CRLF.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        const QStringList lines =
            QString::fromUtf8(csv.mid(3)).split(u"\r\n"_qs, Qt::SkipEmptyParts);
        // The heading and one row for each of the 35 pupils.
        QCOMPARE(lines.size(), 36);
        QVERIFY2(lines[0].startsWith(u"出席番号,氏名,No. 1 "_qs), qPrintable(lines[0]));
        // Number, name and one column for each of the ten quizzes.
        QCOMPARE(lines[0].split(u',').size(), 12);
        // Pupil 3 missed one of five on quizzes 1 to 9, a score of 4 each, and after the
        // correction with five ○ on quiz 10 scores 5 there.
        QCOMPARE(lines[3], QStringLiteral("3,%1,4,4,4,4,4,4,4,4,4,5").arg(pupilName(3)));
        QCOMPARE(lines[35],
                 QStringLiteral("35,%1,欠席,欠席,欠席,欠席,欠席,欠席,欠席,欠席,欠席,欠席")
                     .arg(pupilName(35)));

        // The class missed a word where any pupil present missed it: every
        // question of every quiz was missed by someone.
        run = sorivan({u"--list-quizzes"_qs});
        // Each listed quiz carries its class in a tab-separated column at the end of its line.
        QVERIFY(run.out.contains(u"\t4組\n"_qs));
        // No name reaches standard error, whatever was said there.
        run = sorivan({u"--record"_qs, u"1"_qs, u"--pupil"_qs, u"36"_qs, u"--wrong"_qs, u"1"_qs});
        // Pupil 36 is not in a class of 35, so the record is refused with status 1.
        QCOMPARE(run.status, 1);
        QVERIFY(!run.err.contains(u"生徒"_qs));

        // A tally with no --output, encoded as cp932, is accepted and ends with 0.
        run = sorivan({u"--tally"_qs, u"--class"_qs, u"4組"_qs, u"--encoding"_qs, u"cp932"_qs});
        QCOMPARE(run.status, 0);
    }

    void aBadRosterIsRefusedWhole() {
        importClass(3);
        const QByteArray before = readFile(historyFile());
        writeUtf8(home + u"/bad.csv"_qs, u"1,生徒 一号\n2,生徒 二号\n2,生徒 三号\n"_qs);
        const Run run = sorivan({u"--roster"_qs, home + u"/bad.csv"_qs, u"--class"_qs, u"4組"_qs});
        // Refused whole: the class keeps its three pupils and no quiz, as the class list below
        // shows.
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(u"3 行目"_qs), qPrintable(run.err));
        QVERIFY(!run.err.contains(u"生徒"_qs));
        const Run list = sorivan({u"--list-classes"_qs});
        QCOMPARE(list.out, u"クラス\t人数\t小テスト\n4組\t3\t0\n"_qs);
        // The history file must carry no read or write permission for group or others.
        QVERIFY((QFile::permissions(historyFile()) & (QFile::ReadGroup | QFile::ReadOther |
                                                      QFile::WriteGroup | QFile::WriteOther)) == 0);
    }

    // Columns: the arguments, the exit status expected and a piece standard error must hold.
    void whatIsRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::newRow("roster without a class")
            << QStringList{u"--roster"_qs, u"r.csv"_qs} << 2 << u"--roster needs --class"_qs;
        QTest::newRow("class alone")
            << QStringList{u"--class"_qs, u"4組"_qs} << 2 << u"--class goes with"_qs;
        QTest::newRow("unknown class") << QStringList{u"--count"_qs,
                                                      u"2"_qs,
                                                      u"--class"_qs,
                                                      u"5組"_qs,
                                                      u"--output"_qs,
                                                      u"q.txt"_qs,
                                                      Fixtures + u"/words10.csv"_qs}
                                       << 1 << u"クラス「5組」はありません"_qs;
        QTest::newRow("class without history")
            << QStringList{u"--count"_qs,      u"2"_qs,
                           u"--class"_qs,      u"4組"_qs,
                           u"--no-history"_qs, u"--output"_qs,
                           u"q.txt"_qs,        Fixtures + u"/words10.csv"_qs}
            << 2 << u"not with --no-history"_qs;
        QTest::newRow("tally of no class")
            << QStringList{u"--tally"_qs, u"--class"_qs, u"5組"_qs} << 1 << u"5組"_qs;
        QTest::newRow("encoding without tally")
            << QStringList{u"--encoding"_qs, u"cp932"_qs} << 2 << u"--encoding is for --tally"_qs;
        // Quiz 1 is the one whatIsRefused makes without --class, so no pupil can be recorded on
        // it.
        QTest::newRow("a pupil on a quiz without a class")
            << QStringList{u"--record"_qs, u"1"_qs, u"--pupil"_qs, u"1"_qs, u"--wrong"_qs, u"2"_qs}
            << 1 << u"クラスに出した小テストではありません"_qs;
        QTest::newRow("results and wrong")
            << QStringList{u"--record"_qs, u"1"_qs,       u"--results"_qs,
                           u"r.csv"_qs,    u"--wrong"_qs, u"2"_qs}
            << 2 << u"--results holds every pupil's marks"_qs;
    }
    void whatIsRefused() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, said);
        // Each row starts from a class of two and one quiz made with no class, which is quiz 1 in
        // the first row's fresh history.
        importClass(2);
        const Run made = sorivan({u"--count"_qs, u"2"_qs, u"--output"_qs, home + u"/q.txt"_qs,
                                  Fixtures + u"/words10.csv"_qs});
        QCOMPARE(made.status, 0);
        const Run run = sorivan(arguments);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
    }
};

SORIVAN_CORE_TEST_MAIN(TestClassCommands)

#include "ClassCommandsTest.moc"
