// The batch's practice sheets, run as a child process: the choices it
// reads, the stroke-order face in the PDF, and the one line it prints when
// that face is missing.

#include "ChildProcess.h"
#include "CoreTestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace sorivan::tests;

namespace {

// Both paths come from build-time macros, and every run built by practice() reads the fixture list
// words5.csv.
const QString Binary = QStringLiteral(SORIVAN_BINARY);
const QString Fixtures = QStringLiteral(SORIVAN_FIXTURES);

// Runs a tool with this process's environment and returns its standard output as UTF-8, waiting up
// to 60 seconds. If the tool cannot start or does not finish, the result may be empty or partial,
// so the callers' contains() checks fail instead of hanging.
QString output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class PracticeBatchTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Starts as a copy of the system environment, and initTestCase points it at the temporary
    // directory. Every child run gets it, or a copy of it that hides fonts.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    Run sorivan(const QStringList& arguments, const QProcessEnvironment& env) {
        return runChild(Binary, arguments, env);
    }

    // Extra options go between --count and --output so the list stays last. For example,
    // practice(pdf, {"--trace", "11"}) gives --layout practice --count 5 --trace 11 --output pdf
    // …/words5.csv.
    QStringList practice(const QString& pdf, const QStringList& more = {}) {
        return QStringList{u"--layout"_qs, u"practice"_qs, u"--count"_qs, u"5"_qs} + more +
               QStringList{u"--output"_qs, pdf, Fixtures + u"/words5.csv"_qs};
    }

