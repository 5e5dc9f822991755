// The forms schools give, by the batch: reading and writing on one sheet,
// read back from the text sheet, the vertical PDF and the history.

#include "ChildProcess.h"
#include "CoreTestMain.h"
#include "TestFiles.h"
#include "files/QtCp932.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <set>

using namespace sorivan::tests;

namespace {

// Path to the program under test, fixed at build time; every case runs it as a child process
// rather than calling it in-process.
const QString Binary = QStringLiteral(SORIVAN_BINARY);
const QString Fixtures = QStringLiteral(SORIVAN_FIXTURES);

// Matched as whole lines on the text sheet; the vertical test strips the full-width space first,
// since its extracted text has no character there.
const QString ReadingPart = QStringLiteral("一　次の漢字の読みをひらがなで書きなさい。");
const QString WritingPart = QStringLiteral("二　次のひらがなを漢字で書きなさい。");

// The word list's readings by word, and its words by reading.
std::map<QString, QString> pairsOf(const QString& list, bool byReading) {
    // A later line with the same key overwrites an earlier one, so duplicate words or readings
    // keep the last pair.
    std::map<QString, QString> pairs;
    // The bytes go through the same files library whose toCp932 writes the list in sixtyWords, so
    // both fixtures are read the same way.
    const QString text = sorivan::files::toQString(readFile(list).toStdString());
    // Splits on CRLF or LF; a line with fewer than two comma fields, such as the empty one after
    // the final newline, is skipped.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r?\n"))))
        if (const QStringList fields = line.split(u','); fields.size() >= 2)
            pairs[fields[byReading ? 1 : 0]] = fields[byReading ? 0 : 1];
    return pairs;
}

} // namespace

