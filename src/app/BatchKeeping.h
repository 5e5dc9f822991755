#pragma once
// The history of one batch run. The quizzes' numbers are taken before any
// sheet is drawn, so that a number once printed is never given again however
// the run ends; every quiz is kept at once before the files are put in place,
// so that a keep that fails leaves the outputs as they were. The history is
// locked for writing only while numbers are taken and quizzes kept. The run
// holds no quiz for it: the quizzes of a fresh run are made again, one at a
// time, as they are kept.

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

// A run waits for another copy that holds the history, however long it
// takes, and says so once on standard error.
void waitForOtherCopies(history::HistoryFile& history);

class BatchKeeping {
public:
    // Keeps nothing unless the request keeps a history. The history and the
    // table must outlive this.
    BatchKeeping(history::HistoryFile& history, const BatchRequest& request,
                 const wordlist::WordTable& table);
    BatchKeeping(const BatchKeeping&) = delete;
    BatchKeeping& operator=(const BatchKeeping&) = delete;

    // Takes a number for each of the run's quizzes, which its versions
    // share, before the first sheet is drawn; nothing when nothing is kept.
    // Throws HistoryError.
    void reserve(int quizzes, int versions);
    // The number taken for sheet k (from 0), a quiz's versions in a row;
    // none when nothing is kept.
    std::optional<std::int64_t> numberOf(int sheet) const;
    // Keeps every quiz at once, each under its number; quizAgain gives each
    // quiz (each version) in turn, made again. Call before the files are
    // put in place. Throws HistoryError, having kept none.
    void keep(const std::function<QuizAgain()>& quizAgain);
    // The files could not be put in place: the quizzes kept are taken out
    // again, their numbers left given. A fault of its own is told.
    void forget() noexcept;

private:
    history::HistoryFile& history_;
    const wordlist::WordTable& table_;
    quiz::QuizKind kind_;
    std::string listName_;
    std::string className_;
    bool keeping_;
    std::int64_t first_ = 0; // the first number taken
    int count_ = 0;          // how many were taken
    int versions_ = 1;       // sheets a number
    bool kept_ = false;
};

} // namespace sorivan::app
