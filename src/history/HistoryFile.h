#pragma once
// The history of a run, opened when it is first needed rather than at
// start-up; a file that failed to open is tried again on the next use.

#include "history/QuizHistory.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <sys/types.h>

namespace sorivan::history {

class HistoryFile {
public:
    // The default path is read from the environment on first use.
    HistoryFile() = default;
    explicit HistoryFile(std::filesystem::path file) : file_(std::move(file)) {}

    // For keeping and recording. A file deleted or replaced since it was
    // opened is opened again, made anew when it is gone, so that nothing is
    // kept in a file no one will see again; not while changes are held back.
    // Throws HistoryError.
    QuizHistory& open();
    // For reading only: a read-only file or mount is read as it is; one
    // that is not there yet is made. Throws HistoryError.
    const QuizHistory& read();
    bool isOpen() const { return history_ != nullptr; }
    // For what is opened from here on: another copy holding the file is
    // waited for as long as it takes, told says so (see WhileBusy).
    void waitWhileBusy(WhileBusy told) { whileBusy_ = std::move(told); }

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const Identity&) const = default;
    };
    static std::optional<Identity> identityOf(const std::filesystem::path& file);
    const std::filesystem::path& path();
    void openAs(Access access);

    std::filesystem::path file_;
    WhileBusy whileBusy_;
    std::unique_ptr<QuizHistory> history_;
    bool writable_ = false;
    std::optional<Identity> identity_; // of the file history_ has open
};

} // namespace sorivan::history
