// A chosen start of the random sequence, the stamp that keeps it on the
// sheet, and the versions of one quiz in other orders.

#include "quiz/QuizVersions.h"

#include "TableOf.h"
#include "quiz/RandomGenerator.h"
#include "quiz/SheetStamp.h"
#include "wordlist/WordTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace sorivan::quiz;
using sorivan::wordlist::WordTable;

// A run started at a quiz's start makes that quiz first, as it was made;
// start 0 is the sequence every run has had.
TEST(QuizSeed, AStartMakesItsQuizAgain) {
    // Thirty rows, so asking 31 later is refused.
    const auto table = tableOf(30);
    RandomGenerator run;
    // A generator built with start 0 draws the same sequence as a default one.
    RandomGenerator fresh(0);
    const QuizRequest request{5, QuizKind::Writing, true};
    std::vector<MadeQuiz> made;
    // Three quizzes come off one running generator, each recording the state it began from.
    for (int k = 0; k < 3; ++k)
        made.push_back(makeQuiz(request, *table, run));
    EXPECT_EQ(made[0].start, 0u);
    EXPECT_EQ(makeQuiz(request, *table, fresh).lines, made[0].lines);
    for (const MadeQuiz& quiz : made) {
        // Seeding a fresh generator with a recorded start remakes that quiz's rows alone, even for
        // quizzes that came later in the run.
        RandomGenerator again(quiz.start);
        EXPECT_EQ(makeQuiz(request, *table, again).rows, quiz.rows);
    }
    RandomGenerator other(12345);
    // Start 12345 gives other rows than start 0 for this table and request.
    EXPECT_NE(makeQuiz(request, *table, other).rows, made[0].rows);
    // A refusal leaves the generator where it was.
    RandomGenerator refused(777);
    // 31 questions from 30 rows is refused, and state 777 shows the generator did not move.
    EXPECT_EQ(makeQuiz({31, QuizKind::Reading, true}, *table, refused).refusal,
              PickRefusal::TooMany);
    EXPECT_EQ(refused.state(), 777u);
}

// The stamp is the sheet's last line only when asked for, and reads back.
TEST(QuizSeed, StampedOnlyWhenAskedFor) {
    const auto table = tableOf(10);
    RandomGenerator plain(99);
    // Both generators start at 99, so the draws match and only the stamp can differ.
    RandomGenerator stamped(99);
    const MadeQuiz without = makeQuiz({3, QuizKind::Reading, true}, *table, plain);
    QuizRequest request{3, QuizKind::Reading, true};
    request.stampStart = true;
    const MadeQuiz with = makeQuiz(request, *table, stamped);
    // The stamp adds two lines after the unchanged sheet: the stamp line and a closing blank.
    ASSERT_EQ(with.lines.size(), without.lines.size() + 2);
    EXPECT_TRUE(std::equal(without.lines.begin(), without.lines.end(), with.lines.begin()));
    // It reads back with the first field 0 and the start 99 the generator held before the quiz.
    EXPECT_EQ(readStamp(with.lines[with.lines.size() - 2]), (SheetStamp{0, 99u}));
    EXPECT_EQ(with.lines.back(), "");
    // No title, name, question, heading or answer line of an unstamped sheet reads as a stamp.
    for (const std::string& line : without.lines)
        EXPECT_FALSE(readStamp(line));
}

TEST(SheetStamp, ReadsBackWhatItWrites) {
    // Round trips cover a letter or 0, a start or none (including the largest 32-bit value), and
    // an optional third number. Near-miss lines below are rejected: an over-range start, trailing
    // text, a number 0, a lowercase letter and missing spaces.
    const SheetStamp stamps[] = {{'A', std::nullopt},       {'D', 0u},
                                 {0, 4294967295u},          {'B', 12u},
                                 {'B', std::nullopt, 7},    {0, std::nullopt, 7},
                                 {'C', 5u, 123456789012LL}, {0, 5u, 3}};
    for (const SheetStamp& stamp : stamps)
        EXPECT_EQ(readStamp(stampLine(stamp)), stamp) << stampLine(stamp);
    // The exact bytes pin the layout: letter, fixed bytes, two spaces, fixed bytes, then the start
    // in decimal.
    EXPECT_EQ(stampLine({'B', 12u}), "B \x94\xc5  \x97\x90\x90\x94 12");
    // Given a number, "No. 3 " leads and the fixed bytes that follow the letter are left out.
    EXPECT_EQ(stampLine({'B', 12u, 3}), "No. 3 B  \x97\x90\x90\x94 12");
    // The number given once the sheet is made; a sheet without a stamp keeps none.
    std::vector<std::string> stamped{"x", "B \x94\xc5", ""};
    // numberStamp rewrites the stamp line in place, turning the letter-only stamp into "No. 12 B".
    numberStamp(stamped, 12);
    EXPECT_EQ(stamped, (std::vector<std::string>{"x", "No. 12 B", ""}));
    std::vector<std::string> plain{"x", ""};
    // A sheet with no stamp line is left as it was.
    numberStamp(plain, 12);
    EXPECT_EQ(plain, (std::vector<std::string>{"x", ""}));
    // Lines a teacher may type that only look alike.
    for (const std::string line :
         {"", "B", "a \x94\xc5", "\x97\x90\x90\x94 ", "\x97\x90\x90\x94 12x",
          "\x97\x90\x90\x94 4294967296", "B \x94\xc5 \x97\x90\x90\x94 1", "( 1)B \x94\xc5", "No. ",
          "No. 0", "No. 3 b", "No. 3B", "No. 3 B x"})
        EXPECT_FALSE(readStamp(line)) << line;
    // An empty stamp appends no line at all.
    std::vector<std::string> lines{"x"};
    appendStamp(lines, {});
    EXPECT_EQ(lines, std::vector<std::string>{"x"});
}

