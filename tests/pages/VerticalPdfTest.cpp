// The vertical sheet in a PDF, read back: its text with pdftotext, its paper
// with pdfinfo, its ink with pdftoppm; and the fonts' own vertical forms.

#include "AppTestMain.h"
#include "ChildProcess.h"
#include "options/PageSetup.h"
#include "options/SheetOptions.h"
#include "pages/SheetPages.h"
#include "pages/SheetPdf.h"
#include "pages/VerticalFont.h"
#include "pages/VerticalPages.h"
#include "quiz/QuizSheet.h"
#include "quiz/SheetFormat.h"
#include "text/Cp932.h"
#include "wordlist/WordTable.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>
#include <string>
#include <vector>

using namespace sorivan;
using options::Paper;
using options::SheetOptions;
using pages::SheetPages;
using pages::SheetSource;
using quiz::QuizKind;
using tests::toolOutput;
using wordlist::WordTable;
using Form = typeset::VerticalForm::Kind;

// Lets these types be columns in QTest data tables.
Q_DECLARE_METATYPE(QuizKind)
Q_DECLARE_METATYPE(Paper)

namespace {

// Eight words, paired by index with Kana; the four-kanji word has the longest reading.
const QStringList Kanji = {u"漢字"_qs,     u"学校"_qs, u"図書館"_qs, u"宿題"_qs,
                           u"一生懸命"_qs, u"音楽"_qs, u"天気"_qs,   u"牛乳"_qs};
const QStringList Kana = {u"かんじ"_qs,     u"がっこう"_qs,           u"としょかん"_qs,
                          u"しゅくだい"_qs, u"いっしょうけんめい"_qs, u"おんがく"_qs,
                          u"てんき"_qs,     u"ぎゅうにゅう"_qs};

// Decodes CP932 bytes to UCS-4, then builds a QString from it.
QString toQ(const std::string& cp932) {
    const std::u32string text = text::decodeCp932(cp932);
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// A sheet of `count` questions as the quiz window holds it.
QString sheetText(int count, QuizKind kind, int offset = 0) {
    WordTable table;
    table.initialise();
    std::vector<int> rows;
    for (int row = 1; row <= count; ++row) {
        const auto i = static_cast<qsizetype>((row + offset) % Kanji.size());
        table.setCell(WordTable::KanjiCol, row, text::encodeCp932(Kanji[i].toStdU32String()));
        table.setCell(WordTable::ReadingCol, row, text::encodeCp932(Kana[i].toStdU32String()));
        rows.push_back(row);
    }
    QString text;
    // The composed lines are CP932; each is decoded and ends with a newline.
    for (const std::string& line : quiz::composeQuizSheet(rows, kind, true, table))
        text += toQ(line) + u'\n';
    return text;
}

// A sheet of sentence questions with its key, composed as the quiz makes it.
struct SentenceCase {
    QString before, kanji, kana, after;
};
// The third sentence has an empty start, so its bracket opens the question.
const QList<SentenceCase> Sentences = {
    {u"家族で"_qs, u"旅行"_qs, u"りょこう"_qs, u"に行く。"_qs},
    {u"朝の"_qs, u"天気"_qs, u"てんき"_qs, u"を見る。"_qs},
    {u""_qs, u"図書館"_qs, u"としょかん"_qs, u"で本を読む。"_qs},
    {u"毎日"_qs, u"牛乳"_qs, u"ぎゅうにゅう"_qs, u"を飲む。"_qs},
};

// A reading quiz brackets the kanji and answers in kana. A writing quiz brackets the kana and
// answers in kanji: "家族で〔りょこう〕に行く。" with answer 旅行.
QString sentenceSheet(QuizKind kind) {
    const bool reading = kind == QuizKind::Reading;
    std::vector<quiz::QuizItem> items;
    for (const SentenceCase& s : Sentences) {
        const QString q = s.before + u"〔"_qs + (reading ? s.kanji : s.kana) + u"〕"_qs + s.after;
        items.push_back({text::encodeCp932(q.toStdU32String()),
                         text::encodeCp932((reading ? s.kana : s.kanji).toStdU32String())});
    }
    QString text;
    for (const std::string& line : quiz::SheetFormat::compose(items, kind, true))
        text += toQ(line) + u'\n';
    return text;
}

void writePdf(const QString& path, const std::vector<SheetSource>& sheets,
              const SheetOptions& options) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QPdfWriter writer(&file);
    sorivan::pages::SheetPdf::write(writer, sheets, sorivan::pages::SheetPages::defaultFont(),
                                    options);
}

// Klee One draws some kanji (一 生 月 日 …) with the glyph of their Kangxi
// radical, and Qt's PDF names such a glyph by the radical's code (U+2F00
// for 一); NFKC, as searching does, brings the kanji back.
QString withoutSpaces(QString text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.remove(blanks).normalized(QString::NormalizationForm_KC);
}

// The pages of a greyscale PGM stream from pdftoppm, one image a page.
struct Image {
    int width = 0;
    int height = 0;
    QByteArray pixels;
};

// pdftoppm writes one PGM a page, named from the stem. They are read back listed by name and
// matched by the stem followed by any characters.
std::vector<Image> renderPages(const QString& pdf, int dpi, const QString& stem) {
    toolOutput(QStringLiteral("pdftoppm"),
               {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi), pdf, stem});
    std::vector<Image> pages;
    const QDir dir = QFileInfo(stem).dir();
    QStringList files =
        dir.entryList({QFileInfo(stem).fileName() + u"*.pgm"_qs}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the rendered page");
        const QByteArray data = f.readAll();
        // "P5\nW H\n255\n" then the bytes
        QList<QByteArray> head;
        qsizetype at = 0;
        while (head.size() < 4) {
            const qsizetype end = data.indexOf(head.size() == 3 ? '\n' : '\n', at);
            for (const QByteArray& part : data.mid(at, end - at).split(' '))
                if (!part.isEmpty())
                    head << part;
            at = end + 1;
        }
        // head[1] is the width and head[2] is the height.
        pages.push_back({head[1].toInt(), head[2].toInt(), data.mid(at)});
    }
    return pages;
}

} // namespace

