#pragma once
// MeCab for the sheets that need a reading only now and then (a writing
// quiz's asked kanji in another sentence): loaded when a text is first
// analysed, and without it the text has no readings and nothing is told.

#include "quiz/Furigana.h"
#include "readings/MecabAnalyser.h"

#include <optional>

namespace sorivan::readings {

class OnDemandAnalyser : public quiz::ReadingAnalyser {
public:
    std::vector<quiz::Morpheme> analyse(std::u32string_view text) override;

private:
    std::optional<MecabAnalyser> mecab_;
    bool missing_ = false; // tried once and not found: not tried again this run
};

} // namespace sorivan::readings
