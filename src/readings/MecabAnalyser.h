#pragma once
// Readings of a sentence's words from MeCab with the IPA dictionary
// (Debian's libmecab2 and mecab-ipadic-utf8), mended by the reading rules
// (ReadingRules.h). The library is loaded when the first sentence asks for
// readings, not when the program starts, and most runs never ask.
//
// NAIST-jdic (mecab-naist-jdic) has the same fields but reads school
// sentences no better (bench/readings): without the rules about half the
// everyday cases go wrong in either, and with them it still reads 何 as なに
// before 百 千 万 and 十分に as じゅっぷん, and 出口 as a surname; the IPA
// dictionary stays the one the package recommends.

#include "quiz/Furigana.h"
#include "readings/ReadingRules.h"

#include <memory>
#include <stdexcept>

namespace sorivan::readings {

// The library or its dictionary is missing, or refuses to start; the
// message (UTF-8) says which and what to install.
class ReadingsUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MecabAnalyser : public quiz::ReadingAnalyser {
public:
    // Throws ReadingsUnavailable. The rules are the program's own but for
    // the bench that weighs the dictionaries without them.
    explicit MecabAnalyser(const ReadingRules& rules = ReadingRules::builtIn());
    ~MecabAnalyser() override;
    MecabAnalyser(const MecabAnalyser&) = delete;
    MecabAnalyser& operator=(const MecabAnalyser&) = delete;

    std::vector<quiz::Morpheme> analyse(std::u32string_view text) override;
    // A kanji inside a compound reads its share of the compound's reading
    // (人 of 人気: にん), found from what the dictionary reads each kanji.
    std::u32string readingWithin(std::u32string_view text, std::size_t begin,
                                 std::size_t length) override;

    // The folder of the dictionary the analyser reads; overridden by
    // SORIVAN_MECAB_DICTIONARY, which the tests use to take it away.
    static std::string dictionaryFolder();

private:
    struct Library;
    const Library& library_;
    const ReadingRules& rules_;
    void* tagger_ = nullptr;
    void* lattice_ = nullptr; // made when first needed

    // What the dictionary reads each character of the text alone, in hiragana.
    std::vector<std::vector<std::u32string>> readingsOfEach(std::u32string_view text);
};

} // namespace sorivan::readings