// Each version asks the same questions; none at a place another gives it
// while there are more questions than versions; the orders come from the
// start alone.
TEST(QuizVersions, SameQuestionsOtherPlaces) {
    struct Case {
        std::size_t questions;
        int versions;
    };
    // Besides more questions than versions, the cases include equal counts (2 and 2, 3 and 3),
    // where places must still all differ.
    for (const Case c : {Case{20, 2}, Case{20, 4}, Case{5, 4}, Case{2, 2}, Case{3, 3}}) {
        for (const std::uint32_t start : {0u, 1u, 4242u}) {
            // Orders are index lists into the quiz's questions, one list per version.
            const auto orders = versionOrders(c.questions, c.versions, start);
            ASSERT_EQ(orders.size(), static_cast<std::size_t>(c.versions));
            // The same start gives the same orders, so they depend on the start alone.
            EXPECT_EQ(orders, versionOrders(c.questions, c.versions, start));
            for (std::size_t v = 0; v < orders.size(); ++v) {
                std::set<std::size_t> asked(orders[v].begin(), orders[v].end());
                // A set of n distinct values whose largest is n-1 means each order is a
                // permutation of 0..n-1.
                EXPECT_EQ(asked.size(), c.questions);
                EXPECT_EQ(*asked.rbegin(), c.questions - 1);
                // Every pair of versions differs at every place, so no question keeps the place
                // another version gives it.
                for (std::size_t w = 0; w < v; ++w)
                    for (std::size_t place = 0; place < c.questions; ++place)
                        EXPECT_NE(orders[v][place], orders[w][place])
                            << c.questions << " questions, versions " << v << " and " << w;
            }
            // Version 0 keeps the quiz's own order.
            for (std::size_t place = 0; place < c.questions; ++place)
                EXPECT_EQ(orders[0][place], place);
        }
    }
    // One question cannot move.
    EXPECT_EQ(versionOrders(1, 2, 0), (std::vector<std::vector<std::size_t>>{{0}, {0}}));
    // Five versions of five questions are refused with invalid_argument, though two of two and
    // three of three are accepted.
    EXPECT_THROW(versionOrders(5, 5, 0), std::invalid_argument);
}

// Each version's sheet and key follow its own order; the run goes on as
// if there were one version.
TEST(QuizVersions, EachSheetItsOwnKey) {
    // Twenty rows, six questions and three versions.
    const auto table = tableOf(20);
    RandomGenerator random;
    RandomGenerator alone;
    const QuizRequest request{6, QuizKind::Reading, true};
    const MadeQuiz quiz = makeQuiz(request, *table, random);
    // makeVersions takes no generator; the next check shows that random then stands where one
    // plain quiz would leave it.
    const std::vector<MadeQuiz> versions = makeVersions(quiz, request, 3);
    ASSERT_EQ(versions.size(), 3u);
    makeQuiz(request, *table, alone);
    EXPECT_EQ(random.state(), alone.state());
    for (std::size_t v = 0; v < versions.size(); ++v) {
        const MadeQuiz& version = versions[v];
        // Letters come from versionLetter by index.
        EXPECT_EQ(version.version, versionLetter(static_cast<int>(v)));
        EXPECT_EQ(std::set<int>(version.rows.begin(), version.rows.end()),
                  std::set<int>(quiz.rows.begin(), quiz.rows.end()));
        // A version's lines are the plain sheet of its reordered rows plus a stamp with its letter
        // and no start.
        std::vector<std::string> expected =
            composeQuizSheet(version.rows, QuizKind::Reading, true, *table);
        appendStamp(expected, {version.version, std::nullopt});
        EXPECT_EQ(version.lines, expected);
        // Parsing the sheet with its items, the answer at each question entry must be "r<row>" of
        // the row at that place, so the key follows the version's order.
        const SheetStructure read = SheetFormat::parse(version.lines, version.items);
        std::size_t asked = 0;
        for (const SheetEntry& entry : read.entries)
            if (entry.kind == SheetEntry::Kind::Question) {
                const int row = version.rows[asked++];
                const std::string answer = "r" + std::to_string(row);
                EXPECT_EQ(entry.question.answer, std::u32string(answer.begin(), answer.end()));
            }
        EXPECT_EQ(asked, version.rows.size());
    }
    // Version 0 keeps the drawn order.
    EXPECT_EQ(versions[0].rows, quiz.rows);
    // Asked for one version, the lines equal the quiz's own, so no letter stamp is added.
    EXPECT_EQ(makeVersions(quiz, request, 1)[0].lines, quiz.lines);
}

