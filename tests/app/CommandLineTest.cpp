// The program's command line, run as a child process: usage and exit codes,
// the batch's errors, and quizzes that must equal, byte for byte, what the
// window makes and saves in a fresh run.

#include "ChildProcess.h"
#include "FakeMecabDictionary.h"
#include "ModalDriver.h"
#include "PrivateHome.h"
#include "TestFiles.h"
#include "files/QtCp932.h"
#include "options/FontSubstitutes.h"
#include "widgets/SpinEdit.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace sorivan::windows;

using namespace sorivan::tests;

namespace {

// String-literal macros given at build time: the program under test and the folder of word lists;
// both fixture names hold the same folder.
const QString Binary = QStringLiteral(SORIVAN_BINARY);
const QString Fixtures = QStringLiteral(SORIVAN_FIXTURES);
const QString GuiFixtures = QStringLiteral(SORIVAN_FIXTURES);

// The child gets the test's own home and no display unless one is asked for.
Run runSorivan(const QStringList& arguments, const QProcessEnvironment& environment,
               const QString& workingDirectory = {}) {
    // outputsRefused gives its sub folder as workingDirectory so that relative outputs such as "."
    // and list.txt resolve there; the others pass none.
    return runChild(Binary, arguments, environment, workingDirectory);
}

QProcessEnvironment headless() {
    // Starts from the system environment so PATH and the like stay, then drops every variable that
    // names a platform or a display; runsWithoutADisplay checks that neither is left.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

QStringList files(const QString& folder) {
    // Names of the files and folders directly inside folder, sorted by name, without . and ..; a
    // folder that is not there gives an empty list, so a case can check that nothing was written.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// pdftotext only approximates the spaces, so runs of them count as one, and
// IPAGothic draws U+FF5E with the glyph of U+301C.
QString comparable(QString line) {
    line.replace(QChar(0x301C), QChar(0xFF5E));
    static const QRegularExpression blanks(QStringLiteral("[ \u3000]+"));
    return line.replace(blanks, QStringLiteral(" ")).trimmed();
}

// The lines holding text, page by page.
QList<QStringList> pdfPages(const QString& pdf) {
    // pdftotext ends each page with a form feed, which leaves an empty last piece; dropping it
    // makes the list's size the PDF's page count.
    QStringList pages = pdfToText(pdf, {QStringLiteral("-layout")}).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    QList<QStringList> result;
    for (const QString& page : pages) {
        QStringList lines;
        // Blank lines are dropped on each page so that pages compare with textLines, which drops
        // them too.
        for (const QString& line : page.split(u'\n'))
            if (!comparable(line).isEmpty())
                lines << comparable(line);
        result << lines;
    }
    return result;
}

// The lines holding text of a saved CP932 quiz, decoded as the window does.
QStringList textLines(const QString& txtPath) {
    QStringList lines;
    // The file is read as bytes and decoded by the program's own CP932 converter, so the lines
    // compare with what the window shows; the sheet's lines end in CRLF.
    const QString text = sorivan::files::toQString(readFile(txtPath).toStdString());
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        if (!comparable(line).isEmpty())
            lines << comparable(line);
    return lines;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Headless from the start; initTestCase adds the home and XDG folders, and cases that need a
    // history of their own copy it and change the copy.
    QProcessEnvironment environment = headless();

    QString path(const QString& name) const { return dir.filePath(name); }

    // A fresh folder for one case's output.
    QString folder(const QString& name) {
        // mkpath makes nested names such as usage/help; a folder already there is kept with what
        // it holds, so each case uses a name of its own.
        QDir(dir.path()).mkpath(name);
        return path(name);
    }

    // Built on the first call and reused after: 1999 rows, the highest --count allowed, each word
    // and reading ending in its row number so no two rows are alike, written as raw bytes with
    // CRLF line ends.
    QString bigList() {
        const QString list = path(QStringLiteral("big.csv"));
        if (!QFile::exists(list)) {
            QByteArray bytes;
            for (int row = 1; row <= 1999; ++row)
                bytes += QByteArray("\x8a\xbf\x8e\x9a") + QByteArray::number(row) + "," +
                         QByteArray("\x82\xa9\x82\xf1\x82\xb6") + QByteArray::number(row) + "\r\n";
            // qFail records the failure but the helper still returns the path, so the caller's run
            // then fails on its own.
            if (!writeFile(list, bytes))
                QTest::qFail("big.csv cannot be written", __FILE__, __LINE__);
        }
        return list;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // A failed check in initTestCase stops every case, so a missing binary is reported once,
        // by its path.
        QVERIFY2(QFile::exists(Binary), qPrintable(Binary));
        // One home for every case: history, settings and runtime folder are shared, so cases that
        // count quizzes, such as missedWordsFromTheCommandLine, move XDG_DATA_HOME into a folder
        // of their own.
        environment.insert(QStringLiteral("HOME"), dir.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    }

    // out and err are pieces to look for; an empty QString is contained in any string, so an empty
    // column checks nothing.
    void usageAndExitCodes_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // a piece of standard output
        QTest::addColumn<QString>("err"); // a piece of standard error
        const QString list = GuiFixtures + QStringLiteral("/words10.csv");
        const QString usage = QStringLiteral("Usage: sorivan");
        // Relative "out/" paths are moved into the case's own folder by usageAndExitCodes, so a
        // refused run can be shown to write nothing.
        const QStringList output = {QStringLiteral("--output"), QStringLiteral("out/q.txt")};
        QTest::newRow("help") << QStringList{u"--help"_qs} << 0 << u"--quizzes K"_qs << QString();
        QTest::newRow("-h") << QStringList{u"-h"_qs} << 0 << usage << QString();
        // --help is answered with 0 even beside a --count of 0 that alone would be refused.
        QTest::newRow("help wins over the rest")
            << QStringList{u"--count"_qs, u"0"_qs, u"--help"_qs} << 0 << usage << QString();
        QTest::newRow("version") << QStringList{u"--version"_qs} << 0 << u"sorivan 0."_qs
                                 << QString();
        QTest::newRow("unknown option")
            << QStringList{u"--colour"_qs} << 2 << QString() << u"colour"_qs;
        QTest::newRow("two word lists for the window")
            << QStringList{list, list} << 2 << QString() << u"only one word list can be opened"_qs;
        // 0 lies below the range 1 to 1999 that --count takes.
        QTest::newRow("count 0") << QStringList{u"--count"_qs, u"0"_qs} + output + QStringList{list}
                                 << 2 << QString() << u"1 to 1999"_qs;
        // 2000, "5x" and "1.5" all get this one message: only whole numbers within the range pass.
        const QString countRange = u"--count must be a whole number from 1 to 1999"_qs;
        QTest::newRow("count 2000")
            << QStringList{u"--count"_qs, u"2000"_qs} + output + QStringList{list} << 2 << QString()
            << countRange;
        QTest::newRow("count not a number")
            << QStringList{u"--count"_qs, u"5x"_qs} + output + QStringList{list} << 2 << QString()
            << countRange;
        QTest::newRow("count a decimal")
            << QStringList{u"--count"_qs, u"1.5"_qs} + output + QStringList{list} << 2 << QString()
            << countRange;
        // --count as the last argument has no value to take.
        QTest::newRow("count without its value")
            << QStringList{list, u"--count"_qs} << 2 << QString() << u"value after '--count'"_qs;
        QTest::newRow("quizzes 0")
            << QStringList{u"--count"_qs, u"3"_qs, u"--quizzes"_qs, u"0"_qs} + output +
                   QStringList{list}
            << 2 << QString() << u"--quizzes"_qs;
        QTest::newRow("no output")
            << QStringList{u"--count"_qs, u"3"_qs, list} << 2 << QString() << u"--output"_qs;
        QTest::newRow("empty output")
            << QStringList{u"--count"_qs, u"3"_qs, u"--output"_qs, QString(), list} << 2
            << QString() << u"--output"_qs;
        // --writing belongs to the batch, so without --count the run is refused even with an
        // output and a list.
        QTest::newRow("batch option without count")
            << QStringList{u"--writing"_qs} + output + QStringList{list} << 2 << QString()
            << u"--count"_qs;
        const QString oneList = u"one word list must be given"_qs;
        QTest::newRow("no word list")
            << QStringList{u"--count"_qs, u"3"_qs} + output << 2 << QString() << oneList;
        QTest::newRow("two word lists")
            << QStringList{u"--count"_qs, u"3"_qs} + output + QStringList{list, list} << 2
            << QString() << oneList;
        const QStringList pdf = {u"--count"_qs, u"3"_qs, u"--output"_qs, u"out/q.pdf"_qs, list};
        // The vertical layout draws a PDF, so a .txt output is refused.
        QTest::newRow("vertical into text")
            << QStringList{u"--layout"_qs, u"vertical"_qs, u"--count"_qs, u"3"_qs} + output +
                   QStringList{list}
            << 2 << QString() << u"--layout vertical needs a .pdf"_qs;
        QTest::newRow("unknown layout") << QStringList{u"--layout"_qs, u"diagonal"_qs} + pdf << 2
                                        << QString() << u"--layout"_qs;
        QTest::newRow("Legal is not offered")
            << QStringList{u"--paper"_qs, u"legal"_qs} + pdf << 2 << QString() << u"--paper"_qs;
        QTest::newRow("unknown orientation") << QStringList{u"--orientation"_qs, u"up"_qs} + pdf
                                             << 2 << QString() << u"--orientation"_qs;
        QTest::newRow("face for the text sheet")
            << QStringList{u"--font"_qs, u"IPAMincho"_qs} + pdf << 2 << QString()
            << u"--font is for --layout vertical"_qs;
        // --font with nothing else: the missing --count is reported, not the missing layout.
        QTest::newRow("font given alone") << QStringList{u"--font"_qs, u"IPAMincho"_qs, list} << 2
                                          << QString() << u"--count is missing"_qs;
        // An empty family is refused even with the vertical layout that --font needs.
        QTest::newRow("empty font")
            << QStringList{u"--layout"_qs, u"vertical"_qs, u"--font"_qs, QString()} + pdf << 2
            << QString() << u"--font needs a family"_qs;
        QTest::newRow("layout without count")
            << QStringList{u"--layout"_qs, u"vertical"_qs, u"--output"_qs, u"out/q.pdf"_qs, list}
            << 2 << QString() << u"--count"_qs;
        const QStringList count3{u"--count"_qs, u"3"_qs};
        // "1-x" is no row; the message quotes the item, and for an empty item gives examples of
        // the form instead.
        QTest::newRow("rows not a list")
            << count3 + QStringList{u"--rows"_qs, u"1-x"_qs} + output + QStringList{list} << 2
            << QString() << u"--rows 1-x: \"1-x\" is not a row"_qs;
        QTest::newRow("rows with an empty item")
            << count3 + QStringList{u"--rows"_qs, u"1-10,"_qs} + output + QStringList{list} << 2
            << QString() << u"41-60 or 1-10,31-40,55"_qs;
        // Rows are numbered from 1, so 0-5 is refused.
        QTest::newRow("row 0") << count3 + QStringList{u"--rows"_qs, u"0-5"_qs} + output +
                                      QStringList{list}
                               << 2 << QString() << u"rows count from 1"_qs;
        // A range must go upward: 41-60, not 60-41.
        QTest::newRow("rows backwards")
            << count3 + QStringList{u"--rows"_qs, u"60-41"_qs} + output + QStringList{list} << 2
            << QString() << u"runs backwards"_qs;
        QTest::newRow("rows without count")
            << QStringList{u"--rows"_qs, u"1-3"_qs} + output + QStringList{list} << 2 << QString()
            << u"--count is missing"_qs;
        QTest::newRow("help names no-sentences")
            << QStringList{u"--help"_qs} << 0 << u"--no-sentences every question"_qs << QString();
        QTest::newRow("no-sentences without count")
            << QStringList{u"--no-sentences"_qs} + output + QStringList{list} << 2 << QString()
            << u"--count is missing"_qs;
    }

    // --no-sentences gives, byte for byte, the quizzes of the list without
    // its sentences; without it the same rows are asked in their sentences.
    // --grade draws only the words of those school years, with --rows too,
    // and refuses more questions than they hold, saying how many there are.
    void wordsByGrade() {
        // graded.csv gives each word a school year; the cases rely on year 3 holding exactly three
        // words, as the refusal of four says, and on no word of year 2.
        const QString list = QStringLiteral(SORIVAN_FIXTURES "/graded.csv");
        const QString out = folder(QStringLiteral("grades"));
        struct Case {
            QStringList arguments;
            int status;
            QStringList words; // the words asked, in any order
            QString said;      // on stderr
        } cases[] = {
            {{u"--count"_qs, u"3"_qs, u"--grade"_qs, u"3"_qs},
             0,
             {u"図書館"_qs, u"旅行"_qs, u"自転車"_qs},
             {}},
            {{u"--count"_qs, u"3"_qs, u"--grade"_qs, u"1,7"_qs},
             0,
             {u"人"_qs, u"学校"_qs, u"頬"_qs},
             {}},
            {{u"--count"_qs, u"2"_qs, u"--grade"_qs, u"3-4"_qs, u"--rows"_qs, u"4-5"_qs},
             0,
             {u"旅行"_qs, u"栃木"_qs},
             {}},
            {{u"--count"_qs, u"4"_qs, u"--grade"_qs, u"3"_qs},
             1,
             {},
             u"問題数が出題範囲の語数を超えています！（3年の語は 3 語です）"_qs},
            {{u"--count"_qs, u"1"_qs, u"--grade"_qs, u"2"_qs},
             1,
             {},
             u"2年の語が単語リストにありません"_qs},
            {{u"--count"_qs, u"1"_qs, u"--grade"_qs, u"8"_qs}, 2, {}, u"--grade 8"_qs},
        };
        // Cases in turn: year 3 alone, whose three words are all drawn; the years 1 and 7 as a
        // list; rows 4 and 5 within years 3 to 4; four words from year 3, refused; year 2, which
        // has none; and year 8, outside the years --grade takes, a usage error.
        int k = 0;
        for (const Case& c : cases) {
            // Each case writes its own q1.txt, q2.txt and so on; --no-answers leaves the key off
            // the sheet and --no-history keeps these runs out of the shared history.
            const QString txt = out + QStringLiteral("/q%1.txt").arg(++k);
            const Run run =
                runSorivan(c.arguments + QStringList{u"--no-answers"_qs, u"--no-history"_qs,
                                                     u"--output"_qs, txt, list},
                           environment);
            QCOMPARE(run.status, c.status);
            QVERIFY2(run.err.contains(c.said), qPrintable(run.err));
            if (c.status != 0) {
                // A refused run must leave no sheet behind.
                QVERIFY(!QFile::exists(txt));
                continue;
            }
            QStringList asked;
            // A question's line starts with "("; the word is what follows its first ")", up to the
            // first space and before any "[", and sorting both lists makes the draw's order not
            // matter.
            for (const QString& line : textLines(txt))
                if (line.startsWith(u'('))
                    asked << line.section(u')', 1).section(u' ', 0, 0).section(u'[', 0, 0);
            asked.sort();
            QStringList expected = c.words;
            expected.sort();
            QCOMPARE(asked, expected);
        }
    }

    // --furigana: ruby on the kanji not yet learnt, in the quiz text, never
    // on a reading quiz's target; without the dictionary the sheet keeps the
    // list's own marks and says why.
    void furiganaByGrade() {
        // Two rows: 家族 with kanji of several years in its sentence, and 旅行 whose sentence carries
        // the list's own ruby 《きょうと》 on 京都.
        const QString list = path(QStringLiteral("furigana.csv"));
        QVERIFY(writeFile(list, QStringLiteral("家族,かぞく,家族で自転車を借りる。\n"
                                               "旅行,りょこう,京都《きょうと》へ旅行する。\n")
                                    .toUtf8()));
        const QString out = folder(QStringLiteral("furigana"));
        // Makes two questions from the list into the named file, without key or history, and
        // returns the run with the sheet's text lines joined by newlines.
        const auto run = [&](const QString& name, const QStringList& extra,
                             const QProcessEnvironment& env) {
            const Run made =
                runSorivan(QStringList{u"--count"_qs, u"2"_qs, u"--no-history"_qs,
                                       u"--no-answers"_qs, u"--output"_qs, out + u'/' + name}
                               << extra << list,
                           env);
            return std::make_pair(made, textLines(out + u'/' + name).join(u'\n'));
        };
        // With no --furigana the sheet keeps the list's own ruby, printed in （）, and adds none:
        // 自転車 stays bare.
        const auto [marks, marksText] = run(u"marks.txt"_qs, {}, environment);
        QCOMPARE(marks.status, 0);
        QVERIFY2(marksText.contains(u"京都（きょうと）へ"_qs), qPrintable(marksText));
        QVERIFY2(marksText.contains(u"で自転車を借りる"_qs), qPrintable(marksText));

        QProcessEnvironment env = environment;
        // Without the variable the child uses whatever dictionary it finds for itself; if standard
        // error then names MeCab, the case is skipped rather than failed.
        env.remove(u"SORIVAN_MECAB_DICTIONARY"_qs);
        const auto [grade2, grade2Text] = run(u"grade2.txt"_qs, {u"--furigana"_qs, u"2"_qs}, env);
        if (grade2.err.contains(u"mecab"_qs, Qt::CaseInsensitive))
            QSKIP("MeCab or its dictionary is not installed here");
        // For year 2, ruby goes on each kanji taught later, while the asked word in 〔〕 never gets
        // any.
        QCOMPARE(grade2.status, 0);
        // 自転車 holds 転 (grade 3), 借 is grade 4, 旅 grade 3; 家族 is the target.
        QVERIFY2(grade2Text.contains(u"〔家族〕で自転車（じてんしゃ）を借（か）りる"_qs),
                 qPrintable(grade2Text));
        QVERIFY2(grade2Text.contains(u"京都（きょうと）へ〔旅行〕する"_qs), qPrintable(grade2Text));

        // Secondary school, the top grade, leaves these all to the pupil.
        const auto [grade7, grade7Text] = run(u"grade7.txt"_qs, {u"--furigana"_qs, u"7"_qs}, env);
        QCOMPARE(grade7.status, 0);
        QVERIFY2(grade7Text.contains(u"〔家族〕で自転車を借りる"_qs), qPrintable(grade7Text));

        // A dictionary MeCab cannot use: one line names its files and what is
        // wrong with each, and the sheet keeps the list's own ruby.
        const struct {
            unsigned damage;
            QStringList told;
        } damaged[] = {
            {TruncatedSystem | NoMatrix | EmptySettings,
             {u"sys.dic が途中で切れています"_qs, u"matrix.bin がありません"_qs,
              u"dicrc が空です"_qs}},
            {EucJpSystem, {u"sys.dic は EUC-JP の辞書です"_qs}},
        };
        for (const auto& d : damaged) {
            const QString dictionary = folder(QStringLiteral("dictionary-%1").arg(d.damage));
            writeFakeMecabDictionary(dictionary.toStdString(), d.damage);
            QProcessEnvironment own = env;
            own.insert(u"SORIVAN_MECAB_DICTIONARY"_qs, dictionary);
            const auto [broken, brokenText] = run(QStringLiteral("damaged-%1.txt").arg(d.damage),
                                                  {u"--furigana"_qs, u"all"_qs}, own);
            QCOMPARE(broken.status, 0);
            // However many faults the dictionary has, they are told in a single message.
            QCOMPARE(broken.err.count(u"sorivan: "_qs), 1);
            for (const QString& told : d.told)
                QVERIFY2(broken.err.contains(told), qPrintable(broken.err));
            // A damaged dictionary falls back to the list's own marks, the same text as the run
            // without --furigana.
            QCOMPARE(brokenText, marksText);
        }

        const auto [none, noneText] = run(u"none.txt"_qs, {u"--furigana"_qs, u"none"_qs}, env);
        QCOMPARE(none.status, 0);
        // none drops even the list's own ruby: 京都 is printed bare.
        QVERIFY2(noneText.contains(u"京都へ〔旅行〕"_qs), qPrintable(noneText));

        // A path that does not exist: the message names mecab-ipadic-utf8, and the sheet again
        // keeps the list's marks.
        env.insert(u"SORIVAN_MECAB_DICTIONARY"_qs, u"/nonexistent/sorivan-test/dic"_qs);
        const auto [missing, missingText] =
            run(u"missing.txt"_qs, {u"--furigana"_qs, u"all"_qs}, env);
        QCOMPARE(missing.status, 0);
        QVERIFY2(missing.err.contains(u"mecab-ipadic-utf8"_qs), qPrintable(missing.err));
        QCOMPARE(missingText, marksText);

        // 8 is no grade, so the run is refused as a usage error.
        QCOMPARE(run(u"bad.txt"_qs, {u"--furigana"_qs, u"8"_qs}, env).first.status, 2);
    }

    // A writing quiz writes its asked kanji in kana in another sentence
    // whatever ruby the sheet prints: with other okurigana by the asked
    // word's reading, inside a compound by MeCab; without MeCab the
    // compound is told.
    void writingHidesAnswersInEveryRubyMode() {
        // 書く with its own sentence, 日記 whose sentence writes 書いた, 学校, and 友達 whose sentence holds
        // 小学校, which contains the asked word 学校.
        const QString list = path(QStringLiteral("hidden.csv"));
        QVERIFY(
            writeFile(list, QStringLiteral("書く,かく,手紙を書く。\n日記,にっき,日記を書いた。\n"
                                           "学校,がっこう,学校へ行く。\n"
                                           "友達,ともだち,小学校の友達と遊ぶ。\n")
                                .toUtf8()));
        const QString out = folder(QStringLiteral("hidden"));
        const auto run = [&](const QString& name, const QStringList& extra,
                             const QProcessEnvironment& env) {
            // Four questions, so every row of the list is asked, all as writing questions.
            const Run made =
                runSorivan(QStringList{u"--count"_qs, u"4"_qs, u"--writing"_qs, u"--no-history"_qs,
                                       u"--no-answers"_qs, u"--output"_qs, out + u'/' + name}
                               << extra << list,
                           env);
            return std::make_pair(made, textLines(out + u'/' + name).join(u'\n'));
        };
        QProcessEnvironment noReadings = environment;
        // A dictionary path that is not there, so no reading comes from MeCab.
        noReadings.insert(u"SORIVAN_MECAB_DICTIONARY"_qs, u"/nonexistent/sorivan-test/dic"_qs);
        const auto [missing, missingText] = run(u"missing.txt"_qs, {}, noReadings);
        QCOMPARE(missing.status, 0);
        // Without MeCab 書いた still becomes かいた, from 書く's reading with the other okurigana.
        QVERIFY2(missingText.contains(u"〔にっき〕をかいた。"_qs), qPrintable(missingText));
        // 学校 inside 小学校 has no reading to hide it by, so it is told; ^ and \n$ make the whole of
        // standard error that one line, and \d stands for question numbers the draw decides.
        QVERIFY2(
            missing.err.contains(QRegularExpression(
                u"^sorivan: 問題 \\d の答え「学校」が問題 \\d の例文「小学校」に見えています\n$"_qs)),
            qPrintable(missing.err));

        QProcessEnvironment env = environment;
        env.remove(u"SORIVAN_MECAB_DICTIONARY"_qs);
        // A run with ruby on every kanji, only to learn whether MeCab works here.
        const auto [probe, probeText] = run(u"probe.txt"_qs, {u"--furigana"_qs, u"all"_qs}, env);
        if (probe.err.contains(u"mecab"_qs, Qt::CaseInsensitive))
            QSKIP("MeCab or its dictionary is not installed here");
        // The default, year 2 and none: whichever ruby the sheet prints, the asked kanji in other
        // sentences are in kana, 小学校 included, and nothing is told.
        for (const QStringList& mode : {QStringList{}, QStringList{u"--furigana"_qs, u"2"_qs},
                                        QStringList{u"--furigana"_qs, u"none"_qs}}) {
            const auto [made, text] = run(u"mode.txt"_qs, mode, env);
            QCOMPARE(made.status, 0);
            QVERIFY2(text.contains(u"〔にっき〕をかいた。"_qs), qPrintable(text));
            QVERIFY2(text.contains(u"しょうがっこうの〔ともだち〕と"_qs), qPrintable(text));
            QVERIFY2(!made.err.contains(u"見えています"_qs), qPrintable(made.err));
        }
    }

    void sentencesInTheBatch() {
        // Six words with no sentence column.
        const QByteArray words = QStringLiteral("漢字,かんじ\n旅行,りょこう\n承る,うけたまわる\n"
                                                "時間,じかん\n駅,えき\n弾く,ひく\n")
                                     .toUtf8();
        // The same six with sentences: one quoted for its comma, one with ruby in [承|うけたまわ], one
        // not in Japanese, one with the word already in ［］, and one writing its word as 弾いた.
        const QByteArray withSentences =
            QStringLiteral("漢字,かんじ,漢字を書く。\n旅行,りょこう,\"家族で、旅行に行く。\"\n"
                           "承る,うけたまわる,ご注文を[承|うけたまわ]りました。\n時間,じかん,time\n"
                           "駅,えき,［駅］まで歩く。\n弾く,ひく,ピアノを弾いた。\n")
                .toUtf8();
        const QString bare = path(QStringLiteral("bare.csv"));
        const QString full = path(QStringLiteral("full.csv"));
        QVERIFY(writeFile(bare, words));
        QVERIFY(writeFile(full, withSentences));
        const QString out = folder(QStringLiteral("sentences"));
        // Once for writing quizzes and once for reading quizzes without a key.
        for (const QString& kind : {u"--writing"_qs, u"--no-answers"_qs}) {
            const auto run = [&](const QString& name, const QString& list, bool noSentences) {
                // Two quizzes of all six words, written as name-1.txt and name-2.txt.
                QStringList arguments{u"--count"_qs, u"6"_qs, u"--quizzes"_qs, u"2"_qs, kind};
                if (noSentences)
                    arguments << u"--no-sentences"_qs;
                arguments << u"--output"_qs << out + u'/' + name << list;
                return runSorivan(arguments, environment);
            };
            const Run plain = run(u"plain.txt"_qs, bare, false);
            // The list with sentences under --no-sentences must equal the bare list byte for byte;
            // separate runs giving the same bytes rely on the draw being the same for the same
            // list and options.
            const Run off = run(u"off.txt"_qs, full, true);
            const Run on = run(u"on.txt"_qs, full, false);
            QCOMPARE(plain.status, 0);
            QCOMPARE(off.status, 0);
            QCOMPARE(on.status, 0);
            QCOMPARE(off.err, QString()); // no note about sentences not used
            // With sentences, the rows whose sentence lacks the asked word are told, the list
            // beginning at row 6.
            QVERIFY2(on.err.contains(u"例文に問題の語がない行: 6"_qs), qPrintable(on.err));
            for (const QString& k : {u"-1.txt"_qs, u"-2.txt"_qs}) {
                const QByteArray expected = readFile(out + u"/plain"_qs + k);
                // More than 100 bytes, so two empty or failed sheets cannot pass as equal.
                QVERIFY(expected.size() > 100);
                QCOMPARE(readFile(out + u"/off"_qs + k), expected);
                const QByteArray asked = readFile(out + u"/on"_qs + k);
                // Asked in its sentence, the word stands in 〔〕.
                QVERIFY(asked.contains("\x81\x6b")); // 〔
                // The same rows in the same order: the labels' lines match.
                const QList<QByteArray> a = asked.split('\n');
                const QList<QByteArray> b = expected.split('\n');
                QCOMPARE(a.size(), b.size());
                // Equal first four bytes on every line: the labels stand on the same lines in both
                // sheets.
                for (qsizetype i = 0; i < a.size(); ++i)
                    QCOMPARE(a[i].left(4), b[i].left(4));
            }
        }
    }

    // --title is the sheet's title line, on the text and on the vertical
    // sheet; the answers a writing quiz's sentences still show are told on
    // standard error, the quiz named when there are several.
    void titleAndVisibleAnswers() {
        // Two rows: 電車, and 駅 whose sentence marks it with [] and also holds 自転車.
        const QString list = path(QStringLiteral("trains.csv"));
        QVERIFY(writeFile(list, QStringLiteral("電車,でんしゃ,電車が駅に着いた。\n"
                                               "駅,えき,[駅]まで自転車で行く。\n")
                                    .toUtf8()));
        const QString work = folder(QStringLiteral("title"));
        // Without MeCab nothing reads 自転車, which is then told.
        QProcessEnvironment noReadings = environment;
        noReadings.insert(u"SORIVAN_MECAB_DICTIONARY"_qs, u"/nonexistent/sorivan-test/dic"_qs);
        const QString title = QStringLiteral("第3回 漢字テスト");
        const QStringList common{u"--count"_qs, u"2"_qs, u"--writing"_qs,
                                 u"--title"_qs, title,   u"--no-history"_qs,
                                 u"--output"_qs};
        // Every run takes common, ending in --output, then adds its own output path and the list;
        // this one writes the text sheet.
        const Run text = runSorivan(common + QStringList{work + u"/t.txt"_qs, list}, noReadings);
        QCOMPARE(text.status, 0);
        const QByteArray saved = readFile(work + u"/t.txt"_qs);
        // The sheet's first line: eleven spaces, the title in CP932, then CRLF.
        QVERIFY(saved.startsWith("           " +
                                 QByteArray(sorivan::files::toCp932(title).c_str()) + "\r\n"));
        // 自転車 in 駅's sentence shares 車 with the answer 電車; with no reading for it, it is told in
        // exactly one line.
        QVERIFY2(
            text.err.contains(QRegularExpression(
                u"^sorivan: 問題 \\d の答え「電車」が問題 \\d の例文「自転車」に見えています\n$"_qs)),
            qPrintable(text.err));
        // 電車's own sentence shows both asked words in kana: 電車 in the brackets and 駅 in the plain
        // text.
        QVERIFY(sorivan::files::toQString(saved.toStdString())
                    .contains(u"〔でんしゃ〕がえきに着いた。"_qs));

        const Run two = runSorivan(QStringList{u"--quizzes"_qs, u"2"_qs} + common +
                                       QStringList{work + u"/two.txt"_qs, list},
                                   noReadings);
        QCOMPARE(two.status, 0);
        // With two quizzes the message ends by naming the sheet, here the second.
        QVERIFY2(two.err.contains(u"に見えています（2 番目の問題用紙）"_qs), qPrintable(two.err));

        const Run vertical = runSorivan(QStringList{u"--layout"_qs, u"vertical"_qs} + common +
                                            QStringList{work + u"/v.pdf"_qs, list},
                                        noReadings);
        QCOMPARE(vertical.status, 0);
        QString drawn = pdfToText(work + u"/v.pdf"_qs, {QStringLiteral("-layout")});
        // All whitespace is removed, so only the order of characters counts.
        drawn.remove(QRegularExpression(u"\\s"_qs));
        // pdftotext reads a vertical sheet's characters out of order, but
        // those of one column in their order.
        qsizetype at = 0;
        // Each character of the title must come after the one found before it; indexOf gives -1
        // when it is missing, which fails the check, and the ++ moves the search past the
        // character found.
        for (const QChar c : u"第3回漢字テスト"_qs) {
            at = drawn.indexOf(c, at);
            QVERIFY2(at++ >= 0, qPrintable(drawn));
        }
        // No 小テスト anywhere: the given title replaces the heading rather than standing beside it.
        QVERIFY(!drawn.contains(u"小テスト"_qs));

        // Only a title the sheet can hold.
        for (const QString& wrong : {u"𠮟る"_qs, u"一行目\n二行目"_qs}) {
            const Run refused = runSorivan({u"--count"_qs, u"2"_qs, u"--title"_qs, wrong,
                                            u"--output"_qs, work + u"/x.txt"_qs, list},
                                           noReadings);
            QCOMPARE(refused.status, 2);
            QVERIFY2(refused.err.startsWith(u"sorivan: --title"_qs), qPrintable(refused.err));
        }
        QVERIFY(!QFile::exists(work + u"/x.txt"_qs));
    }

    void usageAndExitCodes() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // The data tag names the folder, such as usage/count 0.
        const QString work = folder(QStringLiteral("usage/%1").arg(QTest::currentDataTag()));
        // Only arguments starting with out/ are moved; the word list keeps its absolute path.
        for (QString& argument : arguments)
            if (argument.startsWith(QStringLiteral("out/")))
                argument = work + u'/' + argument;
        const Run run = runSorivan(arguments, environment);
        QCOMPARE(run.status, status);
        QVERIFY2(run.out.contains(out), qPrintable(run.out));
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
        // Help and version write nothing on standard error.
        if (status == 0) {
            QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        } else {
            QVERIFY2(run.out.isEmpty(), qPrintable(run.out));
            // The reason first, then how the command line goes.
            QVERIFY2(run.err.startsWith(u"sorivan: "_qs) && run.err.contains(u"Usage: sorivan"_qs),
                     qPrintable(run.err));
        }
        // Whether answered or refused, no run may leave anything in its folder.
        QCOMPARE(files(work), QStringList{});
    }

    void batchFailures_data() {
        QTest::addColumn<QStringList>("arguments"); // %1: the case's folder
        QTest::addColumn<QString>("message");       // %1: the case's folder
        QTest::addColumn<QStringList>("left");      // what the folder holds afterwards
        const QString words5 = GuiFixtures + QStringLiteral("/words5.csv");
        // none.csv is never made, so the list cannot be opened.
        QTest::newRow("missing word list")
            << QStringList{u"--count"_qs, u"3"_qs, u"--output"_qs, u"%1/q.txt"_qs,
                           u"%1/none.csv"_qs}
            << u"ファイル %1/none.csv は開けません"_qs << QStringList{};
        // empty.csv is written empty for every case and left only where this column names it.
        QTest::newRow("empty word list")
            << QStringList{u"--count"_qs, u"1"_qs, u"--output"_qs, u"%1/q.txt"_qs,
                           u"%1/empty.csv"_qs}
            << u"データが読み込まれていません！"_qs << QStringList{u"empty.csv"_qs};
        // words5.csv holds five words, one fewer than six.
        QTest::newRow("more questions than words")
            << QStringList{u"--count"_qs, u"6"_qs, u"--output"_qs, u"%1/q.pdf"_qs, words5}
            << u"問題数が元データ数を超えています！"_qs << QStringList{};
        // An output with no extension takes .txt, so the message names q.txt, in a folder that
        // does not exist.
        QTest::newRow("no such output folder")
            << QStringList{u"--count"_qs, u"3"_qs, u"--output"_qs, u"%1/none/q"_qs, words5}
            << u"ファイル %1/none/q.txt を作成できません"_qs << QStringList{};
        // A path ending in a slash has no file name; it is named just as given.
        QTest::newRow("output without a file name")
            << QStringList{u"--count"_qs,  u"2"_qs,        u"--quizzes"_qs, u"2"_qs,
                           u"--output"_qs, u"%1/none/"_qs, words5}
            << u"ファイル %1/none/ を作成できません"_qs << QStringList{};
        // Three quizzes turn quiz.txt into quiz-1.txt to quiz-3.txt; batchFailures makes
        // quiz-2.txt a folder and gives quiz-1.txt old bytes, which must survive although quiz 1
        // comes first.
        QTest::newRow("second of three quizzes can't be written")
            << QStringList{u"--count"_qs,  u"2"_qs,           u"--quizzes"_qs, u"3"_qs,
                           u"--output"_qs, u"%1/quiz.txt"_qs, words5}
            << u"ファイル %1/quiz-2.txt を作成できません"_qs
            << QStringList{u"quiz-1.txt"_qs, u"quiz-2.txt"_qs};
        // Rows 6 to 9 and 20 lie past a list of five.
        QTest::newRow("rows past the word list")
            << QStringList{u"--count"_qs,  u"1"_qs,        u"--rows"_qs, u"6-9,20"_qs,
                           u"--output"_qs, u"%1/q.txt"_qs, words5}
            << u"--rows 6-9,20: none of these rows holds a word of the word list"_qs
            << QStringList{};
        // Rows 4 to 9 of a list of five hold two words, fewer than three questions.
        QTest::newRow("more questions than rows")
            << QStringList{u"--count"_qs,  u"3"_qs,        u"--rows"_qs, u"4-9"_qs,
                           u"--output"_qs, u"%1/q.txt"_qs, words5}
            << u"問題数が出題範囲の語数を超えています！"_qs << QStringList{};
        // A range of 3 words of a list of 5: the range is what is too small.
        QTest::newRow("more questions than the range holds")
            << QStringList{u"--count"_qs,  u"5"_qs,        u"--rows"_qs, u"1-3"_qs,
                           u"--output"_qs, u"%1/q.txt"_qs, words5}
            << u"問題数が出題範囲の語数を超えています！"_qs << QStringList{};
        // The empty list is reported before the rows are looked at.
        QTest::newRow("rows of an empty word list")
            << QStringList{u"--count"_qs,  u"1"_qs,        u"--rows"_qs,      u"1-5"_qs,
                           u"--output"_qs, u"%1/q.txt"_qs, u"%1/empty.csv"_qs}
            << u"データが読み込まれていません！"_qs << QStringList{u"empty.csv"_qs};
        QTest::newRow("PDF of a byte no font can show")
            << QStringList{u"--count"_qs, u"14"_qs, u"--output"_qs, u"%1/q.pdf"_qs,
                           Fixtures + u"/odd-bytes.csv"_qs}
            << u"sorivan: 単語リストの 14 行目のバイト 0x80 は文字ではないので印刷できません\n"_qs
            << QStringList{};
        // Told by the list's line, not the sheet's, and by the quiz that drew it.
        QTest::newRow("a later vertical quiz drawing a byte no font can show")
            << QStringList{u"--count"_qs,  u"3"_qs,        u"--quizzes"_qs,
                           u"15"_qs,       u"--layout"_qs, u"vertical"_qs,
                           u"--output"_qs, u"%1/q.pdf"_qs, Fixtures + u"/odd-bytes.csv"_qs}
            << u"sorivan: 単語リストの 14 行目のバイト 0x80 は文字ではないので印刷できません"
               u"（11 番目の問題用紙）\n"_qs
            << QStringList{};
        // A title the header cannot hold, on a quiz or a sheet to practise on.
        const QString longTitle(500, QChar(0x984C)); // 題
        // 500 copies of 題, too long for the header of both the vertical and the practice layout.
        for (const QString& layout : {u"vertical"_qs, u"practice"_qs})
            QTest::newRow(qPrintable(u"title longer than the %1 header holds"_qs.arg(layout)))
                << QStringList{u"--count"_qs,      u"3"_qs,   u"--layout"_qs, layout,
                               u"--title"_qs,      longTitle, u"--output"_qs, u"%1/q.pdf"_qs,
                               u"--no-history"_qs, words5}
                << u"題名が長すぎて見出しに入りません"_qs << QStringList{};
    }

    void batchFailures() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(QStringList, left);
        const QString work = folder(QStringLiteral("failures/%1").arg(QTest::currentDataTag()));
        // Written for every case and removed again below unless left names it, so the listing
        // compares cleanly.
        QVERIFY(writeFile(work + QStringLiteral("/empty.csv"), {}));
        // An old quiz-1.txt stays as it was, and quiz-2.txt is in the way.
        if (left.contains(QStringLiteral("quiz-2.txt"))) {
            QVERIFY(writeFile(work + QStringLiteral("/quiz-1.txt"), "old\r\n"));
            QVERIFY(QDir(work).mkdir(QStringLiteral("quiz-2.txt")));
        }
        // %1 becomes the case's folder; arguments such as words5.csv's path hold no %1.
        for (QString& argument : arguments)
            argument = argument.arg(work);
        const Run run = runSorivan(arguments, environment);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(message.arg(work)), qPrintable(run.err));
        // Exactly one line on standard error: the message, ending in its newline.
        QVERIFY2(run.err.endsWith(u'\n') && run.err.count(u'\n') == 1, qPrintable(run.err));
        QCOMPARE(run.out, QString());
        if (!left.contains(QStringLiteral("empty.csv")))
            QFile::remove(work + QStringLiteral("/empty.csv"));
        QCOMPARE(files(work), left);
        // quiz-1.txt still holds the bytes written before the run.
        if (left.contains(QStringLiteral("quiz-1.txt")))
            QCOMPARE(readFile(work + QStringLiteral("/quiz-1.txt")), QByteArray("old\r\n"));
    }

