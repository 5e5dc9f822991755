/*
 * Reads what a teacher types for one pupil's quiz into a PupilMarks, and a whole results file into
 * one PupilMarks per pupil. Small helpers peel separators, digits, dashes and marks off the front
 * of a string_view, narrowing it as they go. parsePupilMarks trims the text, checks for the none
 * and absent words, and then reads either one ○ or × per question or question numbers and ranges.
 * readResults hands parsePupilMarks the fields after each pupil number and turns its errors into
 * errors naming the line.
 */
#include "quiz/PupilMarks.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace sorivan::quiz {

namespace {

// UTF-8 for the marks a teacher types; full-width digits and the long dash
// that IMEs give for "-" are read as their ASCII forms.
constexpr std::string_view Good = "\xE2\x97\x8B";       // ○
constexpr std::string_view GoodAlt = "\xE3\x80\x87";    // 〇
constexpr std::string_view Bad = "\xC3\x97";            // ×
constexpr std::string_view BadAlt = "\xE2\x9C\x95";     // ✕
constexpr std::string_view WideSpace = "\xE3\x80\x80";  // 全角空白
constexpr std::string_view WideComma = "\xE3\x80\x81";  // 、
constexpr std::string_view WideComma2 = "\xEF\xBC\x8C"; // ，

// Removes prefix only when it matches in full; otherwise text is left as it was.
bool eat(std::string_view& text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix)
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Takes one separator: an ASCII space, comma or tab, or a full-width space, 、 or ，.
bool eatSeparator(std::string_view& text) {
    if (!text.empty() && (text[0] == ' ' || text[0] == ',' || text[0] == '\t')) {
        text.remove_prefix(1);
        return true;
    }
    return eat(text, WideSpace) || eat(text, WideComma) || eat(text, WideComma2);
}

void skipSeparators(std::string_view& text) {
    while (eatSeparator(text)) {
    }
}

// Separators go from both ends, so " 3 5、" reads as "3 5".
std::string_view trimmed(std::string_view text) {
    skipSeparators(text);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == ','))
        text.remove_suffix(1);
    // Each full-width form is stripped in turn, along with any ASCII spaces or commas its removal
    // uncovers.
    for (const std::string_view wide : {WideSpace, WideComma, WideComma2})
        while (text.size() >= wide.size() && text.substr(text.size() - wide.size()) == wide) {
            text.remove_suffix(wide.size());
            while (!text.empty() && (text.back() == ' ' || text.back() == ','))
                text.remove_suffix(1);
        }
    return text;
}

// A digit, half or full width, taken off the front.
bool eatDigit(std::string_view& text, int& digit) {
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
        digit = text[0] - '0';
        text.remove_prefix(1);
        return true;
    }
    // ０ is EF BC 90 … ９ EF BC 99.
    if (text.size() >= 3 && text[0] == '\xEF' && text[1] == '\xBC' &&
        static_cast<unsigned char>(text[2]) >= 0x90 &&
        static_cast<unsigned char>(text[2]) <= 0x99) {
        digit = static_cast<unsigned char>(text[2]) - 0x90;
        text.remove_prefix(3);
        return true;
    }
    return false;
}

bool eatDash(std::string_view& text) {
    return eat(text, "-") || eat(text, "\xEF\xBC\x8D") /* － */ ||
           eat(text, "\xE3\x83\xBC") /* ー */ || eat(text, "\xE3\x80\x9C") /* 〜 */ ||
           eat(text, "\xEF\xBD\x9E") /* ～ */;
}

int number(std::string_view& text, int questions) {
    int value = 0;
    int digit = 0;
    if (!eatDigit(text, value))
        throw std::invalid_argument("問題の番号が読めません");
    // Reading stops once the value passes 9999 so it cannot overflow; 12345 stops there and then
    // fails the range check unless the quiz has that many questions.
    while (eatDigit(text, digit)) {
        value = value * 10 + digit;
        if (value > 9999)
            break;
    }
    if (value < 1 || value > questions)
        throw std::invalid_argument("問題は 1〜" + std::to_string(questions) + " 番です (" +
                                    std::to_string(value) + ")");
    return value;
}

