// Two half-size quizzes on one sheet, on every paper and orientation: each
// half a whole quiz inside its half, the cut line between them and nothing
// across it, the squares those of the quiz alone on the half's paper; and
// the PDF's text read back.

#include "AppTestMain.h"
#include "options/PageSetup.h"
#include "options/SheetOptions.h"
#include "options/TwoUpSheet.h"
#include "pages/SheetDrawing.h"
#include "pages/SheetPages.h"
#include "pages/SheetPdf.h"
#include "pages/VerticalFont.h"
#include "pages/VerticalPages.h"
#include "quiz/QuizSheet.h"
#include "text/Cp932.h"
#include "wordlist/WordTable.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

using namespace sorivan;
using options::Paper;
using options::SheetOptions;
using options::TwoUpSheet;
using pages::SheetSource;

// Lets Paper be a column type in the QTest data table and be read back with QFETCH.
Q_DECLARE_METATYPE(Paper)

namespace {

// Ten words, paired by index with Kana below; both lists are ten long, so the modulo index in
// writingQuiz stays inside both.
const QStringList Kanji = {u"漢字"_qs, u"学校"_qs, u"図書館"_qs, u"宿題"_qs, u"音楽"_qs,
                           u"天気"_qs, u"牛乳"_qs, u"先生"_qs,   u"時計"_qs, u"電話"_qs};
const QStringList Kana = {u"かんじ"_qs,   u"がっこう"_qs, u"としょかん"_qs,   u"しゅくだい"_qs,
                          u"おんがく"_qs, u"てんき"_qs,   u"ぎゅうにゅう"_qs, u"せんせい"_qs,
                          u"とけい"_qs,   u"でんわ"_qs};

// A writing quiz of count questions with its key, starting at word offset.
SheetSource writingQuiz(int count, int offset, qint64 number, char version) {
    // Words go in from row 1, and word i is (row + offset) mod 10. With offset 0, rows 1 to 10
    // take 学校, 図書館, … 電話, then 漢字. With offset 3 they start at 音楽, so quiz B asks the same ten
    // words in a different order.
    wordlist::WordTable table;
    table.initialise();
    std::vector<int> rows;
    for (int row = 1; row <= count; ++row) {
        const auto i = static_cast<qsizetype>((row + offset) % Kanji.size());
        table.setCell(wordlist::WordTable::KanjiCol, row,
                      text::encodeCp932(Kanji[i].toStdU32String()));
        table.setCell(wordlist::WordTable::ReadingCol, row,
                      text::encodeCp932(Kana[i].toStdU32String()));
        rows.push_back(row);
    }
    // Called after every cell is set and before the sheet is composed from the table.
    table.recount();
    QString text;
    for (const std::string& line :
         quiz::composeQuizSheet(rows, quiz::QuizKind::Writing, true, table)) {
        const std::u32string decoded = text::decodeCp932(line);
        text += QString::fromUcs4(decoded.data(), qsizetype(decoded.size())) + u'\n';
    }
    // The items list is left empty and the number given; the number and the version letter set
    // after it are what the "No." column is checked against later.
    SheetSource sheet(text, quiz::QuizKind::Writing, {}, number);
    sheet.version = version;
    return sheet;
}

// Turns a typeset rectangle (millimetres) into a QRectF, so the checks below can use Qt's
// geometry.
QRectF rectOf(const typeset::Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// Which half wholly holds the rectangle; -1 for neither.
int halfHolding(const TwoUpSheet& two, const QRectF& r) {
    for (int h = 0; h < 2; ++h) {
        const QRectF area = two.printable(h).adjusted(-0.01, -0.01, 0.01, 0.01);
        // Corners, so that a line, a rectangle without width, counts too.
        if (area.contains(r.topLeft()) && area.contains(r.bottomRight()))
            return h;
    }
    return -1;
}

// A vertical cut has equal x at both ends; anything else is treated as horizontal. The
// inequalities are strict, so a rectangle that ends exactly on the cut does not cross it. Only the
// cut's coordinate is used, not its length.
bool crosses(const QLineF& cut, const QRectF& r) {
    if (cut.x1() == cut.x2())
        return r.left() < cut.x1() && r.right() > cut.x1();
    return r.top() < cut.y1() && r.bottom() > cut.y1();
}

// Sizes in thousandths of a millimetre, rounded, so the same square laid out twice compares equal
// despite float noise; 12.3456 mm becomes 12346. The multiset keeps how many squares of each size
// there are.
std::multiset<std::pair<long, long>> squareSizes(const typeset::PlacedPage& page) {
    std::multiset<std::pair<long, long>> sizes;
    for (const typeset::PlacedBox& box : page.boxes)
        if (box.kind == typeset::PlacedBox::Kind::Square)
            sizes.emplace(std::lround(box.rect.width * 1000), std::lround(box.rect.height * 1000));
    return sizes;
}

} // namespace

class TestTwoUp : public QObject {
    Q_OBJECT

private slots:
    // Four papers times two orientations gives eight rows.
    void halvesOnEveryPaper_data() {
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<QPageLayout::Orientation>("orientation");
        // A name the half's page size must contain, e.g. "A5" for an A4 sheet.
        QTest::addColumn<QString>("half"); // the paper each half is
        const std::pair<Paper, QString> papers[] = {{Paper::A4, u"A5"_qs},
                                                    {Paper::B5, u"B6"_qs},
                                                    {Paper::B4, u"B5"_qs},
                                                    {Paper::A3, u"A4"_qs}};
        for (const auto& [paper, half] : papers)
            for (const auto orientation : {QPageLayout::Landscape, QPageLayout::Portrait})
                QTest::addRow("%s %s", qPrintable(options::paperName(paper)),
                              orientation == QPageLayout::Landscape ? "landscape" : "portrait")
                    << paper << orientation << half;
    }

