#pragma once
// Readings of a sentence's words from MeCab with the IPA dictionary
// (Debian's libmecab2 and mecab-ipadic-utf8). The library is loaded when
// the first sentence asks for automatic furigana, not when the program
// starts, and most runs never ask.

#include "quiz/Furigana.h"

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
    // Throws ReadingsUnavailable.
    MecabAnalyser();
    ~MecabAnalyser() override;
    MecabAnalyser(const MecabAnalyser&) = delete;
    MecabAnalyser& operator=(const MecabAnalyser&) = delete;

    std::vector<quiz::Morpheme> analyse(std::u32string_view text) override;

    // The folder of the dictionary the analyser reads; overridden by
    // SORIVAN_MECAB_DICTIONARY, which the tests use to take it away.
    static std::string dictionaryFolder();

private:
    struct Library;
    const Library& library_;
    void* tagger_ = nullptr;
};

} // namespace sorivan::readings
