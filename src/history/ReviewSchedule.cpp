/*
 * Places each recorded word on the review schedule. reviewSchedule walks the answers in the order
 * given, keeping one Walk for each kanji and reading, then gives every word still on the schedule
 * its due day and sorts the list. dueWords and rowsInOrder work on that sorted list.
 */
#include "history/ReviewSchedule.h"

#include "history/HistoryWords.h"
#include "wordlist/WordTable.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <tuple>
#include <utility>

namespace sorivan::history {

namespace {

using namespace std::chrono;

// "2026-12-17 10:52" → that day; none for a text of another shape.
std::optional<sys_days> dayOf(const std::string& text) {
    // Only the date part is read and the time after it is ignored; day.ok() below turns away a
    // month or day out of range, such as the thirtieth of February.
    int y = 0;
    unsigned m = 0;
    unsigned d = 0;
    if (std::sscanf(text.c_str(), "%4d-%2u-%2u", &y, &m, &d) != 3)
        return std::nullopt;
    const year_month_day day{year{y}, month{m}, std::chrono::day{d}};
    if (!day.ok())
        return std::nullopt;
    return sys_days(day);
}

std::string textOf(sys_days day) {
    const year_month_day ymd(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()));
    return text;
}

// onSchedule stays false until the word's first miss, so a word that was only ever right is never
// scheduled; last is the day it was most recently asked.
struct Walk {
    ScheduledWord word;
    bool onSchedule = false;
    sys_days last{};
};

} // namespace

std::vector<ScheduledWord> reviewSchedule(const std::vector<RecordedAnswer>& answers,
                                          sys_days today) {
    std::map<std::pair<std::string, std::string>, Walk> walks;
    for (const RecordedAnswer& answer : answers) {
        const std::optional<sys_days> asked = dayOf(answer.askedAt);
        if (!asked)
            continue; // a time the store did not write
        // The key is kanji and reading together, so one kanji with another reading is a word of
        // its own; the sentence kept is the one from the latest answer.
        Walk& walk = walks[{answer.word, answer.reading}];
        walk.word.word = answer.word;
        walk.word.reading = answer.reading;
        walk.word.sentence = answer.sentence;
        walk.last = *asked;
        if (answer.missed) {
            ++walk.word.missed;
            walk.word.step = 0;
            walk.onSchedule = true;
        } else if (walk.onSchedule && ++walk.word.step == int(ReviewDays.size())) {
            walk.onSchedule = false; // right on the last step: learnt
        }
    }
    std::vector<ScheduledWord> schedule;
    for (auto& [key, walk] : walks) {
        if (!walk.onSchedule)
            continue;
        // step is always below the array's size here, since reaching that size clears onSchedule.
        const sys_days due = walk.last + days{ReviewDays[std::size_t(walk.word.step)]};
        walk.word.lastAsked = textOf(walk.last);
        walk.word.dueOn = textOf(due);
        walk.word.due = due <= today;
        schedule.push_back(std::move(walk.word));
    }
    // Due words come first: b.missed stands on the left so the larger count sorts first, then the
    // older lastAsked, then word and reading. The rest are sorted by dueOn. The sort is stable
    // over the map's key order.
    std::stable_sort(
        schedule.begin(), schedule.end(), [](const ScheduledWord& a, const ScheduledWord& b) {
            if (a.due != b.due)
                return a.due;
            if (a.due)
                return std::tie(b.missed, a.lastAsked, a.word, a.reading) <
                       std::tie(a.missed, b.lastAsked, b.word, b.reading);
            return std::tie(a.dueOn, a.word, a.reading) < std::tie(b.dueOn, b.word, b.reading);
        });
    return schedule;
}

std::vector<ScheduledWord> dueWords(const std::vector<ScheduledWord>& schedule) {
    std::vector<ScheduledWord> due;
    for (const ScheduledWord& word : schedule)
        if (word.due)
            due.push_back(word);
    return due;
}

// localtime_r counts years from 1900 and months from 0, hence the two offsets.
sys_days localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return sys_days(year_month_day{year{local.tm_year + 1900}, month{unsigned(local.tm_mon + 1)},
                                   day{unsigned(local.tm_mday)}});
}

std::vector<int> rowsInOrder(const wordlist::WordTable& table,
                             const std::vector<ScheduledWord>& words) {
    using wordlist::WordTable;
    // emplace never overwrites, so a word that appears on several rows keeps the first row
    // scanned.
    std::map<std::pair<std::string, std::string>, int> firstRow;
    for (int row = WordTable::FirstDataRow; row <= table.DataCount(); ++row)
        firstRow.emplace(std::pair{utf8Of(table.cell(WordTable::KanjiCol, row)),
                                   utf8Of(table.cell(WordTable::ReadingCol, row))},
                         row);
    std::vector<int> rows;
    // Words missing from the table, and any with empty kanji, give no row, so the result can be
    // shorter than words.
    for (const ScheduledWord& word : words)
        if (const auto at = firstRow.find({word.word, word.reading}); at != firstRow.end())
            if (!word.word.empty())
                rows.push_back(at->second);
    return rows;
}

} // namespace sorivan::history