private slots:
    // qputenv changes this process and the tools output() starts, such as fc-list and pdffonts.
    // environment.insert changes only the sorivan children, so both are needed to keep caches and
    // history inside dir.
    void initTestCase() {
        QVERIFY(dir.isValid());
        // The font and PDF tools run here too: none of them may write the user's caches.
        qputenv("HOME", dir.path().toLocal8Bit());
        qputenv("XDG_CACHE_HOME", dir.filePath(u"cache"_qs).toLocal8Bit());
        environment.insert(u"HOME"_qs, dir.path());
        environment.insert(u"XDG_CONFIG_HOME"_qs, dir.filePath(u"config"_qs));
        environment.insert(u"XDG_DATA_HOME"_qs, dir.filePath(u"data"_qs));
        environment.insert(u"XDG_RUNTIME_DIR"_qs, dir.path());
        environment.insert(u"XDG_CACHE_HOME"_qs, dir.filePath(u"cache"_qs));
        // With DISPLAY removed, the child cannot reach a display and has to work headless.
        environment.remove(u"DISPLAY"_qs);
    }

    // Each row gives a whole argument list and a piece of text that must appear in stderr. The
    // relative out/p.pdf is never written, because each row must be refused first.
    void refusesWhatItCannotDraw_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("err");
        const QString pdf = u"out/p.pdf"_qs;
        const QString list = Fixtures + u"/words5.csv"_qs;
        QTest::newRow("into text")
            << QStringList{u"--layout"_qs, u"practice"_qs, u"--count"_qs, u"3"_qs,
                           u"--output"_qs, u"p.txt"_qs,    list}
            << u"--layout practice needs a .pdf output"_qs;
        QTest::newRow("trace 11") << practice(pdf, {u"--trace"_qs, u"11"_qs})
                                  << u"--trace must be a whole number from 0 to 10"_qs;
        QTest::newRow("grey 70") << practice(pdf, {u"--grey"_qs, u"70"_qs})
                                 << u"--grey must be a whole number from 5 to 60"_qs;
        // Only the message prefix is checked, because a non-number gets the same opening as an
        // out-of-range number.
        QTest::newRow("grey a word")
            << practice(pdf, {u"--grey"_qs, u"light"_qs}) << u"--grey must be"_qs;
        QTest::newRow("direction up") << practice(pdf, {u"--direction"_qs, u"up"_qs})
                                      << u"--direction must be vertical or horizontal"_qs;
        QTest::newRow("trace on a quiz")
            << QStringList{u"--layout"_qs, u"vertical"_qs, u"--trace"_qs, u"2"_qs, u"--count"_qs,
                           u"3"_qs,        u"--output"_qs, pdf,           list}
            << u"--trace is for --layout practice"_qs;
        QTest::newRow("versions") << practice(pdf, {u"--versions"_qs, u"2"_qs})
                                  << u"--versions is not for --layout practice"_qs;
        QTest::newRow("unknown layout")
            << QStringList{u"--layout"_qs, u"grid"_qs, u"--count"_qs, u"3"_qs,
                           u"--output"_qs, pdf,        list}
            << u"--layout must be text, vertical or practice"_qs;
    }

    // Every refusal must exit with status 2, and stderr is printed when the expected text is
    // missing.
    void refusesWhatItCannotDraw() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, err);
        const Run run = sorivan(arguments, environment);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
    }

    // Each range's ends are taken as well as refused past them.
    void takesTheEndsOfEachRange() {
        const struct {
            QStringList more;
        } cases[] = {
            {{u"--trace"_qs, u"10"_qs}},
            {{u"--trace"_qs, u"0"_qs}},
            {{u"--grey"_qs, u"60"_qs}},
            {{u"--grey"_qs, u"5"_qs}},
        };
        // k gives each case its own file, ends-1 to ends-4, so an earlier case's PDF cannot
        // satisfy the exists check.
        int k = 0;
        for (const auto& c : cases) {
            const QString pdf = dir.filePath(QStringLiteral("ends-%1.pdf").arg(++k));
            const Run run = sorivan(practice(pdf, c.more), environment);
            QVERIFY2(run.status == 0, qPrintable(c.more.join(u' ') + u": "_qs + run.err));
            QVERIFY(QFile::exists(pdf));
        }
    }

    // The week's words on one page, the models in the stroke-order face,
    // and no quiz kept in the history for a sheet nobody marks.
    void writesTheSheet() {
        // fc-list filtered by family prints nothing when the face is absent, so the test is
        // skipped rather than failed.
        if (!output(u"fc-list"_qs, {u":family=KanjiStrokeOrders"_qs}).contains(u"KanjiStroke"_qs))
            QSKIP("fonts-kanjistrokeorders is not installed");
        const QString pdf = dir.filePath(u"week.pdf"_qs);
        // Every chosen value lies inside its range: trace 2 of 0–10 and grey 30 of 5–60.
        const Run run = sorivan(practice(pdf, {u"--direction"_qs, u"horizontal"_qs, u"--trace"_qs,
                                               u"2"_qs, u"--grey"_qs, u"30"_qs}),
                                environment);
        QCOMPARE(run.status, 0);
        // An empty stderr shows that the missing-face line was not printed when the face is
        // installed.
        QCOMPARE(run.err, QString());
        const QString fonts = output(u"pdffonts"_qs, {pdf});
        QVERIFY2(fonts.contains(u"KanjiStrokeOrders"_qs), qPrintable(fonts));
        // pdfinfo reports the page size in points, and A4 must be 595 by 842.
        QVERIFY(output(u"pdfinfo"_qs, {pdf}).contains(u"595 x 842 pts (A4)"_qs));
        const QString text = output(u"pdftotext"_qs, {pdf, u"-"_qs});
        for (const QString& word :
             {u"漢字"_qs, u"がっこう"_qs, u"図書館"_qs, u"しゅくだい"_qs, u"名前"_qs})
            QVERIFY2(text.contains(word), qPrintable(word));
        // XDG_DATA_HOME points the child at dir/data, so any history the practice run kept would
        // appear at this path.
        QVERIFY(!QFile::exists(dir.filePath(u"data/sorivan/history.sqlite3"_qs)));
    }

    // A row asked inside its sentence is practised as the list writes its word.
    void practisesTheWordNotItsSentence() {
        const QString list = dir.filePath(u"sentence.csv"_qs);
        {
            QFile file(list);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A row has three fields: word, reading and a sentence in which the asked word is
            // written as [word|reading].
            file.write(u"話す,はなす,友達と電話で[話|はな]した。\n"_qs.toUtf8());
        }
        const QString pdf = dir.filePath(u"sentence.pdf"_qs);
        const Run run =
            sorivan({u"--layout"_qs, u"practice"_qs, u"--direction"_qs, u"horizontal"_qs,
                     u"--count"_qs, u"1"_qs, u"--output"_qs, pdf, list},
                    environment);
        QCOMPARE(run.status, 0);
        const QString text = output(u"pdftotext"_qs, {pdf, u"-"_qs});
        QVERIFY2(text.contains(u"話す"_qs) && text.contains(u"はなす"_qs), qPrintable(text));
        // Text from the sentence that lies outside the bracket must not reach the sheet.
        QVERIFY2(!text.contains(u"友達"_qs), qPrintable(text));
    }

    // With the face hidden from fontconfig the models print in the sheet's
    // face, and one line says what is missing and how to install it.
    void saysWhenTheFaceIsMissing() {
        // Builds a fontconfig file that lists only the directories holding the IPAGothic and
        // IPAMincho matches, with its cache under dir.
        const QString conf = dir.filePath(u"fonts.conf"_qs);
        {
            QFile file(conf);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray dirs;
            for (const QString& face : {u"IPAGothic"_qs, u"IPAMincho"_qs}) {
                // fc-match -f %{file} prints the matched font's path, and canonicalPath turns that
                // into a real directory.
                const QString path =
                    output(u"fc-match"_qs, {u"-f"_qs, u"%{file}"_qs, face}).trimmed();
                QVERIFY(!path.isEmpty());
                dirs += "<dir>" + QFileInfo(path).canonicalPath().toUtf8() + "</dir>\n";
            }
            file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                       "<fontconfig>\n" +
                       dirs + "<cachedir>" + dir.filePath(u"fc-cache"_qs).toUtf8() +
                       "</cachedir>\n</fontconfig>\n");
        }
        // FONTCONFIG_FILE makes fontconfig in the child read only the file written above.
        QProcessEnvironment hidden = environment;
        hidden.insert(u"FONTCONFIG_FILE"_qs, conf);
        // fc-list runs under the same hidden environment. This confirms the stroke-order face is
        // really gone before the sheet is made.
        QProcess list;
        list.setProcessEnvironment(hidden);
        list.start(u"fc-list"_qs, {});
        QVERIFY(list.waitForFinished(60000));
        QVERIFY(!QString::fromUtf8(list.readAllStandardOutput()).contains(u"KanjiStroke"_qs));

        const QString pdf = dir.filePath(u"plain.pdf"_qs);
        // No extra options, so the sheet uses its defaults and only the missing face is being
        // tested.
        const Run run = sorivan(practice(pdf), hidden);
        QCOMPARE(run.status, 0);
        // The whole of stderr must be this one line, with its trailing newline, naming the face
        // and the apt package that installs it.
        QCOMPARE(run.err, u"sorivan: 書き順のフォント KanjiStrokeOrders がないので、お手本は"
                          u"書き順なしで印刷します（apt install fonts-kanjistrokeorders "
                          u"で入ります）\n"_qs);
        const QString fonts = output(u"pdffonts"_qs, {pdf});
        QVERIFY2(!fonts.contains(u"KanjiStrokeOrders"_qs), qPrintable(fonts));
        // IPAGothic embedded in place of the stroke-order face shows that the models printed in
        // the sheet's face.
        QVERIFY2(fonts.contains(u"IPAGothic"_qs), qPrintable(fonts));
    }
};

SORIVAN_CORE_TEST_MAIN(PracticeBatchTest)
#include "PracticeBatchTest.moc"
