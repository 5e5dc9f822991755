// Saves texts as the quiz window and the batch mode do, for tests that must
// save as another user: save-quiz-file PATH TEXT [PATH TEXT]... (TEXT in
// UTF-8); more than one file is written all or nothing. Prints the error
// box's message and exits 1 when the save fails.

#include "files/QuizFile.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc < 3 || argc % 2 != 1) {
        std::fprintf(stderr, "usage: save-quiz-file PATH TEXT [PATH TEXT]...\n");
        return 2;
    }
    using sorivan::output::QuizFile;
    try {
        if (argc == 3) {
            QuizFile::save(QString::fromLocal8Bit(argv[1]), QString::fromUtf8(argv[2]));
            return 0;
        }
        std::vector<QuizFile::Contents> files;
        for (int i = 1; i < argc; i += 2)
            files.push_back({QString::fromLocal8Bit(argv[i]),
                             QuizFile::encode(QString::fromUtf8(argv[i + 1]))});
        QuizFile::write(files);
    } catch (const std::runtime_error& e) {
        std::fputs(e.what(), stdout);
        return 1;
    }
    return 0;
}