class VerticalPdfTest : public QObject {
    Q_OBJECT

private slots:
    // Fails rather than skips when a poppler tool is missing, since every test below calls one.
    void initTestCase() {
        for (const char* tool : {"pdftotext", "pdfinfo", "pdftoppm"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QFAIL("poppler-utils is needed");
        QVERIFY(dir.isValid());
    }

    void searchableOnTheChosenPaper_data() {
        QTest::addColumn<QuizKind>("kind");
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<QPageLayout::Orientation>("orientation");
        QTest::addColumn<QString>("family");
        // pdfinfo may print a fraction after the points, which the regex in the test allows. B5
        // here is 182 × 257 mm, i.e. 516 × 729 pt.
        QTest::addColumn<QString>("size"); // pdfinfo's page size in points
        // Two rows for each vertical family, then rows with an empty family for the default face.
        for (const QString& family : options::verticalFamilies()) {
            const QByteArray f = family.toUtf8();
            QTest::newRow(("reading A4 landscape " + f).constData())
                << QuizKind::Reading << Paper::A4 << QPageLayout::Landscape << family
                << u"842 x 595"_qs;
            QTest::newRow(("writing B5 portrait " + f).constData())
                << QuizKind::Writing << Paper::B5 << QPageLayout::Portrait << family
                << u"516 x 729"_qs;
        }
        QTest::newRow("writing A4 landscape default face")
            << QuizKind::Writing << Paper::A4 << QPageLayout::Landscape << QString()
            << u"842 x 595"_qs;
        QTest::newRow("reading B4 landscape")
            << QuizKind::Reading << Paper::B4 << QPageLayout::Landscape << QString()
            << u"1032 x 729"_qs;
        QTest::newRow("writing A3 portrait")
            << QuizKind::Writing << Paper::A3 << QPageLayout::Portrait << QString()
            << u"842 x 1191"_qs;
    }

    // Every question comes back whole, in its drawing order, on the paper asked for.
    void searchableOnTheChosenPaper() {
        QFETCH(QuizKind, kind);
        QFETCH(Paper, paper);
        QFETCH(QPageLayout::Orientation, orientation);
        QFETCH(QString, family);
        QFETCH(QString, size);
        SheetOptions options = SheetOptions::forLayout(options::SheetLayout::Vertical);
        options.paper = paper;
        options.orientation = orientation;
        options.family = family;
        const QString pdf = dir.filePath(u"sheet.pdf"_qs);
        writePdf(pdf, {{sheetText(20, kind), kind}}, options);

        const QString info = toolOutput(u"pdfinfo"_qs, {pdf});
        QVERIFY2(
            info.contains(QRegularExpression(u"Page size: +"_qs + size + u"(\\.\\d+)? pts"_qs)),
            qPrintable(info));
        // -raw keeps the content stream's order, which is the order the text was drawn in.
        const QString text = withoutSpaces(
            toolOutput(u"pdftotext"_qs, {u"-raw"_qs, u"-enc"_qs, u"UTF-8"_qs, pdf, u"-"_qs}));
        // A reading quiz shows the kanji and a writing quiz shows the kana; 20 questions cover all
        // eight words.
        const QStringList& questions = kind == QuizKind::Reading ? Kanji : Kana;
        for (const QString& word : questions)
            QVERIFY2(text.contains(word), qPrintable(word));
        QVERIFY(text.contains(kind == QuizKind::Reading
                                  ? u"次の漢字の読みをひらがなで書きなさい。"_qs
                                  : u"次のひらがなを漢字で書きなさい。"_qs));
        QVERIFY(text.contains(u"解答"_qs));
        QVERIFY(text.contains(u"名前"_qs));
    }

    // Each sentence comes back whole, in order and without its marks; a
    // writing quiz's target kanji stand on the key only.
    void sentencesSearchable_data() {
        QTest::addColumn<QuizKind>("kind");
        QTest::newRow("reading") << QuizKind::Reading;
        QTest::newRow("writing") << QuizKind::Writing;
    }

    void sentencesSearchable() {
        QFETCH(QuizKind, kind);
        const bool reading = kind == QuizKind::Reading;
        const QString pdf = dir.filePath(u"sentences.pdf"_qs);
        writePdf(pdf, {{sentenceSheet(kind), kind}},
                 SheetOptions::forLayout(options::SheetLayout::Vertical));
        const QString info = toolOutput(u"pdfinfo"_qs, {pdf});
        // Exactly two pages, questions and key; \b keeps, for example, 20 from matching.
        QVERIFY2(info.contains(QRegularExpression(u"Pages: +2\\b"_qs)), qPrintable(info));
        // pdftotext limited to one page with -f and -l.
        const auto page = [&](int n) {
            const QString p = QString::number(n);
            return withoutSpaces(
                toolOutput(u"pdftotext"_qs, {u"-raw"_qs, u"-enc"_qs, u"UTF-8"_qs, u"-f"_qs, p,
                                             u"-l"_qs, p, pdf, u"-"_qs}));
        };
        const QString questions = page(1);
        const QString key = page(2);
        for (const SentenceCase& s : Sentences) {
            // The sentence without its brackets must read whole both on the questions and on the
            // key.
            const QString shown = s.before + (reading ? s.kanji : s.kana) + s.after;
            QVERIFY2(questions.contains(shown), qPrintable(shown + u" / "_qs + questions));
            QVERIFY2(key.contains(shown), qPrintable(shown));
            const QString& answer = reading ? s.kana : s.kanji;
            QVERIFY2(key.contains(answer), qPrintable(answer));
            // In a writing quiz the target kanji must appear only on the key.
            if (!reading)
                QVERIFY2(!questions.contains(answer), qPrintable(answer));
        }
        // The brackets mark the target in the text but are not drawn.
        QVERIFY(!questions.contains(u"〔"_qs) && !questions.contains(u"〕"_qs));
        // Sentence sheets have their own instruction, different from word sheets.
        QVERIFY(questions.contains(reading ? u"線の漢字の読みをひらがなで書きなさい。"_qs
                                           : u"線のひらがなを漢字に直しなさい。"_qs));
    }

    // Nothing but white paper outside the printable area.
    void inkOnlyInsideThePrintableArea_data() {
        QTest::addColumn<QuizKind>("kind");
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<QPageLayout::Orientation>("orientation");
        QTest::newRow("reading A4 landscape")
            << QuizKind::Reading << Paper::A4 << QPageLayout::Landscape;
        QTest::newRow("writing B5 portrait")
            << QuizKind::Writing << Paper::B5 << QPageLayout::Portrait;
    }

    void inkOnlyInsideThePrintableArea() {
        QFETCH(QuizKind, kind);
        QFETCH(Paper, paper);
        QFETCH(QPageLayout::Orientation, orientation);
        SheetOptions options = SheetOptions::forLayout(options::SheetLayout::Vertical);
        options.paper = paper;
        options.orientation = orientation;
        const QString pdf = dir.filePath(u"ink.pdf"_qs);
        // 45 questions give at least two pages, so pages after the first are checked too.
        writePdf(pdf, {{sheetText(45, kind), kind}}, options);
        // 40 dpi keeps the scan small: px ≈ 1.575 dots a millimetre.
        const int dpi = 40;
        const std::vector<Image> pages = renderPages(pdf, dpi, dir.filePath(u"ink"_qs));
        QVERIFY(pages.size() >= 2);
        const QRectF paint = options.pageLayout().paintRect(QPageLayout::Millimeter);
        const double px = dpi / 25.4;
        for (const Image& page : pages) {
            int inked = 0;
            int outside = 0;
            for (int y = 0; y < page.height; ++y)
                for (int x = 0; x < page.width; ++x) {
                    // Greys above 200 count as paper.
                    if (static_cast<unsigned char>(page.pixels[y * page.width + x]) > 200)
                        continue;
                    ++inked;
                    // A pixel is outside when it lies wholly beyond the edge.
                    if (x + 1 < paint.left() * px || x > paint.right() * px ||
                        y + 1 < paint.top() * px || y > paint.bottom() * px)
                        ++outside;
                }
            QVERIFY(inked > 0);
            QCOMPARE(outside, 0);
        }
        // The files are removed because the next data row renders to the same stem, and its scan
        // would also read any page files this row left.
        QFile::remove(pdf);
        for (const QString& name : QDir(dir.path()).entryList({u"ink*.pgm"_qs}))
            QFile::remove(dir.filePath(name));
    }

    // A sheet made from a chosen start shows 乱数 and the start below its
    // number, on the questions and on the key, so that --seed N makes it again.
    void chosenStartBelowTheNumber() {
        // The text ends with a stamp line giving version B and the start 12345. The sheet has
        // number 7.
        const QString text = sheetText(3, QuizKind::Reading) + u"B 版  乱数 12345\n\n"_qs;
        SheetSource sheet{text, QuizKind::Reading, {}, 7};
        sheet.version = 'B';
        pages::VerticalFont font(QString{});
        const typeset::PlacedSheet placed = pages::layOutVertical(
            sheet, SheetOptions::forLayout(options::SheetLayout::Vertical).pageLayout(), font);
        // There must be at least one key page after the question pages.
        QVERIFY(placed.pages.size() > placed.questionPages);
        // Checks the first question page and the first key page.
        for (const std::size_t p : {std::size_t{0}, placed.questionPages}) {
            QStringList cells;
            double x = -1;
            // x stays -1 until "No." is found; after that, glyphs sharing its x make up the
            // column.
            for (const typeset::PlacedGlyph& g : placed.pages[p].glyphs) {
                if (g.text == U"No.")
                    x = g.cell.x;
                if (x >= 0 && g.cell.x == x)
                    cells << QString::fromStdU32String(g.text);
            }
            // The start is drawn as two cells, "12" and "345".
            QCOMPARE(cells, (QStringList{u"No."_qs, u"7"_qs, u"B"_qs, u"乱"_qs, u"数"_qs, u"12"_qs,
                                         u"345"_qs}));
        }
        // The stamp's own line is the text sheet's, not a line of the teacher's.
        for (const typeset::PlacedPage& page : placed.pages)
            for (const typeset::PlacedGlyph& g : page.glyphs)
                QVERIFY(g.text != U"版");
    }

    // Each quiz starts a page of its own and its key follows it.
    void eachQuizThenItsKey() {
        const QString pdf = dir.filePath(u"two.pdf"_qs);
        // Two three-question quizzes with offsets 0 and 4, so their words differ.
        writePdf(pdf,
                 {{sheetText(3, QuizKind::Reading, 0), QuizKind::Reading},
                  {sheetText(3, QuizKind::Reading, 4), QuizKind::Reading}},
                 SheetOptions::forLayout(options::SheetLayout::Vertical));
        // pdftotext ends each page with a form feed, which leaves an empty last piece to drop.
        QStringList pages =
            toolOutput(u"pdftotext"_qs, {u"-raw"_qs, u"-enc"_qs, u"UTF-8"_qs, pdf, u"-"_qs})
                .split(u'\f');
        if (pages.last().trimmed().isEmpty())
            pages.removeLast();
        QCOMPARE(pages.size(), 4);
        for (QString& page : pages)
            page = withoutSpaces(page);
        // Quiz one asks 学校 and its key answers がっこう; quiz two asks 音楽, answered by おんがく.
        QVERIFY(pages[0].contains(u"学校"_qs) && pages[0].contains(u"名前"_qs));
        QVERIFY(pages[1].contains(u"解答"_qs) && pages[1].contains(u"がっこう"_qs));
        QVERIFY(pages[2].contains(u"音楽"_qs) && !pages[2].contains(u"解答"_qs));
        QVERIFY(pages[3].contains(u"解答"_qs) && pages[3].contains(u"おんがく"_qs));
    }

    // The faces' own alternates decide: the long vowel mark and brackets
    // turn, the comma and small kana move up and to the right.
    void verticalFormsFromTheFont_data() {
        QTest::addColumn<QString>("family");
        for (const QString& family : options::verticalFamilies())
            QTest::newRow(family.toUtf8().constData()) << family;
    }

    void verticalFormsFromTheFont() {
        QFETCH(QString, family);
        pages::VerticalFont font(family);
        const typeset::VerticalMetrics& m = font.metrics();
        QCOMPARE(m.form(U'漢').kind, Form::Upright);
        QCOMPARE(m.form(U'か').kind, Form::Upright);
        QCOMPARE(m.form(U'ー').kind, Form::Rotated);
        QCOMPARE(m.form(U'（').kind, Form::Rotated);
        QCOMPARE(m.form(U'）').kind, Form::Rotated);
        // Small kana and punctuation move right (dx > 0) and up (dy < 0).
        for (const char32_t c : {U'っ', U'ょ', U'、', U'。'}) {
            const typeset::VerticalForm f = m.form(c);
            QCOMPARE(f.kind, Form::Shifted);
            QVERIFY(f.dx > 0);
            QVERIFY(f.dy < 0);
        }
    }

    // "――" in the instruction names the side line: down a column it reads
    // as one line, though the faces leave a gap at each dash's ends.
    void dashesReadAsOneLine_data() { verticalFormsFromTheFont_data(); }

    // Two dashes stacked in one column: x from one cell to two, y from one cell to three.
    void dashesReadAsOneLine() {
        QFETCH(QString, family);
        pages::VerticalFont font(family);
        const double cell = 8; // millimetres, the instruction's size on A3
        typeset::PlacedPage page;
        for (int i = 0; i < 2; ++i)
            page.glyphs.push_back({U"―",
                                   {cell, cell * (1 + i), cell, cell},
                                   cell,
                                   font.metrics().form(U'―'),
                                   typeset::PlacedGlyph::Role::Fixed});
        // 300 dpi gives px ≈ 11.81 dots a millimetre.
        QImage image(400, 400, QImage::Format_Grayscale8);
        image.setDotsPerMeterX(300 / 0.0254);
        image.setDotsPerMeterY(300 / 0.0254);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            pages::drawVerticalPage(
                painter, page, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}),
                font);
        }
        const double px = 300 / 25.4;
        const auto inkedRow = [&](int y) {
            // A row counts as inked if any pixel across the cell's width is darker than mid grey.
            for (int x = static_cast<int>(cell * px); x < static_cast<int>(2 * cell * px); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
            return false;
        };
        // The longest blank along the two cells, short of their outer ends.
        int gap = 0;
        int blank = 0;
        // Starts and ends 0.1 cell inside the outer ends, where the faces' own margins are
        // allowed.
        for (int y = static_cast<int>(1.1 * cell * px); y < static_cast<int>(2.9 * cell * px);
             ++y) {
            // Length of the current blank run, reset at each inked row.
            blank = inkedRow(y) ? 0 : blank + 1;
            gap = std::max(gap, blank);
        }
        // 0.035 × 8 mm ≈ 0.28 mm, about 3.3 px. The failure message gives the gap in millimetres.
        QVERIFY2(gap < 0.035 * cell * px, qPrintable(QString::number(gap / px) + u" mm"_qs));
    }

