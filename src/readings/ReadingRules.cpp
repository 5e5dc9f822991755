/*
 * Parses the rules text into number parts, counters with sound-change cells, word rules and kanji
 * rules, and applies them to a dictionary's cut of a sentence. mend makes the readings hiragana,
 * joinNumbers merges number words and their counter into one word, and then word and kanji rules
 * replace readings where their conditions hold. Conditions see only the words already mended to
 * the left. [数] must come before the [助数詞] column header, because the header looks up its
 * characters there.
 */
#include "readings/ReadingRules.h"

#include "quiz/Furigana.h"
#include "quiz/RubyText.h"
#include "text/UnicodeText.h"

#include <algorithm>
#include <optional>

namespace sorivan::readings {

namespace detail {
extern const char readingRulesText[]; // data/readings.txt, put in by the build
}

// numberLength lets a 前の語: alternative such as #日 match what follows a number, as in 三日 with
// numberLength 1.
struct ReadingRules::Word {
    AnalysedWord word;
    std::size_t numberLength = 0; // the number's characters at the word's start
};

namespace {

// Separates the parts of a 後: pattern; the parts must appear in order, with any text between them.
constexpr char32_t AnyText = U'…';
constexpr char32_t NumberSign = U'#';
constexpr char32_t Sokuon = U'っ';

std::u32string decoded(std::string_view utf8) {
    return text::decodeUtf8(utf8).text;
}

std::u32string trimmed(std::u32string_view field) {
    const auto space = [](char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; };
    while (!field.empty() && space(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && space(field.back()))
        field.remove_suffix(1);
    return std::u32string(field);
}

// Gives one part more than there are separators, each part trimmed; an empty text gives one empty
// part.
std::vector<std::u32string> split(std::u32string_view text, char32_t by) {
    std::vector<std::u32string> parts;
    for (;;) {
        const std::size_t at = text.find(by);
        parts.push_back(trimmed(text.substr(0, at)));
        if (at == std::u32string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

std::vector<std::u32string> words(std::u32string_view text) {
    std::vector<std::u32string> out;
    for (std::u32string& part : split(text, U' '))
        if (!part.empty())
            out.push_back(std::move(part));
    return out;
}

bool isDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９');
}

int digitValue(char32_t c) {
    return static_cast<int>(c >= U'０' ? c - U'０' : c - U'0');
}

// Makes the last kana っ, e.g. いち → いっ; an empty reading stays empty.
std::u32string sokuon(std::u32string reading) {
    if (!reading.empty())
        reading.back() = Sokuon;
    return reading;
}

bool startsWith(std::u32string_view text, std::u32string_view head) {
    return text.substr(0, head.size()) == head;
}

bool endsWith(std::u32string_view text, std::u32string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// "で…買": the text begins with で and holds 買 somewhere after it.
bool beginsWithPattern(std::u32string_view text, std::u32string_view pattern) {
    // A pattern with no … is a plain prefix test; each later part is searched for from where the
    // previous part ended.
    const std::vector<std::u32string> parts = split(pattern, AnyText);
    if (!startsWith(text, parts.front()))
        return false;
    std::size_t at = parts.front().size();
    for (std::size_t k = 1; k < parts.size(); ++k) {
        const std::size_t found = text.find(parts[k], at);
        if (found == std::u32string_view::npos)
            return false;
        at = found + parts[k].size();
    }
    return true;
}

// all_of is true for an empty text, so in mend a one-character word can still try the kanji rules.
bool isKanaOnly(std::u32string_view text) {
    return std::all_of(text.begin(), text.end(), quiz::isRubyKana);
}

// A number written in digits, or in kanji digits with 〇 (二〇二六), as the
// kanji a number is read by: 2026 → 二千二十六.
std::u32string asKanjiNumber(std::u32string_view number) {
    // The search stops before the terminating null, so a character that is not found gets index 10
    // and is refused.
    static constexpr char32_t Digits[] = U"〇一二三四五六七八九";
    unsigned long long value = 0;
    for (const char32_t c : number) {
        const char32_t* kanji = std::find(std::begin(Digits), std::end(Digits) - 1, c);
        const int digit = isDigit(c) ? digitValue(c) : static_cast<int>(kanji - Digits);
        // Stopping once the value passes a trillion keeps the next multiply within unsigned long
        // long.
        if (digit > 9 || value > 1'000'000'000'000ULL)
            return {};
        value = value * 10 + static_cast<unsigned>(digit);
    }
    // A number of zeros only, as in 0 or 〇〇, reads as a single 〇.
    if (value == 0)
        return U"〇";
    std::u32string out;
    // Writes a value under 10000: a 1 before 千, 百 or 十 is left out and zeros write nothing, e.g.
    // 2026 → 二千二十六.
    const auto group = [&](unsigned long long n) {
        static constexpr char32_t Units[] = {U'千', U'百', U'十'};
        static constexpr unsigned Sizes[] = {1000, 100, 10};
        for (std::size_t k = 0; k < 3; ++k) {
            const auto d = n / Sizes[k];
            n %= Sizes[k];
            if (d > 1)
                out += Digits[d];
            if (d > 0)
                out += Units[k];
        }
        if (n > 0)
            out += Digits[n];
    };
    static constexpr struct {
        unsigned long long size;
        char32_t unit;
    } Big[] = {{100'000'000ULL, U'億'}, {10'000ULL, U'万'}};
    // 億 and 万 keep their 一: 110000 → 十一万, 100010000 → 一億一万.
    for (const auto& big : Big)
        if (value >= big.size) {
            const auto n = value / big.size;
            value %= big.size;
            if (n == 1)
                out += U'一';
            else
                group(n);
            out += big.unit;
        }
    group(value);
    return out;
}

} // namespace

// The latest section header decides how a line's comma-separated, trimmed fields are read; a
// malformed line throws BadReadingRules naming its line, and the count includes blank and comment
// lines.
ReadingRules::ReadingRules(std::string_view text) {
    enum class Section { None, Numbers, Counters, Words, Kanji } section = Section::None;
    bool header = false;
    int lineNumber = 0;
    for (const std::u32string& rawLine : split(decoded(text), U'\n')) {
        ++lineNumber;
        const std::u32string line = trimmed(rawLine);
        // Only a leading # makes a comment; a # later in a line, as in a #日 alternative, is data.
        if (line.empty() || line.front() == U'#')
            continue;
        const auto bad = [&](const char* why) {
            return BadReadingRules("data/readings.txt の " + std::to_string(lineNumber) +
                                   " 行目: " + why);
        };
        // Entering [助数詞] makes the section's first data line the column header.
        if (line.front() == U'[') {
            static constexpr struct {
                std::u32string_view name;
                Section section;
            } Sections[] = {{U"[数]", Section::Numbers},
                            {U"[助数詞]", Section::Counters},
                            {U"[語]", Section::Words},
                            {U"[漢字]", Section::Kanji}};
            const auto* found = std::find_if(std::begin(Sections), std::end(Sections),
                                             [&](const auto& s) { return s.name == line; });
            if (found == std::end(Sections))
                throw bad("知らない節です");
            section = found->section;
            header = section == Section::Counters;
            continue;
        }
        std::vector<std::u32string> fields = split(line, U',');
        // Only the counter header may leave its reading field empty.
        if (fields.size() < 2 || fields[0].empty() || (!header && fields[1].empty()))
            throw bad("語とよみがありません");
        switch (section) {
        case Section::None:
            throw bad("節の前の行です");
        case Section::Numbers:
            // The optional third field lists other readings separated by spaces (四: よ し), and
            // withCell may choose one of them.
            if (fields[0].size() != 1 || fields.size() > 3)
                throw bad("数は一字、そのよみ、ほかのよみです");
            numbers_.push_back({fields[0][0], fields[1], {}});
            if (fields.size() > 2)
                numbers_.back().others = words(fields[2]);
            break;
        case Section::Counters:
            if (header) {
                // Each column must be one character already read in [数], so that section has to
                // come earlier in the file.
                for (std::size_t k = 2; k < fields.size(); ++k) {
                    if (fields[k].size() != 1 || !numberPart(fields[k][0]))
                        throw bad("列は[数]の一字です");
                    columns_.push_back(fields[k]);
                }
                header = false;
                break;
            }
            // Missing trailing cells are filled with empty strings, and cell treats an empty cell
            // as no change.
            if (fields.size() > columns_.size() + 2)
                throw bad("列が多すぎます");
            counters_.push_back({fields[0], fields[1], {fields.begin() + 2, fields.end()}});
            counters_.back().cells.resize(columns_.size());
            break;
        case Section::Words:
        case Section::Kanji: {
            // Conditions are separated by spaces; each is a kind prefix followed by alternatives
            // separated by |, e.g. 前:一|二.
            if (fields.size() > 3)
                throw bad("語、よみ、条件の三つです");
            if (section == Section::Kanji && fields[0].size() != 1)
                throw bad("漢字は一字です");
            WordRule rule{fields[0], fields[1], {}};
            if (fields.size() == 3)
                for (const std::u32string& condition : words(fields[2])) {
                    static constexpr struct {
                        std::u32string_view name;
                        Where where;
                    } Kinds[] = {{U"前:", Where::Before},
                                 {U"後:", Where::After},
                                 {U"前の語:", Where::WordBefore},
                                 {U"前の品詞:", Where::PartOfSpeechBefore}};
                    // The four prefixes differ at their second or third character, so at most one
                    // of them matches.
                    const auto* kind =
                        std::find_if(std::begin(Kinds), std::end(Kinds),
                                     [&](const auto& k) { return startsWith(condition, k.name); });
                    if (kind == std::end(Kinds))
                        throw bad("条件は 前: 後: 前の語: 前の品詞: のどれかです");
                    rule.conditions.push_back(
                        {kind->where, split(condition.substr(kind->name.size()), U'|')});
                }
            (section == Section::Words ? words_ : kanji_).push_back(std::move(rule));
            break;
        }
        }
    }
    // The longest counter first, so that 週間 is not taken for 週.
    std::stable_sort(counters_.begin(), counters_.end(), [](const Counter& a, const Counter& b) {
        // stable_sort keeps file order among counters of equal length.
        return a.surface.size() > b.surface.size();
    });
}

// If the built-in text throws, the static stays unset and the next call parses the text again.
const ReadingRules& ReadingRules::builtIn() {
    static const ReadingRules rules(detail::readingRulesText);
    return rules;
}

const ReadingRules::NumberPart* ReadingRules::numberPart(char32_t c) const {
    const auto found = std::find_if(numbers_.begin(), numbers_.end(),
                                    [c](const NumberPart& n) { return n.c == c; });
    return found == numbers_.end() ? nullptr : &*found;
}

// Takes the first column for `last` whose cell is filled; nullptr means the counter keeps its own
// reading.
const std::u32string* ReadingRules::cell(const Counter& counter, char32_t last) const {
    for (std::size_t k = 0; k < columns_.size(); ++k)
        if (columns_[k][0] == last && !counter.cells[k].empty())
            return &counter.cells[k];
    return nullptr;
}

// The cell read as the number's last part in one of its forms and the
// counter after it (いっ+ぽん, よ+じ, さん+びゃく); the part takes that form,
// and what is left is the counter's reading.
std::u32string ReadingRules::withCell(Piece& last, const std::u32string& cell) const {
    const NumberPart* part = numberPart(last.c);
    // A character with no [数] entry gets no reading of its own, and the cell reads for both.
    if (!part) {
        last.reading.clear();
        return cell;
    }
    struct Form {
        std::u32string text;
        bool doubled; // the part's reading with its last kana made っ
    };
    // The longest form that is a strict prefix of the cell wins: for 一 (いち) and the cell いっぽん, the
    // doubled いっ fits where いち does not, so 一 reads いっ and ぽん is returned.
    std::vector<Form> forms{{part->reading, false}, {sokuon(part->reading), true}};
    for (const std::u32string& other : part->others)
        forms.push_back({other, false});
    const Form* best = nullptr;
    for (const Form& form : forms)
        if (form.text.size() < cell.size() && startsWith(cell, form.text) &&
            (!best || form.text.size() > best->text.size()))
            best = &form;
    if (!best) { // a reading of its own: the cell is the whole
        last.reading.clear();
        return cell;
    }
    // 百 of 三百 reads びゃく: its っ goes on that (さんびゃっぽん).
    if (best->doubled)
        last.reading = sokuon(last.reading);
    else if (best->text != part->reading)
        last.reading = best->text;
    return cell.substr(best->text.size());
}

// Digits, or a number that holds 〇, are rewritten in kanji first; each digit then waits as pending
// until the next character shows whether a unit changes it. The result is empty when any character
// has no [数] entry.
std::vector<ReadingRules::Piece> ReadingRules::pieces(std::u32string_view number) const {
    const bool positional = std::any_of(number.begin(), number.end(),
                                        [](char32_t c) { return isDigit(c) || c == U'〇'; });
    std::u32string kanji = positional ? asKanjiNumber(number) : std::u32string(number);
    std::vector<Piece> out;
    std::optional<Piece> pending; // a digit that a unit after it may change
    const auto flush = [&] {
        if (pending)
            out.push_back(std::move(*pending));
        pending.reset();
    };
    for (const char32_t c : kanji) {
        const NumberPart* part = numberPart(c);
        if (!part)
            return {};
        // A unit takes the one-character counter of the same kanji, so [助数詞] also gives the
        // changes inside a number: 三百 さん + びゃく.
        if (c == U'十' || c == U'百' || c == U'千') {
            const auto counter =
                std::find_if(counters_.begin(), counters_.end(), [c](const Counter& k) {
                    return k.surface.size() == 1 && k.surface[0] == c;
                });
            const std::u32string* changed =
                pending && counter != counters_.end() ? cell(*counter, pending->c) : nullptr;
            Piece unit{c, part->reading};
            if (changed)
                unit.reading = withCell(*pending, *changed);
            flush();
            out.push_back(std::move(unit));
        } else if (c == U'万' || c == U'億') {
            flush();
            out.push_back({c, part->reading});
        } else {
            flush();
            pending = Piece{c, part->reading};
        }
    }
    flush();
    return out;
}

// Anything that pieces cannot read gives an empty string.
std::u32string ReadingRules::numberReading(std::u32string_view number) const {
    std::u32string reading;
    for (const Piece& piece : pieces(number))
        reading += piece.reading;
    return reading;
}

// A run that pieces cannot read passes through unchanged.
std::vector<ReadingRules::Word> ReadingRules::joinNumbers(std::vector<AnalysedWord> given) const {
    std::vector<Word> out;
    const auto isNumber = [&](const AnalysedWord& w) {
        return w.partOfSpeech.starts_with("名詞-数") && !w.surface.empty() &&
               std::all_of(w.surface.begin(), w.surface.end(),
                           [&](char32_t c) { return isDigit(c) || numberPart(c); });
    };
    for (std::size_t i = 0; i < given.size();) {
        if (!isNumber(given[i])) {
            out.push_back({std::move(given[i++]), 0});
            continue;
        }
        std::size_t j = i;
        std::u32string number;
        // Adjacent number words are read as one number, so a cut like 二十 + 三 reads as 二十三.
        while (j < given.size() && isNumber(given[j]))
            number += given[j++].surface;
        std::vector<Piece> read = pieces(number);
        if (read.empty()) { // not a number after all (百 alone after 〇?)
            for (; i < j; ++i)
                out.push_back({std::move(given[i]), 0});
            continue;
        }
        // The counter after it, as one word or several the dictionary cut.
        const Counter* counter = nullptr;
        std::size_t end = j;
        // Following words are joined up to the counter's length, so a counter matches only where
        // the dictionary's cuts end with it, e.g. 週 + 間 for 週間.
        for (const Counter& k : counters_) {
            std::u32string joined;
            std::size_t e = j;
            while (e < given.size() && joined.size() < k.surface.size())
                joined += given[e++].surface;
            if (joined == k.surface) {
                counter = &k;
                end = e;
                break;
            }
        }
        std::u32string counterReading;
        if (counter) {
            // The cell follows the last piece, e.g. 八 in 八歳, whose cell はっさい makes that piece read
            // はっ.
            const std::u32string* changed = cell(*counter, read.back().c);
            counterReading = changed ? withCell(read.back(), *changed) : counter->reading;
        }
        const bool digits = std::any_of(number.begin(), number.end(), isDigit);
        if (digits) {
            // Digits take no ruby: the counter goes on alone, read as after them (3本 ぼん).
            for (; i < j; ++i)
                out.push_back({std::move(given[i]), 0});
            // The counter's words become one word with the reading they take after this number;
            // numberLength stays 0, so # conditions never match after digits.
            if (counter) {
                AnalysedWord word{{}, counterReading, given[j].partOfSpeech};
                for (; i < end; ++i)
                    word.surface += given[i].surface;
                out.push_back({std::move(word), 0});
            }
            continue;
        }
        // The part of speech is the counter's when there is one, and the number's otherwise.
        AnalysedWord word{{}, {}, counter ? given[j].partOfSpeech : given[i].partOfSpeech};
        for (const Piece& piece : read)
            word.reading += piece.reading;
        word.reading += counterReading;
        for (std::size_t k = i; k < end; ++k)
            word.surface += given[k].surface;
        out.push_back({std::move(word), number.size()});
        i = end;
    }
    return out;
}

// `before` is the list of words already mended; its last entry is the word just before this one.
bool ReadingRules::holds(const Condition& condition, const std::vector<Word>& before,
                         std::u32string_view textBefore, std::u32string_view textAfter) const {
    const auto any = [&](auto&& test) {
        return std::any_of(condition.alternatives.begin(), condition.alternatives.end(), test);
    };
    switch (condition.where) {
    case Where::Before:
        return any([&](const std::u32string& a) { return endsWith(textBefore, a); });
    case Where::After:
        return any([&](const std::u32string& a) { return beginsWithPattern(textAfter, a); });
    case Where::WordBefore:
        // With nothing mended yet there is no word before, so these conditions fail at the start
        // of the sentence.
        if (before.empty())
            return false;
        return any([&](const std::u32string& a) {
            const Word& w = before.back();
            // #日 holds after 三日 (numberLength 1, rest 日), and never after a word whose
            // numberLength is 0.
            if (!a.empty() && a.front() == NumberSign)
                return w.numberLength > 0 &&
                       std::u32string_view(w.word.surface).substr(w.numberLength) ==
                           std::u32string_view(a).substr(1);
            return w.word.surface == a;
        });
    case Where::PartOfSpeechBefore:
        if (before.empty())
            return false;
        return any([&](const std::u32string& a) {
            // The part of speech is UTF-8, so the alternative is encoded first; 名詞-接尾 then matches
            // 名詞-接尾-助数詞.
            std::string utf8;
            for (const char32_t c : a)
                text::appendUtf8(utf8, c);
            return before.back().word.partOfSpeech.starts_with(utf8);
        });
    }
    return false;
}

std::vector<AnalysedWord> ReadingRules::mend(std::vector<AnalysedWord> given) const {
    for (AnalysedWord& w : given)
        w.reading = quiz::toHiragana(w.reading);
    std::vector<Word> joined = joinNumbers(std::move(given));

    // Before and After conditions look into this whole text, across word boundaries.
    std::u32string whole;
    for (const Word& w : joined)
        whole += w.word.surface;
    std::vector<Word> out;
    std::size_t at = 0; // where in `whole` the word at hand starts
    for (std::size_t i = 0; i < joined.size();) {
        const std::u32string_view textBefore = std::u32string_view(whole).substr(0, at);
        bool mended = false;
        // The first word rule whose surface is exactly a run of whole words at this point, and
        // whose conditions all hold, replaces that run with one word.
        for (const WordRule& rule : words_) {
            std::u32string surface;
            std::size_t j = i;
            while (j < joined.size() && surface.size() < rule.surface.size())
                surface += joined[j++].word.surface;
            if (surface != rule.surface)
                continue;
            const std::u32string_view textAfter =
                std::u32string_view(whole).substr(at + surface.size());
            // Conditions see `out`, the joined and mended words, not the dictionary's cut.
            if (!std::all_of(
                    rule.conditions.begin(), rule.conditions.end(),
                    [&](const Condition& c) { return holds(c, out, textBefore, textAfter); }))
                continue;
            // numberLength survives only when the rule covers a single word.
            Word word{{surface, rule.reading, joined[i].word.partOfSpeech},
                      j == i + 1 ? joined[i].numberLength : 0};
            out.push_back(std::move(word));
            at += surface.size();
            i = j;
            mended = true;
            break;
        }
        if (mended)
            continue;
        Word w = std::move(joined[i++]);
        const std::u32string& s = w.word.surface;
        // A word made of a rule's kanji followed only by kana takes the rule's reading plus the
        // rest in hiragana: 来 read こ turns 来られる into こられる.
        if (!s.empty() && isKanaOnly(std::u32string_view(s).substr(1)))
            for (const WordRule& rule : kanji_) {
                if (rule.surface[0] != s[0])
                    continue;
                // textAfter starts right after the kanji, so a 後: condition sees the okurigana.
                const std::u32string_view textAfter = std::u32string_view(whole).substr(at + 1);
                if (std::all_of(
                        rule.conditions.begin(), rule.conditions.end(),
                        [&](const Condition& c) { return holds(c, out, textBefore, textAfter); })) {
                    w.word.reading = rule.reading + quiz::toHiragana(s.substr(1));
                    break;
                }
            }
        // `at` advances by exactly the surface pushed, so the surfaces still join up to `whole`.
        at += s.size();
        out.push_back(std::move(w));
    }
    std::vector<AnalysedWord> words;
    words.reserve(out.size());
    for (Word& w : out)
        words.push_back(std::move(w.word));
    return words;
}

} // namespace sorivan::readings
