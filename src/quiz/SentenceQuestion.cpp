#include "quiz/SentenceQuestion.h"

#include "text/Cp932.h"
#include "wordlist/ExampleSentence.h"
#include "wordlist/WordTable.h"

namespace sorivan::quiz {

namespace {

using wordlist::WordTable;

std::optional<wordlist::ExampleSentence> sentenceOf(const WordTable& table, int row) {
    const std::string& field = table.sentence(row);
    if (field.empty())
        return std::nullopt;
    wordlist::SentenceCheck check =
        wordlist::readExampleSentence(field, table.cell(WordTable::KanjiCol, row));
    if (check.verdict != wordlist::SentenceVerdict::Sentence)
        return std::nullopt;
    return std::move(check.sentence);
}

std::string marked(const wordlist::ExampleSentence& s, std::string_view shown) {
    std::string text;
    text.reserve(s.before.size() + shown.size() + s.after.size() + 4);
    text += s.before;
    text += TargetOpen;
    text += shown;
    text += TargetClose;
    text += s.after;
    return text;
}

// Byte offset of the first `what` that starts on a character at or after
// `from`; npos when none.
std::size_t findChar(std::string_view line, std::string_view what, std::size_t from) {
    for (std::size_t pos = 0; pos < line.size(); pos += text::charLength(line, pos))
        if (pos >= from && line.compare(pos, what.size(), what) == 0)
            return pos;
    return std::string_view::npos;
}

// True when the last character is the one byte `c`, not a double-byte
// character whose second byte equals it.
bool endsWithChar(std::string_view text, char c) {
    std::size_t last = std::string_view::npos;
    for (std::size_t pos = 0; pos < text.size(); pos += text::charLength(text, pos))
        last = pos;
    return last != std::string_view::npos && last + 1 == text.size() && text[last] == c;
}

std::string_view trimmedRight(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// The label "(%2d)": its number and the bytes it takes.
std::optional<std::pair<int, std::size_t>> readLabel(std::string_view line) {
    if (line.empty() || line[0] != '(')
        return std::nullopt;
    std::size_t pos = 1;
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    const std::size_t digits = pos;
    long number = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && pos - digits < 9)
        number = number * 10 + (line[pos++] - '0');
    if (pos == digits || pos >= line.size() || line[pos] != ')')
        return std::nullopt;
    return std::pair{static_cast<int>(number), pos + 1};
}

} // namespace

RowQuestion rowQuestion(const WordTable& table, int row, QuizKind kind, bool withSentences) {
    const bool reading = kind == QuizKind::Reading;
    const std::string& kanji = table.cell(WordTable::KanjiCol, row);
    const std::string& readingCell = table.cell(WordTable::ReadingCol, row);
    if (withSentences) {
        if (const std::optional<wordlist::ExampleSentence> s = sentenceOf(table, row)) {
            const std::string& targetReading = s->reading.empty() ? readingCell : s->reading;
            if (reading)
                return {marked(*s, s->target), targetReading};
            return {marked(*s, targetReading), s->target};
        }
    }
    return reading ? RowQuestion{kanji, readingCell} : RowQuestion{readingCell, kanji};
}

std::string markedSentence(const WordTable& table, int row) {
    const std::optional<wordlist::ExampleSentence> s = sentenceOf(table, row);
    return s ? marked(*s, s->target) : std::string();
}

std::optional<SentenceLine> readSentenceLine(std::string_view line) {
    const auto label = readLabel(line);
    if (!label)
        return std::nullopt;
    const std::size_t open = findChar(line, TargetOpen, label->second);
    if (open == std::string_view::npos)
        return std::nullopt;
    const std::size_t inner = open + TargetOpen.size();
    const std::size_t close = findChar(line, TargetClose, inner);
    const std::size_t reopen = findChar(line, TargetOpen, inner);
    if (close == std::string_view::npos || reopen < close)
        return std::nullopt;

    SentenceLine parsed;
    parsed.number = label->first;
    parsed.before = line.substr(label->second, open - label->second);
    parsed.target = line.substr(inner, close - inner);
    std::string_view tail = trimmedRight(line.substr(close + TargetClose.size()));
    // The tail ends in the box, all spaces between its brackets, or in the
    // answer between them; a '[' of the sentence itself stays in `after`.
    if (endsWithChar(tail, ']')) {
        std::size_t bracket = std::string_view::npos;
        for (std::size_t pos = 0; pos < tail.size(); pos += text::charLength(tail, pos))
            if (tail[pos] == '[')
                bracket = pos;
        if (bracket != std::string_view::npos) {
            const std::string_view inside = tail.substr(bracket + 1, tail.size() - bracket - 2);
            if (inside.empty() || inside.find_first_not_of(' ') != std::string_view::npos)
                parsed.answer = std::string(inside);
            tail = trimmedRight(tail.substr(0, bracket));
        }
    }
    parsed.after = tail;
    return parsed;
}

} // namespace sorivan::quiz
