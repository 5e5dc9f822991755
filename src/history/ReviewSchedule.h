#pragma once
// Re-tests on a schedule: a word missed comes back a day later, then, each
// time it is right again, a week, two weeks and a month after it was last
// asked; missed again, it starts over. The words due come first, hardest
// first (missed most often).

#include "history/QuizHistory.h"

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace sorivan::wordlist {
class WordTable;
}

namespace sorivan::history {

// The days after the last asking at which a word on each step is due again:
// the one place the schedule is named.
inline constexpr std::array<int, 4> ReviewDays{1, 7, 14, 30};

struct ScheduledWord {
    std::string word;
    std::string reading;
    std::string sentence;
    int step = 0;          // index into ReviewDays
    int missed = 0;        // times missed, in all
    std::string lastAsked; // "2026-12-17"
    std::string dueOn;     // lastAsked + ReviewDays[step]
    bool due = false;      // dueOn is today or earlier
    bool operator==(const ScheduledWord&) const = default;
};

// The words on the schedule on that day, from the answers in the order they
// were given: the due ones first, hardest first (then the longest waiting,
// then by word), then the others by the day they fall due. A word right on
// its last step has left the schedule.
std::vector<ScheduledWord> reviewSchedule(const std::vector<RecordedAnswer>& answers,
                                          std::chrono::sys_days today);

// Only those due.
std::vector<ScheduledWord> dueWords(const std::vector<ScheduledWord>& schedule);

// The local date now: the clock the program reads, kept apart so that the
// schedule itself is given its day.
std::chrono::sys_days localToday();

// The rows 1..DataCount holding the words, in the words' order, each word
// at its first row.
std::vector<int> rowsInOrder(const wordlist::WordTable& table,
                             const std::vector<ScheduledWord>& words);

} // namespace sorivan::history
