/*
 * Tests that SheetFormat::compose writes a quiz as CP932 lines and that SheetFormat::parse reads
 * them back into a SheetStructure: title, name box, part headings, questions with their answers,
 * notes, and an answer key. Parsing must still work after a teacher has edited the lines. Each
 * case composes the three Items afresh, applies its edit, and then parses, with or without the
 * made quiz. parts flattens the structure into short UTF-8 strings so that a whole sheet compares
 * as one list. lineOf, keyLine and nameLine find lines by their decoded text, so edits reach the
 * right line wherever it stands.
 */
#include "quiz/SheetFormat.h"

#include "text/Cp932.h"
#include "text/UnicodeText.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sorivan::quiz {
namespace {

using Lines = std::vector<std::string>;

// CP932 is the encoding compose writes and parse reads, so test text goes through it both ways.
std::string sj(std::u32string_view text) {
    return text::encodeCp932(text);
}

// Converts to UTF-8 so that expected parts and gtest's failure output are readable text.
std::string utf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text)
        text::appendUtf8(out, c);
    return out;
}

// Three reading questions whose order fixes their numbers 1 to 3 on the sheet.
const std::vector<QuizItem> Items = {{sj(U"漢字"), sj(U"かんじ")},
                                     {sj(U"学校"), sj(U"がっこう")},
                                     {sj(U"図書館"), sj(U"としょかん")}};

// The parts read, one a line: "T title", "N", "Q number text = answer", "A note".
std::vector<std::string> parts(const SheetStructure& sheet) {
    // Entries are listed in sheet order. The key heading and the key's notes come last because the
    // structure holds them apart from the entries.
    std::vector<std::string> out;
    for (const SheetEntry& e : sheet.entries) {
        switch (e.kind) {
        case SheetEntry::Kind::Title:
            out.push_back("T " + utf8(e.text));
            break;
        case SheetEntry::Kind::NameBox:
            out.push_back("N");
            break;
        case SheetEntry::Kind::Question:
            // " = answer" is added only when parse found or took over an answer, so a missing
            // answer shows as its absence.
            out.push_back("Q " + utf8(e.question.number) + " " + utf8(e.question.text) +
                          (e.question.answer ? " = " + utf8(*e.question.answer) : ""));
            break;
        case SheetEntry::Kind::Note:
            out.push_back("- " + utf8(e.text));
            break;
        case SheetEntry::Kind::Part:
            // Any part kind other than Writing is shown as P1.
            out.push_back(std::string(e.part == QuizKind::Writing ? "P2 " : "P1 ") + utf8(e.text));
            break;
        }
    }
    if (sheet.answerHeading)
        out.push_back("[key]");
    for (const std::u32string& note : sheet.answerNotes)
        out.push_back("A " + utf8(note));
    return out;
}

std::size_t lineOf(const Lines& lines, std::u32string_view start, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (text::decodeCp932(lines[i]).starts_with(start))
            return i;
    ADD_FAILURE() << "no line starts so";
    return 0;
}

// Starting the search at the answer heading makes "( 3)" find the key's line rather than the
// question's. Without a heading the search starts at the end and fails.
std::size_t keyLine(const Lines& lines, std::u32string_view start) {
    std::size_t heading = 0;
    while (heading < lines.size() && !SheetFormat::isAnswerHeading(lines[heading]))
        ++heading;
    return lineOf(lines, start, heading);
}

// The name line is found by 名前 anywhere in it, since its leading spaces are not fixed here.
std::size_t nameLine(const Lines& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (text::decodeCp932(lines[i]).find(U"名前") != std::u32string::npos)
            return i;
    ADD_FAILURE() << "no name line";
    return 0;
}

void dropLine(Lines& lines, std::size_t i) {
    // erase takes a signed offset, so the index is cast to ptrdiff_t.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
}

struct Case {
    const char* name;
    bool withAnswers;
    // When true, parse receives Items as the made quiz; otherwise it receives an empty list.
    bool madeKnown; // the made quiz passed along
    std::function<void(Lines&)> edit;
    std::vector<std::string> expected;
};