    // An output that is a folder, a file that is the word list by any of its
    // names, or two numbered outputs that are one file, is refused before
    // anything is written: run in %1/sub, which holds the list as list.txt, a
    // symbolic and a hard link to it, copies named list-2.txt, w.pdf, q-1.txt
    // and h-1.txt, with q-3.txt a symbolic and h-2.txt a hard link to them,
    // and d-2.txt a link to a d-1.txt not there.
    void outputsRefused_data() {
        QTest::addColumn<QStringList>("arguments"); // %1: the case's folder
        QTest::addColumn<QString>("message");       // %1: the case's folder
        // Messages as the program words them, %1 being the case folder: an output that is a
        // folder, and an output that is the word list being read.
        const QString folder = u"%1 はフォルダなので書き出せません"_qs;
        const QString list = u"ファイル %1 は読み込む単語リストなので書き出せません"_qs;
        // "." from sub is sub itself, named by its full path.
        QTest::newRow(".") << QStringList{u"--output"_qs, u"."_qs, u"list.txt"_qs}
                           << folder.arg(u"%1/sub"_qs);
        // ".." from sub is the case folder.
        QTest::newRow("..") << QStringList{u"--output"_qs, u".."_qs, u"list.txt"_qs}
                            << folder.arg(u"%1"_qs);
        QTest::newRow("dir") << QStringList{u"--output"_qs, u"../sub"_qs, u"list.txt"_qs}
                             << folder.arg(u"%1/sub"_qs);
        // Given with its slash, the folder is named with it.
        QTest::newRow("dir/") << QStringList{u"--output"_qs, u"%1/sub/"_qs, u"list.txt"_qs}
                              << folder.arg(u"%1/sub/"_qs);
        // Several quizzes would number their files, yet a folder as output is still refused.
        QTest::newRow("dir, several quizzes")
            << QStringList{u"--output"_qs, u"%1/sub"_qs, u"--quizzes"_qs, u"2"_qs, u"list.txt"_qs}
            << folder.arg(u"%1/sub"_qs);
        QTest::newRow("the list itself")
            << QStringList{u"--output"_qs, u"list.txt"_qs, u"list.txt"_qs}
            << list.arg(u"%1/sub/list.txt"_qs);
        // A text sheet's output takes .txt in place of another extension, as quiz.doc gives
        // quiz-1.txt elsewhere, so list.csv would be list.txt, the list.
        QTest::newRow("the list by the extension rule")
            << QStringList{u"--output"_qs, u"list.csv"_qs, u"list.txt"_qs}
            << list.arg(u"%1/sub/list.txt"_qs);
        // The same file spelt another way: absolute for the list, relative through .. and . for
        // the output.
        QTest::newRow("the list through another path")
            << QStringList{u"--output"_qs, u"../sub/./list.txt"_qs, u"%1/sub/list.txt"_qs}
            << list.arg(u"%1/sub/list.txt"_qs);
        // link.txt is a symbolic link to list.txt; the message names the output as given.
        QTest::newRow("the list through a symbolic link")
            << QStringList{u"--output"_qs, u"link.txt"_qs, u"list.txt"_qs}
            << list.arg(u"%1/sub/link.txt"_qs);
        // hard.txt shares list.txt's file and is read as the list while list.txt is the output.
        QTest::newRow("the list through a hard link")
            << QStringList{u"--output"_qs, u"list.txt"_qs, u"hard.txt"_qs}
            << list.arg(u"%1/sub/list.txt"_qs);
        // Three quizzes from output "list" would be list-1.txt, list-2.txt and list-3.txt, and the
        // second is the word list.
        QTest::newRow("the list as the second of three")
            << QStringList{u"--quizzes"_qs, u"3"_qs, u"--output"_qs, u"list"_qs, u"list-2.txt"_qs}
            << list.arg(u"%1/sub/list-2.txt"_qs);
        // A PDF output keeps .pdf, and w.pdf is also the list being read.
        QTest::newRow("the list as the PDF")
            << QStringList{u"--output"_qs, u"w.pdf"_qs, u"w.pdf"_qs}
            << list.arg(u"%1/sub/w.pdf"_qs);
        const QString same =
            u"ファイル %1/sub/%2 と %1/sub/%3 は同じファイルなので書き出せません"_qs;
        // q-1.txt to q-3.txt, of which q-3.txt is a symbolic link to q-1.txt.
        QTest::newRow("numbered files one by a symbolic link")
            << QStringList{u"--quizzes"_qs, u"3"_qs, u"--output"_qs, u"q.txt"_qs, u"list.txt"_qs}
            << same.arg(u"%1"_qs, u"q-1.txt"_qs, u"q-3.txt"_qs);
        // h-1.txt and h-2.txt, the second a hard link to the first.
        QTest::newRow("numbered files one by a hard link")
            << QStringList{u"--quizzes"_qs, u"2"_qs, u"--output"_qs, u"h"_qs, u"list.txt"_qs}
            << same.arg(u"%1"_qs, u"h-1.txt"_qs, u"h-2.txt"_qs);
        // d-2.txt links to d-1.txt, which is not there yet; once d-1.txt is written the two are
        // one file.
        QTest::newRow("numbered files one by a link to a file to come")
            << QStringList{u"--quizzes"_qs, u"2"_qs, u"--output"_qs, u"d"_qs, u"list.txt"_qs}
            << same.arg(u"%1"_qs, u"d-1.txt"_qs, u"d-2.txt"_qs);
    }

