// The print path the button runs, after the dialog, into a PDF read back
// with pdftotext.

#include "AppTestMain.h"
#include "options/FontSubstitutes.h"
#include "pages/QtPrintSurface.h"
#include "pages/QuizText.h"
#include "pages/SheetPages.h"
#include "pages/SheetPdf.h"
#include "quiz/QuizSheet.h"
#include "text/Cp932.h"
#include "wordlist/WordTable.h"

#include <QFile>
#include <QFont>
#include <QPageRanges>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using sorivan::pages::QtPrintSurface;
using sorivan::pages::QuizText;
using sorivan::quiz::QuizKind;
using sorivan::wordlist::WordTable;

namespace {

// Decodes CP932 bytes to UTF-32 and builds a QString from them; sheet lines are held as CP932
// bytes.
QString toQ(const std::string& cp932) {
    const std::u32string text = sorivan::text::decodeCp932(cp932);
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// Does the reverse of toQ, encoding the text as CP932 so it can be stored in a table cell or
// counted in bytes.
std::string sj(const QString& text) {
    return sorivan::text::encodeCp932(text.toStdU32String());
}

// The quiz text's font as the quiz window sets it.
QFont memoFont() {
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    // Set in pixels, not points; pixelSizedFontPrintsAtFourteenPoints checks how this size comes
    // out on paper.
    font.setPixelSize(19);
    return font;
}

// The text as the quiz window holds a fresh sheet: every line ended.
QString sheetText(const std::vector<std::string>& lines) {
    // Every line gets a trailing '\n', the last one included, because textLines shows that a final
    // break does not add an empty line.
    QString text;
    for (const std::string& line : lines) {
        text += toQ(line) + u'\n';
    }
    return text;
}

// Fills rows 1 to questions of a freshly initialised table, with kanji "漢字N" and reading "かんじN" in
// row N, and composes a reading quiz from all the rows; the returned lines are CP932 bytes.
std::vector<std::string> sheetOf(int questions) {
    WordTable table;
    table.initialise();
    std::vector<int> rows;
    for (int row = 1; row <= questions; ++row) {
        const QString n = QString::number(row);
        table.setCell(WordTable::KanjiCol, row, sj(QStringLiteral("漢字") + n));
        table.setCell(WordTable::ReadingCol, row, sj(QStringLiteral("かんじ") + n));
        rows.push_back(row);
    }
    return sorivan::quiz::composeQuizSheet(rows, QuizKind::Reading, true, table);
}

void setUpPdf(QPrinter& printer, const QString& path) {
    // PDF output lets the printed job be read back with pdftotext; every printer in these tests
    // uses A4.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

QString runPdftotext(const QStringList& arguments) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), arguments);
    // A timeout after 60 s or a non-zero exit throws with the arguments, so a missing or failing
    // tool stops the test rather than yielding empty text.
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0) {
        throw std::runtime_error("pdftotext failed: " + arguments.join(u' ').toStdString());
    }
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// IPAGothic draws U+FF5E with the glyph of U+301C, so either may come back.
// pdftotext -layout only approximates the spaces, so runs of them count as one.
QString comparable(QString line) {
    // U+301C is mapped to U+FF5E so that either of them compares equal to the sheet's text.
    line.replace(QChar(0x301C), QChar(0xFF5E));
    static const QRegularExpression blanks(QStringLiteral("[ \u3000]+"));
    return line.replace(blanks, QStringLiteral(" ")).trimmed();
}

struct Extracted {
    int pages = 0;
    // lines runs across all pages, so a page break cannot hide a lost or doubled line.
    QStringList lines;            // lines holding text, in order
    QList<QStringList> pageLines; // the same, page by page
};

