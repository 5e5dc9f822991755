#include "app/BatchKeeping.h"

#include "history/HistoryWords.h"

#include <QFileInfo>
#include <cstdio>

namespace sorivan::app {

BatchKeeping::BatchKeeping(history::HistoryFile& history, const BatchRequest& request,
                           const wordlist::WordTable& table)
    : history_(history), table_(table), kind_(request.quiz.kind),
      listName_(QFileInfo(request.wordList).fileName().toStdString()),
      keeping_(request.keepHistory) {}

BatchKeeping::~BatchKeeping() {
    if (holding_ && history_.isOpen())
        history_.open().dropChanges();
}

history::QuizHistory* BatchKeeping::held() {
    if (!keeping_)
        return nullptr;
    try {
        history::QuizHistory& history = history_.open();
        if (!holding_) {
            history.holdChanges();
            holding_ = true;
        }
        return &history;
    } catch (const history::HistoryError& why) {
        fault(why);
        return nullptr;
    }
}

std::optional<std::int64_t> BatchKeeping::giveNumber() {
    if (history::QuizHistory* history = held()) {
        try {
            return history->giveNumber();
        } catch (const history::HistoryError& why) {
            fault(why);
        }
    }
    return std::nullopt;
}

void BatchKeeping::written(std::optional<std::int64_t> number) {
    if (keeping_)
        numbers_.push_back(number);
}

void BatchKeeping::commit(const std::function<QuizAgain()>& quizAgain) {
    history::QuizHistory* history = numbers_.empty() ? nullptr : held();
    if (!history)
        return;
    try {
        for (const std::optional<std::int64_t>& number : numbers_) {
            const QuizAgain quiz = quizAgain();
            history->keep({kind_, listName_, history::questionsOf(table_, quiz.rows, quiz.kinds),
                           number, quiz.start, quiz.version});
        }
        history->commitChanges();
        holding_ = false;
    } catch (const history::HistoryError& why) {
        fault(why);
    }
}

void BatchKeeping::fault(const std::exception& why) {
    // After the first, the rest follow from it.
    if (keeping_)
        std::fprintf(stderr, "sorivan: %s\n", why.what());
    keeping_ = false;
}

} // namespace sorivan::app
