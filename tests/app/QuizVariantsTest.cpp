// The batch's chosen draw, versions, two quizzes on a sheet and re-tests,
// run as a child process on a history of the test's own.

#include "ChildProcess.h"
#include "CoreTestMain.h"
#include "TestFiles.h"
#include "files/QtCp932.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <set>
#include <sqlite3.h>

using namespace sorivan::tests;

namespace {

const QString Binary = QStringLiteral(SORIVAN_BINARY);
const QString Fixtures = QStringLiteral(SORIVAN_FIXTURES);

// A text sheet's questions, in order, and its key's answer to each number.
struct TextSheet {
    QStringList questions;
    std::map<int, QString> answers; // by number, from the key
    std::map<int, QString> asked;   // by number, from the key's question part
    QString stamp;                  // the last line that holds text
};

TextSheet readSheet(const QString& path) {
    static const QRegularExpression question(QStringLiteral(R"(^\(\s*(\d+)\)(\S+)\s+\[\s+\]$)"));
    static const QRegularExpression answer(QStringLiteral(R"(^\(\s*(\d+)\)(\S+)\s+\[(.*)\]\s*$)"));
    TextSheet sheet;
    const QString text = sorivan::files::toQString(readFile(path).toStdString());
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        if (const auto m = question.match(line); m.hasMatch())
            sheet.questions << m.captured(2);
        else if (const auto a = answer.match(line); a.hasMatch()) {
            sheet.answers[a.captured(1).toInt()] = a.captured(3);
            sheet.asked[a.captured(1).toInt()] = a.captured(2);
        }
        if (!line.trimmed().isEmpty())
            sheet.stamp = line.trimmed();
    }
    return sheet;
}

// The word list's words and readings.
std::map<QString, QString> readingsOf(const QString& list) {
    std::map<QString, QString> readings;
    const QString text = sorivan::files::toQString(readFile(list).toStdString());
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r?\n"))))
        if (const QStringList fields = line.split(u','); fields.size() >= 2)
            readings[fields[0]] = fields[1];
    return readings;
}

} // namespace