    // The vertical layout with twoUp set; TwoUpSheet::of gives the half paper, the origin of each
    // half, the printable areas and the cut.
    void halvesOnEveryPaper() {
        QFETCH(Paper, paper);
        QFETCH(QPageLayout::Orientation, orientation);
        QFETCH(QString, half);
        SheetOptions options = SheetOptions::forLayout(options::SheetLayout::Vertical);
        options.paper = paper;
        options.orientation = orientation;
        options.twoUp = true;
        const TwoUpSheet two = TwoUpSheet::of(options);

        // The halves are the next paper down, turned, and fill the sheet.
        const QRectF sheet = options.pageLayout().fullRect(QPageLayout::Millimeter);
        // The halves' area must make up the sheet's within 1%. For A4, 2 × 148 × 210 = 62160
        // against 210 × 297 = 62370, a ratio of about 0.997.
        const QRectF halfPaper = two.half.fullRect(QPageLayout::Millimeter);
        QVERIFY2(two.half.pageSize().name().contains(half), qPrintable(two.half.pageSize().name()));
        // Each half is turned against the sheet: landscape A4 gives portrait A5 halves.
        QCOMPARE_NE(two.half.orientation(), orientation);
        QVERIFY(qAbs(halfPaper.width() * halfPaper.height() * 2 / (sheet.width() * sheet.height()) -
                     1) < 0.01);
        // Each half, placed at its origin, must lie on the sheet within 0.5 mm.
        for (int h = 0; h < 2; ++h)
            QVERIFY(sheet.adjusted(-0.5, -0.5, 0.5, 0.5)
                        .contains(QRectF(two.origins[std::size_t(h)], halfPaper.size())));
        // The cut runs between the halves' printable areas, inside the sheet's.
        QVERIFY(!crosses(two.cut, two.printable(0)) && !crosses(two.cut, two.printable(1)));
        // The two printable areas must not overlap, which is also what makes halfHolding's answer
        // unique.
        QVERIFY(!two.printable(0).intersects(two.printable(1)));
        // Both ends of the cut must lie inside the sheet's own printable area.
        const QRectF sheetPaint = options.pageLayout().paintRect(QPageLayout::Millimeter);
        QVERIFY(sheetPaint.adjusted(-0.01, -0.01, 0.01, 0.01).contains(two.cut.p1()) &&
                sheetPaint.adjusted(-0.01, -0.01, 0.01, 0.01).contains(two.cut.p2()));
        // Landscape halves sit side by side with half 0 on the right; portrait halves sit one
        // above the other with half 0 on top.
        if (orientation == QPageLayout::Landscape)
            QVERIFY(two.printable(0).left() > two.printable(1).right()); // A on the right
        else
            QVERIFY(two.printable(0).bottom() < two.printable(1).top()); // A on top

        // Quiz A beside quiz B, each whole in its half, keys likewise.
        const SheetSource a = writingQuiz(10, 0, 31, 'A');
        const SheetSource b = writingQuiz(10, 3, 31, 'B');
        // The PDF goes to a memory buffer; only the placed pages are checked, not the file.
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QPdfWriter writer(&buffer);
        const QFont font = pages::SheetPages::defaultFont();
        pages::SheetPdf::Surface surface(writer, font, options.pageLayout());
        pages::SheetDrawing drawing(surface, options.pageLayout(), font, options);
        // begin, add, rest, then draw and finish: pages come back from add and rest and are only
        // drawn at the end.
        drawing.begin();
        // The first quiz yields no page on its own; it is held until a second fills the other
        // half.
        QVERIFY(drawing.add(a).empty()); // waits for the quiz beside it
        std::vector<pages::SheetPage> pages = drawing.add(b);
        // rest hands over whatever pages are still held, here the keys.
        for (pages::SheetPage& page : drawing.rest())
            pages.push_back(std::move(page));

        pages::VerticalFont face(QString{});
        // Quiz A laid out alone on the half paper. The paired sheet must have as many pages as it,
        // and its squares are the reference.
        const typeset::PlacedSheet alone = pages::layOutVertical(a, two.half, face);
        QCOMPARE(pages.size(), alone.pages.size()); // questions, then the key
        for (std::size_t n = 0; n < pages.size(); ++n) {
            // Every page must be a two-up page, not a single one.
            const auto* page = std::get_if<pages::TwoUpPage>(&pages[n]);
            QVERIFY(page);
            std::array<int, 2> items{};
            // Each glyph, box and line must sit wholly in one half and not cross the cut. The
            // count per half shows that both halves hold content.
            const auto check = [&](const QRectF& r) {
                const int h = halfHolding(two, r);
                QVERIFY2(h >= 0, qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                .arg(r.x())
                                                .arg(r.y())
                                                .arg(r.width())
                                                .arg(r.height())));
                QVERIFY(!crosses(two.cut, r));
                ++items[std::size_t(h)];
            };
            for (const typeset::PlacedGlyph& glyph : page->placed.glyphs)
                check(rectOf(glyph.cell));
            for (const typeset::PlacedBox& box : page->placed.boxes)
                check(rectOf(box.rect));
            // Lines become normalised rectangles, so halfHolding's two corners are top-left and
            // bottom-right; a horizontal line gives a rectangle of zero height.
            for (const typeset::PlacedLine& line : page->placed.lines)
                check(QRectF(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2)).normalized());
            QVERIFY(items[0] > 0 && items[1] > 0); // a whole quiz each side
            // The squares are the fit's own for the half's paper.
            std::multiset<std::pair<long, long>> expected = squareSizes(alone.pages[n]);
            for (const auto& size : squareSizes(pages::layOutVertical(b, two.half, face).pages[n]))
                expected.insert(size);
            QCOMPARE(squareSizes(page->placed), expected);
            // Each half's header carries its quiz's number and letter, keys too.
            // The number column: "No." and the cells below it, upright and at least 4 mm.
            std::array<QStringList, 2> marks;
            const std::vector<typeset::PlacedGlyph>& glyphs = page->placed.glyphs;
            // The number column is "No." and the glyphs right after it with the same x; collecting
            // stops at the first glyph in another column.
            for (std::size_t g = 0; g < glyphs.size(); ++g) {
                if (glyphs[g].text != U"No.")
                    continue;
                QStringList cells;
                for (std::size_t k = g; k < glyphs.size() && glyphs[k].cell.x == glyphs[g].cell.x;
                     ++k) {
                    cells << QString::fromStdU32String(glyphs[k].text);
                    // Each cell in that column must be at least 4 mm and upright.
                    QVERIFY(glyphs[k].size >= 4.0);
                    QVERIFY(glyphs[k].form.kind == typeset::VerticalForm::Kind::Upright);
                }
                // The joined column is filed under the half that holds its "No." cell.
                marks[std::size_t(halfHolding(two, rectOf(glyphs[g].cell)))] << cells.join(u' ');
            }
            // Half 0 holds quiz A and half 1 holds quiz B, on the question pages and on the keys.
            QCOMPARE(marks[0], QStringList{u"No. 31 A"_qs});
            QCOMPARE(marks[1], QStringList{u"No. 31 B"_qs});
        }
        // Draws the checked pages and closes the document, so the drawing path runs on the same
        // pages.
        drawing.draw(pages, {1, 2});
        drawing.finish();
    }

    // In the PDF: each half's title and mark on its side of the cut; a quiz
    // alone takes both halves.
    void pdfReadBack() {
        // The temporary directory and the PDF in it are removed when the test ends.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"two.pdf"_qs);
        SheetOptions options = SheetOptions::forLayout(options::SheetLayout::Vertical);
        options.paper = Paper::B4;
        options.twoUp = true;
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QPdfWriter writer(&file);
            // Three quizzes numbered 7: A and B share a sheet, and C, left without a partner,
            // fills both halves.
            pages::SheetPdf::write(writer,
                                   {writingQuiz(20, 0, 7, 'A'), writingQuiz(20, 1, 7, 'B'),
                                    writingQuiz(20, 2, 7, 'C')},
                                   pages::SheetPages::defaultFont(), options);
        }
        QProcess bbox;
        // -bbox prints each word with its box in points. The test waits at most 60 seconds and
        // needs exit code 0.
        bbox.start(u"pdftotext"_qs, {u"-bbox"_qs, u"-enc"_qs, u"UTF-8"_qs, path, u"-"_qs});
        QVERIFY(bbox.waitForFinished(60000) && bbox.exitCode() == 0);
        const QString out = QString::fromUtf8(bbox.readAllStandardOutput());
        // Splitting on "<page " leaves the preamble as the first piece, which mid(1) drops.
        const QStringList pages = out.split(u"<page "_qs).mid(1);
        // Two sheets, each followed by its key.
        QCOMPARE(pages.size(), 4); // A|B and its key, C|C and its key
        static const QRegularExpression word(QStringLiteral(
            R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
        // B4 landscape is 364 mm wide; the middle is at 182 mm, 182 / 25.4 × 72 ≈ 516 pt.
        const double middle = 364.0 / 2 / 25.4 * 72; // B4 landscape, in points
        QStringList marks;
        for (const QRegularExpressionMatch& m : word.globalMatch(pages[0])) {
            const double left = m.captured(1).toDouble();
            const double right = m.captured(2).toDouble();
            // On the first page every word must end left of the middle or begin right of it.
            QVERIFY2(right <= middle || left >= middle, qPrintable(m.captured(3)));
            // The version letters are tagged by side: A right and B left, as halvesOnEveryPaper
            // expects for landscape.
            if (m.captured(3) == u"A"_qs || m.captured(3) == u"B"_qs)
                marks << m.captured(3) + (left >= middle ? u"R"_qs : u"L"_qs);
        }
        marks.sort();
        QCOMPARE(marks, (QStringList{u"AR"_qs, u"BL"_qs}));
        // The third page is C's questions. C fills both halves, so its letter appears twice.
        QCOMPARE(pages[2].count(u">C</word>"_qs), 2);
    }
};

SORIVAN_APP_TEST_MAIN(TestTwoUp)

#include "TwoUpTest.moc"
