#include "history/HistoryFile.h"

#include <sys/stat.h>

namespace sorivan::history {

std::optional<HistoryFile::Identity> HistoryFile::identityOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return std::nullopt;
    return Identity{info.st_dev, info.st_ino};
}

const std::filesystem::path& HistoryFile::path() {
    if (file_.empty())
        file_ = QuizHistory::defaultPath();
    return file_;
}

void HistoryFile::openAs(Access access) {
    // The old connection goes first: its journal beside the file must not
    // meet a new file of the same name.
    history_.reset();
    identity_.reset();
    history_ = std::make_unique<QuizHistory>(path(), access, whileBusy_);
    writable_ = access == Access::ReadWrite;
    identity_ = identityOf(path());
}

QuizHistory& HistoryFile::open() {
    // Changes held back belong to the connection that holds them.
    if (history_ && writable_ && history_->holdingChanges())
        return *history_;
    if (!history_ || !writable_ || !identity_ || identityOf(path()) != identity_)
        openAs(Access::ReadWrite);
    return *history_;
}

const QuizHistory& HistoryFile::read() {
    if (history_ && identity_ && identityOf(path()) == identity_)
        return *history_;
    if (!identityOf(path()))
        return open();
    openAs(Access::ReadOnly);
    return *history_;
}

} // namespace sorivan::history
