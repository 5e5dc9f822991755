// The review schedule over a table of histories, on a day the test sets.

#include "history/ReviewSchedule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sqlite3.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace sorivan::history;
using namespace std::chrono;

namespace {

// Builds a day of the given month in 2026; every call here keeps the default month 12, so each
// test's "today" is a December day, with the int day cast to unsigned.
constexpr sys_days december(int d, unsigned m = 12) {
    return sys_days(year_month_day{year{2026}, month{m}, std::chrono::day{unsigned(d)}});
}

// "x" missed, "o" right, asked on that day of December.
struct Asked {
    // The day of December the word was asked on, written into askedAt as two digits.
    int on;
    // Any character other than 'x' counts as right in answersOf.
    char result;
};

// Makes one RecordedAnswer per Asked, in the given order, all asked at 09:30; the second field is
// "r" plus the word, the third is empty, and missed is set only for 'x'. The 32-byte buffer holds
// the 16 characters the format makes for a two-digit day.
std::vector<RecordedAnswer> answersOf(const std::string& word, const std::vector<Asked>& asked) {
    std::vector<RecordedAnswer> answers;
    for (const Asked& a : asked) {
        char at[32];
        std::snprintf(at, sizeof at, "2026-12-%02d 09:30", a.on);
        answers.push_back({word, "r" + word, "", at, a.result == 'x'});
    }
    return answers;
}

} // namespace

