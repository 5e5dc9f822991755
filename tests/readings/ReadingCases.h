#pragma once
// The everyday cases of tests/fixtures/readings.csv (sentence, word,
// reading) and the reading a sentence's automatic ruby gives a word, for
// the readings' tests and their bench.

#include "quiz/Furigana.h"
#include "quiz/RubyText.h"
#include "text/UnicodeText.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sorivan::tests {

struct ReadingCase {
    int line = 0;
    std::u32string sentence;
    std::u32string word;
    std::u32string reading;
};

// Empty when the file cannot be read or a line does not hold three fields.
inline std::vector<ReadingCase> readingCases(const std::string& path) {
    std::ifstream file(path);
    std::vector<ReadingCase> cases;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::u32string> fields;
        std::stringstream row(line);
        for (std::string field; std::getline(row, field, ',');)
            fields.push_back(text::decodeUtf8(field).text);
        if (fields.size() != 3)
            return {};
        cases.push_back({number, fields[0], fields[1], fields[2]});
    }
    return cases;
}

// The word's reading at its first place in the text: the ruby over its
// kanji and its own kana, "？" for a kanji without ruby; nothing when a ruby
// reaches out of the word.
inline std::u32string rubyReading(std::u32string_view text, std::u32string_view word,
                                  const std::vector<quiz::RubySpan>& spans) {
    const std::size_t at = text.find(word);
    if (at == std::u32string_view::npos)
        return U"<no word>";
    std::u32string reading;
    for (std::size_t k = at; k < at + word.size();) {
        const auto span = std::find_if(spans.begin(), spans.end(),
                                       [k](const quiz::RubySpan& s) { return s.begin == k; });
        if (span != spans.end()) {
            if (span->begin + span->length > at + word.size())
                return U"<ruby beyond the word>";
            reading += span->reading;
            k += span->length;
        } else {
            reading += quiz::isRubyKanji(text[k]) ? std::u32string(U"？")
                                                  : quiz::toHiragana(text.substr(k, 1));
            ++k;
        }
    }
    return reading;
}

} // namespace sorivan::tests