// A mixed quiz draws its reading and writing questions from one pool
// without repeats; its versions reorder each part within itself.
TEST(QuizVersions, MixedQuizKeepsItsSplit) {
    const auto table = tableOf(20);
    RandomGenerator random;
    // Eight questions, the first three reading and the other five writing.
    QuizRequest request{8, QuizKind::Mixed, true};
    request.readingCount = 3;
    const MadeQuiz quiz = makeQuiz(request, *table, random);
    ASSERT_EQ(quiz.refusal, PickRefusal::None);
    // Eight distinct rows: the two parts share no row.
    EXPECT_EQ(std::set<int>(quiz.rows.begin(), quiz.rows.end()).size(), 8u);
    for (std::size_t i = 0; i < quiz.items.size(); ++i) {
        const bool reading = i < 3;
        const std::string k = "K" + std::to_string(quiz.rows[i]);
        const std::string r = "r" + std::to_string(quiz.rows[i]);
        // Items follow the split: reading items ask "K<row>", writing items ask "r<row>".
        EXPECT_EQ(quiz.items[i].kind, reading ? QuizKind::Reading : QuizKind::Writing);
        EXPECT_EQ(quiz.items[i].question, reading ? k : r);
        EXPECT_EQ(quiz.items[i].answer, reading ? r : k);
    }
    // The same rows as a quiz of one kind draws.
    RandomGenerator plain;
    // A mixed quiz draws exactly the rows a single-kind quiz of the same count draws from the same
    // start.
    EXPECT_EQ(makeQuiz({8, QuizKind::Reading, true}, *table, plain).rows, quiz.rows);
    const std::set<int> readingRows(quiz.rows.begin(), quiz.rows.begin() + 3);
    for (const MadeQuiz& version : makeVersions(quiz, request, 3)) {
        // Versions reorder only within each part, so the first three rows stay the reading rows.
        EXPECT_EQ(std::set<int>(version.rows.begin(), version.rows.begin() + 3), readingRows);
        for (std::size_t i = 0; i < version.items.size(); ++i)
            EXPECT_EQ(version.items[i].kind, i < 3 ? QuizKind::Reading : QuizKind::Writing);
        const SheetStructure read = SheetFormat::parse(version.lines, version.items);
        // The parsed sheet has two Part entries, one per kind.
        EXPECT_EQ(
            std::count_if(read.entries.begin(), read.entries.end(),
                          [](const SheetEntry& e) { return e.kind == SheetEntry::Kind::Part; }),
            2);
    }
}

// Words asked first come first, each once, then the pool fills the rest
// without them; a pool too small refuses.
TEST(QuizMaker, AsksTheGivenRowsFirst) {
    const auto table = tableOf(10);
    struct Case {
        std::vector<int> first;
        int count;
        PickRefusal refusal;
        std::vector<int> leading;
    };
    // Duplicates among the given rows are asked once ({7,3,7} leads with 7, 3). Given rows past
    // the count are dropped ({9,8,7} with count 2 gives 9, 8). One given row still fills all ten,
    // and eleven is refused.
    const Case cases[] = {
        {{7, 3}, 5, PickRefusal::None, {7, 3}},    {{7, 3, 7}, 2, PickRefusal::None, {7, 3}},
        {{9, 8, 7}, 2, PickRefusal::None, {9, 8}}, {{1}, 10, PickRefusal::None, {1}},
        {{1}, 11, PickRefusal::TooMany, {}},
    };
    for (const Case& c : cases) {
        RandomGenerator random;
        QuizRequest request{c.count, QuizKind::Reading, false};
        request.first = c.first;
        const MadeQuiz quiz = makeQuiz(request, *table, random);
        EXPECT_EQ(quiz.refusal, c.refusal);
        if (c.refusal != PickRefusal::None)
            continue;
        ASSERT_EQ(quiz.rows.size(), static_cast<std::size_t>(c.count));
        // The given rows lead in their given order; the rest come from the draw.
        EXPECT_TRUE(std::equal(c.leading.begin(), c.leading.end(), quiz.rows.begin()));
        EXPECT_EQ(std::set<int>(quiz.rows.begin(), quiz.rows.end()).size(), quiz.rows.size());
    }
    // The pool holds rows 1..3, and the given row 9 lies outside it.
    const QuestionPool pool = QuestionPool::ofBlocks({{1, 3}}, *table);
    RandomGenerator random;
    QuizRequest request{3, QuizKind::Reading, false};
    request.first = {9};
    // Row 9 still leads and two pool rows follow it.
    const MadeQuiz ranged = makeQuiz(request, *table, random, pool);
    ASSERT_EQ(ranged.refusal, PickRefusal::None);
    EXPECT_EQ(ranged.rows.front(), 9);
    // Four questions against this three-row pool are refused with TooManyForRange.
    request.count = 4;
    EXPECT_EQ(makeQuiz(request, *table, random, pool).refusal, PickRefusal::TooManyForRange);
}