// Each edit a teacher might make, read back by the shape of its lines.
TEST(SheetFormat, ReadsEditedSheetsByTheirShape) {
    const std::vector<Case> cases = {
        {"fresh",
         true,
         false,
         nullptr,
         {"T 小テスト（読み取り）", "N", "Q 1 漢字 = かんじ", "Q 2 学校 = がっこう",
          "Q 3 図書館 = としょかん", "[key]"}},
        {"title deleted: the name line stays the name line",
         true,
         false,
         [](Lines& l) { dropLine(l, 0); },
         {"T ", "N", "Q 1 漢字 = かんじ", "Q 2 学校 = がっこう", "Q 3 図書館 = としょかん",
          "[key]"}},
        {"title and name line deleted: question 1 stays a question",
         true,
         false,
         [](Lines& l) {
             dropLine(l, nameLine(l));
             dropLine(l, 0);
         },
         {"T ", "N", "Q 1 漢字 = かんじ", "Q 2 学校 = がっこう", "Q 3 図書館 = としょかん",
          "[key]"}},
        {"name line deleted: the header keeps its boxes",
         false,
         false,
         [](Lines& l) { dropLine(l, nameLine(l)); },
         {"T 小テスト（読み取り）", "N", "Q 1 漢字", "Q 2 学校", "Q 3 図書館"}},
        {"a question edited above only: its answer still goes to its number",
         true,
         false,
         [](Lines& l) { l[lineOf(l, U"( 2)")] = sj(U"( 2)小学校    [    ]"); },
         {"T 小テスト（読み取り）", "N", "Q 1 漢字 = かんじ", "Q 2 小学校 = がっこう",
          "Q 3 図書館 = としょかん", "[key]"}},
        {"an answer line for no question stays a note",
         true,
         false,
         [](Lines& l) { l[keyLine(l, U"( 3)")] = sj(U"( 9)図書館[としょかん]"); },
         {"T 小テスト（読み取り）", "N", "Q 1 漢字 = かんじ", "Q 2 学校 = がっこう", "Q 3 図書館",
          "[key]", "A ( 9)図書館[としょかん]"}},
        {"an edited answer is read as it stands",
         true,
         true,
         [](Lines& l) { l[keyLine(l, U"( 1)")] = sj(U"( 1)漢字 [かん字]"); },
         {"T 小テスト（読み取り）", "N", "Q 1 漢字 = かん字", "Q 2 学校 = がっこう",
          "Q 3 図書館 = としょかん", "[key]"}},
        // No key in the text: the made quiz gives the answers, except to a
        // question the teacher changed.
        {"no key: the answers come from the made quiz",
         false,
         true,
         [](Lines& l) { l[lineOf(l, U"( 3)")] = sj(U"( 3)図書室    [    ]"); },
         {"T 小テスト（読み取り）", "N", "Q 1 漢字 = かんじ", "Q 2 学校 = がっこう", "Q 3 図書室"}},
        {"no key and no made quiz: no answers",
         false,
         false,
         nullptr,
         {"T 小テスト（読み取り）", "N", "Q 1 漢字", "Q 2 学校", "Q 3 図書館"}},
        {"a note before the name line",
         false,
         false,
         [](Lines& l) { l.insert(l.begin() + 1, sj(U"※ていねいに")); },
         {"T 小テスト（読み取り）", "- ※ていねいに", "N", "Q 1 漢字", "Q 2 学校", "Q 3 図書館"}},
        {"empty text", false, true, [](Lines& l) { l.clear(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // withAnswers decides whether compose appends the answer key that parse later reads.
        Lines lines = SheetFormat::compose(Items, QuizKind::Reading, c.withAnswers);
        if (c.edit)
            c.edit(lines);
        EXPECT_EQ(parts(SheetFormat::parse(lines, c.madeKnown ? Items : std::vector<QuizItem>{})),
                  c.expected);
    }
}

// A mixed sheet: the reading part, then the writing part, each headed by its
// numeral and instruction, numbered on; one key for both. Read back, each
// question knows its part.
TEST(SheetFormat, MixedSheetInTwoParts) {
    const std::vector<QuizItem> items = {{sj(U"漢字"), sj(U"かんじ"), QuizKind::Reading},
                                         {sj(U"学校"), sj(U"がっこう"), QuizKind::Reading},
                                         {sj(U"としょかん"), sj(U"図書館"), QuizKind::Writing}};
    // With the Mixed kind, each item's own kind decides which part it is written under.
    const Lines lines = SheetFormat::compose(items, QuizKind::Mixed, true);
    std::vector<std::u32string> shown;
    // Blank lines are dropped so the comparison ignores the spacing between blocks.
    for (const std::string& line : lines)
        if (!line.empty())
            shown.push_back(text::decodeCp932(line));
    const std::vector<std::u32string> expected = {
        U"           小テスト（読み書き）",
        U"                           名前（　　　　　　　　　　　　）",
        U"一　次の漢字の読みをひらがなで書きなさい。",
        U"( 1)漢字                          [                        ]",
        U"( 2)学校                          [                        ]",
        U"二　次のひらがなを漢字で書きなさい。",
        U"( 3)としょかん                    [                        ]",
        U"           [ 解　答 ]",
        U"( 1)漢字                      [かんじ]                      ",
        U"( 2)学校                      [がっこう]                    ",
        U"( 3)としょかん                [図書館]                      "};
    EXPECT_EQ(shown, expected);
    // Parsed without a made quiz, so every answer here comes from the key lines.
    const SheetStructure read = SheetFormat::parse(lines);
    EXPECT_EQ(parts(read), (std::vector<std::string>{"T 小テスト（読み書き）", "N",
                                                     "P1 次の漢字の読みをひらがなで書きなさい。",
                                                     "Q 1 漢字 = かんじ", "Q 2 学校 = がっこう",
                                                     "P2 次のひらがなを漢字で書きなさい。",
                                                     "Q 3 としょかん = 図書館", "[key]"}));
    std::vector<std::optional<QuizKind>> kinds;
    for (const SheetEntry& e : read.entries)
        if (e.kind == SheetEntry::Kind::Question)
            kinds.push_back(e.question.kind);
    EXPECT_EQ(kinds, (std::vector<std::optional<QuizKind>>{QuizKind::Reading, QuizKind::Reading,
                                                           QuizKind::Writing}));
    // A sheet of one kind has no parts, and its questions no part's kind;
    // a line like a part's heading as its title stays the title.
    const SheetStructure plain =
        SheetFormat::parse(SheetFormat::compose(Items, QuizKind::Reading, true));
    for (const SheetEntry& e : plain.entries)
        EXPECT_FALSE(e.kind == SheetEntry::Kind::Part || e.question.kind);
    EXPECT_EQ(parts(SheetFormat::parse({sj(U"一　漢字テスト"), sj(U"( 1)漢字  [  ]")}))[0],
              "T 一　漢字テスト");
}

} // namespace
} // namespace sorivan::quiz
