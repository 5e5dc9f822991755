#pragma once
// A class's scores for the school's register: a pupil a line in roster order,
// a quiz a column, oldest first, as CSV that spreadsheets read.

#include "history/QuizHistory.h"

#include <optional>
#include <string>
#include <vector>

namespace sorivan::history {

struct TallyQuiz {
    std::int64_t number = 0;
    char version = 0;
    std::string madeAt;
    int questions = 0;
};

// A pupil's score on each quiz: right answers, or absent, or nothing kept.
struct TallyScore {
    enum class State { NotRecorded, Absent, Scored };
    State state = State::NotRecorded;
    int right = 0;
    bool operator==(const TallyScore&) const = default;
};

struct ClassTally {
    std::vector<TallyQuiz> quizzes;
    std::vector<Pupil> pupils;                   // on the roster now, by 出席番号
    std::vector<std::vector<TallyScore>> scores; // a row a pupil, a score a quiz
};

// Read in a few statements whatever the class's size. Throws HistoryError
// for a class the history does not have.
ClassTally tallyOf(const QuizHistory& history, const std::string& className);

// UTF-8, without a byte-order mark: 出席番号,氏名, then a column a quiz
// ("No. 12 A 2026-12-17 (10問)"); a score is the right answers, 欠席, or
// empty. Fields that need it are quoted.
std::string tallyCsv(const ClassTally& tally);

// Each quiz's average per cent right over the pupils it scored; none for a
// quiz no one present was marked on.
std::vector<std::optional<double>> averageRight(const ClassTally& tally);

// A word as the class's pupils answered it: asked counts each pupil present
// for a quiz that asked it, missed those of them who got it wrong.
struct WordMisses {
    std::string word;
    std::string reading;
    int asked = 0;
    int missed = 0;
    double rate() const { return asked ? static_cast<double>(missed) / asked : 0.0; }
    bool operator==(const WordMisses&) const = default;
};

// Every word asked to a pupil present, hardest first: by rate, then by more
// misses, then in the order the class was first asked them. Pupils who have
// since left count, as they sat the quizzes. Read in a few statements.
// Throws HistoryError for a class the history does not have.
std::vector<WordMisses> wordMissesOf(const QuizHistory& history, const std::string& className);

} // namespace sorivan::history
