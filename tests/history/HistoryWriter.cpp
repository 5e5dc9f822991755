// A second program writing the history, for the crash and two-writer tests.
//   history_writer FILE loop     keeps and records until killed
//   history_writer FILE keep K   keeps K quizzes
//   history_writer FILE for S    keeps and records for S seconds
// Each line it prints follows a transaction that has returned:
// "kept N Q" (N the number, Q its questions) or "recorded N".

#include "history/QuizHistory.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace sorivan::history;

namespace {

void say(const std::string& line) {
    const std::string text = line + "\n";
    // Unbuffered, so nothing said is lost when the process is killed.
    if (::write(STDOUT_FILENO, text.data(), text.size()) < 0)
        std::exit(3);
}

QuizToKeep quizOf(int size, int seed) {
    QuizToKeep quiz;
    quiz.kind = seed % 2 ? Kind::Writing : Kind::Reading;
    quiz.listName = "list" + std::to_string(seed % 3) + ".csv";
    for (int i = 0; i < size; ++i)
        quiz.questions.push_back({"語" + std::to_string((seed * 7 + i) % 50),
                                  "ご" + std::to_string((seed * 7 + i) % 50), ""});
    return quiz;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3)
        return 2;
    try {
        QuizHistory history(argv[1]);
        const std::string mode = argv[2];
        if (mode == "keep") {
            const int count = argc > 3 ? std::atoi(argv[3]) : 1;
            for (int k = 0; k < count; ++k) {
                const int size = 1 + k % 5;
                say("kept " + std::to_string(history.keep(quizOf(size, k))) + " " +
                    std::to_string(size));
            }
            return 0;
        }
        const bool timed = mode == "for";
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::seconds(timed && argc > 3 ? std::atoi(argv[3]) : 0);
        for (int k = 0; !timed || std::chrono::steady_clock::now() < end; ++k) {
            const int size = 1 + (k * 13) % 40;
            const std::int64_t number = history.keep(quizOf(size, k));
            say("kept " + std::to_string(number) + " " + std::to_string(size));
            // The marks follow from the number, so the test can check them.
            std::vector<Result> results;
            for (int i = 0; i < size; ++i)
                results.push_back({(number + i) % 3 == 0, std::nullopt});
            history.record(number, results);
            say("recorded " + std::to_string(number));
        }
        return 0;
    } catch (const HistoryError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