class TestQuizVariants : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString list = Fixtures + QStringLiteral("/words20.csv");

    QString folder(const QString& name) {
        QDir(dir.path()).mkpath(name);
        return dir.filePath(name);
    }

    // Each case keeps its quizzes in a history of its own.
    Run sorivan(const QStringList& arguments, const QString& work) {
        QProcessEnvironment own = environment;
        own.insert(QStringLiteral("XDG_DATA_HOME"), work + QStringLiteral("/data"));
        return runChild(Binary, arguments, own);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        QVERIFY2(QFile::exists(Binary), qPrintable(Binary));
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), dir.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(u"config"_qs));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    }

    void refusedUsage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("seed negative") << QStringList{u"--seed"_qs, u"-1"_qs};
        QTest::newRow("seed past 32 bits") << QStringList{u"--seed"_qs, u"4294967296"_qs};
        QTest::newRow("seed not a number") << QStringList{u"--seed"_qs, u"12a"_qs};
        QTest::newRow("one version") << QStringList{u"--versions"_qs, u"1"_qs};
        QTest::newRow("five versions") << QStringList{u"--versions"_qs, u"5"_qs};
        QTest::newRow("two-up of the text sheet") << QStringList{u"--two-up"_qs};
    }

    void refusedUsage() {
        QFETCH(QStringList, arguments);
        const QString work = folder(u"usage"_qs);
        const Run run = sorivan(QStringList{u"--count"_qs, u"3"_qs} + arguments +
                                    QStringList{u"--output"_qs, work + u"/u.txt"_qs, list},
                                work);
        QCOMPARE(run.status, 2);
        QVERIFY(!QFile::exists(work + u"/u.txt"_qs));
    }

    // The same start gives the same bytes, another start another draw, and
    // 0 the sheet of a run without --seed; a stamped start makes its quiz again.
    void seedMakesTheQuizAgain() {
        const QString work = folder(u"seed"_qs);
        const auto make = [&](const QStringList& seed, const QString& name) {
            const Run run = sorivan(QStringList{u"--count"_qs, u"6"_qs, u"--writing"_qs} + seed +
                                        QStringList{u"--output"_qs, work + u"/"_qs + name, list},
                                    work);
            return run.status == 0 ? readFile(work + u"/"_qs + name) : QByteArray("<failed>");
        };
        const QByteArray plain = make({}, u"plain.txt"_qs);
        QCOMPARE(make({u"--seed"_qs, u"0"_qs}, u"zero.txt"_qs), plain);
        const QByteArray seeded = make({u"--seed"_qs, u"2024"_qs}, u"a.txt"_qs);
        QCOMPARE(make({u"--seed"_qs, u"2024"_qs}, u"b.txt"_qs), seeded);
        QVERIFY(readSheet(work + u"/a.txt"_qs).questions !=
                readSheet(work + u"/plain.txt"_qs).questions);
        QCOMPARE(readSheet(work + u"/a.txt"_qs).stamp, u"乱数 2024"_qs);
        QVERIFY(!plain.contains("\x97\x90\x90\x94")); // no 乱数 on the described sheet

        // The second quiz of a seeded run names its own start.
        QCOMPARE(sorivan({u"--count"_qs, u"6"_qs, u"--writing"_qs, u"--seed"_qs, u"7"_qs,
                          u"--quizzes"_qs, u"2"_qs, u"--output"_qs, work + u"/k.txt"_qs, list},
                         work)
                     .status,
                 0);
        const QString stamp = readSheet(work + u"/k-2.txt"_qs).stamp;
        QVERIFY2(stamp.startsWith(u"乱数 "_qs), qPrintable(stamp));
        // The history keeps every quiz's start, the newest listed first.
        const Run listed = sorivan({u"--list-quizzes"_qs}, work);
        QCOMPARE(listed.out.section(u'\n', 1, 1).section(u'\t', 6, 6), stamp.mid(3));
        QCOMPARE(listed.out.section(u'\n', 0, 0).section(u'\t', 6, 6), u"乱数"_qs);
        QCOMPARE(make({u"--seed"_qs, stamp.mid(3)}, u"again.txt"_qs),
                 readFile(work + u"/k-2.txt"_qs));
    }

    // Versions A and B of one quiz: the same words in other places, each key
    // its own sheet's, each kept under the quiz's one number with its letter,
    // and a result recorded on B pointing at B's words.
    void versionsInTheirFilesAndHistory() {
        const QString work = folder(u"versions"_qs);
        Run run = sorivan({u"--count"_qs, u"20"_qs, u"--versions"_qs, u"2"_qs, u"--quizzes"_qs,
                           u"2"_qs, u"--output"_qs, work + u"/q.txt"_qs, list},
                          work);
        QCOMPARE(run.status, 0);
        QCOMPARE(QDir(work).entryList({u"*.txt"_qs}, QDir::Files, QDir::Name),
                 (QStringList{u"q-1A.txt"_qs, u"q-1B.txt"_qs, u"q-2A.txt"_qs, u"q-2B.txt"_qs}));
        const std::map<QString, QString> readings = readingsOf(list);
        for (const QString& quiz : {u"1"_qs, u"2"_qs}) {
            const TextSheet a = readSheet(work + u"/q-"_qs + quiz + u"A.txt"_qs);
            const TextSheet b = readSheet(work + u"/q-"_qs + quiz + u"B.txt"_qs);
            QCOMPARE(a.questions.size(), 20);
            QCOMPARE(QSet<QString>(a.questions.begin(), a.questions.end()),
                     QSet<QString>(b.questions.begin(), b.questions.end()));
            for (int i = 0; i < 20; ++i)
                QVERIFY2(a.questions[i] != b.questions[i], qPrintable(a.questions[i]));
            for (const TextSheet* sheet : {&a, &b}) {
                for (int n = 1; n <= 20; ++n) {
                    QCOMPARE(sheet->asked.at(n), sheet->questions[n - 1]);
                    QCOMPARE(sheet->answers.at(n), readings.at(sheet->questions[n - 1]));
                }
            }
            QCOMPARE(a.stamp, u"No. %1 A"_qs.arg(quiz));
            QCOMPARE(b.stamp, u"No. %1 B"_qs.arg(quiz));
        }

        run = sorivan({u"--list-quizzes"_qs}, work);
        const QStringList listed = run.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(listed.size(), 5);
        QVERIFY2(listed[1].startsWith(u"2 A\t"_qs) && listed[2].startsWith(u"2 B\t"_qs) &&
                     listed[3].startsWith(u"1 A\t"_qs) && listed[4].startsWith(u"1 B\t"_qs),
                 qPrintable(run.out));

        // The first question of B missed: B's first word comes back, not A's.
        run = sorivan({u"--record"_qs, u"1B"_qs, u"--wrong"_qs, u"1"_qs}, work);
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.startsWith(u"No. 1 B: 20 問中 1 問"_qs), qPrintable(run.out));
        QCOMPARE(sorivan({u"--count"_qs, u"1"_qs, u"--missed"_qs, u"--no-history"_qs,
                          u"--output"_qs, work + u"/m.txt"_qs, list},
                         work)
                     .status,
                 0);
        QCOMPARE(readSheet(work + u"/m.txt"_qs).questions,
                 QStringList{readSheet(work + u"/q-1B.txt"_qs).questions[0]});
    }

    // In one PDF, each version's number and letter on its first page.
    void versionsInOnePdf() {
        const QString work = folder(u"versions-pdf"_qs);
        QCOMPARE(
            sorivan({u"--count"_qs, u"8"_qs, u"--writing"_qs, u"--versions"_qs, u"3"_qs,
                     u"--layout"_qs, u"vertical"_qs, u"--output"_qs, work + u"/v.pdf"_qs, list},
                    work)
                .status,
            0);
        QCOMPARE(QDir(work).entryList(QDir::Files), QStringList{u"v.pdf"_qs});
        // The number column, upright, reads in drawing order as No., 1, A.
        QStringList pages = pdfToText(work + u"/v.pdf"_qs, {u"-raw"_qs})
                                .remove(QRegularExpression(u"[ \n]+"_qs))
                                .split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 6); // each version's sheet and its key
        QVERIFY2(pages[0].contains(u"No.1A"_qs), qPrintable(pages[0]));
        QVERIFY2(pages[2].contains(u"No.1B"_qs), qPrintable(pages[2]));
        QVERIFY2(pages[4].contains(u"No.1C"_qs), qPrintable(pages[4]));
        QVERIFY(!pages[0].contains(u"版"_qs));
    }

    // Versions A and B of 20 questions on one B4 sheet to cut, the keys on
    // the next.
    void versionsTwoUpOnB4() {
        const QString work = folder(u"two-up"_qs);
        QCOMPARE(sorivan({u"--count"_qs, u"20"_qs, u"--writing"_qs, u"--versions"_qs, u"2"_qs,
                          u"--two-up"_qs, u"--layout"_qs, u"vertical"_qs, u"--paper"_qs, u"B4"_qs,
                          u"--output"_qs, work + u"/ab.pdf"_qs, list},
                         work)
                     .status,
                 0);
        const QStringList pages = pdfToText(work + u"/ab.pdf"_qs).split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 2);
        const QString raw =
            pdfToText(work + u"/ab.pdf"_qs, {u"-raw"_qs}).remove(QRegularExpression(u"[ \\n]+"_qs));
        QVERIFY2(raw.contains(u"No.1A"_qs) && raw.contains(u"No.1B"_qs), qPrintable(raw));
        const QStringList rawPages = raw.split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(rawPages.size(), 2);
        QCOMPARE(rawPages[1].count(u"解答"_qs), 2);
        const QString info = [&] {
            QProcess pdfinfo;
            pdfinfo.start(u"pdfinfo"_qs, {work + u"/ab.pdf"_qs});
            pdfinfo.waitForFinished(60000);
            return QString::fromUtf8(pdfinfo.readAllStandardOutput());
        }();
        QVERIFY2(info.contains(u"1032 x 729"_qs), qPrintable(info)); // B4 landscape
    }

    // One quiz in two versions into .txt: both files, each its own. A word
    // missed on one version is missed, whatever the other's result and in
    // whichever order they are recorded; the versions are one sitting, due
    // again as one.
    void versionsAreOneSitting_data() {
        QTest::addColumn<QStringList>("order"); // the versions, in the order recorded
        QTest::newRow("A, then B") << QStringList{u"A"_qs, u"B"_qs};
        QTest::newRow("B, then A") << QStringList{u"B"_qs, u"A"_qs};
    }

    void versionsAreOneSitting() {
        QFETCH(QStringList, order);
        const QString work = folder(u"sitting-"_qs + order.join(QString()));
        QCOMPARE(sorivan({u"--count"_qs, u"5"_qs, u"--versions"_qs, u"2"_qs, u"--output"_qs,
                          work + u"/ver.txt"_qs, list},
                         work)
                     .status,
                 0);
        QCOMPARE(QDir(work).entryList({u"*.txt"_qs}, QDir::Files, QDir::Name),
                 (QStringList{u"ver-1A.txt"_qs, u"ver-1B.txt"_qs}));
        const TextSheet a = readSheet(work + u"/ver-1A.txt"_qs);
        QVERIFY(a.questions != readSheet(work + u"/ver-1B.txt"_qs).questions);
        // The number alone does not say which version's marks these are.
        Run run = sorivan({u"--record"_qs, u"1"_qs, u"--wrong"_qs, u"1"_qs}, work);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(u"1A, 1B"_qs), qPrintable(run.err));
        QCOMPARE(sorivan({u"--record"_qs, u"1C"_qs, u"--wrong"_qs, u"none"_qs}, work).status, 1);
        for (const QString& version : order)
            QCOMPARE(sorivan({u"--record"_qs, u"1"_qs + version.toLower(), u"--wrong"_qs,
                              version == u"A"_qs ? u"1"_qs : u"none"_qs},
                             work)
                         .status,
                     0);
        run = sorivan({u"--count"_qs, u"1"_qs, u"--missed"_qs, u"--no-history"_qs, u"--output"_qs,
                       work + u"/m.txt"_qs, list},
                      work);
        QCOMPARE(run.status, 0);
        QCOMPARE(readSheet(work + u"/m.txt"_qs).questions, QStringList{a.questions[0]});

        // A day on, the word missed is due, asked once in all.
        sqlite3* db = nullptr;
        const QByteArray file = QFile::encodeName(work + u"/data/sorivan/history.sqlite3"_qs);
        QCOMPARE(sqlite3_open(file.constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db,
                              "UPDATE quiz SET made_at = "
                              "strftime('%Y-%m-%d %H:%M', 'now', 'localtime', '-1 days')",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
        run = sorivan({u"--list-due"_qs}, work);
        const QStringList due = run.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(due.size(), 2);
        QVERIFY2(due[1].startsWith(a.questions[0] + u'\t'), qPrintable(run.out));
        QCOMPARE(due[1].section(u'\t', 5, 5), u"1"_qs);
    }

    // A version of a later quiz names its quiz's own start: --seed with it
    // makes that version again.
    void aLaterQuizsVersionIsMadeAgainFromItsStart() {
        const QString work = folder(u"later-start"_qs);
        QCOMPARE(sorivan({u"--count"_qs, u"6"_qs, u"--seed"_qs, u"11"_qs, u"--quizzes"_qs, u"2"_qs,
                          u"--versions"_qs, u"2"_qs, u"--output"_qs, work + u"/s.txt"_qs, list},
                         work)
                     .status,
                 0);
        const TextSheet later = readSheet(work + u"/s-2B.txt"_qs);
        static const QRegularExpression stamp(u"^No\\. 2 B  乱数 (\\d+)$"_qs);
        const auto start = stamp.match(later.stamp);
        QVERIFY2(start.hasMatch(), qPrintable(later.stamp));
        QVERIFY(start.captured(1) != u"11"_qs);
        QCOMPARE(
            sorivan({u"--count"_qs, u"6"_qs, u"--seed"_qs, start.captured(1), u"--versions"_qs,
                     u"2"_qs, u"--no-history"_qs, u"--output"_qs, work + u"/again.txt"_qs, list},
                    work)
                .status,
            0);
        const TextSheet again = readSheet(work + u"/again-1B.txt"_qs);
        QCOMPARE(again.questions, later.questions);
        QCOMPARE(again.stamp, u"B 版  乱数 "_qs + start.captured(1));
    }

    // Two-up holds one quiz's versions a sheet, the odd one twice; never
    // two quizzes' versions on one sheet.
    void twoUpKeepsEachQuizToItsSheets() {
        const QString work = folder(u"two-up-quizzes"_qs);
        QCOMPARE(sorivan({u"--count"_qs, u"4"_qs, u"--quizzes"_qs, u"2"_qs, u"--versions"_qs,
                          u"3"_qs, u"--two-up"_qs, u"--layout"_qs, u"vertical"_qs, u"--output"_qs,
                          work + u"/t.pdf"_qs, list},
                         work)
                     .status,
                 0);
        QStringList sheets;
        // The number column, upright, reads in drawing order as No., 1, A.
        for (const QString& page : pdfToText(work + u"/t.pdf"_qs, {u"-raw"_qs})
                                       .remove(QRegularExpression(u"[ \n]+"_qs))
                                       .split(u'\f', Qt::SkipEmptyParts)) {
            static const QRegularExpression number(u"No\\.(\\d+)([A-C])"_qs);
            QStringList halves;
            for (auto m = number.globalMatch(page); m.hasNext();) {
                const auto found = m.next();
                halves << found.captured(1) + u' ' + found.captured(2);
            }
            halves.sort();
            sheets << halves.join(u'|');
        }
        // Each sheet's questions, then their keys.
        QCOMPARE(sheets, (QStringList{u"1 A|1 B"_qs, u"1 A|1 B"_qs, u"1 C|1 C"_qs, u"1 C|1 C"_qs,
                                      u"2 A|2 B"_qs, u"2 A|2 B"_qs, u"2 C|2 C"_qs, u"2 C|2 C"_qs}));
    }

    // A version too long for its half is refused, saying how many questions
    // do fit, rather than cut across two sheets.
    void twoUpNeverSplitsAQuiz() {
        const QString work = folder(u"two-up-long"_qs);
        const Run run = sorivan({u"--count"_qs, u"20"_qs, u"--versions"_qs, u"2"_qs, u"--two-up"_qs,
                                 u"--paper"_qs, u"B4"_qs, u"--layout"_qs, u"vertical"_qs,
                                 u"--output"_qs, work + u"/long.pdf"_qs,
                                 QStringLiteral(SORIVAN_EXAMPLES) + u"/sentences.csv"_qs},
                                work);
        QCOMPARE(run.status, 1);
        static const QRegularExpression said(u"20 問のうち入るのは (\\d+) 問まで"_qs);
        const auto fits = said.match(run.err);
        QVERIFY2(fits.hasMatch(), qPrintable(run.err));
        QVERIFY(fits.captured(1).toInt() > 0 && fits.captured(1).toInt() < 20);
        QVERIFY(!QFile::exists(work + u"/long.pdf"_qs));
        // The count it names is the first sheet's it could not hold; another
        // version's order may hold fewer, and is named in turn. Each count
        // named is smaller, and the last one named fits.
        int count = fits.captured(1).toInt();
        for (int tries = 0;; ++tries) {
            QVERIFY(tries < 4);
            const Run again = sorivan(
                {u"--count"_qs, QString::number(count), u"--versions"_qs, u"2"_qs, u"--two-up"_qs,
                 u"--paper"_qs, u"B4"_qs, u"--layout"_qs, u"vertical"_qs, u"--output"_qs,
                 work + u"/fits.pdf"_qs, QStringLiteral(SORIVAN_EXAMPLES) + u"/sentences.csv"_qs},
                work);
            if (again.status == 0)
                break;
            const auto fewer = said.match(QString(again.err).replace(
                QString::number(count) + u" 問のうち"_qs, u"20 問のうち"_qs));
            QVERIFY2(fewer.hasMatch(), qPrintable(again.err));
            QVERIFY(fewer.captured(1).toInt() < count);
            count = fewer.captured(1).toInt();
        }
    }

    // The text sheet in a PDF: every page, the pupils' and the key's, with
    // its quiz's number and version.
    void everyTextPageNamesItsVersion() {
        const QString work = folder(u"text-pages"_qs);
        QCOMPARE(sorivan({u"--count"_qs, u"20"_qs, u"--versions"_qs, u"2"_qs, u"--layout"_qs,
                          u"text"_qs, u"--output"_qs, work + u"/t.pdf"_qs, list},
                         work)
                     .status,
                 0);
        const QStringList pages = pdfToText(work + u"/t.pdf"_qs).split(u'\f', Qt::SkipEmptyParts);
        QVERIFY(pages.size() >= 4);
        int a = 0;
        int b = 0;
        for (const QString& page : pages) {
            const bool isA = page.contains(u"No. 1 A"_qs);
            const bool isB = page.contains(u"No. 1 B"_qs);
            QVERIFY2(isA != isB, qPrintable(page));
            (isA ? a : b) += 1;
        }
        QCOMPARE(a, b);
    }

    // Missed words come back once their day has come, hardest first, then
    // the range fills the quiz; --list-due names them with step and dates.
    void reviewOnSchedule() {
        const QString work = folder(u"review"_qs);
        QCOMPARE(sorivan({u"--count"_qs, u"5"_qs, u"--output"_qs, work + u"/a.txt"_qs, list}, work)
                     .status,
                 0);
        const QStringList first = readSheet(work + u"/a.txt"_qs).questions;
        QCOMPARE(sorivan({u"--record"_qs, u"1"_qs, u"--wrong"_qs, u"1,3"_qs}, work).status, 0);
        // The third word asked alone, and missed again.
        const QString text = sorivan::files::toQString(readFile(list).toStdString());
        int row = 0;
        const QStringList lines = text.split(QRegularExpression(u"\r?\n"_qs));
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].section(u',', 0, 0) == first[2])
                row = i + 1;
        QVERIFY(row > 0);
        QCOMPARE(sorivan({u"--count"_qs, u"1"_qs, u"--rows"_qs, QString::number(row),
                          u"--output"_qs, work + u"/b.txt"_qs, list},
                         work)
                     .status,
                 0);
        QCOMPARE(sorivan({u"--record"_qs, u"2"_qs, u"--wrong"_qs, u"1"_qs}, work).status, 0);

        // Asked today: not due before tomorrow.
        Run run = sorivan({u"--list-due"_qs}, work);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out.split(u'\n', Qt::SkipEmptyParts).size(), 1);
        run = sorivan(
            {u"--count"_qs, u"4"_qs, u"--review"_qs, u"--output"_qs, work + u"/r.txt"_qs, list},
            work);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(u"--review"_qs), qPrintable(run.err));

        // Two days on, as the history's own dates tell it.
        sqlite3* db = nullptr;
        const QByteArray file = QFile::encodeName(work + u"/data/sorivan/history.sqlite3"_qs);
        QCOMPARE(sqlite3_open(file.constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db,
                              "UPDATE quiz SET made_at = "
                              "strftime('%Y-%m-%d %H:%M', 'now', 'localtime', '-2 days')",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
        run = sorivan({u"--list-due"_qs}, work);
        QCOMPARE(run.status, 0);
        const QStringList due = run.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(due.size(), 3);
        QVERIFY2(due[1].startsWith(first[2] + u'\t'), qPrintable(run.out));
        QCOMPARE(due[1].section(u'\t', 2, 2), u"1日"_qs);
        QCOMPARE(due[1].section(u'\t', 5, 5), u"2"_qs);
        QVERIFY2(due[2].startsWith(first[0] + u'\t'), qPrintable(run.out));
        QCOMPARE(due[2].section(u'\t', 5, 5), u"1"_qs);

        run = sorivan({u"--count"_qs, u"4"_qs, u"--review"_qs, u"--no-history"_qs, u"--output"_qs,
                       work + u"/r.txt"_qs, list},
                      work);
        QCOMPARE(run.status, 0);
        const QStringList asked = readSheet(work + u"/r.txt"_qs).questions;
        QCOMPARE(asked.size(), 4);
        QCOMPARE(asked[0], first[2]);
        QCOMPARE(asked[1], first[0]);
        QCOMPARE(QSet<QString>(asked.begin(), asked.end()).size(), 4);
        QCOMPARE(sorivan({u"--count"_qs, u"4"_qs, u"--review"_qs, u"--missed"_qs, u"--output"_qs,
                          work + u"/x.txt"_qs, list},
                         work)
                     .status,
                 2);
    }
};

SORIVAN_CORE_TEST_MAIN(TestQuizVariants)

#include "QuizVariantsTest.moc"
