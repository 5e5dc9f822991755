// Saves texts as the quiz window and the batch mode do, for tests that must
// save as another user: save-quiz-file PATH TEXT [PATH TEXT]... (TEXT in
// UTF-8); more than one file is written all or nothing. Prints the error
// box's message and exits 1 when the save fails.
//
// For the undo paths of a save of several files, a file system's refusals
// can be had at will:
//   SAVE_QUIZ_FILE_NO_HARD_LINKS    link() fails, as where there are none
//   SAVE_QUIZ_FILE_REFUSE_RENAME=P  the first placing of a file at P fails
//   SAVE_QUIZ_FILE_COMMIT_LIMIT=N   once every byte is written, no file may
//                                   grow past N bytes (a rewrite in place)
//   SAVE_QUIZ_FILE_SECOND_NAME_TAKEN=P  the second name kept for the old
//                                   file at P is taken (by a live writer)

#include "files/PendingFiles.h"
#include "files/QuizFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

// Whether this is the first placing onto the path to refuse.
bool refusedOnto(const char* to) {
    static bool refused = false;
    const char* refuse = std::getenv("SAVE_QUIZ_FILE_REFUSE_RENAME");
    if (!refuse || refused || std::strcmp(refuse, to) != 0)
        return false;
    refused = true;
    errno = EIO;
    return true;
}

bool secondNameTaken(const char* to) {
    const char* taken = std::getenv("SAVE_QUIZ_FILE_SECOND_NAME_TAKEN");
    if (!taken || std::strncmp(to, taken, std::strlen(taken)) != 0 ||
        std::strncmp(to + std::strlen(taken), ".sorivan-old-", 13) != 0)
        return false;
    errno = EEXIST;
    return true;
}

// Qt's own calls come here too: the program's symbols stand before libc's.
// A new file is put in place by a rename, or by a link where no file is.
extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to,
                      int flags) noexcept {
    if (refusedOnto(to))
        return -1;
    return static_cast<int>(::syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
}

extern "C" int link(const char* from, const char* to) noexcept {
    if (secondNameTaken(to))
        return -1;
    if (std::getenv("SAVE_QUIZ_FILE_NO_HARD_LINKS")) {
        errno = EPERM;
        return -1;
    }
    return linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    if (refusedOnto(to) || secondNameTaken(to))
        return -1;
    return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

int main(int argc, char* argv[]) {
    if (argc < 3 || argc % 2 != 1) {
        std::fprintf(stderr, "usage: save-quiz-file PATH TEXT [PATH TEXT]...\n");
        return 2;
    }
    using sorivan::output::PendingFiles;
    using sorivan::output::QuizFile;
    try {
        if (argc == 3) {
            QuizFile::save(QString::fromLocal8Bit(argv[1]), QString::fromUtf8(argv[2]));
            return 0;
        }
        // As QuizFile::write does, with room for a limit before the commit.
        QStringList paths;
        std::vector<std::string> bytes;
        for (int i = 1; i < argc; i += 2) {
            paths << QString::fromLocal8Bit(argv[i]);
            bytes.push_back(QuizFile::encode(QString::fromUtf8(argv[i + 1])));
        }
        PendingFiles files(paths);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const std::string& file = bytes[static_cast<std::size_t>(i)];
            files.write(i, file.data(), static_cast<qint64>(file.size()));
        }
        if (const char* limit = std::getenv("SAVE_QUIZ_FILE_COMMIT_LIMIT")) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit tight{};
            getrlimit(RLIMIT_FSIZE, &tight);
            tight.rlim_cur = std::strtoul(limit, nullptr, 10);
            setrlimit(RLIMIT_FSIZE, &tight);
        }
        files.commit();
    } catch (const std::runtime_error& e) {
        std::fputs(e.what(), stdout);
        return 1;
    }
    return 0;
}
