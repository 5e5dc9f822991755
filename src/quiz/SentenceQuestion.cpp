#include "quiz/SentenceQuestion.h"

#include "quiz/Furigana.h"

#include "quiz/AnswerHiding.h"
#include "quiz/RubyText.h"
#include "text/Cp932.h"
#include "wordlist/ExampleSentence.h"
#include "wordlist/WordTable.h"

#include <algorithm>
#include <utility>

namespace sorivan::quiz {

namespace {

using wordlist::WordTable;

std::optional<wordlist::ExampleSentence> sentenceOf(const WordTable& table, int row) {
    const std::string& field = table.sentence(row);
    if (field.empty())
        return std::nullopt;
    wordlist::SentenceCheck check = wordlist::readExampleSentence(
        field, table.cell(WordTable::KanjiCol, row), table.cell(WordTable::ReadingCol, row));
    if (check.verdict != wordlist::SentenceVerdict::Sentence)
        return std::nullopt;
    return std::move(check.sentence);
}

std::string marked(std::string_view before, std::string_view shown, std::string_view after) {
    std::string text;
    text.reserve(before.size() + shown.size() + after.size() + 4);
    text += before;
    text += TargetOpen;
    text += shown;
    text += TargetClose;
    text += after;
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

// Whether a kanji joins the target at either end, so that it stands
// inside a longer word of the sentence (人 of 人気).
bool insideCompound(const wordlist::ExampleSentence& s) {
    const std::string before = wordlist::plainText(s.before);
    const std::string after = wordlist::plainText(s.after);
    std::size_t last = std::string::npos;
    for (std::size_t pos = 0; pos < before.size(); pos += text::charLength(before, pos))
        last = pos;
    std::size_t lastOfTarget = 0;
    for (std::size_t pos = 0; pos < s.target.size(); pos += text::charLength(s.target, pos))
        lastOfTarget = pos;
    return (last != std::string::npos && wordlist::isKanjiAt(before, last) &&
            wordlist::isKanjiAt(s.target, 0)) ||
           (!after.empty() && wordlist::isKanjiAt(after, 0) &&
            wordlist::isKanjiAt(s.target, lastOfTarget));
}

// The target's reading: its mark's, else the row's; but a target inside a
// compound reads there as the sentence has it (〔人〕気 にん, not the row's
// ひと) when the analyser can tell.
std::string readingOfTarget(const wordlist::ExampleSentence& s, const std::string& row,
                            ReadingAnalyser* analyser) {
    if (!s.reading.empty())
        return s.reading;
    if (!analyser || s.target.empty() || !insideCompound(s))
        return row;
    const std::u32string before = text::decodeCp932(wordlist::plainText(s.before));
    const std::u32string target = text::decodeCp932(s.target);
    const std::u32string reading = toHiragana(
        analyser->readingWithin(before + target + text::decodeCp932(wordlist::plainText(s.after)),
                                before.size(), target.size()));
    if (reading.empty())
        return row;
    return text::tryEncodeCp932(reading).value_or(row);
}

} // namespace

std::string sheetText(const wordlist::SentenceText& text) {
    std::string out;
    for (const wordlist::SentencePiece& piece : text) {
        if (!piece.ruby.empty()) {
            // Read back, a ruby takes the whole run of kanji before its
            // bracket: the bar tells where its base begins, and only where
            // the text without it would read another base.
            const std::string bare =
                out + piece.text + std::string(RubyOpen) + piece.ruby + std::string(RubyClose);
            const std::vector<RubyRunCp932> runs = splitRubyCp932(bare);
            if (runs.empty() || runs.back() != RubyRunCp932{piece.text, piece.ruby})
                out += RubyBar;
            out += piece.text;
            out += RubyOpen;
            out += piece.ruby;
            out += RubyClose;
        } else {
            out += piece.text;
        }
    }
    return out;
}

AskedRows askRows(const WordTable& table, const std::vector<int>& rows, QuizKind kind,
                  bool withSentences, const FuriganaRequest& furigana, int firstNumber) {
    const bool reading = kind == QuizKind::Reading;
    std::vector<std::optional<wordlist::ExampleSentence>> sentences(rows.size());
    AskedRows asked;
    asked.questions.reserve(rows.size());
    std::vector<AskedWord> words;
    std::vector<std::string> targetReadings(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int row = rows[k];
        const std::string& kanji = table.cell(WordTable::KanjiCol, row);
        const std::string& readingCell = table.cell(WordTable::ReadingCol, row);
        if (withSentences)
            sentences[k] = sentenceOf(table, row);
        const auto& s = sentences[k];
        if (!s) {
            asked.questions.push_back(reading ? RowQuestion{kanji, readingCell}
                                              : RowQuestion{readingCell, kanji});
        } else {
            targetReadings[k] = readingOfTarget(*s, readingCell, furigana.analyser);
            asked.questions.push_back(reading ? RowQuestion{{}, targetReadings[k]}
                                              : RowQuestion{{}, s->target});
        }
        words.push_back({static_cast<int>(k) + firstNumber, kanji, readingCell,
                         asked.questions[k].answer, s ? s->target : std::string(),
                         s ? targetReadings[k] : std::string()});
    }
    const AnswerHiding hiding(std::move(words));
    std::vector<VisibleAnswer> visible;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const auto& s = sentences[k];
        if (!s)
            continue;
        RowQuestion& q = asked.questions[k];
        const std::string& targetReading = targetReadings[k];
        if (reading) {
            wordlist::SentenceText before = s->before;
            wordlist::SentenceText after = s->after;
            applyFurigana(before, s->target, after, furigana);
            q.question = marked(sheetText(hiding.withoutAskedRuby(std::move(before))), s->target,
                                sheetText(hiding.withoutAskedRuby(std::move(after))));
            continue;
        }
        // The target is its reading here; the rest of the sentence must
        // not show what the quiz asks for either, whatever ruby the sheet
        // prints: it is written in kana from the list's own marks first.
        wordlist::SentenceText before = hiding.hide(s->before, furigana.analyser);
        wordlist::SentenceText after = hiding.hide(s->after, furigana.analyser);
        applyFurigana(before, targetReading, after, furigana);
        q.question = marked(sheetText(before), targetReading, sheetText(after));
        const std::size_t firstOfQuestion = visible.size();
        // A reading cell may hold a kanji too.
        const wordlist::SentenceText target{{targetReading, {}}};
        for (const wordlist::SentenceText* part :
             {&std::as_const(before), &target, &std::as_const(after)})
            for (VisibleAnswer& v : hiding.visible(*part, static_cast<int>(k) + firstNumber))
                // Only this question's notes can repeat one.
                if (std::find(visible.begin() + static_cast<std::ptrdiff_t>(firstOfQuestion),
                              visible.end(), v) == visible.end())
                    visible.push_back(std::move(v));
    }
    std::stable_sort(
        visible.begin(), visible.end(),
        [](const VisibleAnswer& a, const VisibleAnswer& b) { return a.answerOf < b.answerOf; });
    for (const VisibleAnswer& v : visible)
        asked.visible.push_back(visibleAnswerNote(
            v, hiding.asked()[static_cast<std::size_t>(v.answerOf - firstNumber)].answer));
    return asked;
}

RowQuestion rowQuestion(const WordTable& table, int row, QuizKind kind, bool withSentences) {
    return std::move(askRows(table, {row}, kind, withSentences).questions.front());
}

std::string markedSentence(const WordTable& table, int row) {
    const std::optional<wordlist::ExampleSentence> s = sentenceOf(table, row);
    return s ? marked(sheetText(s->before), s->target, sheetText(s->after)) : std::string();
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
