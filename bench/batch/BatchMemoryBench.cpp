// Peak resident memory of `sorivan --count 1999 --quizzes K --output x.pdf`
// (and the same into text files, and versions A and B of a vertical quiz two
// to a sheet) for a full word list, K = 1 and K = 200 by
// default: bench_batch_memory [K...]. Each run is a child process; its peak
// is the kernel's ru_maxrss. Prints each figure and its ratio to the first.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// 1999 rows whose words differ from row to row, in CP932.
QByteArray fullList() {
    const std::vector<QByteArray> kanji = {"\x8a\xbf\x8e\x9a", "\x8a\x77\x8d\x5a",
                                           "\x90\x7d\x8f\x91", "\x8f\x68\x91\xe8"};
    const std::vector<QByteArray> kana = {"\x82\xa9\x82\xf1\x82\xb6", "\x82\xaa\x82\xc1",
                                          "\x82\xc6\x82\xb5\x82\xe5", "\x82\xb5\x82\xe3\x82\xad"};
    QByteArray list;
    for (int row = 1; row <= 1999; ++row) {
        const auto i = static_cast<std::size_t>(row) % kanji.size();
        list +=
            kanji[i] + QByteArray::number(row) + ',' + kana[i] + QByteArray::number(row) + "\r\n";
    }
    return list;
}

struct Peak {
    long kilobytes = -1;
    double seconds = 0;
};

Peak runChild(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return {};
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {usage.ru_maxrss, took.count()};
}

} // namespace

int main(int argc, char* argv[]) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {1, 200};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("words.csv"));
    QFile file(list);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(fullList()) < 0)
        return 1;
    file.close();
    // Every quiz written is kept: in a history of the bench's own, never the user's.
    setenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit().constData(), 1);

    // The text sheet into one PDF and into files, and versions A and B of a
    // vertical quiz two to a sheet, each version held until it is drawn.
    struct Kind {
        const char* output;
        std::vector<std::string> options;
    };
    const Kind kinds[] = {
        {"x.pdf", {"--count", "1999"}},
        {"x.txt", {"--count", "1999"}},
        {"v.pdf",
         {"--count", "20", "--writing", "--versions", "2", "--two-up", "--layout", "vertical",
          "--paper", "B4"}},
    };
    for (const Kind& kind : kinds) {
        long first = 0;
        for (const int k : counts) {
            std::vector<std::string> arguments{SORIVAN_BINARY};
            arguments.insert(arguments.end(), kind.options.begin(), kind.options.end());
            for (const std::string& more :
                 {std::string("--quizzes"), std::to_string(k), std::string("--output"),
                  dir.filePath(QString::fromLatin1(kind.output)).toStdString(), list.toStdString()})
                arguments.push_back(more);
            const Peak peak = runChild(arguments);
            if (peak.kilobytes < 0) {
                std::fprintf(stderr, "the run of K = %d into %s failed\n", k, kind.output);
                return 1;
            }
            if (first == 0)
                first = peak.kilobytes;
            std::printf("--output %s %s--quizzes %4d: peak %7.1f MB, %.2f times K = %d, %.1f s\n",
                        kind.output, kind.options.size() > 2 ? "--versions 2 --two-up " : "", k,
                        static_cast<double>(peak.kilobytes) / 1024,
                        static_cast<double>(peak.kilobytes) / static_cast<double>(first),
                        counts.front(), peak.seconds);
            std::fflush(stdout);
        }
    }
    return 0;
}
