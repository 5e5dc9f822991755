/*
 * Keeps a batch run's quizzes in the history through three calls in order. reserve takes one block
 * of numbers, one per quiz. keep writes every quiz and version under those numbers inside one held
 * change. forget takes the quizzes out again when the outputs could not be placed. Between these
 * calls, numberOf maps a sheet index to its number. When nothing is reserved, count_ stays 0, so
 * numberOf gives none, keep returns at once and forget finds nothing kept.
 */
#include "app/BatchKeeping.h"

#include "history/HistoryWords.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace sorivan::app {

void waitForOtherCopies(history::HistoryFile& history) {
    // The flag lives inside the mutable lambda, so however many times the wait calls it, the
    // message is printed once.
    history.waitWhileBusy([told = false]() mutable {
        if (told)
            return;
        told = true;
        std::fputs("sorivan: 履歴はほかのプログラムが使用中です: 終わるまで待ちます\n", stderr);
    });
}

BatchKeeping::BatchKeeping(history::HistoryFile& history, const BatchRequest& request,
                           const wordlist::WordTable& table)
    : history_(history), table_(table), kind_(request.quiz.kind),
      listName_(QFileInfo(request.wordList).fileName().toStdString()),
      className_(request.className.toStdString()), keeping_(request.keepHistory) {}

void BatchKeeping::reserve(int quizzes, int versions) {
    if (!keeping_ || quizzes <= 0)
        return;
    first_ = history_.open().giveNumbers(quizzes);
    count_ = quizzes;
    // Fewer than one version counts as one, so the divisions by versions_ never divide by zero.
    versions_ = std::max(versions, 1);
}

std::optional<std::int64_t> BatchKeeping::numberOf(int sheet) const {
    if (sheet < 0 || sheet >= count_ * versions_)
        return std::nullopt;
    // With 3 quizzes in 2 versions, sheets 0 to 5 get first_, first_, first_+1, first_+1, first_+2
    // and first_+2. Sheet 6 gives none.
    return first_ + sheet / versions_;
}

void BatchKeeping::keep(const std::function<QuizAgain()>& quizAgain) {
    if (count_ == 0)
        return;
    history::QuizHistory& history = history_.open();
    history.holdChanges();
    try {
        // quizAgain is called once per sheet, count_ * versions_ times, in the order the sheets
        // were numbered. Each call's number comes from the same division as numberOf.
        for (int k = 0; k < count_ * versions_; ++k) {
            const QuizAgain quiz = quizAgain();
            history.keep({kind_, listName_, history::questionsOf(table_, quiz.rows, quiz.kinds),
                          first_ + k / versions_, quiz.start, quiz.version, className_});
        }
        history.commitChanges();
    } catch (...) {
        history.dropChanges();
        throw;
    }
    kept_ = true;
}

void BatchKeeping::forget() noexcept {
    if (!kept_)
        return;
    try {
        // The range first_ to first_+count_-1 covers every version, since versions share a number.
        // On failure the fault is printed and kept_ stays true.
        history_.open().forget(first_, first_ + count_ - 1);
        kept_ = false;
    } catch (const std::exception& why) {
        std::fprintf(stderr, "sorivan: %s\n", why.what());
    }
}

} // namespace sorivan::app