    // Printing draws the same pages, as many as the dialog chose.
    void printedPagesAsChosen() {
        const QString pdf = dir.filePath(u"printed.pdf"_qs);
        const SheetOptions options = SheetOptions::forLayout(options::SheetLayout::Vertical);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageLayout(options.pageLayout());
        // Only page 2 is printed. Five writing questions give two pages, so page 2 is the key,
        // which holds 図書館.
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        SheetPages::print(printer, {{sheetText(5, QuizKind::Writing), QuizKind::Writing}}, options);
        QVERIFY(toolOutput(u"pdfinfo"_qs, {pdf}).contains(QRegularExpression(u"Pages: +1\\n"_qs)));
        const QString text = withoutSpaces(
            toolOutput(u"pdftotext"_qs, {u"-raw"_qs, u"-enc"_qs, u"UTF-8"_qs, pdf, u"-"_qs}));
        QVERIFY2(text.contains(u"解答"_qs) && text.contains(u"図書館"_qs), qPrintable(text));

        // Page 3 does not exist, and print must throw instead of printing nothing.
        printer.setFromTo(3, 3);
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            SheetPages::print(printer, {{sheetText(5, QuizKind::Writing), QuizKind::Writing}},
                              options));
    }

    // An empty sheet still gives a PDF with exactly one page.
    void emptyTextGivesOneBlankPage() {
        const QString pdf = dir.filePath(u"empty.pdf"_qs);
        writePdf(pdf, {{QString(), QuizKind::Writing}},
                 SheetOptions::forLayout(options::SheetLayout::Vertical));
        QVERIFY(toolOutput(u"pdfinfo"_qs, {pdf}).contains(QRegularExpression(u"Pages: +1\\n"_qs)));
    }

private:
    // Shared by every test. Tests reuse file names, so each one overwrites the previous one's
    // files.
    QTemporaryDir dir;
};

SORIVAN_APP_TEST_MAIN(VerticalPdfTest)
#include "VerticalPdfTest.moc"
