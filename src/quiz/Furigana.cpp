#include "quiz/Furigana.h"

#include "quiz/RubyText.h"
#include "text/Cp932.h"
#include "text/SchoolGrade.h"

#include <algorithm>

namespace sorivan::quiz {

namespace {

constexpr char32_t Repeat = U'\u3005'; // 々

// What the sheet's notation reads back as a base (RubyText.h), so that each
// ruby written stands on the kanji it was written for.
bool isRubyBase(char32_t c) {
    return isRubyKanji(c);
}

// The kanji runs of one morpheme and their readings: the surface's kana
// stand for themselves in the reading, so what lies between them is the
// kanji's. Nothing when the two do not line up.
struct Part {
    std::size_t begin;
    std::size_t length;
    std::u32string reading;
};

bool align(std::u32string_view surface, std::size_t s, std::u32string_view reading, std::size_t r,
           std::size_t offset, std::vector<Part>& parts) {
    if (s == surface.size())
        return r == reading.size();
    if (!isRubyBase(surface[s])) {
        const char32_t kana = toHiragana(std::u32string_view(&surface[s], 1))[0];
        if (r < reading.size() && reading[r] == kana)
            return align(surface, s + 1, reading, r + 1, offset, parts);
        return false;
    }
    std::size_t end = s;
    while (end < surface.size() && isRubyBase(surface[end]))
        ++end;
    // The kanji read at least one kana each way up to what follows them.
    for (std::size_t take = reading.size() - r; take >= 1; --take) {
        if (r + take > reading.size())
            continue;
        parts.push_back({offset + s, end - s, std::u32string(reading.substr(r, take))});
        if (align(surface, end, reading, r + take, offset, parts))
            return true;
        parts.pop_back();
        if (take == 1)
            break;
    }
    return false;
}

bool needsRuby(std::u32string_view base, FuriganaChoice choice) {
    if (choice.grade == FuriganaChoice::AllKanji)
        return true;
    for (const char32_t c : base) {
        if (c == Repeat)
            continue;
        const int grade = text::schoolGrade(c);
        if (grade == 0 || grade > choice.grade)
            return true;
    }
    return false;
}

} // namespace

std::u32string toHiragana(std::u32string_view text) {
    std::u32string out(text);
    for (char32_t& c : out)
        if (c >= U'\u30A1' && c <= U'\u30F6')
            c -= 0x60;
    return out;
}

std::vector<RubySpan> furiganaFor(std::u32string_view text, FuriganaChoice choice,
                                  ReadingAnalyser& analyser) {
    std::vector<RubySpan> spans;
    std::size_t offset = 0;
    for (const Morpheme& m : analyser.analyse(text)) {
        const std::size_t at = offset;
        offset += m.surface.size();
        if (m.reading.empty() || std::none_of(m.surface.begin(), m.surface.end(), isRubyBase))
            continue;
        std::vector<Part> parts;
        if (!align(m.surface, 0, toHiragana(m.reading), 0, at, parts))
            continue; // a reading that does not fit its word is no help
        for (Part& part : parts)
            if (needsRuby(text.substr(part.begin, part.length), choice))
                spans.push_back({part.begin, part.length, std::move(part.reading)});
    }
    return spans;
}

namespace {

// A piece of the analysed text: where it starts in code points, and whether
// automatic ruby may go on it.
struct Placed {
    wordlist::SentenceText* part; // null for the target
    std::size_t piece = 0;
    std::size_t begin = 0;
    std::u32string text;
};

void dropRuby(wordlist::SentenceText& text) {
    wordlist::SentenceText plain;
    for (wordlist::SentencePiece& piece : text) {
        if (!plain.empty() && plain.back().ruby.empty())
            plain.back().text += piece.text;
        else
            plain.push_back({std::move(piece.text), {}});
    }
    text = std::move(plain);
}

} // namespace

void applyFurigana(wordlist::SentenceText& before, std::string_view target,
                   wordlist::SentenceText& after, const FuriganaRequest& request) {
    if (request.mode == FuriganaMode::None) {
        dropRuby(before);
        dropRuby(after);
        return;
    }
    if (request.mode != FuriganaMode::Automatic || !request.analyser)
        return;
    std::vector<Placed> placed;
    std::u32string whole;
    const auto place = [&](wordlist::SentenceText* part, std::size_t piece, std::string_view text) {
        placed.push_back({part, piece, whole.size(), text::decodeCp932(text)});
        whole += placed.back().text;
    };
    for (std::size_t k = 0; k < before.size(); ++k)
        place(&before, k, before[k].text);
    place(nullptr, 0, target);
    for (std::size_t k = 0; k < after.size(); ++k)
        place(&after, k, after[k].text);

    // Spans by piece, each inside one plain piece of the sentence.
    std::vector<std::vector<RubySpan>> spansOf(placed.size());
    for (RubySpan& span : furiganaFor(whole, request.choice, *request.analyser)) {
        for (std::size_t p = 0; p < placed.size(); ++p) {
            const Placed& at = placed[p];
            if (span.begin < at.begin || span.begin + span.length > at.begin + at.text.size())
                continue;
            if (at.part && (*at.part)[at.piece].ruby.empty()) {
                span.begin -= at.begin;
                spansOf[p].push_back(std::move(span));
            }
            break;
        }
    }
    // Each plain piece cut at its spans, back to front so indices hold.
    for (std::size_t p = placed.size(); p-- > 0;) {
        if (spansOf[p].empty())
            continue;
        const Placed& at = placed[p];
        wordlist::SentenceText cut;
        std::size_t from = 0;
        for (const RubySpan& span : spansOf[p]) {
            if (span.begin > from)
                cut.push_back({text::encodeCp932(at.text.substr(from, span.begin - from)), {}});
            cut.push_back({text::encodeCp932(at.text.substr(span.begin, span.length)),
                           text::encodeCp932(span.reading)});
            from = span.begin + span.length;
        }
        if (from < at.text.size())
            cut.push_back({text::encodeCp932(at.text.substr(from)), {}});
        wordlist::SentenceText& part = *at.part;
        part.erase(part.begin() + static_cast<std::ptrdiff_t>(at.piece));
        part.insert(part.begin() + static_cast<std::ptrdiff_t>(at.piece), cut.begin(), cut.end());
    }
}

} // namespace sorivan::quiz
