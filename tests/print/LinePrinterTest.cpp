#include "print/LinePrinter.h"
#include "print/PageRecorder.h"
#include "print/PageSelection.h"

#include "quiz/QuizSheet.h"
#include "text/Cp932.h"
#include "wordlist/WordTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorivan::print {
namespace {

using Events = std::vector<std::string>;

// A monospaced page: every byte advances by a fixed width, so a double-byte
// character is twice as wide as a single-byte one.
class FakeSurface : public PrintSurface {
public:
    FakeSurface(int width, int height, int byteWidth = 10, int textHeight = 16)
        : width_(width), height_(height), byteWidth_(byteWidth), textHeight_(textHeight) {}

    void beginDocument(const std::string& name) override {
        events.push_back("begin(" + name + ")");
    }
    void endDocument() override { events.push_back("end"); }
    void abortDocument() noexcept override { events.push_back("abort"); }
    void newPage() override { events.push_back("page"); }
    void drawText(int x, int y, std::string_view text) override {
        events.push_back(std::to_string(x) + "," + std::to_string(y) + " " + std::string(text));
    }
    TextExtent measureText(std::string_view text) const override {
        return {static_cast<int>(text.size()) * byteWidth_, textHeight_};
    }
    int charHeight() const override { return textHeight_; }
    int averageCharWidth() const override { return byteWidth_; }
    int pageWidth() const override { return width_; }
    int pageHeight() const override { return height_; }

