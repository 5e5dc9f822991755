/*
 * Grades kanji and words by the school year that teaches them, reading grade and strokes from the
 * KANJIDIC2 record table. A word's grade is built from its kanji's grades, after decoding when the
 * word comes as CP932 bytes, and gradeName turns a grade into the label the windows show.
 */
#include "text/SchoolGrade.h"

#include "text/Cp932.h"
#include "text/KanjiTable.h"

namespace sorivan::text {

namespace {

constexpr char32_t Repeat = U'\u3005'; // 々

// CP932 has only the older forms of four jōyō kanji; the list names the new.
char32_t listedForm(char32_t c) {
    switch (c) {
    case U'\u982C':
        return U'\u9830'; // 頬 → 頰
    case U'\u5265':
        return U'\u525D'; // 剥 → 剝
    case U'\u586B':
        return U'\u5861'; // 填 → 塡
    case U'\u53F1':
        return U'\U00020B9F'; // 叱 → 𠮟
    default:
        return c;
    }
}

} // namespace

bool isKanji(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

int schoolGrade(char32_t c) {
    const KanjiRecord* record = findKanji(listedForm(c));
    if (!record)
        return 0;
    if (record->grade >= 1 && record->grade <= 6)
        return record->grade;
    // KANJIDIC2's secondary grade 8 becomes 7; the name grades 9 and 10 and an ungraded kanji give
    // 0.
    return record->grade == 8 ? SecondaryGrade : 0;
}

int strokeCount(char32_t c) {
    // Unlike schoolGrade, this looks up c as given, without listedForm.
    const KanjiRecord* record = findKanji(c);
    return record ? record->strokes : 0;
}

WordGrade gradeOfWord(std::u32string_view word) {
    WordGrade result;
    bool outside = false;
    for (const char32_t c : word) {
        if (c == Repeat || !isKanji(c))
            continue;
        const int grade = schoolGrade(c);
        result.kanji.push_back({c, grade});
        if (grade == 0)
            outside = true;
        else if (grade > result.grade)
            result.grade = grade;
    }
    // A single kanji of grade 0 makes the word 0 even when the others reached 6; the per-kanji
    // list still keeps every grade.
    if (outside)
        result.grade = 0;
    return result;
}

WordGrade gradeOfCp932Word(std::string_view word) {
    return gradeOfWord(decodeCp932(word));
}

std::string gradeName(int grade) {
    if (grade >= 1 && grade <= 6)
        return std::string(1, static_cast<char>('0' + grade));
    return grade == SecondaryGrade ? "中学" : "—";
}

} // namespace sorivan::text
