/*
 * Loads MeCab on the first analysis; if it is unavailable, every text comes back whole with no
 * reading, and loading is not tried again.
 */
#include "readings/OnDemandAnalyser.h"

namespace sorivan::readings {

std::vector<quiz::Morpheme> OnDemandAnalyser::analyse(std::u32string_view text) {
    if (!mecab_ && !missing_) {
        try {
            mecab_.emplace();
        } catch (const ReadingsUnavailable&) {
            missing_ = true;
        }
    }
    if (!mecab_)
        return {{std::u32string(text), {}}};
    return mecab_->analyse(text);
}

} // namespace sorivan::readings
