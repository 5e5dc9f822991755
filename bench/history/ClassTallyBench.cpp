// The class at a glance for a full year: 35 pupils over 100 quizzes of 20
// questions, every pupil marked. The register's table and its CSV, and each
// word's miss rate, as クラスの成績… reads them.

#include "history/ClassTally.h"
#include "history/QuizHistory.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace sorivan::history;

// Thirty-five pupils times 100 quizzes gives 3,500 pupil marks of 20 questions each.
constexpr int Pupils = 35;
constexpr int Quizzes = 100;
constexpr int Questions = 20;

class ClassYear {
public:
    ClassYear() {
        std::string pattern = (fs::temp_directory_path() / "sorivan-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            folder_ = pattern;
        history_ = std::make_unique<QuizHistory>(folder_ / "history.sqlite3");
        std::vector<Pupil> roster;
        for (int p = 1; p <= Pupils; ++p)
            roster.push_back({p, "生徒 " + std::to_string(p), ""});
        history_->replaceRoster("1組", roster);
        history_->holdChanges();
        for (int q = 0; q < Quizzes; ++q) {
            QuizToKeep quiz;
            quiz.listName = "words.csv";
            quiz.className = "1組";
            for (int i = 0; i < Questions; ++i) {
                // Words come from a pool of 400 and overlap between quizzes: quiz 0 asks 語0 to
                // 語19, and quiz 1 asks 語7 to 語26.
                const std::string n = std::to_string((q * 7 + i) % 400);
                quiz.questions.push_back({"語" + n, "ご" + n, ""});
            }
            const std::int64_t number = history_->keep(quiz);
            std::vector<PupilResult> marks;
            // A pupil is absent when p + q is a multiple of 17. Otherwise the pupil misses
            // question 1 + (p + q) % 20 and question 11, so p = 15, q = 0 gives {16, 11}.
            for (int p = 1; p <= Pupils; ++p)
                marks.push_back(
                    {p, (p + q) % 17 == 0, {1 + (p + q) % Questions, 1 + Questions / 2}});
            // Absent pupils miss nothing, and each pair is put in ascending order with a repeat
            // dropped: {16, 11} becomes {11, 16}, and p = 10, q = 0 gives {11, 11}, kept as {11}.
            for (PupilResult& mark : marks)
                if (mark.absent)
                    mark.missed.clear();
                else if (mark.missed[0] > mark.missed[1])
                    std::swap(mark.missed[0], mark.missed[1]);
                else if (mark.missed[0] == mark.missed[1])
                    mark.missed.pop_back();
            history_->recordPupils(number, marks);
        }
        history_->commitChanges();
    }
    // The history is closed first, so its file is released before the folder is removed.
    ~ClassYear() {
        history_.reset();
        fs::remove_all(folder_);
    }
    const QuizHistory& history() const { return *history_; }

private:
    fs::path folder_;
    std::unique_ptr<QuizHistory> history_;
};

// Built on the first call only, so both benchmarks share one year and its building stays outside
// their timed loops.
const ClassYear& year() {
    static const ClassYear made;
    return made;
}

void tallyOf35PupilsBy100Quizzes(benchmark::State& state) {
    const QuizHistory& history = year().history();
    // Each iteration times the register's table and its CSV text together.
    for (auto _ : state)
        benchmark::DoNotOptimize(tallyCsv(tallyOf(history, "1組")));
}
BENCHMARK(tallyOf35PupilsBy100Quizzes)->Unit(benchmark::kMillisecond)->Iterations(20);

void wordMissesOf35PupilsBy100Quizzes(benchmark::State& state) {
    const QuizHistory& history = year().history();
    for (auto _ : state)
        benchmark::DoNotOptimize(wordMissesOf(history, "1組"));
}
BENCHMARK(wordMissesOf35PupilsBy100Quizzes)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
