#pragma once
// The school year that teaches a kanji (学年別漢字配当表) and a word's grade:
// the highest among its kanji.

#include <string>
#include <string_view>
#include <vector>

namespace sorivan::text {

// Grades 1–6 are the elementary school's; 7 stands for secondary school.
inline constexpr int SecondaryGrade = 7;

// 1–7 for a kanji of the school list, 0 for any other character. The forms
// CP932 holds for 頰 剝 塡 𠮟 (頬 剥 填 叱) take their grade.
int schoolGrade(char32_t c);

// Stroke count of a kanji; 0 when unknown.
int strokeCount(char32_t c);

// True for a CJK ideograph (the kanji blocks, compatibility forms included).
bool isKanji(char32_t c);

struct KanjiGrade {
    char32_t kanji = 0;
    int grade = 0; // 0: outside the school list
};

struct WordGrade {
    // Each kanji of the word in order; 々 repeats the one before and is left out.
    std::vector<KanjiGrade> kanji;
    // The highest grade among them; 0 when one is outside the school list or
    // the word has no kanji.
    int grade = 0;
};

WordGrade gradeOfWord(std::u32string_view word);
// The same for a CP932 cell.
WordGrade gradeOfCp932Word(std::string_view word);

// "1"…"6", "中学" for 7, "—" for 0 (UTF-8, for the windows and messages).
std::string gradeName(int grade);

} // namespace sorivan::text
