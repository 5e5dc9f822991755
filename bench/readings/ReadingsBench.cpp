// How many of the everyday cases (tests/fixtures/readings.csv) each MeCab
// dictionary reads right, with the reading rules and without, and how long
// a sentence takes: bench_readings [DICTIONARY-FOLDER...]. By default the
// IPA dictionary and NAIST-jdic as Debian installs them; a folder without
// its sys.dic is passed over.

#include "ReadingCases.h"
#include "readings/MecabAnalyser.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Encodes each code point in turn, so wrong readings can be printed.
std::string utf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text)
        sorivan::text::appendUtf8(out, c);
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace sorivan;
    // Folders given on the command line replace the two defaults.
    std::vector<std::string> folders(argv + 1, argv + argc);
    if (folders.empty())
        folders = {"/var/lib/mecab/dic/ipadic-utf8", "/var/lib/mecab/dic/naist-jdic"};
    const auto cases = tests::readingCases(SORIVAN_FIXTURES "/readings.csv");
    // A run without cases ends with status 1.
    if (cases.empty())
        return 1;
    // Rules made from empty text are the "without" pass and are compared against the built-in
    // rules.
    const readings::ReadingRules none("");
    for (const std::string& folder : folders) {
        // The variable is overwritten before each analyser is built, so every pass reads the
        // current folder's dictionary.
        setenv("SORIVAN_MECAB_DICTIONARY", folder.c_str(), 1);
        for (const readings::ReadingRules* rules : {&none, &readings::ReadingRules::builtIn()}) {
            try {
                readings::MecabAnalyser analyser(*rules);
                std::size_t right = 0;
                std::vector<std::string> wrong;
                // The clock covers every case of one pass; the print divides the total by the case
                // count to give the time a sentence.
                const auto start = std::chrono::steady_clock::now();
                for (const auto& c : cases) {
                    // The furigana for the whole sentence is reduced to the ruby over the case's
                    // word, and that is what gets compared with the expected reading.
                    const std::u32string read = tests::rubyReading(
                        c.sentence, c.word, quiz::furiganaFor(c.sentence, {}, analyser));
                    if (read == c.reading)
                        ++right;
                    else
                        wrong.push_back(utf8(c.word) + " " + utf8(read));
                }
                const std::chrono::duration<double, std::micro> took =
                    std::chrono::steady_clock::now() - start;
                std::printf("%s, %s: %zu of %zu right, %.0f µs a sentence\n", folder.c_str(),
                            rules == &none ? "without the rules" : "with the rules", right,
                            cases.size(), took.count() / static_cast<double>(cases.size()));
                // Wrong words are listed only for the pass with the built-in rules.
                if (rules != &none)
                    for (const std::string& w : wrong)
                        std::printf("  wrong: %s\n", w.c_str());
            } catch (const readings::ReadingsUnavailable& missing) {
                std::printf("%s: %s\n", folder.c_str(), missing.what());
                // When a folder cannot be read, its second pass is skipped, so the message prints
                // once per folder.
                break;
            }
        }
    }
    return 0;
}
