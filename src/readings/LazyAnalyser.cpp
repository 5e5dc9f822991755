/*
 * Holds at most one MecabAnalyser, made on first need. load() lets a failure reach its caller,
 * while the quiet path records it and falls back to no readings.
 */
#include "readings/LazyAnalyser.h"

namespace sorivan::readings {

MecabAnalyser& LazyAnalyser::load() {
    if (!analyser_)
        analyser_ = std::make_unique<MecabAnalyser>();
    missing_ = false;
    return *analyser_;
}

MecabAnalyser* LazyAnalyser::quietly() {
    if (!analyser_ && !missing_) {
        try {
            analyser_ = std::make_unique<MecabAnalyser>();
        } catch (const ReadingsUnavailable&) {
            // Only ReadingsUnavailable is caught; the flag stops further quiet tries.
            missing_ = true;
        }
    }
    return analyser_.get();
}

std::vector<quiz::Morpheme> LazyAnalyser::analyse(std::u32string_view text) {
    if (MecabAnalyser* analyser = quietly())
        return analyser->analyse(text);
    // Without MeCab the whole text becomes one morpheme with an empty reading.
    return {{std::u32string(text), {}}};
}

std::u32string LazyAnalyser::readingWithin(std::u32string_view text, std::size_t begin,
                                           std::size_t length) {
    if (MecabAnalyser* analyser = quietly())
        return analyser->readingWithin(text, begin, length);
    return {};
}

} // namespace sorivan::readings
