// Saves a text as the quiz window does, for tests that must save as another
// user: save-quiz-file PATH TEXT (TEXT in UTF-8). Prints the error box's
// message and exits 1 when the save fails.

#include "output/QuizFile.h"

#include <cstdio>
#include <stdexcept>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: save-quiz-file PATH TEXT\n");
        return 2;
    }
    try {
        sorivan::output::QuizFile::save(QString::fromLocal8Bit(argv[1]),
                                        QString::fromUtf8(argv[2]));
    } catch (const std::runtime_error& e) {
        std::fputs(e.what(), stdout);
        return 1;
    }
    return 0;
}