// The first character alone picks the mark form over the number form, so a leading "o" or "x"
// commits the whole text to marks.
bool isMark(std::string_view text) {
    return text.starts_with(Good) || text.starts_with(GoodAlt) || text.starts_with(Bad) ||
           text.starts_with(BadAlt) || text.starts_with("o") || text.starts_with("x");
}

} // namespace

PupilMarks parsePupilMarks(std::string_view text, int questions) {
    text = trimmed(text);
    if (text.empty())
        throw std::invalid_argument("間違えた問題の番号か、none または absent を書いてください");
    // These words must make up the whole trimmed text; none gives no missed questions and not
    // absent.
    if (text == "none" || text == "\xE3\x81\xAA\xE3\x81\x97" /* なし */)
        return {};
    if (text == "absent" || text == "\xE6\xAC\xA0\xE5\xB8\xAD" /* 欠席 */)
        return {true, {}};
    PupilMarks marks;
    if (isMark(text)) {
        int position = 0;
        while (!text.empty()) {
            // Every mark counts toward position, even past the question count, so the error can
            // say how many marks were given. With 3 questions, ○×○ gives missed {2}, and ○× fails
            // with 2 marks.
            ++position;
            if (eat(text, Good) || eat(text, GoodAlt) || eat(text, "o")) {
            } else if (eat(text, Bad) || eat(text, BadAlt) || eat(text, "x")) {
                if (position <= questions)
                    marks.missed.push_back(position);
            } else {
                throw std::invalid_argument("○ と × のほかの文字があります");
            }
            skipSeparators(text);
        }
        if (position != questions)
            throw std::invalid_argument("○ と × は " + std::to_string(questions) +
                                        " 問分が要ります (" + std::to_string(position) + " 個)");
        return marks;
    }
    // The set drops repeats and sorts, so "5 3-4 3" gives 3, 4, 5.
    std::set<int> missed;
    while (!text.empty()) {
        const int first = number(text, questions);
        int last = first;
        if (eatDash(text)) {
            last = number(text, questions);
            if (last < first)
                throw std::invalid_argument(std::to_string(first) + "-" + std::to_string(last) +
                                            " は逆向きです");
        }
        for (int n = first; n <= last; ++n)
            missed.insert(n);
        // A number must be followed by the end or a separator, so "3a" fails rather than being
        // read as 3.
        if (!text.empty() && !eatSeparator(text))
            throw std::invalid_argument("問題の番号が読めません");
        skipSeparators(text);
    }
    marks.missed.assign(missed.begin(), missed.end());
    return marks;
}

std::vector<std::pair<int, PupilMarks>> readResults(const std::vector<wordlist::ListLine>& lines,
                                                    int questions) {
    const std::string list = "結果のファイル";
    std::vector<std::pair<int, PupilMarks>> results;
    std::set<int> pupils;
    // Only the first non-blank line may be a header; after it, a line without a pupil number is an
    // error.
    bool first = true;
    for (const wordlist::ListLine& line : lines) {
        if (line.fields.empty())
            continue;
        const std::optional<int> pupil = wordlist::pupilNumberIn(line.fields[0]);
        if (first && !pupil) {
            first = false;
            continue;
        }
        first = false;
        if (!pupil || *pupil < 1 || *pupil > wordlist::MaxPupilNumber)
            throw wordlist::RosterError(line.line, "1 列目は出席番号（1〜99）です", list);
        if (!pupils.insert(*pupil).second)
            throw wordlist::RosterError(
                line.line, "出席番号 " + std::to_string(*pupil) + " が二度あります", list);
        std::string marks;
        // Fields after the number are joined with spaces, so separate fields 3 and 5, or ○ and ×,
        // read as one text.
        for (std::size_t f = 1; f < line.fields.size(); ++f)
            marks += (f > 1 ? " " : "") + line.fields[f];
        try {
            results.emplace_back(*pupil, parsePupilMarks(marks, questions));
        } catch (const std::invalid_argument& why) {
            // The message is kept, and the line number and the list's label are added to it.
            throw wordlist::RosterError(line.line, why.what(), list);
        }
    }
    return results;
}

} // namespace sorivan::quiz