// With -layout, pdftotext keeps each printed line on a line of its own, and "-" sends the text to
// stdout. Pages are split at form feeds, and a blank piece after the last one is not counted as a
// page.
Extracted extract(const QString& pdf) {
    const QString out = runPdftotext(
        {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, u"-"_qs});
    Extracted result;
    QStringList pages = out.split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
        pages.removeLast();
    }
    result.pages = static_cast<int>(pages.size());
    for (const QString& page : pages) {
        QStringList onPage;
        for (const QString& line : page.split(u'\n')) {
            // Lines that are blank after normalising are dropped, so vertical spacing never
            // affects these comparisons; each kept line is stored in its normalised form.
            if (!comparable(line).isEmpty()) {
                onPage << comparable(line);
            }
        }
        result.lines << onPage;
        result.pageLines << onPage;
    }
    return result;
}

// Builds the expected side of extract's lines, with the same normalisation and the same dropping
// of blank lines.
QStringList textLinesOf(const std::vector<std::string>& sheet) {
    QStringList lines;
    for (const std::string& line : sheet) {
        if (!comparable(toQ(line)).isEmpty()) {
            lines << comparable(toQ(line));
        }
    }
    return lines;
}

// The page count pdfinfo reads from the file's own page tree.
int pdfPages(const QString& pdf) {
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
    // Returns -1 on failure or when no "Pages:" line is found; -1 is never a page count, so the
    // comparison that uses it fails.
    if (!pdfinfo.waitForFinished(60000) || pdfinfo.exitCode() != 0)
        return -1;
    static const QRegularExpression pages(QStringLiteral(R"(^Pages:\s+(\d+)$)"),
                                          QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m =
        pages.match(QString::fromUtf8(pdfinfo.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

struct Word {
    double x = 0;
    double right = 0;
    QString text;
};

// The words of a one-page PDF grouped into rows by their top, top to bottom.
std::map<double, std::vector<Word>> wordRows(const QString& pdf) {
    // -bbox writes each word as an element with its box in points; yMax is matched but not used.
    const QString out =
        runPdftotext({QStringLiteral("-bbox"), QStringLiteral("-enc"), u"UTF-8"_qs, pdf, u"-"_qs});
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    std::map<double, std::vector<Word>> rows;
    for (const QRegularExpressionMatch& m : word.globalMatch(out)) {
        // The top is rounded to hundredths of a point, so words on one printed line share a key
        // despite floating noise; for example, 123.456 and 123.4601 both become 123.46.
        const double top = std::round(m.captured(2).toDouble() * 100) / 100;
        rows[top].push_back({m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(4)});
    }
    for (auto& [top, words] : rows) {
        std::sort(words.begin(), words.end(),
                  [](const Word& a, const Word& b) { return a.x < b.x; });
    }
    return rows;
}

} // namespace

class PdfPrintTest : public QObject {
    Q_OBJECT

private slots:
    // pdftotext is required: QFAIL stops the whole run instead of letting every PDF test fail on
    // its own.
    void initTestCase() {
        sorivan::options::registerFontSubstitutes();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QFAIL("pdftotext (poppler-utils) is needed");
        }
        QVERIFY(dir.isValid());
    }

    void freshSheetPrintsOnOnePageAsOnScreen() {
        const std::vector<std::string> sheet = sheetOf(1);
        // One question composes to 14 lines; later tests rely on this shape, such as the question
        // line being the third text row.
        QCOMPARE(sheet.size(), std::size_t{14});
        const QString pdf = dir.filePath(QStringLiteral("fresh.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        setUpPdf(printer, pdf);
        sorivan::pages::SheetPages::print(printer, {sheetText(sheet)}, {}, memoFont());

        const Extracted got = extract(pdf);
        QCOMPARE(got.pages, 1);
        QCOMPARE(got.lines, textLinesOf(sheet));
    }

    // Empty lines move down by the font's height, text lines by it plus 2,
    // and every word stands in the column its bytes give it on screen.
    void freshSheetKeepsItsLinesAndColumns() {
        const std::vector<std::string> sheet = sheetOf(1);
        const QString pdf = dir.filePath(QStringLiteral("columns.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        setUpPdf(printer, pdf);
        // The line height comes from a QtPrintSurface built on the same printer and font as the
        // print job.
        const int charHeight = QtPrintSurface(printer, memoFont()).charHeight();
        sorivan::pages::SheetPages::print(printer, {sheetText(sheet)}, {}, memoFont());

        std::vector<int> tops;
        QStringList texts;
        // Expected tops in printer pixels: an empty line adds charHeight, a text line adds
        // charHeight + 2. With charHeight 251, a text line, an empty line and a text line give
        // tops 0 and 504.
        int y = 0;
        for (const std::string& line : sheet) {
            if (line.empty()) {
                y += charHeight;
            } else {
                tops.push_back(y);
                texts << toQ(line);
                y += charHeight + 2;
            }
        }
        const auto rows = wordRows(pdf);
        // Each text line of the sheet must produce exactly one row of word boxes.
        QCOMPARE(rows.size(), tops.size());

        // The question line starts with "(" in column 0.
        const Word& origin = std::next(rows.begin(), 2)->second.front();
        QCOMPARE(origin.text, QStringLiteral("("));
        const double column = origin.right - origin.x;
        const double firstTop = rows.begin()->first;
        // PDF coordinates are in points (1/72 inch); at 1200 dpi, a drop of 10 points is about
        // 166.7 printer pixels, checked against the expected top within 1.5 pixels.
        const double pixelsPerPoint = printer.resolution() / 72.0;
        std::size_t i = 0;
        for (const auto& [top, words] : rows) {
            const double drop = (top - firstTop) * pixelsPerPoint;
            QVERIFY2(
                std::abs(drop - tops[i]) <= 1.5,
                qPrintable(
                    QStringLiteral("%1: %2 instead of %3").arg(texts[i]).arg(drop).arg(tops[i])));
            qsizetype from = 0;
            for (const Word& word : words) {
                // Searching from the end of the last match pairs repeated words with their
                // successive occurrences in the line.
                const qsizetype at = texts[i].indexOf(word.text, from);
                QVERIFY2(at >= 0, qPrintable(word.text));
                // A word's column is the number of CP932 bytes before it, because on screen a
                // two-byte kanji takes two columns; each word must start within 0.5 point of that
                // column.
                const auto bytes = static_cast<double>(sj(texts[i].left(at)).size());
                QVERIFY2(std::abs(word.x - (origin.x + bytes * column)) < 0.5,
                         qPrintable(QStringLiteral("%1 at %2").arg(word.text).arg(word.x)));
                from = at + word.text.size();
            }
            ++i;
        }
    }

    void longSheetSpansPagesAndLosesNoLine() {
        const std::vector<std::string> sheet = sheetOf(300);
        const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        setUpPdf(printer, pdf);
        sorivan::pages::SheetPages::print(printer, {sheetText(sheet)}, {}, memoFont());

        const Extracted got = extract(pdf);
        QVERIFY2(got.pages > 1, qPrintable(QString::number(got.pages)));
        QCOMPARE(got.lines, textLinesOf(sheet));
    }

    // Default quizzes whose last line ends just before, on and just after the
    // page rule's limit: every page that comes out holds text, through the
    // print path, the PDF of the quiz window and the batch, and the drawing
    // the preview shares. The PDF's page (inside its margins) reaches the
    // limit with 10 questions, the printer's taller one with 11.
    void quizTakesOnlyThePagesItFills_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("pages");
        const struct {
            const char* path;
            int questions;
            int pages;
        } rows[] = {
            {"print", 10, 1}, {"print", 11, 1}, {"print", 12, 2}, {"pdf", 5, 1},
            {"pdf", 9, 1},    {"pdf", 10, 1},   {"pdf", 11, 2},   {"sheet", 9, 1},
            {"sheet", 10, 1}, {"sheet", 11, 2},
        };
        // Each row's name joins its path and its count, for example "pdf, 11 questions".
        for (const auto& row : rows)
            QTest::addRow("%s, %d questions", row.path, row.questions)
                << QString::fromLatin1(row.path) << row.questions << row.pages;
    }

    void quizTakesOnlyThePagesItFills() {
        QFETCH(QString, path);
        QFETCH(int, questions);
        QFETCH(int, pages);
        const std::vector<std::string> sheet = sheetOf(questions);
        const QString text = sheetText(sheet);
        const QString pdf = dir.filePath(QStringLiteral("fill-%1-%2.pdf").arg(questions).arg(path));
        if (path == u"print") {
            QPrinter printer(QPrinter::HighResolution);
            setUpPdf(printer, pdf);
            sorivan::pages::SheetPages::print(printer, {text}, {}, memoFont());
        } else if (path == u"pdf") {
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The "pdf" path writes the bytes returned by SheetPdf::render to the file itself,
            // while "sheet" draws through a QPdfWriter with default SheetOptions.
            file.write(QByteArray::fromStdString(
                sorivan::pages::SheetPdf::render({text}, QuizText::font())));
        } else {
            QPdfWriter writer(pdf);
            sorivan::pages::SheetPdf::write(writer, {{text, QuizKind::Reading}},
                                            sorivan::pages::SheetPages::defaultFont(),
                                            sorivan::options::SheetOptions());
        }
        // pdfinfo counts pages in the file's page tree, independently of the pdftotext form feeds,
        // and every page must hold at least one line of text.
        QCOMPARE(pdfPages(pdf), pages);
        const Extracted got = extract(pdf);
        QCOMPARE(got.pages, pages);
        for (const QStringList& page : got.pageLines)
            QVERIFY(!page.isEmpty());
        QCOMPARE(got.lines, textLinesOf(sheet));
    }

    // The dialog's page range, order, copies and collation, on a quiz of
    // five pages; a PDF makes no copies itself, so the program makes them.
    void dialogChoiceDecidesThePages_data() {
        QTest::addColumn<QString>("ranges");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("pages 2 to 3") << u"2-3"_qs << false << 1 << true << QList<int>{2, 3};
        QTest::newRow("last page first") << u"2-3"_qs << true << 1 << true << QList<int>{3, 2};
        QTest::newRow("two copies collated")
            << u"2-3"_qs << false << 2 << true << QList<int>{2, 3, 2, 3};
        QTest::newRow("two copies uncollated")
            << u"2-3"_qs << false << 2 << false << QList<int>{2, 2, 3, 3};
        QTest::newRow("two ranges") << u"1,4-5"_qs << false << 1 << true << QList<int>{1, 4, 5};
        QTest::newRow("two ranges, last page first, uncollated")
            << u"1,4-5"_qs << true << 2 << false << QList<int>{5, 5, 4, 4, 1, 1};
    }

    void dialogChoiceDecidesThePages() {
        QFETCH(QString, ranges);
        QFETCH(bool, reverse);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QList<int>, expected);
        const QString text = sheetText(sheetOf(60));
        // The five-page quiz is printed and read back on the first row only; the later rows reuse
        // wholeQuiz_, because they run on the same test object.
        if (wholeQuiz_.isEmpty()) {
            const QString pdf = dir.filePath(QStringLiteral("five.pdf"));
            QPrinter printer(QPrinter::HighResolution);
            setUpPdf(printer, pdf);
            sorivan::pages::SheetPages::print(printer, {text}, {}, memoFont());
            wholeQuiz_ = extract(pdf).pageLines;
        }
        QCOMPARE(wholeQuiz_.size(), 5);

        const QString pdf = dir.filePath(QStringLiteral("chosen.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        setUpPdf(printer, pdf);
        // These are the settings the print dialog would leave on the printer.
        printer.setPrintRange(QPrinter::PageRange);
        const QPageRanges chosen = QPageRanges::fromString(ranges);
        QVERIFY(!chosen.isEmpty());
        printer.setPageRanges(chosen);
        printer.setPageOrder(reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        printer.setCopyCount(copies);
        printer.setCollateCopies(collate);
        sorivan::pages::SheetPages::print(printer, {text}, {}, memoFont());

        QList<QStringList> want;
        for (const int page : expected) {
            // Page numbers are 1-based, so the chosen PDF must hold the whole quiz's pages
            // exactly, repeated and reordered as each row expects.
            want << wholeQuiz_[page - 1];
        }
        QCOMPARE(extract(pdf).pageLines, want);
    }

    // Memo1's font is set in pixels; on paper it must be 14 points at the
    // printer's resolution, not 19 printer pixels.
    void pixelSizedFontPrintsAtFourteenPoints() {
        QPrinter printer(QPrinter::HighResolution);
        setUpPdf(printer, dir.filePath(QStringLiteral("unused.pdf")));
        QFont points(QStringLiteral("ＭＳ ゴシック"));
        points.setPointSize(14);
        // A 19-pixel font and a 14-point font must give the same line height on the printer.
        const QtPrintSurface fromPixels(printer, memoFont());
        const QtPrintSurface fromPoints(printer, points);
        QCOMPARE(fromPixels.charHeight(), fromPoints.charHeight());
        // IPAGothic at 14 points is 251 pixels high at 1200 dpi.
        QVERIFY2(fromPixels.charHeight() > 200,
                 qPrintable(QString::number(fromPixels.charHeight())));
        // "ab" is two CP932 bytes and "漢字" four, so the kanji must measure exactly twice as wide,
        // one column for each byte.
        QCOMPARE(fromPixels.measureText("ab").width * 2,
                 fromPixels.measureText(sj(u"漢字"_qs)).width);
    }

    void failedJobIsReportedAndTheNextOnePrints() {
        QPrinter broken(QPrinter::HighResolution);
        setUpPdf(broken, dir.filePath(QStringLiteral("no-such-dir/out.pdf")));
        // Printing into a missing folder must throw a std::runtime_error that names the folder;
        // the second job on a fresh printer then shows that the failure leaves nothing behind that
        // blocks the next print.
        try {
            sorivan::pages::SheetPages::print(broken, {QStringLiteral("abc\n")}, {}, memoFont());
            QFAIL("printing into a missing folder succeeded");
        } catch (const std::runtime_error& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("no-such-dir")), e.what());
        }

        const QString pdf = dir.filePath(QStringLiteral("after.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        setUpPdf(printer, pdf);
        sorivan::pages::SheetPages::print(printer, {QStringLiteral("abc\n")}, {}, memoFont());
        QCOMPARE(extract(pdf).lines, QStringList{QStringLiteral("abc")});
    }

    void textLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // A final break ends a line without starting one, "\r\n" counts as one break, U+2029 and
        // U+2028 break lines too, empty text has no lines, and a lone "\n" gives one empty line.
        QTest::newRow("final break is not a line") << u"a\nb\n"_qs << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("last line without break") << u"a\nb"_qs << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("CR LF") << u"a\r\n\r\nb\r\n"_qs << QStringList{u"a"_qs, u""_qs, u"b"_qs};
        QTest::newRow("empty text") << QString() << QStringList{};
        QTest::newRow("one empty line") << u"\n"_qs << QStringList{u""_qs};
        QTest::newRow("paragraph separator")
            << u"a\u2029b\u2028c"_qs << QStringList{u"a"_qs, u"b"_qs, u"c"_qs};
        QTest::newRow("kana kept") << u"表ソ\n"_qs << QStringList{u"表ソ"_qs};
    }

    void textLines() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QStringList got;
        for (const std::string& line : QuizText::lines(text)) {
            got << toQ(line);
        }
        QCOMPARE(got, lines);
    }

    // A PDF saved from the quiz window starts its key on a page of its own:
    // at the foot of the pupils' page its heading and first answers would be
    // handed out with the questions. Printing keeps the lines as they run.
    void savedPdfStartsTheKeyOnANewPage() {
        // Five questions fit on one printed page, yet the saved PDF has two: page 2 opens with the
        // key's "[ 解" line, and no line on page 1 contains 解.
        const std::vector<std::string> sheet = sheetOf(5);
        const QString pdf = dir.filePath(QStringLiteral("saved-key.pdf"));
        sorivan::pages::SheetPdf::save(pdf, sheetText(sheet), memoFont());
        const Extracted got = extract(pdf);
        QCOMPARE(got.pages, 2);
        QCOMPARE(got.lines, textLinesOf(sheet));
        QVERIFY2(got.pageLines[1].front().startsWith(u"[ 解"),
                 qPrintable(got.pageLines[1].front()));
        for (const QString& line : got.pageLines[0])
            QVERIFY2(!line.contains(u"解"), qPrintable(line));

        const QString printed = dir.filePath(QStringLiteral("printed-key.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        setUpPdf(printer, printed);
        sorivan::pages::SheetPages::print(printer, {sheetText(sheet)}, {}, memoFont());
        QCOMPARE(extract(printed).pages, 1);
    }

    // A line too wide for the page goes on in the next, an answer's brackets
    // (and the empty box) whole on one of them, wherever the cut would fall.
    void bracketsNeverBreakAcrossLines() {
        WordTable table;
        table.initialise();
        std::vector<int> rows;
        // Row N holds N + 14 kanji plus its number, so from 15 to 38 kanji in all, and the wide
        // lines cross the page edge at different points.
        for (int row = 1; row <= 24; ++row) {
            table.setCell(WordTable::KanjiCol, row,
                          sj(QString(row + 14, QChar(u'漢')) + QString::number(row)));
            table.setCell(WordTable::ReadingCol, row, sj(QStringLiteral("かんじ")));
            rows.push_back(row);
        }
        const std::vector<std::string> sheet =
            sorivan::quiz::composeQuizSheet(rows, QuizKind::Reading, true, table);
        const QString pdf = dir.filePath(QStringLiteral("brackets.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        setUpPdf(printer, pdf);
        sorivan::pages::SheetPages::print(printer, {sheetText(sheet)}, {}, memoFont());
        const Extracted got = extract(pdf);
        int wrapped = 0;
        for (const QString& line : got.lines) {
            // Every extracted line must have balanced brackets, and a line that starts with "[" is
            // a continuation, at least one of which must occur.
            QVERIFY2(line.count(u'[') == line.count(u']'), qPrintable(line));
            wrapped += line.startsWith(u'[') ? 1 : 0;
        }
        QVERIFY(wrapped > 0);
        // With spaces removed, the joined text must equal the sheet's, so wrapping neither loses
        // nor adds any character.
        QCOMPARE(got.lines.join(QString()).remove(u' '),
                 textLinesOf(sheet).join(QString()).remove(u' '));
    }

    void characterOutsideCp932IsRefusedBeforePrinting() {
        try {
            QuizText::lines(QStringLiteral("a\r\n\u2029\U0001F600\n"));
            QFAIL("an emoji was taken for CP932");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("3 行目の「\U0001F600」は Shift_JIS で印刷できません"));
        }
    }

private:
    // One folder serves every slot of the object, and QTemporaryDir removes it with its files when
    // the object is destroyed.
    QTemporaryDir dir;
    // Holds the five-page quiz's lines page by page, filled on the first row of
    // dialogChoiceDecidesThePages.
    QList<QStringList> wholeQuiz_;
};

SORIVAN_APP_TEST_MAIN(PdfPrintTest)
#include "PdfPrintTest.moc"
