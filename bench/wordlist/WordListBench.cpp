// Import speed: a full word list, line and field cutting against a bare
// memchr scan, and a 200 MB file against its first 2000 lines. The files are
// written to a temporary folder at start and removed at the end.

#include "wordlist/WordListImport.h"
#include "wordlist/WordTable.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using sorivan::wordlist::WordTable;

constexpr std::size_t BigFileBytes = 200u * 1024 * 1024;

fs::path benchDir;
fs::path fullListFile;   // 1999 lines
fs::path bigFile;        // 200 MB of lines
fs::path firstLinesFile; // the first 2000 lines of bigFile
std::string cuttingText; // 8 MB of word-list lines in memory

// A typical line: "漢字辞書123,かんじじしょ123" in CP932, CR LF.
std::string line(int n) {
    const std::string number = std::to_string(n);
    return "\x8a\xbf\x8e\x9a\x8e\xab\x8f\x91" + number +
           ",\x82\xa9\x82\xf1\x82\xb6\x82\xb6\x82\xb5\x82\xe5" + number + "\r\n";
}

std::string lines(int first, int last) {
    std::string text;
    for (int n = first; n <= last; ++n)
        text += line(n);
    return text;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void makeFiles() {
    std::string pattern = (fs::temp_directory_path() / "sorivan-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    benchDir = pattern;
    fullListFile = benchDir / "full.csv";
    bigFile = benchDir / "big.csv";
    firstLinesFile = benchDir / "first-2000.csv";

    writeFile(fullListFile, lines(1, 1999));
    const std::string head = lines(1, 2000);
    writeFile(firstLinesFile, head);
    std::ofstream big(bigFile, std::ios::binary);
    big << head;
    const std::string block = lines(2001, 12000);
    for (std::size_t written = head.size(); written < BigFileBytes; written += block.size())
        big << block;

    while (cuttingText.size() < 8u * 1024 * 1024)
        cuttingText += lines(1, 1999);
}

long maxRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void importFile(benchmark::State& state, const fs::path& path) {
    const auto table = std::make_unique<WordTable>();
    table->initialise();
    for (auto _ : state) {
        sorivan::wordlist::importWordList(*table, path);
        benchmark::DoNotOptimize(table->DataCount());
    }
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
    state.counters["maxrss_MiB"] = static_cast<double>(maxRssMiB());
}

void importFullList(benchmark::State& state) {
    importFile(state, fullListFile);
}
BENCHMARK(importFullList)->Unit(benchmark::kMicrosecond);

void importBigFile(benchmark::State& state) {
    importFile(state, bigFile);
}
BENCHMARK(importBigFile)->Unit(benchmark::kMicrosecond);

void importFirst2000Lines(benchmark::State& state) {
    importFile(state, firstLinesFile);
}
BENCHMARK(importFirst2000Lines)->Unit(benchmark::kMicrosecond);

void cutLinesAndFields(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t fields = 0;
        for (std::string_view l : sorivan::wordlist::splitLines(cuttingText))
            fields += sorivan::wordlist::splitFields(l).size();
        benchmark::DoNotOptimize(fields);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * cuttingText.size()));
}
BENCHMARK(cutLinesAndFields)->Unit(benchmark::kMillisecond);

// The floor: finding every LF of the same bytes and nothing else.
void memchrScan(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t breaks = 0;
        const char* p = cuttingText.data();
        const char* const end = p + cuttingText.size();
        while ((p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr) {
            ++breaks;
            ++p;
        }
        benchmark::DoNotOptimize(breaks);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * cuttingText.size()));
}
BENCHMARK(memchrScan)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    makeFiles();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(benchDir, ignored);
    return 0;
}
