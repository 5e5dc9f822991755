// Import speed: a full word list, also with a sentence a line, line and
// field cutting against a bare memchr scan, and a 200 MB file against its
// first 2000 lines, each in CP932 and, for the files, in UTF-8 and UTF-16 too. The files are
// written to a temporary folder at start and removed at the end.

#include "wordlist/WordListImportDetail.h"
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

enum class Encoding { Cp932, Utf8, Utf16 };

struct Files {
    fs::path fullList;   // 1999 lines
    fs::path big;        // 200 MB of lines
    fs::path firstLines; // the first 2000 lines of big
};

fs::path benchDir;
Files cp932Files, utf8Files, utf16Files;
std::string cuttingText; // 8 MB of word-list lines in memory

// A typical line: "漢字辞書123,かんじじしょ123", CR LF.
std::string line(int n, Encoding encoding = Encoding::Cp932) {
    const std::string number = std::to_string(n);
    switch (encoding) {
    case Encoding::Cp932:
        return "\x8a\xbf\x8e\x9a\x8e\xab\x8f\x91" + number +
               ",\x82\xa9\x82\xf1\x82\xb6\x82\xb6\x82\xb5\x82\xe5" + number + "\r\n";
    case Encoding::Utf8:
        return "\xe6\xbc\xa2\xe5\xad\x97\xe8\xbe\x9e\xe6\x9b\xb8" + number +
               ",\xe3\x81\x8b\xe3\x82\x93\xe3\x81\x98\xe3\x81\x98\xe3\x81\x97\xe3\x82\x87" +
               number + "\r\n";
    case Encoding::Utf16: {
        std::u16string text = u"漢字辞書";
        text.append(number.begin(), number.end());
        text += u",かんじじしょ";
        text.append(number.begin(), number.end());
        text += u"\r\n";
        std::string bytes;
        for (char16_t unit : text) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        return bytes;
    }
    }
    return {};
}

std::string lines(int first, int last, Encoding encoding = Encoding::Cp932) {
    std::string text;
    for (int n = first; n <= last; ++n)
        text += line(n, encoding);
    return text;
}

// Only UTF-16 carries a mark here: a UTF-8 list without one is found by its
// bytes, which is the path that reads the kept text twice.
std::string mark(Encoding encoding) {
    return encoding == Encoding::Utf16 ? "\xff\xfe" : "";
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

Files makeFiles(const std::string& tag, Encoding encoding) {
    Files files{benchDir / ("full-" + tag + ".csv"), benchDir / ("big-" + tag + ".csv"),
                benchDir / ("first-2000-" + tag + ".csv")};
    writeFile(files.fullList, mark(encoding) + lines(1, 1999, encoding));
    const std::string head = mark(encoding) + lines(1, 2000, encoding);
    writeFile(files.firstLines, head);
    std::ofstream big(files.big, std::ios::binary);
    big << head;
    const std::string block = lines(2001, 12000, encoding);
    for (std::size_t written = head.size(); written < BigFileBytes; written += block.size())
        big << block;
    return files;
}

void makeFiles() {
    std::string pattern = (fs::temp_directory_path() / "sorivan-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    benchDir = pattern;
    cp932Files = makeFiles("cp932", Encoding::Cp932);
    utf8Files = makeFiles("utf8", Encoding::Utf8);
    utf16Files = makeFiles("utf16", Encoding::Utf16);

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
    importFile(state, cp932Files.fullList);
}
BENCHMARK(importFullList)->Unit(benchmark::kMicrosecond);

// The same list with a third field on every line, the word in it: each
// line's sentence judged and kept. Against importFullList, the sentences' cost.
void importSentenceList(benchmark::State& state) {
    static const fs::path path = [] {
        std::string text;
        for (int n = 1; n <= 1999; ++n) {
            std::string l = line(n);
            l.resize(l.size() - 2); // the CR LF
            // ",今日は" + the word + "を引いて調べた。"
            l += ",\x8d\xa1\x93\xfa\x82\xcd\x8a\xbf\x8e\x9a\x8e\xab\x8f\x91" + std::to_string(n) +
                 "\x82\xf0\x88\xf8\x82\xa2\x82\xc4\x92\xb2\x82\xd7\x82\xbd\x81\x42\r\n";
            text += l;
        }
        const fs::path file = benchDir / "sentences-cp932.csv";
        writeFile(file, text);
        return file;
    }();
    importFile(state, path);
    state.counters["sentences"] = static_cast<double>(
        sorivan::wordlist::importWordList(*std::make_unique<WordTable>(), path).sentences);
}
BENCHMARK(importSentenceList)->Unit(benchmark::kMicrosecond);

void importBigFile(benchmark::State& state) {
    importFile(state, cp932Files.big);
}
BENCHMARK(importBigFile)->Unit(benchmark::kMicrosecond);

void importFirst2000Lines(benchmark::State& state) {
    importFile(state, cp932Files.firstLines);
}
BENCHMARK(importFirst2000Lines)->Unit(benchmark::kMicrosecond);

void importFullListUtf8(benchmark::State& state) {
    importFile(state, utf8Files.fullList);
}
BENCHMARK(importFullListUtf8)->Unit(benchmark::kMicrosecond);

void importBigFileUtf8(benchmark::State& state) {
    importFile(state, utf8Files.big);
}
BENCHMARK(importBigFileUtf8)->Unit(benchmark::kMicrosecond);

void importFirst2000LinesUtf8(benchmark::State& state) {
    importFile(state, utf8Files.firstLines);
}
BENCHMARK(importFirst2000LinesUtf8)->Unit(benchmark::kMicrosecond);

void importFullListUtf16(benchmark::State& state) {
    importFile(state, utf16Files.fullList);
}
BENCHMARK(importFullListUtf16)->Unit(benchmark::kMicrosecond);

void importBigFileUtf16(benchmark::State& state) {
    importFile(state, utf16Files.big);
}
BENCHMARK(importBigFileUtf16)->Unit(benchmark::kMicrosecond);

void importFirst2000LinesUtf16(benchmark::State& state) {
    importFile(state, utf16Files.firstLines);
}
BENCHMARK(importFirst2000LinesUtf16)->Unit(benchmark::kMicrosecond);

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