// Each case runs the program with the environment set up once in initTestCase, working in its own
// folder under one temporary directory that lives for the whole run.
class TestSheetForms : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Copied from the system once, then cut down in initTestCase before any case runs; sorivan()
    // copies it again per call.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString list = Fixtures + QStringLiteral("/words20.csv");

    // mkpath succeeds when the folder already exists, so each data row of mixedRefusals reuses the
    // one "refused" folder.
    QString folder(const QString& name) {
        QDir(dir.path()).mkpath(name);
        return dir.filePath(name);
    }

    // Each case keeps its quizzes in a history of its own.
    Run sorivan(const QStringList& arguments, const QString& work) {
        // A copy, so one case's data folder never leaks into the shared environment; a later call
        // with the same work folder sees the same history, as the --list-quizzes check in
        // mixedTextSheet relies on.
        QProcessEnvironment own = environment;
        own.insert(QStringLiteral("XDG_DATA_HOME"), work + QStringLiteral("/data"));
        return runChild(Binary, arguments, own);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        QVERIFY2(QFile::exists(Binary), qPrintable(Binary));
        // Any display setting inherited from the session is dropped, so the child cannot reach a
        // real screen and runs offscreen only.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Home, config and runtime all point into the temporary directory, so no user settings are
        // read or written.
        environment.insert(QStringLiteral("HOME"), dir.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(u"config"_qs));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    }

    // Each row is an argument set the program must refuse, with a fragment of its error text:
    // --mixed must lie between 1 and count minus 1, so with --count 6 both 0 and 6 fail, and
    // --count 1 leaves no valid split.
    void mixedRefusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no reading question")
            << QStringList{u"--count"_qs, u"6"_qs, u"--mixed"_qs, u"0"_qs} << u"1 to 5"_qs;
        QTest::newRow("no writing question")
            << QStringList{u"--count"_qs, u"6"_qs, u"--mixed"_qs, u"6"_qs} << u"1 to 5"_qs;
        QTest::newRow("not a number")
            << QStringList{u"--count"_qs, u"6"_qs, u"--mixed"_qs, u"half"_qs} << u"1 to 5"_qs;
        QTest::newRow("one question")
            << QStringList{u"--count"_qs, u"1"_qs, u"--mixed"_qs, u"1"_qs} << u"2 or more"_qs;
        QTest::newRow("with --writing")
            << QStringList{u"--count"_qs, u"6"_qs, u"--mixed"_qs, u"3"_qs, u"--writing"_qs}
            << u"choose one"_qs;
    }

    void mixedRefusals() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const QString work = folder(u"refused"_qs);
        // The output file and the word list are appended, so every row differs only in the options
        // under test.
        const Run run =
            sorivan(arguments + QStringList{u"--output"_qs, work + u"/m.txt"_qs, list}, work);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // A refusal exits with status 2 before anything is written.
        QVERIFY(!QFile::exists(work + u"/m.txt"_qs));
    }

    // R reading questions, then the writing ones, numbered on under their
    // parts' instructions; the key answers both, each the other form.
    void mixedTextSheet() {
        const QString work = folder(u"text"_qs);
        // Seven questions split four reading and three writing.
        const Run run = sorivan({u"--count"_qs, u"7"_qs, u"--mixed"_qs, u"4"_qs, u"--output"_qs,
                                 work + u"/m.txt"_qs, list},
                                work);
        QCOMPARE(run.status, 0);
        // The sheet's lines end in CRLF; splitting on that alone leaves no stray carriage returns
        // to break the exact comparisons.
        const QStringList lines =
            sorivan::files::toQString(readFile(work + u"/m.txt"_qs).toStdString())
                .split(u"\r\n"_qs);
        QCOMPARE(lines[0], u"           小テスト（読み書き）"_qs);
        const qsizetype reading = lines.indexOf(ReadingPart);
        const qsizetype writing = lines.indexOf(WritingPart);
        QVERIFY(reading > 0 && writing > reading);
        // A question line has an empty answer box, e.g. "( 3)学校 [  ]"; key lines carry the answer
        // in the box and are caught by the second pattern.
        static const QRegularExpression question(
            QStringLiteral(R"(^\(\s*(\d+)\)(\S+)\s+\[\s+\]$)"));
        static const QRegularExpression answer(
            QStringLiteral(R"(^\(\s*(\d+)\)(\S+)\s+\[(.*)\]\s*$)"));
        const auto readings = pairsOf(list, false);
        const auto words = pairsOf(list, true);
        std::set<QString> asked;
        int number = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (const auto m = question.match(lines[i]); m.hasMatch()) {
                ++number;
                QCOMPARE(m.captured(1).toInt(), number);
                // Numbers 1-4 under the reading part, 5-7 under the writing part.
                QCOMPARE(i > writing, number > 4);
                // A reading question shows a word from the list and a writing question shows a
                // reading, so each must be a key of the matching map.
                QCOMPARE(number <= 4 ? readings.count(m.captured(2)) : words.count(m.captured(2)),
                         std::size_t{1});
                // For a writing question the reading is mapped back to its word, so the set holds
                // words only and seven entries prove no word came up in both parts.
                asked.insert(number <= 4 ? m.captured(2) : words.at(m.captured(2)));
            } else if (const auto a = answer.match(lines[i]); a.hasMatch()) {
                const int n = a.captured(1).toInt();
                // The key gives the reading for questions 1-4 and the word for 5-7.
                QCOMPARE(a.captured(3),
                         n <= 4 ? readings.at(a.captured(2)) : words.at(a.captured(2)));
            }
        }
        QCOMPARE(number, 7);
        QCOMPARE(asked.size(), std::size_t{7}); // no word twice across the parts

        // Kept with the kind of the quiz and of each question.
        const Run listed = sorivan({u"--list-quizzes"_qs}, work);
        QVERIFY2(listed.out.contains(u"\t読み書き\t7\t"_qs), qPrintable(listed.out));
    }

    // On the vertical sheet the reading part stands first, its instruction
    // beside question 1, the writing part's beside the first writing question.
    void mixedVerticalSheet() {
        const QString work = folder(u"vertical"_qs);
        const QString pdf = work + u"/m.pdf"_qs;
        const Run run = sorivan({u"--count"_qs, u"10"_qs, u"--mixed"_qs, u"5"_qs, u"--layout"_qs,
                                 u"vertical"_qs, u"--output"_qs, pdf, list},
                                work);
        QCOMPARE(run.status, 0);
        // The part's numeral and its instruction, the space between them room.
        const QString text = pdfToText(pdf, {u"-raw"_qs}).remove(u'\n');
        const qsizetype reading = text.indexOf(QString(ReadingPart).remove(u'　'));
        const qsizetype writing = text.indexOf(QString(WritingPart).remove(u'　'));
        QVERIFY2(reading >= 0 && writing > reading, qPrintable(text));
        // The header's single instruction gives way to the parts'.
        QCOMPARE(text.count(u"次の漢字の読みをひらがなで書きなさい。"_qs),
                 2); // the sheet and the key
        QVERIFY(text.indexOf(u"読み書き"_qs) < reading);
    }

    // Sixty two-kanji words, for the 50-question test.
    QString sixtyWords() {
        // Ten first words times six second words give sixty pairs, e.g. 山 and 道 make 山道,やまみち.
        const QStringList first = {u"山,やま"_qs, u"川,かわ"_qs, u"花,はな"_qs, u"木,き"_qs,
                                   u"空,そら"_qs, u"海,うみ"_qs, u"雨,あめ"_qs, u"森,もり"_qs,
                                   u"石,いし"_qs, u"風,かぜ"_qs};
        const QStringList second = {u"道,みち"_qs, u"音,おと"_qs, u"色,いろ"_qs,
                                    u"糸,いと"_qs, u"町,まち"_qs, u"村,むら"_qs};
        QString text;
        for (const QString& a : first)
            for (const QString& b : second)
                text += a.section(u',', 0, 0) + b.section(u',', 0, 0) + u',' +
                        a.section(u',', 1, 1) + b.section(u',', 1, 1) + u"\r\n"_qs;
        const QString path = dir.filePath(u"sixty.csv"_qs);
        // On a failed write the caller gets an empty path, which fiftyQuestionTest checks before
        // using it.
        if (!writeFile(path, QByteArray::fromStdString(sorivan::files::toCp932(text))))
            return {};
        return path;
    }

    static int pagesOf(const QString& pdf) {
        static const QRegularExpression pages(QStringLiteral(R"(Pages:\s+(\d+))"));
        // With no "Pages:" line the capture is empty and toInt gives 0, which fails any page
        // comparison.
        return pages.match(toolOutput(u"pdfinfo"_qs, {pdf})).captured(1).toInt();
    }

    // 25 readings and 25 writings on one B4 sheet, its key on the next; on
    // B5 the batch says, before it writes, how many pages the questions take.
    void fiftyQuestionTest() {
        const QString words = sixtyWords();
        QVERIFY(!words.isEmpty());
        const QString work = folder(u"fifty"_qs);
        const QStringList test = {u"--count"_qs, u"50"_qs,       u"--mixed"_qs,
                                  u"25"_qs,      u"--layout"_qs, u"vertical"_qs};
        // B4 and A3 each hold all fifty questions on one page, so the PDF is two pages, questions
        // and key, with no overflow warning.
        for (const QString& paper : {u"B4"_qs, u"A3"_qs}) {
            const QString pdf = work + u"/"_qs + paper + u".pdf"_qs;
            const Run run =
                sorivan(test + QStringList{u"--paper"_qs, paper, u"--output"_qs, pdf, words}, work);
            QCOMPARE(run.status, 0);
            QVERIFY2(!run.err.contains(u"収まりません"_qs), qPrintable(run.err));
            QCOMPARE(pagesOf(pdf), 2);
        }
        const QString pdf = work + u"/b5.pdf"_qs;
        const Run run = sorivan(test + QStringList{u"--paper"_qs, u"B5"_qs, u"--orientation"_qs,
                                                   u"portrait"_qs, u"--output"_qs, pdf, words},
                                work);
        QCOMPARE(run.status, 0);
        static const QRegularExpression note(
            QStringLiteral("問題が 1 枚に収まりません（問題 (\\d+) ページ）"));
        const auto told = note.match(run.err);
        QVERIFY2(told.hasMatch(), qPrintable(run.err));
        QVERIFY(told.captured(1).toInt() > 1);
        // The key takes as many pages as the questions, e.g. 2 question pages give 4 in all.
        QCOMPARE(pagesOf(pdf), 2 * told.captured(1).toInt());
    }

    // Letter paper in any case, the seal box by the score (おうちの人 for the
    // youngest), both refused where they have no place.
    void letterPaperAndSeal() {
        const QString work = folder(u"letter"_qs);
        const QString pdf = work + u"/l.pdf"_qs;
        // The paper name is matched regardless of case.
        for (const QString& name : {u"Letter"_qs, u"letter"_qs}) {
            QCOMPARE(
                sorivan({u"--count"_qs, u"3"_qs, u"--paper"_qs, name, u"--output"_qs, pdf, list},
                        work)
                    .status,
                0);
            // 612 by 792 points is US Letter, 8.5 by 11 inches.
            QVERIFY(toolOutput(u"pdfinfo"_qs, {pdf}).contains(u"612 x 792 pts"_qs));
        }
        // Any failed run returns a marker containing neither label, so the contains checks below
        // fail rather than pass on stale output.
        const auto seal = [&](const QStringList& more) {
            const Run run = sorivan(QStringList{u"--count"_qs, u"3"_qs, u"--layout"_qs,
                                                u"vertical"_qs, u"--output"_qs, pdf, list} +
                                        more,
                                    work);
            // One character a line, as the columns read.
            return run.status == 0 ? pdfToText(pdf).remove(u'\n') : u"<failed>"_qs;
        };
        QVERIFY(!seal({}).contains(u"保護者印"_qs));
        const QString parent = seal({u"--seal"_qs});
        QVERIFY2(parent.contains(u"保護者印"_qs), qPrintable(parent));
        // Furigana level 1 switches the seal label to the one for the youngest pupils.
        const QString young = seal({u"--seal"_qs, u"--furigana"_qs, u"1"_qs});
        QVERIFY2(young.contains(u"おうちの人"_qs), qPrintable(young));
        // The seal has no place on the text sheet, so it is refused with status 2, as is Legal
        // paper below.
        QCOMPARE(sorivan({u"--count"_qs, u"3"_qs, u"--seal"_qs, u"--output"_qs, work + u"/s.txt"_qs,
                          list},
                         work)
                     .status,
                 2);
        QCOMPARE(sorivan({u"--count"_qs, u"3"_qs, u"--paper"_qs, u"Legal"_qs, u"--output"_qs,
                          work + u"/s.txt"_qs, list},
                         work)
                     .status,
                 2);
    }
};

SORIVAN_CORE_TEST_MAIN(TestSheetForms)

#include "SheetFormsTest.moc"