// Traced through the table: a miss on day 1 puts the word at step 0, due 2026-12-02; right on day
// 2 gives step 1, due 7 days on (12-09); right on 9 gives step 2, due 14 days on (12-23); right on
// 23 gives step 3, due 30 days on (2027-01-22). Right at step 3 drops the word as learnt, even on
// day 30, before that date. A miss at any step sends it back to step 0, due the next day, and it
// is due once today reaches dueOn.
TEST(ReviewSchedule, StepsThroughTheDays) {
    struct Case {
        const char* name;
        std::vector<Asked> asked;
        int today;
        bool scheduled;
        int step;
        bool due;
        const char* dueOn;
    };
    const Case cases[] = {
        {"right only: never scheduled", {{1, 'o'}, {2, 'o'}}, 3, false, 0, false, ""},
        {"missed today: not yet due", {{1, 'x'}}, 1, true, 0, false, "2026-12-02"},
        {"missed yesterday: due", {{1, 'x'}}, 2, true, 0, true, "2026-12-02"},
        {"long overdue stays due", {{1, 'x'}}, 28, true, 0, true, "2026-12-02"},
        {"right again: moved up a week", {{1, 'x'}, {2, 'o'}}, 8, true, 1, false, "2026-12-09"},
        {"a week later: due", {{1, 'x'}, {2, 'o'}}, 9, true, 1, true, "2026-12-09"},
        {"then two weeks", {{1, 'x'}, {2, 'o'}, {9, 'o'}}, 22, true, 2, false, "2026-12-23"},
        {"then a month",
         {{1, 'x'}, {2, 'o'}, {9, 'o'}, {23, 'o'}},
         31,
         true,
         3,
         false,
         "2027-01-22"},
        {"right on the last step: learnt",
         {{1, 'x'}, {2, 'o'}, {9, 'o'}, {23, 'o'}, {30, 'o'}},
         31,
         false,
         0,
         false,
         ""},
        {"missed again: moved back",
         {{1, 'x'}, {2, 'o'}, {9, 'x'}},
         10,
         true,
         0,
         true,
         "2026-12-10"},
        {"missed twice running", {{1, 'x'}, {2, 'x'}}, 2, true, 0, false, "2026-12-03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto schedule = reviewSchedule(answersOf("w", c.asked), december(c.today));
        // Asserted rather than expected, so schedule[0] is read below only when the entry exists.
        ASSERT_EQ(schedule.size(), c.scheduled ? 1u : 0u);
        if (!c.scheduled)
            continue;
        EXPECT_EQ(schedule[0].step, c.step);
        EXPECT_EQ(schedule[0].due, c.due);
        EXPECT_EQ(schedule[0].dueOn, c.dueOn);
        // dueWords keeps just the due entries, so it holds the word exactly when the case says
        // due.
        EXPECT_EQ(dueWords(schedule).size(), c.due ? 1u : 0u);
    }
}

// The due words hardest first, then the longest waiting; those not yet due
// after them, soonest first.
TEST(ReviewSchedule, HardestFirst) {
    // Expected order traced: on day 12 the due words are thrice (three misses), then twice-early
    // and twice-late (two each, due since day 6 and day 9), then once (one miss, due day 11); soon
    // (last missed on day 12, due day 13) comes before later (right on day 12 at step 1, due day
    // 19).
    std::vector<RecordedAnswer> answers;
    // Appends each word's answers after those already added, so the answers arrive grouped by word
    // rather than by day.
    const auto add = [&answers](const std::string& word, const std::vector<Asked>& asked) {
        const auto more = answersOf(word, asked);
        answers.insert(answers.end(), more.begin(), more.end());
    };
    add("once", {{10, 'x'}});
    add("thrice", {{1, 'x'}, {2, 'x'}, {10, 'x'}});
    add("twice-early", {{1, 'x'}, {5, 'x'}});
    add("twice-late", {{3, 'x'}, {8, 'x'}});
    add("later", {{1, 'x'}, {12, 'o'}});
    // Its two day-12 answers share one askedAt, so their order in the vector makes the miss come
    // last, leaving the word at step 0 and not yet due.
    add("soon", {{11, 'x'}, {12, 'o'}, {12, 'x'}});
    std::vector<std::string> order;
    for (const ScheduledWord& word : reviewSchedule(answers, december(12)))
        order.push_back(word.word + (word.due ? "!" : ""));
    EXPECT_EQ(order, (std::vector<std::string>{"thrice!", "twice-early!", "twice-late!", "once!",
                                               "soon", "later"}));
}

// The store gives the recorded questions in the order their quizzes were
// made; quizzes not recorded give none.
TEST(ReviewSchedule, FromTheStore) {
    // mkdtemp replaces the trailing XXXXXX in place, which needs the writable buffer that
    // std::string::data gives; it returns null on failure.
    std::string pattern = (fs::temp_directory_path() / "sorivan-review-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path file = fs::path(pattern) / "history.sqlite3";
    {
        QuizHistory history(file);
        // Three quizzes are kept; the third, with 木 alone, is never recorded, so it adds no
        // answers.
        const auto first = history.keep(
            {Kind::Reading, "a.csv", {{"花", "はな", ""}, {"木", "き", ""}}, std::nullopt});
        const auto second =
            history.keep({Kind::Reading, "a.csv", {{"花", "はな", ""}}, std::nullopt});
        history.keep({Kind::Reading, "a.csv", {{"木", "き", ""}}, std::nullopt});
        // The first flag of each entry comes back as missed: 花 missed and 木 right on the first
        // quiz, and 花 right on the second.
        history.record(first, {{true, std::nullopt}, {false, std::nullopt}});
        history.record(second, {{false, std::nullopt}});
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // Set the days the quizzes were made on, as the clock would have.
        const std::string set = "UPDATE quiz SET made_at = '2026-12-0' || number || ' 08:00'";
        EXPECT_EQ(sqlite3_exec(db, set.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const auto answers = history.recordedAnswers();
        ASSERT_EQ(answers.size(), 3u);
        EXPECT_EQ(answers[0].word, "花");
        EXPECT_TRUE(answers[0].missed);
        // The third answer, 花 from quiz 2, takes the day that quiz was made.
        EXPECT_EQ(answers[2].askedAt, "2026-12-02 08:00");
        // On day 8, 花 (missed on the 1st, right on the 2nd) is at step 1 and due on the 9th; 木 was
        // never missed, so it is not listed.
        const auto schedule = reviewSchedule(answers, december(8));
        ASSERT_EQ(schedule.size(), 1u);
        EXPECT_EQ(schedule[0].word, "花");
        EXPECT_EQ(schedule[0].step, 1);
        EXPECT_EQ(schedule[0].dueOn, "2026-12-09");
        EXPECT_FALSE(schedule[0].due);
        EXPECT_TRUE(reviewSchedule(answers, december(9))[0].due);
    }
    fs::remove_all(pattern);
}
