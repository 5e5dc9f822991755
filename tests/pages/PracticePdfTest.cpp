// The practice sheet in a PDF, read back: its fonts with pdffonts, its text
// with pdftotext, the grey of the kanji to trace with pdftoppm; and the
// width a character is drawn at, which its models and squares rely on.

#include "AppTestMain.h"
#include "ChildProcess.h"
#include "options/PageSetup.h"
#include "options/SheetOptions.h"
#include "pages/PracticePages.h"
#include "pages/SheetPages.h"
#include "pages/SheetPdf.h"
#include "pages/VerticalFont.h"
#include "pages/VerticalPages.h"
#include "quiz/SheetFormat.h"
#include "text/Cp932.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <stdexcept>

using namespace sorivan;
using layout::PracticeDirection;
using options::SheetOptions;
using pages::SheetSource;
using quiz::QuizKind;
using tests::toolOutput;

Q_DECLARE_METATYPE(PracticeDirection)

namespace {

QString toQ(const std::string& cp932) {
    const std::u32string text = text::decodeCp932(cp932);
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

std::string sj(const QString& text) {
    return text::encodeCp932(text.toStdU32String());
}

// A writing quiz of these words, with its key, as the quiz window holds it.
SheetSource writingQuiz(const QList<QPair<QString, QString>>& words) {
    std::vector<quiz::QuizItem> items;
    for (const auto& [kanji, kana] : words)
        items.push_back({sj(kana), sj(kanji)});
    QString text;
    for (const std::string& line : quiz::SheetFormat::compose(items, QuizKind::Writing, true))
        text += toQ(line) + u'\n';
    return {text, QuizKind::Writing, items};
}

// Six kanji: a page's worth, each its row to the line's end.
const QList<QPair<QString, QString>> Week = {{u"家族"_qs, u"かぞく"_qs},
                                             {u"話す"_qs, u"はなす"_qs},
                                             {u"電話"_qs, u"でんわ"_qs},
                                             {u"天気"_qs, u"てんき"_qs}};

SheetOptions practice(PracticeDirection direction, int grey = 20) {
    SheetOptions options = SheetOptions::forLayout(options::SheetLayout::Practice);
    options.practice.direction = direction;
    options.practice.grey = grey;
    if (direction == PracticeDirection::Horizontal)
        options.orientation = QPageLayout::Portrait;
    return options;
}

void writePdf(const QString& path, const SheetSource& sheet, const SheetOptions& options) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QPdfWriter writer(&file);
    pages::SheetPdf::write(writer, {sheet}, pages::SheetPages::defaultFont(), options);
}

// The darkest grey level within a rectangle of the page (mm), leaving out
// a band along its edges and its middle lines, where the square and its
// dotted cross are drawn.
int darkest(const QImage& page, const typeset::Rect& r, double dotsPerMm) {
    const double edge = 1.2, cross = 0.8;
    int least = 255;
    for (int y = int((r.y + edge) * dotsPerMm); y < int((r.bottom() - edge) * dotsPerMm); ++y)
        for (int x = int((r.x + edge) * dotsPerMm); x < int((r.right() - edge) * dotsPerMm); ++x) {
            const double mx = x / dotsPerMm, my = y / dotsPerMm;
            if (std::abs(mx - (r.x + r.width / 2)) < cross ||
                std::abs(my - (r.y + r.height / 2)) < cross)
                continue;
            least = std::min(least, qGray(page.pixel(x, y)));
        }
    return least;
}

} // namespace

class PracticePdfTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase() {
        // The PDF tools run in the home SORIVAN_APP_TEST_MAIN gives the test:
        // HOME and every XDG folder its own.
        QVERIFY(dir.isValid());
    }

    // The models come in the stroke-order face, embedded; the words, the
    // readings and the counts stay text.
    void embedsTheStrokeOrderFace() {
        if (!options::hasStrokeOrderFace())
            QSKIP("fonts-kanjistrokeorders is not installed");
        const QString path = dir.filePath(u"week.pdf"_qs);
        writePdf(path, writingQuiz(Week), practice(PracticeDirection::Horizontal));
        const QString fonts = toolOutput(u"pdffonts"_qs, {path});
        static const QRegularExpression embedded(u"KanjiStrokeOrders\\s.*\\syes\\s"_qs);
        QVERIFY2(embedded.match(fonts).hasMatch(), qPrintable(fonts));
        QVERIFY2(fonts.contains(u"IPAGothic"_qs), qPrintable(fonts));
        const QString text = toolOutput(u"pdftotext"_qs, {u"-layout"_qs, path, u"-"_qs});
        for (const QString& piece :
             {u"漢字練習"_qs, u"10画"_qs, u"話す"_qs, u"はなす"_qs, u"名前"_qs})
            QVERIFY2(text.contains(piece), qPrintable(piece + u"\n"_qs + text));
        static const QRegularExpression onePage(u"Pages:\\s+1\n"_qs);
        QVERIFY(onePage.match(toolOutput(u"pdfinfo"_qs, {path})).hasMatch());
    }

    // A character is drawn at its own width, as the face made it; two digits
    // side by side are narrowed into their one cell, with room at its sides.
    void drawsCharactersAtTheirOwnWidth() {
        const auto inkWidth = [](const QImage& image) {
            int left = image.width(), right = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            return right - left + 1;
        };
        const QPageLayout page = SheetOptions().pageLayout();
        const QRectF paint = page.paintRect(QPageLayout::Millimeter);
        const auto drawn = [&](const std::u32string& text) {
            QImage image(400, 400, QImage::Format_RGB32);
            image.fill(Qt::white);
            image.setDotsPerMeterX(4000); // 4 dots a millimetre
            image.setDotsPerMeterY(4000);
            typeset::PlacedPage placed;
            placed.glyphs.push_back({text,
                                     {paint.x() + 20, paint.y() + 20, 40, 40},
                                     40,
                                     {},
                                     typeset::PlacedGlyph::Role::Text});
            pages::VerticalFont font(QString{});
            QPainter painter(&image);
            pages::drawVerticalPage(painter, placed, page, font);
            painter.end();
            return image;
        };
        // 一 drawn by itself in the same face and size.
        QImage plain(400, 400, QImage::Format_RGB32);
        plain.fill(Qt::white);
        plain.setDotsPerMeterX(4000);
        plain.setDotsPerMeterY(4000);
        {
            QFont face = pages::VerticalFont::face(QString{});
            face.setPixelSize(int(std::lround(40 * plain.logicalDpiX() / 25.4)));
            QPainter painter(&plain);
            painter.setFont(face);
            painter.setPen(Qt::black);
            painter.drawText(QPointF(20, 300), u"一"_qs);
        }
        QVERIFY(std::abs(inkWidth(drawn(U"一")) - inkWidth(plain)) <= 1);
        const double cell = 40 * plain.logicalDpiX() / 25.4;
        QVERIFY(inkWidth(drawn(U"12")) <= cell * 0.95);
    }

    // The traced kanji are in the grey chosen; the squares after them are empty.
    void tracesInTheGreyChosen_data() {
        QTest::addColumn<PracticeDirection>("direction");
        QTest::addColumn<int>("grey");
        QTest::newRow("縦, 20 %") << PracticeDirection::Vertical << 20;
        QTest::newRow("横, 20 %") << PracticeDirection::Horizontal << 20;
        QTest::newRow("横, 50 %") << PracticeDirection::Horizontal << 50;
    }

    void tracesInTheGreyChosen() {
        QFETCH(PracticeDirection, direction);
        QFETCH(int, grey);
        const SheetOptions options = practice(direction, grey);
        const SheetSource sheet = writingQuiz(Week);
        const QString path = dir.filePath(u"grey.pdf"_qs);
        writePdf(path, sheet, options);
        const int dpi = 150;
        const QString png = dir.filePath(u"grey"_qs);
        toolOutput(u"pdftoppm"_qs, {u"-r"_qs, QString::number(dpi), u"-gray"_qs, u"-png"_qs,
                                    u"-singlefile"_qs, path, png});
        const QImage page(png + u".png"_qs);
        QVERIFY(!page.isNull());

        pages::PracticePages drawing(options.family);
        const layout::PracticeSheet laid =
            drawing.layOut(sheet, options.pageLayout(), options.practice);
        QCOMPARE(laid.pages.size(), std::size_t(1));
        const layout::PracticePage& first = laid.pages.front();
        QCOMPARE(first.traced.size(), first.rows.size() * 3);
        const int ink = 255 - (255 * grey + 50) / 100;
        const double dots = dpi / 25.4;
        for (const typeset::PlacedGlyph& traced : first.traced) {
            const int level = darkest(page, traced.cell, dots);
            QVERIFY2(std::abs(level - ink) <= 6,
                     qPrintable(u"traced at %1, not %2"_qs.arg(level).arg(ink)));
        }
        // The first square after a row's traced ones is empty.
        int empty = 0;
        for (const typeset::PlacedBox& box : first.page.boxes) {
            if (box.kind != typeset::PlacedBox::Kind::Square)
                continue;
            const bool traced =
                std::any_of(first.traced.begin(), first.traced.end(),
                            [&](const typeset::PlacedGlyph& g) { return g.cell == box.rect; });
            if (!traced) {
                QVERIFY2(darkest(page, box.rect, dots) >= 250, "an empty square has ink");
                ++empty;
            }
        }
        QVERIFY(empty >= int(first.rows.size()) * 2);
    }
};

SORIVAN_APP_TEST_MAIN(PracticePdfTest)
#include "PracticePdfTest.moc"
