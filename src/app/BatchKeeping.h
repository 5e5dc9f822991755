#pragma once
// The history of one batch run: nothing is kept until the files are in
// place, then every quiz written at once, or none. The run holds no quiz
// for it: the quizzes of a fresh run are made again, one at a time, as they
// are kept.

#include "app/BatchRequest.h"
#include "history/HistoryFile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sorivan::wordlist {
class WordTable;
}

namespace sorivan::app {

// A quiz of the run made again: its rows, where its draws started, and its
// version letter (0 for a quiz alone).
struct QuizAgain {
    std::vector<int> rows;
    std::uint32_t start = 0;
    char version = 0;
    std::vector<quiz::QuizKind> kinds; // each question's, in order
};

class BatchKeeping {
public:
    // Keeps nothing unless the request keeps a history. The history and the
    // table must outlive this.
    BatchKeeping(history::HistoryFile& history, const BatchRequest& request,
                 const wordlist::WordTable& table);
    // Whatever was not committed is dropped.
    ~BatchKeeping();
    BatchKeeping(const BatchKeeping&) = delete;
    BatchKeeping& operator=(const BatchKeeping&) = delete;

    // A number for a quiz not yet drawn, held back with the keeps; none when
    // nothing is kept.
    std::optional<std::int64_t> giveNumber();
    // The next quiz was written, under its number if it has one.
    void written(std::optional<std::int64_t> number);
    // Keeps every quiz written, at once; call once the files are in place.
    // quizAgain gives each quiz (each version) in turn, made again.
    void commit(const std::function<QuizAgain()>& quizAgain);

private:
    // A fault of the history is told once, and nothing more is kept: the
    // quizzes stand written all the same.
    void fault(const std::exception& why);
    history::QuizHistory* held();

    history::HistoryFile& history_;
    const wordlist::WordTable& table_;
    quiz::QuizKind kind_;
    std::string listName_;
    bool keeping_;
    bool holding_ = false;
    std::vector<std::optional<std::int64_t>> numbers_; // one a quiz written
};

} // namespace sorivan::app
