// Start-up time to the main window shown, and peak memory with a full word
// list loaded, for Sorivan against a bare Qt window and against the floor (the
// same stock widgets with no logic), offscreen and, when a display is there,
// on X. The programs run interleaved, each afresh, so a load that comes and
// goes on the machine falls on all of them alike; the ratios come last.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double seconds = 0; // spawn to the "shown" byte
    long peakKiB = 0;   // the child's maximum resident set
};

struct Program {
    const char* name;
    const char* path;
};

const Program Programs[] = {
    {"bare", SORIVAN_BARE_START},
    {"floor", SORIVAN_FLOOR_START},
    {"sorivan", SORIVAN_START},
};

Run runOnce(const std::string& program, const std::string& wordList) {
    int out[2];
    if (pipe(out) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    if (!wordList.empty())
        argv.push_back(const_cast<char*>(wordList.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    close(out[1]);
    char shown = 0;
    const bool gotShown = read(out[0], &shown, 1) == 1;
    const auto end = std::chrono::steady_clock::now();
    close(out[0]);
    posix_spawn_file_actions_destroy(&actions);

    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!gotShown || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not show its window\n", program.c_str());
        std::exit(1);
    }
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

// 1999 items of CP932 kanji and kana, one a line.
std::string makeWordList() {
    const auto path = std::filesystem::temp_directory_path() / "sorivan-bench-1999.csv";
    std::ofstream file(path, std::ios::binary);
    const char* kanji[] = {"\x8a\xbf", "\x8e\x9a", "\x8a\x77", "\x8d\x5a", "\x95\x5c", "\x8c\xbb"};
    const char* kana[] = {"\x82\xa9", "\x82\xf1", "\x82\xb6", "\x82\xaa", "\x82\xc1", "\x82\xb1"};
    for (int i = 1; i <= 1999; ++i) {
        for (int k = 0; k < 2 + i % 4; ++k)
            file << kanji[(i + k) % 6];
        file << ',';
        for (int k = 0; k < 3 + i % 5; ++k)
            file << kana[(i * 7 + k) % 6];
        file << "\r\n";
    }
    return path.string();
}

const std::string& wordList() {
    static const std::string path = makeWordList();
    return path;
}

// Per platform and program: every start's time, and the highest peak.
std::map<std::string, std::map<std::string, std::vector<double>>> startSeconds;
std::map<std::string, std::map<std::string, long>> peakKiB;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void usePlatform(const std::string& platform) {
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

// A user's starts are seconds apart; back to back, an X server and its
// session bus answer faster than they ever would for one.
void pauseBetweenStarts(const std::string& platform) {
    if (platform != "offscreen")
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
}

void startUp(benchmark::State& state, const std::string& platform) {
    usePlatform(platform);
    auto& times = startSeconds[platform];
    for (auto _ : state) {
        double total = 0;
        for (const Program& program : Programs) {
            pauseBetweenStarts(platform);
            const double seconds = runOnce(program.path, {}).seconds;
            times[program.name].push_back(seconds);
            total += seconds;
        }
        state.SetIterationTime(total);
    }
    for (const Program& program : Programs)
        state.counters[std::string(program.name) + "_ms"] = median(times[program.name]) * 1000;
}

void peakMemory(benchmark::State& state, const std::string& platform) {
    usePlatform(platform);
    auto& peaks = peakKiB[platform];
    for (auto _ : state) {
        double total = 0;
        for (const Program& program : Programs) {
            pauseBetweenStarts(platform);
            const Run run = runOnce(program.path, wordList());
            peaks[program.name] = std::max(peaks[program.name], run.peakKiB);
            total += run.seconds;
        }
        state.SetIterationTime(total);
    }
    for (const Program& program : Programs)
        state.counters[std::string(program.name) + "_KiB"] =
            static_cast<double>(peaks[program.name]);
}

void printRatios(const std::string& platform) {
    auto& times = startSeconds[platform];
    auto& peaks = peakKiB[platform];
    const double sorivan = median(times["sorivan"]);
    for (const char* against : {"bare", "floor"}) {
        std::printf("%-9s start-up, median: sorivan %.1f ms, %s %.1f ms, ratio %.3f\n",
                    platform.c_str(), sorivan * 1000, against, median(times[against]) * 1000,
                    sorivan / median(times[against]));
        std::printf("%-9s peak memory, 1999 items: sorivan %ld KiB, %s %ld KiB, ratio %.3f\n",
                    platform.c_str(), peaks["sorivan"], against, peaks[against],
                    static_cast<double>(peaks["sorivan"]) / static_cast<double>(peaks[against]));
    }
    std::printf("%-9s aim: sorivan within 1.05 of the floor in time and memory\n",
                platform.c_str());
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> platforms{"offscreen"};
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        platforms.emplace_back("xcb");
    for (const std::string& platform : platforms) {
        benchmark::RegisterBenchmark(("StartUp/" + platform).c_str(), startUp, platform)
            ->UseManualTime()
            ->Iterations(21)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PeakMemory1999/" + platform).c_str(), peakMemory, platform)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    for (const std::string& platform : platforms)
        if (!startSeconds[platform].empty() && !peakKiB[platform].empty())
            printRatios(platform);
    std::filesystem::remove(wordList());
    return 0;
}
