// The history's two costs a teacher waits for: keeping a quiz of 1999
// questions when it is printed, and finding the missed words of a full list
// in a history of 10,000 marked quizzes.

#include "history/HistoryWords.h"
#include "history/QuizHistory.h"
#include "wordlist/WordTable.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace sorivan::history;
using sorivan::quiz::QuizKind;
using sorivan::wordlist::WordTable;

class Folder {
public:
    explicit Folder(const fs::path& base = fs::temp_directory_path()) {
        std::string pattern = (base / "sorivan-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~Folder() { fs::remove_all(path_); }
    fs::path file() const { return path_ / "history.sqlite3"; }

private:
    fs::path path_;
};

// 1999 rows, 語1,ご1 to 語1999,ご1999, in CP932.
std::unique_ptr<WordTable> fullTable() {
    auto table = std::make_unique<WordTable>();
    table->initialise();
    for (int row = WordTable::FirstDataRow; row <= WordTable::LastDataRow; ++row) {
        table->setCell(WordTable::KanjiCol, row, "\x8c\xea" + std::to_string(row));
        table->setCell(WordTable::ReadingCol, row, "\x82\xb2" + std::to_string(row));
    }
    table->recount();
    return table;
}

void keepQuizOf1999(benchmark::State& state) {
    const Folder folder;
    QuizHistory history(folder.file());
    const auto table = fullTable();
    std::vector<int> rows;
    for (int row = WordTable::FirstDataRow; row <= WordTable::LastDataRow; ++row)
        rows.push_back(row);
    const QuizToKeep quiz{QuizKind::Reading, "words.csv", questionsOf(*table, rows), std::nullopt};
    for (auto _ : state)
        benchmark::DoNotOptimize(history.keep(quiz));
}
BENCHMARK(keepQuizOf1999)->Unit(benchmark::kMillisecond)->Iterations(20);

void missedOfFullListFrom10000Quizzes(benchmark::State& state) {
    // Built in memory where the system has it: 20,000 transactions each
    // waiting for the disk would take minutes, and the reading measured
    // comes from the page cache either way.
    std::error_code error;
    const Folder folder(fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm")
                                                            : fs::temp_directory_path());
    const auto table = fullTable();
    {
        QuizHistory history(folder.file());
        // 20 questions each, every word asked about a hundred times; about
        // one answer in five missed.
        for (int k = 0; k < 10000; ++k) {
            std::vector<int> rows;
            for (int i = 0; i < 20; ++i)
                rows.push_back(1 + (k * 20 + i * 7) % WordTable::LastDataRow);
            const auto number = history.keep(
                {QuizKind::Writing, "words.csv", questionsOf(*table, rows), std::nullopt});
            std::vector<Result> results;
            for (int i = 0; i < 20; ++i)
                results.push_back({(k + i) % 5 == 0, std::nullopt});
            history.record(number, results);
        }
    }
    QuizHistory history(folder.file());
    for (auto _ : state) {
        const std::vector<int> rows = rowsOf(*table, history.missedWords());
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(missedOfFullListFrom10000Quizzes)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
