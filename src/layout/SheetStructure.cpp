/*
 * Decodes each CP932 line and sorts it into the sheet's entries, skipping blank lines. The first
 * non-blank line is the title and the first 名前 line is the name box. A labelled line ending in an
 * empty box is a question, and any other line is kept as text. Lines after the answer heading are
 * matched to still unanswered questions by label and question text, which fills in their answers.
 * Lines that match no question become answer notes.
 */
#include "layout/SheetStructure.h"

#include "quiz/QuizSheet.h"
#include "text/Cp932.h"

#include <string_view>

namespace sorivan::layout {

namespace {

using View = std::u32string_view;

// Strips space, ideographic space and tab from both ends; a line of nothing else comes back empty.
View trimmed(View s) {
    std::size_t first = 0;
    while (first < s.size() && isSheetSpace(s[first]))
        ++first;
    std::size_t last = s.size();
    while (last > first && isSheetSpace(s[last - 1]))
        --last;
    return s.substr(first, last - first);
}

bool allSpaces(View s) {
    return trimmed(s).empty();
}

// "(" number ")" and what follows it; false for any other line.
bool readLabel(View line, std::u32string& number, View& rest) {
    // Only ASCII spaces may stand before and inside the parenthesis: "  ( 12)abc" gives number
    // "12" and rest "abc", while "(12345)" or "(12 )" is refused.
    std::size_t i = 0;
    while (i < line.size() && line[i] == U' ')
        ++i;
    if (i >= line.size() || line[i] != U'(')
        return false;
    ++i;
    while (i < line.size() && line[i] == U' ')
        ++i;
    const std::size_t digits = i;
    while (i < line.size() && line[i] >= U'0' && line[i] <= U'9')
        ++i;
    // At most four digits, as the sheet numbers its questions.
    if (i == digits || i - digits > 4 || i >= line.size() || line[i] != U')')
        return false;
    number.assign(line.substr(digits, i - digits));
    rest = line.substr(i + 1);
    return true;
}

// A question line: the question, spaces, and an empty box.
bool readQuestion(View line, SheetQuestion& question) {
    View rest;
    if (!readLabel(line, question.number, rest))
        return false;
    const View body = trimmed(rest);
    if (body.empty() || body.back() != U']')
        return false;
    const std::size_t open = body.rfind(U'[');
    if (open == View::npos || !allSpaces(body.substr(open + 1, body.size() - open - 2)))
        return false;
    question.text.assign(trimmed(body.substr(0, open)));
    return true;
}

// An answer line for this question: its label and question, then "[" answer "]".
bool readAnswer(View line, const SheetQuestion& question, std::u32string& answer) {
    std::u32string number;
    View rest;
    // Numbers compare as text, so an answer labelled "03" never matches question "3".
    if (!readLabel(line, number, rest) || number != question.number)
        return false;
    View body = trimmed(rest);
    // The question text must be repeated as a prefix before the bracketed answer; what lies
    // between the first and last character is the answer, and "[]" gives an empty one.
    if (body.substr(0, question.text.size()) != question.text)
        return false;
    body = trimmed(body.substr(question.text.size()));
    if (body.size() < 2 || body.front() != U'[' || body.back() != U']')
        return false;
    answer.assign(body.substr(1, body.size() - 2));
    return true;
}

bool isNameLine(View line) {
    View s = trimmed(line);
    if (s.substr(0, 2) != U"名前")
        return false;
    s = s.substr(2);
    if (s.empty())
        return true;
    // Accepts "名前" alone or followed by full-width parentheses holding only spaces; "名前（太郎）" is
    // not a name line.
    return s.size() >= 2 && s.front() == U'（' && s.back() == U'）' &&
           allSpaces(s.substr(1, s.size() - 2));
}

} // namespace

bool isSheetSpace(char32_t c) {
    return c == U' ' || c == U'\u3000' || c == U'\t';
}

SheetStructure readSheetStructure(const std::vector<std::string>& lines) {
    SheetStructure sheet;
    bool titled = false;
    bool named = false;
    for (const std::string& bytes : lines) {
        const std::u32string line = text::decodeCp932(bytes);
        if (allSpaces(line))
            continue;
        if (sheet.answerHeading) {
            bool matched = false;
            // Tries questions in sheet order and skips answered ones, so with duplicate labels
            // each answer line fills the earliest question still unanswered.
            for (SheetEntry& entry : sheet.entries) {
                if (entry.kind != SheetEntry::Kind::Question || entry.question.answer)
                    continue;
                std::u32string answer;
                if (readAnswer(line, entry.question, answer)) {
                    entry.question.answer = std::move(answer);
                    matched = true;
                    break;
                }
            }
            if (!matched)
                sheet.answerNotes.emplace_back(trimmed(line));
            continue;
        }
        SheetEntry entry;
        // The first non-blank line is the title even when it looks like a question or a name line.
        if (!titled) {
            entry.kind = SheetEntry::Kind::Title;
            entry.text.assign(trimmed(line));
            titled = true;
        } else if (quiz::isAnswerHeading(bytes)) {
            sheet.answerHeading = true;
            continue;
        } else if (!named && isNameLine(line)) {
            entry.kind = SheetEntry::Kind::NameBox;
            named = true;
        } else if (readQuestion(line, entry.question)) {
            entry.kind = SheetEntry::Kind::Question;
        } else {
            // Neither a question nor a name line: the entry keeps its default kind and holds the
            // trimmed line.
            entry.text.assign(trimmed(line));
        }
        sheet.entries.push_back(std::move(entry));
    }
    return sheet;
}

} // namespace sorivan::layout
