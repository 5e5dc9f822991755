// Wall time of a class set with automatic furigana against the list's own
// marks: `sorivan --count 20 --quizzes 40 --layout vertical --furigana all`
// and `--furigana marks` on the sample sentences and a few with counters,
// 40 rows, each run a child process: bench_furigana [RUNS] (5 by default).
// The marks are run twice: without MeCab's dictionary, and with it, which
// reads the targets asked inside a compound. Prints each one's median and
// the ratios to the first.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The sample list's 32 rows and 8 more whose sentences count things.
QByteArray classList() {
    QFile sample(QStringLiteral(SORIVAN_EXAMPLES "/sentences.csv"));
    if (!sample.open(QIODevice::ReadOnly))
        return {};
    QByteArray list = sample.readAll();
    if (!list.endsWith('\n'))
        list += '\n';
    list += "本,ほん,えんぴつを三本と本を一冊買った。\n"
            "匹,ひき,子犬が何匹生まれましたか。\n"
            "時,じ,朝は四時に起きて九時にねる。\n"
            "日,ひ,四月一日から二十日まで休む。\n"
            "中,じゅう,一日中、日本中を旅した。\n"
            "市場,いちば,市場で野菜を買う。\n"
            "来る,くる,友だちが[来|こ]られた。\n"
            "気,き,人気のある店に三人で入る。\n";
    return list;
}

double runChild(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // Its notes on the list's rows are the same every run.
        if (std::FILE* quiet = std::freopen("/dev/null", "w", stderr); !quiet)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("class.csv"));
    QFile file(list);
    const QByteArray words = classList();
    if (!dir.isValid() || words.isEmpty() || !file.open(QIODevice::WriteOnly) ||
        file.write(words) < 0)
        return 1;
    file.close();
    // The bench's own settings and history, never the user's.
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        setenv(variable, dir.path().toLocal8Bit().constData(), 1);

    struct Mode {
        const char* furigana;
        bool dictionary;
    };
    const Mode modes[] = {{"marks", false}, {"marks", true}, {"all", true}};
    std::vector<double> times[3];
    // Taken in turn, so that the machine's moods fall on all alike.
    for (int run = 0; run < runs; ++run)
        for (int m = 0; m < 3; ++m) {
            if (modes[m].dictionary)
                unsetenv("SORIVAN_MECAB_DICTIONARY");
            else
                setenv("SORIVAN_MECAB_DICTIONARY", "/nonexistent/sorivan-bench/dic", 1);
            const double took = runChild(
                {SORIVAN_BINARY, "--count", "20", "--quizzes", "40", "--layout", "vertical",
                 "--no-history", "--furigana", modes[m].furigana, "--output",
                 dir.filePath(QStringLiteral("class.pdf")).toStdString(), list.toStdString()});
            if (took < 0) {
                std::fprintf(stderr, "the run with --furigana %s failed\n", modes[m].furigana);
                return 1;
            }
            times[m].push_back(took);
        }
    const double bare = median(times[0]);
    std::printf("40 sentence quizzes, vertical PDF, median of %d runs:\n"
                "  --furigana marks without MeCab %.3f s\n",
                runs, bare);
    for (int m = 1; m < 3; ++m)
        std::printf("  --furigana %-5s with MeCab    %.3f s, %.3f times\n", modes[m].furigana,
                    median(times[m]), median(times[m]) / bare);
    return 0;
}
