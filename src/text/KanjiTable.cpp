/*
 * Finds a kanji's record by binary search over the build-time records, which must be sorted by
 * code for the search to hold; a miss gives null.
 */
#include "text/KanjiTable.h"

#include <algorithm>

namespace sorivan::text {

const KanjiRecord* findKanji(char32_t c) {
    const KanjiRecord* begin = detail::kanjiRecords;
    const KanjiRecord* end = begin + detail::kanjiRecordCount;
    const KanjiRecord* at = std::lower_bound(
        begin, end, c, [](const KanjiRecord& r, char32_t v) { return r.code < v; });
    return at != end && at->code == c ? at : nullptr;
}

} // namespace sorivan::text
