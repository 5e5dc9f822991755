#pragma once
// The history of a run, opened when it is first needed rather than at
// start-up; a file that failed to open is tried again on the next use.

#include "history/QuizHistory.h"

#include <filesystem>
#include <memory>

namespace sorivan::history {

class HistoryFile {
public:
    // The default path is read from the environment on first use.
    HistoryFile() = default;
    explicit HistoryFile(std::filesystem::path file) : file_(std::move(file)) {}

    // Throws HistoryError.
    QuizHistory& open();
    bool isOpen() const { return history_ != nullptr; }

private:
    std::filesystem::path file_;
    std::unique_ptr<QuizHistory> history_;
};

} // namespace sorivan::history