    Events events;

private:
    int width_;
    int height_;
    int byteWidth_;
    int textHeight_;
};

std::string sj(std::u32string_view text) {
    return text::encodeCp932(text);
}

// Everything drawn between begin and end.
Events print(FakeSurface& surface, const std::string& text) {
    LinePrinter device(surface);
    device.open();
    device.write(text);
    device.close();
    EXPECT_EQ(surface.events.front(), "begin()");
    EXPECT_EQ(surface.events.back(), "end");
    return Events(surface.events.begin() + 1, surface.events.end() - 1);
}

struct OutputCase {
    const char* name;
    int pageWidth;
    int pageHeight;
    std::string text;
    Events expected;
};

// Keeps the bytes of the case out of the test's listing.
void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

// Byte width 10, text height 16: a text line advances 18, an empty one 16.
class LinePrinterOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(LinePrinterOutput, PlacesTextAsWritten) {
    const OutputCase& c = GetParam();
    FakeSurface surface(c.pageWidth, c.pageHeight);
    EXPECT_EQ(print(surface, c.text), c.expected);
}

const std::string Kan = sj(U"漢");
const std::string Ji = sj(U"字");
const std::string Hyo = sj(U"表"); // second byte 0x5C, the code of a backslash

INSTANTIATE_TEST_SUITE_P(
    Rules, LinePrinterOutput,
    ::testing::Values(
        OutputCase{"TextLinesAdvanceByHeightPlusTwo",
                   100,
                   1000,
                   "ab\r\ncd\r\nef\r\n",
                   {"0,0 ab", "0,18 cd", "0,36 ef"}},
        OutputCase{"EmptyLinesAdvanceByCharHeight",
                   100,
                   1000,
                   "\r\n\r\nab\r\n\r\ncd\r\n",
                   {"0,32 ab", "0,66 cd"}},
        OutputCase{"LongLineWrapsBetweenCharacters",
                   100,
                   1000,
                   "abcdefghijklmnopqrstuvwxy\r\nz\r\n",
                   {"0,0 abcdefghij", "0,18 klmnopqrst", "0,36 uvwxy", "0,54 z"}},
        OutputCase{"DoubleByteCharacterIsNeverSplit",
                   100,
                   1000,
                   "abcdefghi" + Kan + "a\r\n",
                   {"0,0 abcdefghi", "0,18 " + Kan + "a"}},
        OutputCase{"SecondByteLikeBackslashStaysWithItsLead",
                   40,
                   1000,
                   "abc" + Hyo + "\r\n",
                   {"0,0 abc", "0,18 " + Hyo}},
        OutputCase{"ExactFitStaysOnTheLine",
                   100,
                   1000,
                   "abcdefghij\r\nk\r\n",
                   {"0,0 abcdefghij", "0,18 k"}},
        // Break when y > height - 2 * 18: with height 108 the fifth line still
        // starts at 72, the sixth goes onto a new page.
        OutputCase{"PageBreaksWhenTheNextLineStartsTooLow",
                   100,
                   108,
                   "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n",
                   {"0,0 1", "0,18 2", "0,36 3", "0,54 4", "0,72 5", "page", "0,0 6"}},
        // Empty lines count as tall as they move: 16 each, break when y > 100 - 32.
        OutputCase{"EmptyLinesBreakThePageByTheirOwnHeight",
                   100,
                   100,
                   "\r\n\r\n\r\n\r\n\r\nab\r\n",
                   {"page", "0,0 ab"}},
        OutputCase{
            "CarriageReturnAloneOnlyEndsTheRun", 100, 1000, "ab\rcd\r\n", {"0,0 ab", "20,0 cd"}},
        OutputCase{"FormFeedStartsANewPage",
                   100,
                   1000,
                   "ab\fcd\r\nef\r\n",
                   {"0,0 ab", "page", "0,0 cd", "0,18 ef"}},
        // Tab width 8 * 10: x grows by 80 - ((x + 81) mod 80) + 1.
        OutputCase{"TabMovesToTheNextStop",
                   200,
                   1000,
                   "\ta\r\nab\tc\tdx\r\n",
                   {"80,0 a", "0,18 ab", "80,18 c", "160,18 dx"}},
        OutputCase{"TabBeyondThePageStartsANewLine",
                   100,
                   1000,
                   "abcdefghi\tb\r\n",
                   {"0,0 abcdefghi", "0,18 b"}},
        // Too narrow for one character: each gets a line of its own.
        OutputCase{"PageNarrowerThanACharacter",
                   15,
                   1000,
                   Kan + Ji + "ab\r\nc\r\n",
                   {"0,0 " + Kan, "0,18 " + Ji, "0,36 a", "0,54 b", "0,72 c"}},
        OutputCase{"PageOfNoWidthAtAll", 0, 1000, "ab\r\n", {"0,0 a", "0,18 b"}}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

TEST(LinePrinter, RunContinuesAcrossWrites) {
    FakeSurface surface(100, 1000);
    LinePrinter device(surface);
    device.open();
    device.write("ab");
    device.write(Kan.substr(0, 1)); // a character cut between two writes
    device.write(Kan.substr(1) + "\r\n");
    device.close();
    EXPECT_EQ(surface.events, (Events{"begin()", "0,0 ab" + Kan, "end"}));
}

// Page height 100: a text line advances 18, and the fourth line's end
// (y 72 > 100 - 2 * 18) breaks the page by itself.
TEST(LinePrinter, FreshPageNeverLeavesABlankPage) {
    struct Case {
        const char* name;
        std::string before;
        Events expected;
    };
    const std::vector<Case> cases = {
        {"after text", "a\r\n", {"0,0 a", "page", "0,0 b"}},
        {"in the middle of a run", "a", {"0,0 a", "page", "0,0 b"}},
        {"at the start of the job", "", {"0,0 b"}},
        {"empty lines only", "\r\n\r\n", {"0,0 b"}},
        {"after the page broke by itself",
         "1\r\n2\r\n3\r\n4\r\n",
         {"0,0 1", "0,18 2", "0,36 3", "0,54 4", "page", "0,0 b"}},
        {"after a form feed", "a\f", {"0,0 a", "page", "0,0 b"}},
    };
    for (const Case& c : cases) {
        FakeSurface surface(100, 100);
        LinePrinter device(surface);
        device.open();
        device.write(c.before);
        device.beginFreshPage();
        device.write("b\r\n");
        device.close();
        Events expected{"begin()"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        expected.push_back("end");
        EXPECT_EQ(surface.events, expected) << c.name;
    }
}

TEST(LinePrinter, JobLeftOpenIsCancelled) {
    FakeSurface surface(100, 1000);
    {
        LinePrinter device(surface);
        device.open();
        device.write("ab\r\n");
    }
    EXPECT_EQ(surface.events, (Events{"begin()", "0,0 ab", "abort"}));
}

TEST(LinePrinter, WritingWhenNotOpenIsRefused) {
    FakeSurface surface(100, 1000);
    LinePrinter device(surface);
    EXPECT_THROW(device.write("ab"), std::logic_error);
    EXPECT_TRUE(surface.events.empty());
}

// A fresh 14-line sheet at the sizes of A4 at 1200 dpi with IPAGothic at 14 points.
TEST(LinePrinter, FreshSheetPrintsOnOnePage) {
    wordlist::WordTable table;
    table.initialise();
    table.setCell(wordlist::WordTable::KanjiCol, 1, sj(U"漢字"));
    table.setCell(wordlist::WordTable::ReadingCol, 1, sj(U"かんじ"));
    const std::vector<std::string> sheet =
        quiz::composeQuizSheet({1}, quiz::QuizKind::Reading, true, table);
    ASSERT_EQ(sheet.size(), 14u);

    FakeSurface surface(9583, 13699, 117, 251);
    std::string text;
    for (const std::string& line : sheet) {
        text += line + "\r\n";
    }
    const int t = 253; // text line
    const int e = 251; // empty line
    const Events expected = {
        "0,0 " + sheet[0],
        "0," + std::to_string(t + e) + " " + sheet[2],
        "0," + std::to_string(2 * t + 2 * e) + " " + sheet[4],
        "0," + std::to_string(3 * t + 7 * e) + " " + sheet[10],
        "0," + std::to_string(4 * t + 8 * e) + " " + sheet[12],
    };
    EXPECT_EQ(print(surface, text), expected);
}

// The job ends where its text ends: a page begun after the last text, by
// the page rule, by empty lines or by a form feed, never comes out, while
// pages before text do. Page height 108: the fifth text line's end
// (y 90 > 108 - 2 * 18) is the page rule's limit.
TEST(LinePrinter, JobNeverEndsOnABlankPage) {
    struct Case {
        const char* name;
        std::string text;
        Events expected;
    };
    const std::vector<Case> cases = {
        {"last line just before the limit",
         "1\r\n2\r\n3\r\n4\r\n",
         {"0,0 1", "0,18 2", "0,36 3", "0,54 4"}},
        {"last line on the limit",
         "1\r\n2\r\n3\r\n4\r\n5\r\n",
         {"0,0 1", "0,18 2", "0,36 3", "0,54 4", "0,72 5"}},
        {"last line just after the limit",
         "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n",
         {"0,0 1", "0,18 2", "0,36 3", "0,54 4", "0,72 5", "page", "0,0 6"}},
        {"empty lines after the limit",
         "1\r\n2\r\n3\r\n4\r\n5\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n",
         {"0,0 1", "0,18 2", "0,36 3", "0,54 4", "0,72 5"}},
        {"text after empty lines after the limit",
         "1\r\n2\r\n3\r\n4\r\n5\r\n\r\n\r\nx\r\n",
         {"0,0 1", "0,18 2", "0,36 3", "0,54 4", "0,72 5", "page", "0,32 x"}},
        {"empty lines only on the last page", "a\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n", {"0,0 a"}},
        {"form feed at the end", "a\r\n\f", {"0,0 a"}},
        {"form feeds at the end", "a\f\f\r\n\f", {"0,0 a"}},
        {"blank page between texts stays", "a\f\fb", {"0,0 a", "page", "page", "0,0 b"}},
        {"form feed before the first text stays", "\fa", {"page", "0,0 a"}},
        {"nothing at all is one page", "\r\n\f\r\n", {}},
    };
    for (const Case& c : cases) {
        FakeSurface surface(100, 108);
        EXPECT_EQ(print(surface, c.text), c.expected) << c.name;
    }
}

struct SheetPagesCase {
    const char* name;
    int pageWidth;
    int pageHeight;
    int questions;
    int lines;
    int pages;
};

void PrintTo(const SheetPagesCase& c, std::ostream* os) {
    *os << c.name;
}

// Reading quizzes with answers, as the main window makes them by default,
// with IPAGothic at 14 points at 1200 dpi on A4: inside the PDF's margins
// (the batch's PDF and the quiz window's) 10 questions end just where the
// page rule starts a new page, on a printer's taller page 11 do.
class QuizSheetPages : public ::testing::TestWithParam<SheetPagesCase> {};

TEST_P(QuizSheetPages, EveryPageHoldsText) {
    const SheetPagesCase& c = GetParam();
    wordlist::WordTable table;
    table.initialise();
    std::vector<int> rows;
    for (int row = 1; row <= c.questions; ++row) {
        table.setCell(wordlist::WordTable::KanjiCol, row, sj(U"漢字"));
        table.setCell(wordlist::WordTable::ReadingCol, row, sj(U"かんじ"));
        rows.push_back(row);
    }
    const std::vector<std::string> sheet =
        quiz::composeQuizSheet(rows, quiz::QuizKind::Reading, true, table);
    ASSERT_EQ(static_cast<int>(sheet.size()), c.lines);
    std::string text;
    for (const std::string& line : sheet)
        text += line + "\r\n";

    FakeSurface surface(c.pageWidth, c.pageHeight, 117, 251);
    const Events events = print(surface, text);
    EXPECT_EQ(1 + std::count(events.begin(), events.end(), "page"), c.pages);
    // The job ends on the page of the sheet's last text line.
    const auto last = std::find_if(sheet.rbegin(), sheet.rend(),
                                   [](const std::string& line) { return !line.empty(); });
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(events.back().ends_with(" " + *last)) << events.back();

    // Kept as pages, as printing keeps them, the job has as many, the last
    // one holding text.
    FakeSurface page(c.pageWidth, c.pageHeight, 117, 251);
    PageRecorder recorder(page);
    LinePrinter device(recorder);
    device.open();
    device.write(text);
    device.close();
    const std::vector<TextPage> pages = recorder.take();
    EXPECT_EQ(static_cast<int>(pages.size()), c.pages);
    ASSERT_FALSE(pages.empty());
    EXPECT_FALSE(pages.back().empty()) << "the last page holds no text";
    EXPECT_TRUE(page.events.empty()) << "the recorder measures, never draws";
}

constexpr int PdfWidth = 9317;
constexpr int PdfHeight = 12833;
constexpr int PrinterWidth = 9583;
constexpr int PrinterHeight = 13699;

INSTANTIATE_TEST_SUITE_P(
    Default, QuizSheetPages,
    ::testing::Values(SheetPagesCase{"Pdf5", PdfWidth, PdfHeight, 5, 30, 1},
                      SheetPagesCase{"Pdf9", PdfWidth, PdfHeight, 9, 46, 1},
                      SheetPagesCase{"Pdf10", PdfWidth, PdfHeight, 10, 50, 1},
                      SheetPagesCase{"Pdf11", PdfWidth, PdfHeight, 11, 54, 2},
                      SheetPagesCase{"Printer10", PrinterWidth, PrinterHeight, 10, 50, 1},
                      SheetPagesCase{"Printer11", PrinterWidth, PrinterHeight, 11, 54, 1},
                      SheetPagesCase{"Printer12", PrinterWidth, PrinterHeight, 12, 58, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct SelectionCase {
    const char* name;
    PageSelection::Choice choice;
    int pageCount;
    std::vector<int> expected;
};

void PrintTo(const SelectionCase& c, std::ostream* os) {
    *os << c.name;
}

class PageSelectionPages : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(PageSelectionPages, FollowsTheDialog) {
    const SelectionCase& c = GetParam();
    EXPECT_EQ(PageSelection::pagesToPrint(c.choice, c.pageCount), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, PageSelectionPages,
    ::testing::Values(
        SelectionCase{"all", {}, 3, {1, 2, 3}}, SelectionCase{"range", {{{2, 3}}}, 5, {2, 3}},
        SelectionCase{"two ranges", {{{1, 1}, {4, 9}}}, 5, {1, 4, 5}},
        SelectionCase{"beyond the last page", {{{7, 9}}}, 5, {}},
        SelectionCase{"last page first", {{}, true}, 3, {3, 2, 1}},
        SelectionCase{"copies collated", {{}, false, 2, true}, 2, {1, 2, 1, 2}},
        SelectionCase{"copies uncollated", {{}, false, 2, false}, 2, {1, 1, 2, 2}},
        SelectionCase{"range reversed, uncollated", {{{2, 3}}, true, 2, false}, 5, {3, 3, 2, 2}},
        SelectionCase{"no copies asked", {{}, false, 0, true}, 1, {1}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// The device breaks the pages; they are kept as drawn, for any order.
TEST(PageRecorder, KeepsThePagesAsDrawn) {
    FakeSurface page(100, 100);
    PageRecorder surface(page);
    LinePrinter device(surface);
    device.open();
    device.write("a\fb\r\nbb\fc\fd");
    device.close();
    EXPECT_EQ(surface.take(),
              (std::vector<TextPage>{
                  {{0, 0, "a"}}, {{0, 0, "b"}, {0, 18, "bb"}}, {{0, 0, "c"}}, {{0, 0, "d"}}}));
    EXPECT_TRUE(surface.take().empty());
}

// A page the job leaves blank at its end is no page of the job; the first
// page always is.
TEST(PageRecorder, BlankPagesAtTheEndAreDropped) {
    FakeSurface page(100, 100);
    PageRecorder surface(page);
    surface.beginDocument("");
    surface.drawText(0, 0, "a");
    surface.newPage();
    surface.endDocument();
    EXPECT_EQ(surface.take(), (std::vector<TextPage>{{{0, 0, "a"}}}));

    surface.beginDocument("");
    surface.newPage();
    surface.drawText(0, 0, "b");
    surface.newPage();
    surface.newPage();
    surface.endDocument();
    EXPECT_EQ(surface.take(), (std::vector<TextPage>{{}, {{0, 0, "b"}}}));

    surface.beginDocument("");
    surface.endDocument();
    EXPECT_EQ(surface.take(), (std::vector<TextPage>{{}}));
}

// While the job is open only finished pages are handed on: the page being
// written may still take the next sheet's lines.
TEST(PageRecorder, HandsOnOnlyFinishedPagesWhileOpen) {
    FakeSurface page(100, 100);
    PageRecorder surface(page);
    LinePrinter device(surface);
    device.open();
    device.write("a\r\n");
    EXPECT_TRUE(surface.take().empty());
    device.write("\fb\r\n");
    EXPECT_EQ(surface.take(), (std::vector<TextPage>{{{0, 0, "a"}}}));
    device.beginFreshPage();
    device.write("c\r\n");
    device.close();
    EXPECT_EQ(surface.take(), (std::vector<TextPage>{{{0, 0, "b"}}, {{0, 0, "c"}}}));
}

} // namespace
} // namespace sorivan::print
