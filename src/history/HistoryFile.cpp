#include "history/HistoryFile.h"

namespace sorivan::history {

QuizHistory& HistoryFile::open() {
    if (!history_)
        history_ =
            std::make_unique<QuizHistory>(file_.empty() ? QuizHistory::defaultPath() : file_);
    return *history_;
}

} // namespace sorivan::history