    void outputsRefused() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // Tags such as ".." make no folder names.
        static int run = 0;
        // Folders refused/1, refused/2 and so on; the static counter runs on across rows.
        const QString work = folder(QStringLiteral("refused/%1").arg(++run));
        const QString sub = work + QStringLiteral("/sub");
        QVERIFY(QDir().mkpath(sub));
        // Every copy holds words5.csv's bytes, so any of them reads as the list and each can be
        // checked unchanged afterwards.
        const QByteArray words = readFile(GuiFixtures + QStringLiteral("/words5.csv"));
        for (const char* name : {"list.txt", "list-2.txt", "w.pdf", "q-1.txt", "h-1.txt"})
            QVERIFY(writeFile(sub + u'/' + QString::fromLatin1(name), words));
        // QFile::link makes only symbolic links, so hard links go through POSIX link(), which
        // gives 0 on success.
        const auto hardLink = [&sub](const char* from, const char* to) {
            return ::link(QFile::encodeName(sub + u'/' + QString::fromLatin1(from)).constData(),
                          QFile::encodeName(sub + u'/' + QString::fromLatin1(to)).constData()) == 0;
        };
        QVERIFY(QFile::link(sub + QStringLiteral("/list.txt"), sub + QStringLiteral("/link.txt")));
        QVERIFY(hardLink("list.txt", "hard.txt"));
        // Relative targets, resolved inside sub where the link lies; d-1.txt is never made.
        QVERIFY(QFile::link(QStringLiteral("q-1.txt"), sub + QStringLiteral("/q-3.txt")));
        QVERIFY(hardLink("h-1.txt", "h-2.txt"));
        QVERIFY(QFile::link(QStringLiteral("d-1.txt"), sub + QStringLiteral("/d-2.txt")));
        // Taken before the run and compared after it.
        const QStringList held = files(sub);
        for (QString& argument : arguments)
            argument = argument.arg(work);
        // --count 3 first, then the case's arguments, run from sub.
        const Run refused =
            runSorivan(QStringList{u"--count"_qs, u"3"_qs} + arguments, environment, sub);
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains(message.arg(work)), qPrintable(refused.err));
        QVERIFY2(refused.err.endsWith(u'\n') && refused.err.count(u'\n') == 1,
                 qPrintable(refused.err));
        QCOMPARE(refused.out, QString());
        // Nothing in sub added, removed or changed.
        QCOMPARE(files(sub), held);
        QCOMPARE(files(work), QStringList{u"sub"_qs});
        // For "..", the .txt rule would give the case folder's own path plus .txt, beside the
        // folder.
        QVERIFY(!QFile::exists(work + QStringLiteral(".txt")));
        for (const QString& name : held)
            if (name != QStringLiteral("d-2.txt"))
                QCOMPARE(readFile(sub + u'/' + name), words);
        // symLinkTarget gives the absolute target even when it is not there, so the dangling link
        // is shown to point where it did.
        QCOMPARE(QFileInfo(sub + QStringLiteral("/d-2.txt")).symLinkTarget(),
                 sub + QStringLiteral("/d-1.txt"));
    }

    // Three presses of "問題作成" in a fresh run of the window, each sheet saved
    // with "保存", against one run of the command line; with --rows, the
    // window's pool chosen from rows clicked on the row numbers.
    void threeQuizzesAsTheWindowSavesThem_data() {
        // writing asks for --writing and the second radio button; answers false gives --no-answers
        // and a click on CheckBox1; rows is a --rows list, or empty for none.
        QTest::addColumn<bool>("writing");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("rows");
        QTest::newRow("reading with answers") << false << true << QString();
        QTest::newRow("writing without answers") << true << false << QString();
        // Cut to the 14 items: 2-5, 9 and 12-14.
        QTest::newRow("reading from rows") << false << true << u"2-5,9,12-20"_qs;
    }

    void threeQuizzesAsTheWindowSavesThem() {
        QFETCH(bool, writing);
        QFETCH(bool, answers);
        QFETCH(QString, rows);
        const QString list = Fixtures + QStringLiteral("/odd-bytes.csv");
        // Spaces in the tag become hyphens for the folder names.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        const QString cli = folder(QStringLiteral("cli-") + tag);
        const QString window = folder(QStringLiteral("window-") + tag);

        QStringList arguments{QStringLiteral("--count"), QStringLiteral("4"),
                              QStringLiteral("--quizzes"), QStringLiteral("3")};
        if (writing)
            arguments << QStringLiteral("--writing");
        if (!answers)
            arguments << QStringLiteral("--no-answers");
        if (!rows.isEmpty())
            arguments << QStringLiteral("--rows") << rows;
        // quiz.doc: three text sheets named quiz-1.txt to quiz-3.txt, the extension replaced.
        arguments << QStringLiteral("--output") << cli + QStringLiteral("/quiz.doc") << list;
        const Run run = runSorivan(arguments, environment);
        QCOMPARE(run.status, 0);
        // The batch says nothing on standard error for this list.
        QCOMPARE(run.err, QString());
        QCOMPARE(files(cli), (QStringList{u"quiz-1.txt"_qs, u"quiz-2.txt"_qs, u"quiz-3.txt"_qs}));

        auto form1 = std::make_unique<TForm1>();
        form1->show();
        QVERIFY(QTest::qWaitForWindowActive(form1.get()));
        {
            // The driver is set up before the click that opens the modal dialog, which then blocks
            // until the driver answers it; done() tells whether every expected dialog came.
            ModalDriver driver;
            driver.typeFileName(QStringLiteral("OpenDialog1"), list);
            QTest::mouseClick(form1->Button1, Qt::LeftButton);
            QVERIFY(driver.done());
        }
        // The spin box's line edit is selected whole and typed over, as a user sets the count to
        // 4.
        QLineEdit* count = form1->SpinEdit1->lineEdit();
        QTest::mouseClick(count, Qt::LeftButton);
        count->selectAll();
        QTest::keyClicks(count, QStringLiteral("4"));
        if (writing)
            form1->RadioButton2->click();
        if (!answers)
            form1->CheckBox1->click();
        if (!rows.isEmpty()) {
            QHeaderView* numbers = form1->StringGrid1->verticalHeader();
            // Scrolls the row into view, then clicks 16 pixels in and 12 below the top of its
            // number; Shift extends the selection from the last click and Control adds to it.
            const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
                form1->StringGrid1->scrollTo(form1->StringGrid1->model()->index(row - 1, 0));
                QTest::mouseClick(numbers->viewport(), Qt::LeftButton, modifiers,
                                  {16, numbers->sectionViewportPosition(row - 1) + 12});
            };
            click(2, Qt::NoModifier);
            click(5, Qt::ShiftModifier);
            click(9, Qt::ControlModifier);
            click(12, Qt::ControlModifier);
            // 12 to 20 with Shift, though the list holds only 14 items, so the pool stops at 14.
            click(20, Qt::ShiftModifier);
            // selectionRangeAction turns the selected rows into the pool: 2 to 5, 9 and 12 to 14.
            form1->selectionRangeAction->trigger();
            QCOMPARE(form1->pool().rows(), (std::vector<int>{2, 3, 4, 5, 9, 12, 13, 14}));
        }
        // One press of Button2 per quiz; the expectations queue in the order the dialogs come:
        // Form2, whose Button2 leads to the save dialog, the file name quiz-k without extension,
        // the information box answered OK, then Form2 again, left with its Button3.
        for (int k = 1; k <= 3; ++k) {
            ModalDriver driver;
            driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
                QTest::mouseClick(static_cast<TForm2*>(w)->Button2, Qt::LeftButton);
            });
            driver.typeFileName(QStringLiteral("SaveDialog1"),
                                QStringLiteral("%1/quiz-%2").arg(window).arg(k));
            driver.answerBox(QStringLiteral("InformationBox"), QStringLiteral("OK"));
            driver.expect(QStringLiteral("Form2"), [](QWidget* w) {
                QTest::mouseClick(static_cast<TForm2*>(w)->Button3, Qt::LeftButton);
            });
            QTest::mouseClick(form1->Button2, Qt::LeftButton);
            // missed() names the expectations that never met their dialog.
            QVERIFY2(driver.done(), qPrintable(driver.missed().join(u',')));
        }
        // All 14 items of the list were loaded.
        QCOMPARE(form1->DataCount(), 14);
        form1.reset();

        for (int k = 1; k <= 3; ++k) {
            const QString name = QStringLiteral("/quiz-%1.txt").arg(k);
            const QByteArray saved = readFile(window + name);
            // More than 100 bytes, so two empty files cannot pass as equal.
            QVERIFY(saved.size() > 100);
            QCOMPARE(readFile(cli + name), saved);
        }
        // The window's conversion is in the bytes: the duplicate code comes
        // back as the one the converter writes, the unmapped byte as it was.
        const QByteArray all = readFile(cli + QStringLiteral("/quiz-1.txt")) +
                               readFile(cli + QStringLiteral("/quiz-2.txt")) +
                               readFile(cli + QStringLiteral("/quiz-3.txt"));
        QVERIFY(!all.contains("\xed\x40"));
    }

    // A list whose line 2 has no kanji: --rows 5 draws its row 5.
    void rowsPastAnEmptyLine() {
        const QString work = folder(QStringLiteral("rows-gap"));
        const Run run = runSorivan({u"--count"_qs, u"1"_qs, u"--rows"_qs, u"5"_qs, u"--output"_qs,
                                    work + u"/q.txt"_qs, Fixtures + u"/gap-line2.csv"_qs},
                                   environment);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        const QString sheet = textLines(work + QStringLiteral("/q.txt")).join(u'\n');
        QVERIFY2(sheet.contains(u"先生"_qs) && !sheet.contains(u"漢字"_qs), qPrintable(sheet));
    }

    void pdfOfOnePage() {
        const QString work = folder(QStringLiteral("pdf-one"));
        const QString list = GuiFixtures + QStringLiteral("/words5.csv");
        // The same five questions once as a PDF and once as text; the text's lines are what the
        // PDF's pages must hold.
        for (const QString& output : {u"q.pdf"_qs, u"q.txt"_qs}) {
            const Run run = runSorivan(
                {u"--count"_qs, u"5"_qs, u"--output"_qs, work + u'/' + output, list}, environment);
            QCOMPARE(run.status, 0);
        }
        // The key from a page of its own (--key-page, the default), so that
        // no heading stands at the foot of the pupils' page; --no-key-page
        // runs it on after the questions, as printing does.
        const QStringList lines = textLines(work + QStringLiteral("/q.txt"));
        qsizetype heading = -1;
        // The key starts at the first line beginning with "[ 解", after at least one line of
        // questions.
        for (qsizetype i = 0; i < lines.size() && heading < 0; ++i)
            if (lines[i].startsWith(u"[ 解"))
                heading = i;
        QVERIFY(heading > 0);
        // The default and an explicit --key-page: two pages, the questions then the key.
        for (const QStringList& options : {QStringList{}, QStringList{u"--key-page"_qs}}) {
            const QString pdf = work + QStringLiteral("/key.pdf");
            QCOMPARE(runSorivan(QStringList{u"--count"_qs, u"5"_qs} + options +
                                    QStringList{u"--output"_qs, pdf, list},
                                environment)
                         .status,
                     0);
            const QList<QStringList> keyed = pdfPages(pdf);
            QCOMPARE(keyed.size(), 2);
            QCOMPARE(keyed[0], lines.mid(0, heading));
            QCOMPARE(keyed[1], lines.mid(heading));
        }
        // --no-key-page: one page holding every line of the text sheet in order.
        QCOMPARE(runSorivan({u"--count"_qs, u"5"_qs, u"--no-key-page"_qs, u"--output"_qs,
                             work + u"/run-on.pdf"_qs, list},
                            environment)
                     .status,
                 0);
        const QList<QStringList> pages = pdfPages(work + QStringLiteral("/run-on.pdf"));
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.front(), lines);
        // Every character of every line, the brackets closing the labels included.
        QVERIFY(pages.front().join(u'\n').contains(QStringLiteral("( 5)")));
        // Only the text sheet has a key to move, and not both ways at once.
        QCOMPARE(runSorivan({u"--count"_qs, u"5"_qs, u"--key-page"_qs, u"--no-key-page"_qs,
                             u"--output"_qs, work + u"/both.pdf"_qs, list},
                            environment)
                     .status,
                 2);
        // --key-page with the vertical layout is refused with 2.
        QCOMPARE(runSorivan({u"--count"_qs, u"5"_qs, u"--layout"_qs, u"vertical"_qs,
                             u"--key-page"_qs, u"--output"_qs, work + u"/v.pdf"_qs, list},
                            environment)
                     .status,
                 2);
    }

    void pdfOfManyPagesAndQuizzes() {
        const QString work = folder(QStringLiteral("pdf-many"));
        // 300 writing questions a quiz and three quizzes, from the 1999-row list.
        const QStringList common{u"--count"_qs,   u"300"_qs, u"--writing"_qs,
                                 u"--quizzes"_qs, u"3"_qs,   u"--output"_qs};
        // .PDF in capitals is still a PDF: one file for all three quizzes, while the .txt run
        // makes q-1.txt to q-3.txt.
        QCOMPARE(
            runSorivan(common + QStringList{work + u"/q.PDF"_qs, bigList()}, environment).status,
            0);
        QCOMPARE(
            runSorivan(common + QStringList{work + u"/q.txt"_qs, bigList()}, environment).status,
            0);
        QCOMPARE(files(work),
                 (QStringList{u"q-1.txt"_qs, u"q-2.txt"_qs, u"q-3.txt"_qs, u"q.PDF"_qs}));

        const QList<QStringList> pages = pdfPages(work + QStringLiteral("/q.PDF"));
        // Each quiz begins on a page of its own; together they hold every line.
        QStringList expected;
        QStringList got;
        int titles = 0;
        for (const QStringList& page : pages) {
            got += page;
            // A page whose first line is the writing quiz's default title starts a quiz.
            titles += page.value(0) == QStringLiteral("小テスト（書き取り）") ? 1 : 0;
        }
        for (int k = 1; k <= 3; ++k)
            expected += textLines(work + QStringLiteral("/q-%1.txt").arg(k));
        // More than six pages, so the quizzes run over several pages each.
        QVERIFY2(pages.size() > 6, qPrintable(QString::number(pages.size())));
        QCOMPARE(titles, 3);
        // The PDF's lines, page after page, equal the three text sheets one after another.
        QCOMPARE(got, expected);
    }

    // The vertical sheet and the papers: each quiz, then its key, on the
    // paper and in the orientation asked for.
    void sheetsOnTheirPaper_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("size"); // pdfinfo's, in points
        // Two quizzes, each followed by its key on a page of its own, make four pages.
        QTest::addColumn<int>("pages");
        // Sizes as pdfinfo gives them; decimals after each figure are allowed by the check, and
        // "b4" in lower case is accepted.
        QTest::newRow("vertical, A4 landscape by default")
            << QStringList{u"--layout"_qs, u"vertical"_qs} << u"842 x 595"_qs << 4;
        QTest::newRow("vertical B5 portrait in Mincho")
            << QStringList{u"--layout"_qs,      u"vertical"_qs, u"--paper"_qs, u"B5"_qs,
                           u"--orientation"_qs, u"portrait"_qs, u"--font"_qs,  u"IPAMincho"_qs}
            << u"516 x 729"_qs << 4;
        QTest::newRow("vertical B4")
            << QStringList{u"--layout"_qs, u"vertical"_qs, u"--paper"_qs, u"b4"_qs}
            << u"1032 x 729"_qs << 4;
        QTest::newRow("text on B5, portrait by default")
            << QStringList{u"--paper"_qs, u"B5"_qs} << u"516 x 729"_qs << 4; // keys on their own
        QTest::newRow("text on A3 landscape")
            << QStringList{u"--layout"_qs, u"text"_qs,          u"--paper"_qs,
                           u"A3"_qs,       u"--orientation"_qs, u"landscape"_qs}
            << u"1191 x 842"_qs << 4;
    }

    // A class's twenty sentence questions on one A4 landscape sheet, in
    // either form and either kind, its key on one more.
    void twentySentencesOnOneSheet() {
        // An example list in the data folder, reached from the fixture folder.
        const QString list = GuiFixtures + u"/../../data/examples/sentences.csv"_qs;
        // Both sentence forms, each with reading and writing questions, each into its own folder.
        for (const QString& form : {u"line"_qs, u"box"_qs})
            for (const bool writing : {false, true}) {
                const QString work = folder(u"twenty/"_qs + form + (writing ? u"w"_qs : u"r"_qs));
                const QString pdf = work + u"/q.pdf"_qs;
                QStringList options{u"--count"_qs,
                                    u"20"_qs,
                                    u"--layout"_qs,
                                    u"vertical"_qs,
                                    u"--sentence-form"_qs,
                                    form,
                                    u"--no-history"_qs,
                                    u"--output"_qs,
                                    pdf};
                if (writing)
                    options << u"--writing"_qs;
                const Run run = runSorivan(options + QStringList{list}, environment);
                QVERIFY2(run.status == 0, qPrintable(run.err));
                QProcess pdfinfo;
                pdfinfo.start(u"pdfinfo"_qs, {pdf});
                QVERIFY(pdfinfo.waitForFinished(60000));
                const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
                // Two pages: the twenty questions on one sheet and the key on the next.
                QVERIFY2(info.contains(QRegularExpression(u"Pages: +2\n"_qs)),
                         qPrintable(form + info));
            }
        // round is neither line nor box.
        const Run refused = runSorivan({u"--count"_qs, u"2"_qs, u"--layout"_qs, u"vertical"_qs,
                                        u"--sentence-form"_qs, u"round"_qs, u"--output"_qs,
                                        folder(u"twenty"_qs) + u"/x.pdf"_qs, list},
                                       environment);
        QVERIFY(refused.status != 0);
        QVERIFY2(refused.err.contains(u"--sentence-form must be line or box"_qs),
                 qPrintable(refused.err));
    }

    void sheetsOnTheirPaper() {
        QFETCH(QStringList, options);
        QFETCH(QString, size);
        QFETCH(int, pages);
        const QString work = folder(QStringLiteral("paper/%1").arg(QTest::currentDataTag()));
        const QString pdf = work + u"/q.pdf"_qs;
        // The case's options come first, then two quizzes of five.
        const Run run =
            runSorivan(options + QStringList{u"--count"_qs, u"5"_qs, u"--quizzes"_qs, u"2"_qs,
                                             u"--output"_qs, pdf, GuiFixtures + u"/words5.csv"_qs},
                       environment);
        QCOMPARE(run.status, 0);
        QProcess pdfinfo;
        pdfinfo.start(u"pdfinfo"_qs, {pdf});
        QVERIFY(pdfinfo.waitForFinished(60000));
        const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
        QVERIFY2(
            info.contains(QRegularExpression(u"Page size: +"_qs + size + u"(\\.\\d+)? pts"_qs)),
            qPrintable(info));
        // %1 is the page count; the \n keeps 4 from matching 40.
        QVERIFY2(info.contains(QRegularExpression(u"Pages: +%1\\n"_qs.arg(pages))),
                 qPrintable(info));
        QProcess pdftotext;
        // Raw text decoded as UTF-8, with every whitespace removed, must hold 名前 somewhere.
        pdftotext.start(u"pdftotext"_qs, {u"-raw"_qs, u"-enc"_qs, u"UTF-8"_qs, pdf, u"-"_qs});
        QVERIFY(pdftotext.waitForFinished(60000));
        static const QRegularExpression blanks(u"\\s"_qs);
        QVERIFY(QString::fromUtf8(pdftotext.readAllStandardOutput())
                    .remove(blanks)
                    .contains(u"名前"_qs));
    }

    // The vertical sheet's face named in any case, into a .PDF in capitals;
    // a face that is not there, or has no kana and kanji to draw the sheet
    // with, refused alike before anything is written.
    void verticalFaces_data() {
        QTest::addColumn<QString>("family");
        // An empty drawnIn means the face is refused.
        QTest::addColumn<QString>("drawnIn"); // empty: refused
        QTest::newRow("not installed") << u"No Such Face"_qs << QString();
        // Installed, but without Japanese.
        QTest::newRow("no Japanese in it") << u"DejaVu Sans"_qs << QString();
        // A family named in any case is matched to the installed face, and pdffonts must list that
        // face's own name.
        QTest::newRow("any case") << u"ipamincho"_qs << u"IPAMincho"_qs;
        QTest::newRow("any case, two words") << u"KLEE one"_qs << u"KleeOne"_qs;
    }

    void verticalFaces() {
        QFETCH(QString, family);
        QFETCH(QString, drawnIn);
        const QString work = folder(QStringLiteral("face/%1").arg(QTest::currentDataTag()));
        const Run run = runSorivan({u"--layout"_qs, u"vertical"_qs, u"--font"_qs, family,
                                    u"--count"_qs, u"3"_qs, u"--output"_qs, work + u"/q.PDF"_qs,
                                    GuiFixtures + u"/words5.csv"_qs},
                                   environment);
        if (drawnIn.isEmpty()) {
            QCOMPARE(run.status, 1);
            // The whole of standard error: one line naming the family as it was given.
            QCOMPARE(run.err, u"sorivan: フォント「%1」がありません\n"_qs.arg(family));
            // Refused before anything is written: the folder stays empty.
            QCOMPARE(files(work), QStringList{});
            return;
        }
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        QCOMPARE(files(work), QStringList{u"q.PDF"_qs});
        QProcess pdffonts;
        // pdffonts lists the fonts the PDF carries.
        pdffonts.start(u"pdffonts"_qs, {work + u"/q.PDF"_qs});
        QVERIFY(pdffonts.waitForFinished(60000));
        const QString fonts = QString::fromUtf8(pdffonts.readAllStandardOutput());
        QVERIFY2(fonts.contains(drawnIn), qPrintable(fonts));
    }

    // No display and no platform named: the batch picks its own.
    void runsWithoutADisplay() {
        const QString work = folder(QStringLiteral("headless"));
        QProcessEnvironment bare = environment;
        // headless() removed both, yet the PDF is written and nothing said.
        QVERIFY(!bare.contains(QStringLiteral("QT_QPA_PLATFORM")));
        QVERIFY(!bare.contains(QStringLiteral("DISPLAY")));
        const Run run = runSorivan({u"--count"_qs, u"2"_qs, u"--output"_qs, work + u"/q.pdf"_qs,
                                    GuiFixtures + u"/words5.csv"_qs},
                                   bare);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        QCOMPARE(files(work), QStringList{u"q.pdf"_qs});
    }

    // The window, with no display and no platform named: one line says what
    // to do, and the program ends with 1 before Qt's platform plugin aborts it.
    void windowWithoutADisplaySaysWhatToDo_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("a word list") << QStringList{GuiFixtures + u"/words5.csv"_qs};
        QTest::newRow("nothing") << QStringList();
    }

    void windowWithoutADisplaySaysWhatToDo() {
        QFETCH(QStringList, arguments);
        // With a list or without one: exit 1, nothing on standard output, one line on standard
        // error naming the offscreen platform and the help.
        const Run run = runSorivan(arguments, environment);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err.count(u'\n'), 1);
        QVERIFY2(run.err.startsWith(u"sorivan: no display"_qs), qPrintable(run.err));
        QVERIFY2(run.err.contains(u"QT_QPA_PLATFORM=offscreen"_qs), qPrintable(run.err));
        QVERIFY2(run.err.contains(u"sorivan --help"_qs), qPrintable(run.err));
    }

    // Make, record, re-test from a script, on a history of the test's own.
    void missedWordsFromTheCommandLine() {
        const QString work = folder(QStringLiteral("missed"));
        QProcessEnvironment own = environment;
        // A data folder of this case's own, so the quizzes start from none.
        own.insert(QStringLiteral("XDG_DATA_HOME"), work + QStringLiteral("/data"));
        const QString list = GuiFixtures + QStringLiteral("/words20.csv");
        const auto sorivan = [&](const QStringList& arguments) {
            return runSorivan(arguments, own);
        };

        // --missed before anything is recorded: refused with 1 and no sheet.
        Run run = sorivan(
            {u"--count"_qs, u"2"_qs, u"--missed"_qs, u"--output"_qs, work + u"/r.txt"_qs, list});
        QCOMPARE(run.status, 1); // nothing recorded yet
        QVERIFY2(run.err.contains(u"--missed"_qs), qPrintable(run.err));
        QVERIFY(!QFile::exists(work + u"/r.txt"_qs));

        // Two kept quizzes of four questions, q-1.txt and q-2.txt, then one run not kept.
        run = sorivan({u"--count"_qs, u"4"_qs, u"--quizzes"_qs, u"2"_qs, u"--output"_qs,
                       work + u"/q.txt"_qs, list});
        QCOMPARE(run.status, 0);
        QCOMPARE(sorivan({u"--count"_qs, u"4"_qs, u"--no-history"_qs, u"--output"_qs,
                          work + u"/n.txt"_qs, list})
                     .status,
                 0);
        run = sorivan({u"--list-quizzes"_qs});
        QCOMPARE(run.status, 0);
        const QStringList listed = run.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(listed.size(), 3); // the heading and two quizzes, the unkept run not among them
        // Newest first: quiz 2, then quiz 1.
        QVERIFY(listed[1].startsWith(u"2\t"_qs) && listed[2].startsWith(u"1\t"_qs));
        QVERIFY(listed[1].contains(u"\t4\twords20.csv\t\t"_qs)); // not recorded; then its start

        // Questions 1 and 3 of the first quiz, as its sheet numbers them.
        QStringList asked;
        // The first four question lines of quiz 1: each starts with "( ", mid(4) skips the
        // four-character label and the word runs to the first space.
        QFile first(work + u"/q-1.txt"_qs);
        QVERIFY(first.open(QIODevice::ReadOnly));
        for (const QByteArray& line : first.readAll().split('\n')) {
            const QString text = sorivan::files::toQString(line.toStdString());
            if (text.startsWith(u"( "_qs) && asked.size() < 4)
                asked << text.mid(4).section(u' ', 0, 0);
        }
        QCOMPARE(asked.size(), 4);

        struct Case {
            QStringList arguments;
            int status;
        };
        // Quiz 1 has four questions, so 9 is past its end; 7 is no quiz; --record without --wrong,
        // a number that is none, and a word list beside --record are usage errors; only the last
        // is recorded.
        const std::vector<Case> cases = {
            {{u"--record"_qs, u"1"_qs, u"--wrong"_qs, u"9"_qs}, 1},    // past the last question
            {{u"--record"_qs, u"7"_qs, u"--wrong"_qs, u"none"_qs}, 1}, // no such quiz
            {{u"--record"_qs, u"1"_qs}, 2},                            // what was missed?
            {{u"--record"_qs, u"x"_qs, u"--wrong"_qs, u"1"_qs}, 2},
            {{u"--record"_qs, u"1"_qs, u"--wrong"_qs, u"1,3"_qs, list}, 2},
            {{u"--record"_qs, u"1"_qs, u"--wrong"_qs, u"1,3"_qs}, 0},
        };
        for (const Case& c : cases)
            QCOMPARE(sorivan(c.arguments).status, c.status);

        // The retest draws from the two words missed, questions 1 and 3, and is not kept, so the
        // history stays as it is.
        run = sorivan({u"--count"_qs, u"2"_qs, u"--missed"_qs, u"--no-history"_qs, u"--output"_qs,
                       work + u"/r.txt"_qs, list});
        QCOMPARE(run.status, 0);
        QFile retest(work + u"/r.txt"_qs);
        QVERIFY(retest.open(QIODevice::ReadOnly));
        const QString sheet = sorivan::files::toQString(retest.readAll().toStdString());
        // asked[0] and asked[2] are questions 1 and 3, the ones recorded as wrong.
        QVERIFY2(sheet.contains(asked[0]) && sheet.contains(asked[2]), qPrintable(sheet));
        QVERIFY(!sheet.contains(asked[1]) && !sheet.contains(asked[3]));
        // Only two words to draw from.
        QCOMPARE(sorivan({u"--count"_qs, u"3"_qs, u"--missed"_qs, u"--output"_qs,
                          work + u"/r3.txt"_qs, list})
                     .status,
                 1);

        // A damaged history: the fault told, no quiz written that is not kept,
        // the file left as it was.
        const QString file = work + u"/data/sorivan/history.sqlite3"_qs;
        // The database and its WAL and shared-memory side files are removed, the side files
        // possibly absent, then 2048 bytes of Z are written where it was.
        QVERIFY(QFile::remove(file));
        QFile::remove(file + u"-wal"_qs);
        QFile::remove(file + u"-shm"_qs);
        QVERIFY(writeFile(file, QByteArray(2048, 'Z')));
        // A kept run must fail when the history cannot be saved: status 1, no sheet written and
        // the damaged bytes untouched.
        run = sorivan({u"--count"_qs, u"2"_qs, u"--output"_qs, work + u"/d.txt"_qs, list});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.startsWith(u"sorivan: 履歴を保存できません: "_qs), qPrintable(run.err));
        QVERIFY(!QFile::exists(work + u"/d.txt"_qs));
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::ReadOnly));
        QCOMPARE(damaged.readAll(), QByteArray(2048, 'Z'));
    }

    // The vertical sheet carries the number its quiz is kept under, beside
    // its title and on its key; without keeping there is none to show.
    void verticalSheetShowsItsNumber() {
        const QString work = folder(QStringLiteral("numbered"));
        QProcessEnvironment own = environment;
        own.insert(QStringLiteral("XDG_DATA_HOME"), work + QStringLiteral("/data"));
        const QString list = GuiFixtures + QStringLiteral("/words20.csv");
        // Three questions, vertical, two quizzes.
        const QStringList vertical = {u"--count"_qs,   u"3"_qs, u"--layout"_qs, u"vertical"_qs,
                                      u"--quizzes"_qs, u"2"_qs, u"--output"_qs};
        QCOMPARE(runSorivan(vertical + QStringList{work + u"/v.pdf"_qs, list}, own).status, 0);
        QCOMPARE(runSorivan(QStringList{u"--no-history"_qs} + vertical +
                                QStringList{work + u"/n.pdf"_qs, list},
                            own)
                     .status,
                 0);
        const Run listed = runSorivan({u"--list-quizzes"_qs}, own);
        const QStringList lines = listed.out.split(u'\n', Qt::SkipEmptyParts);
        // The heading and the two kept quizzes; the unkept run adds none.
        QCOMPARE(lines.size(), 3);
        // On the questions and again on the key, so that keys match their
        // quizzes; upright, it reads in drawing order as No. and the number.
        const QString text = pdfToText(work + u"/v.pdf"_qs, {QStringLiteral("-raw")})
                                 .remove(QRegularExpression(QStringLiteral("\\s+")));
        // Each kept quiz's number, the first column of its listing line, must appear as No. and
        // the number at least twice once whitespace is removed.
        for (const QString& line : lines.mid(1))
            QVERIFY2(text.count(u"No."_qs + line.section(u'\t', 0, 0)) >= 2, qPrintable(text));
        // The unkept sheet shows no No. at all.
        QVERIFY(!pdfToText(work + u"/n.pdf"_qs, {QStringLiteral("-layout")}).contains(u"No."_qs));

        // In the top margin, clear of every character of the sheet: inside
        // the area it stood against the last column's number.
        QProcess bbox;
        // Page 1's words with their boxes; the regex takes xMin, yMin, xMax, yMax and the word's
        // text.
        bbox.start(u"pdftotext"_qs, {u"-bbox"_qs, u"-f"_qs, u"1"_qs, u"-l"_qs, u"1"_qs, u"-enc"_qs,
                                     u"UTF-8"_qs, work + u"/v.pdf"_qs, u"-"_qs});
        QVERIFY(bbox.waitForFinished(60000) && bbox.exitCode() == 0);
        static const QRegularExpression word(QStringLiteral(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        std::vector<QRectF> others;
        std::optional<QRectF> mark;
        for (const QRegularExpressionMatch& m :
             word.globalMatch(QString::fromUtf8(bbox.readAllStandardOutput()))) {
            const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
            // The word that is exactly No. is the mark; every other word is checked against it.
            if (m.captured(5) == u"No."_qs)
                mark = box;
            else
                others.push_back(box);
        }
        QVERIFY(mark);
        // Beside the title at the page's right, the date's size (its short
        // side at least 3 mm), clear of every other character.
        const double pageWidth = 297.0 / 25.4 * 72; // points, A4 landscape
        QVERIFY2(mark->left() > 0.8 * pageWidth, qPrintable(QString::number(mark->left())));
        // 3 mm is about 8.5 points.
        QVERIFY2(std::min(mark->width(), mark->height()) >= 3.0 / 25.4 * 72,
                 qPrintable(QString::number(mark->width())));
        for (const QRectF& other : others)
            QVERIFY(!other.intersects(*mark));
    }
};

int main(int argc, char* argv[]) {
    // Made before QApplication and kept until qExec returns.
    const PrivateHome home;
    // Qt's own dialogs are widgets, so ModalDriver can find them and type into them; set before
    // the application is made.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    // After QApplication exists and before any case runs.
    sorivan::options::registerFontSubstitutes();
    TestCommandLine test;
    // qExec gets argc and argv, so case names and options given to the test binary apply.
    return QTest::qExec(&test, argc, argv);
}

#include "CommandLineTest.moc"
