#pragma once
// The analyser a window or a run keeps: MeCab is loaded the first time a
// sentence needs it, not before. Where MeCab is missing, a sentence read
// through it gets no readings, and each sheet is made as it would be
// without: the list's own marks.

#include "readings/MecabAnalyser.h"

#include <memory>

namespace sorivan::readings {

class LazyAnalyser : public quiz::ReadingAnalyser {
public:
    // MeCab loaded now if it is not yet, for automatic furigana, which
    // tells the teacher when it is missing: throws ReadingsUnavailable, and
    // tries again on the next call.
    MecabAnalyser& load();

    std::vector<quiz::Morpheme> analyse(std::u32string_view text) override;
    std::u32string readingWithin(std::u32string_view text, std::size_t begin,
                                 std::size_t length) override;

private:
    std::unique_ptr<MecabAnalyser> analyser_;
    bool missing_ = false; // a load without load() failed: not tried again

    MecabAnalyser* quietly();
};

} // namespace sorivan::readings