// Versions of an edited sheet: questions moved (their numbers with them or
// not, the answers still theirs) and a new title are carried; anything more
// is not.
TEST(QuizVersions, MadeFromTheSheetAsEdited) {
    // Each case edits a copy of one four-question sheet with answers, then asks editedQuiz whether
    // versions can still be made from it.
    const auto table = tableOf(20);
    RandomGenerator random;
    const QuizRequest request{4, QuizKind::Reading, true};
    const MadeQuiz quiz = makeQuiz(request, *table, random);
    // The lines of the question and of the answer numbered n.
    const auto lineOf = [](const std::vector<std::string>& lines, int n, bool answer) {
        // Labels below 10 carry a leading space, as on the sheet.
        const std::string number = "(" + std::string(n < 10 ? " " : "") + std::to_string(n) + ")";
        // The first line with the label is the question, the second the answer in the key; a
        // missing label yields lines.size().
        std::size_t found = 0;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].starts_with(number) && (answer ? found++ == 1 : found++ == 0))
                return i;
        return lines.size();
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> edit;
        std::optional<std::vector<std::size_t>> order; // none: not carried
    };
    const Case cases[] = {
        {"unchanged", [](auto&) {}, std::vector<std::size_t>{0, 1, 2, 3}},
        {"last moved first",
         [&](auto& lines) {
             // The question line is taken, then erased, and its new place is looked up after the
             // erase, so the index points into the shortened list.
             const std::string last = lines[lineOf(lines, 4, false)];
             lines.erase(lines.begin() + static_cast<long>(lineOf(lines, 4, false)));
             // Inserting before question 1 gives the order 3, 0, 1, 2 in indices into the quiz's
             // rows.
             lines.insert(lines.begin() + static_cast<long>(lineOf(lines, 1, false)), last);
         },
         std::vector<std::size_t>{3, 0, 1, 2}},
        {"title", [](auto& lines) { lines[0] = "   Week 3"; },
         std::vector<std::size_t>{0, 1, 2, 3}},
        {"question removed",
         [&](auto& lines) {
             // Removing, rewriting a question or answer, or adding a line each make editedQuiz
             // give no result.
             lines.erase(lines.begin() + static_cast<long>(lineOf(lines, 2, false)));
         },
         std::nullopt},
        {"question changed", [&](auto& lines) { lines[lineOf(lines, 3, false)] = "( 3)xyz"; },
         std::nullopt},
        {"answer changed", [&](auto& lines) { lines[lineOf(lines, 3, true)] = "( 3)w  [zzz]"; },
         std::nullopt},
        {"note added", [](auto& lines) { lines.insert(lines.begin() + 3, "note"); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = quiz.lines;
        c.edit(lines);
        // The result carries the order found on the edited sheet as indices into quiz.rows.
        const std::optional<EditedQuiz> edited = editedQuiz(quiz, lines);
        ASSERT_EQ(edited.has_value(), c.order.has_value());
        if (!edited)
            continue;
        EXPECT_EQ(edited->order, *c.order);
        const std::vector<MadeQuiz> versions = makeVersions(*edited, request, 2);
        // Version 0 follows the edited order, mapped back through the quiz's rows.
        for (std::size_t place = 0; place < c.order->size(); ++place)
            EXPECT_EQ(versions[0].rows[place], quiz.rows[(*c.order)[place]]);
        // Version 0 takes its first line from the edited sheet, so only the title case shows the
        // new text.
        EXPECT_EQ(versions[0].lines.front(),
                  std::string(c.name) == "title" ? "   Week 3" : quiz.lines.front());
        EXPECT_EQ(versions[1].rows.size(), quiz.rows.size());
        // Version 1 still reorders, giving other rows at some place than version 0.
        EXPECT_NE(versions[1].rows, versions[0].rows);
    }
}
