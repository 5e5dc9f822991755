// Start-up time to the main window shown, and peak memory with a full word
// list loaded, for Sorivan and for a bare Qt window started the same way.
// Each iteration runs the program afresh; the ratios are printed at the end.

#include <benchmark/benchmark.h>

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
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double seconds = 0; // spawn to the "shown" byte
    long peakKiB = 0;   // the child's maximum resident set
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

std::map<std::string, double> startSeconds;
std::map<std::string, long> peakKiB;

void startUp(benchmark::State& state, const std::string& name, const std::string& program) {
    double best = 1e9;
    for (auto _ : state) {
        const Run run = runOnce(program, {});
        state.SetIterationTime(run.seconds);
        best = std::min(best, run.seconds);
    }
    startSeconds[name] = best;
    state.counters["best_ms"] = best * 1000;
}

void peakMemory(benchmark::State& state, const std::string& name, const std::string& program) {
    long peak = 0;
    for (auto _ : state) {
        const Run run = runOnce(program, wordList());
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakKiB);
    }
    peakKiB[name] = peak;
    state.counters["peak_KiB"] = static_cast<double>(peak);
}

} // namespace

int main(int argc, char** argv) {
    // Windows are shown offscreen unless a platform was chosen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::pair<const char*, const char*> programs[] = {
        {"bare", SORIVAN_BARE_START},
        {"bare_same_libs", SORIVAN_BARE_SAME_LIBS_START},
        {"sorivan", SORIVAN_START},
    };
    for (const auto& [name, program] : programs)
        benchmark::RegisterBenchmark((std::string("StartUp/") + name).c_str(), startUp, name,
                                     program)
            ->UseManualTime()
            ->Iterations(15)
            ->Unit(benchmark::kMillisecond);
    for (const auto& [name, program] : programs)
        benchmark::RegisterBenchmark((std::string("PeakMemory1999/") + name).c_str(), peakMemory,
                                     name, program)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    for (const char* bare : {"bare", "bare_same_libs"}) {
        if (startSeconds.count(bare) && startSeconds.count("sorivan"))
            std::printf(
                "start-up, best run: sorivan %.1f ms, %s %.1f ms, ratio %.2f (aim <= 1.20)\n",
                startSeconds["sorivan"] * 1000, bare, startSeconds[bare] * 1000,
                startSeconds["sorivan"] / startSeconds[bare]);
        if (peakKiB.count(bare) && peakKiB.count("sorivan"))
            std::printf("peak memory, 1999 items: sorivan %ld KiB, %s %ld KiB, ratio %.2f "
                        "(aim <= 1.30)\n",
                        peakKiB["sorivan"], bare, peakKiB[bare],
                        static_cast<double>(peakKiB["sorivan"]) /
                            static_cast<double>(peakKiB[bare]));
    }
    std::filesystem::remove(wordList());
    return 0;
}
