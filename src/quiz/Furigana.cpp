#include "quiz/Furigana.h"

#include "quiz/RubyText.h"
#include "text/Cp932.h"
#include "text/SchoolGrade.h"

#include <algorithm>
#include <optional>

namespace sorivan::quiz {

namespace {

constexpr char32_t Repeat = U'\u3005'; // 々

// What the sheet's notation reads back as a base (RubyText.h), so that each
// ruby written stands on the kanji it was written for.
bool isRubyBase(char32_t c) {
    return isRubyKanji(c);
}

// Readings an analyser with the common dictionary gets wrong: a number and
// its counter read as the school teaches them, and words read by context.
struct Mend {
    std::u32string_view surface; // the morphemes' surfaces together
    std::u32string_view after;   // what the text must hold just before; empty: anything
    std::u32string_view reading;
};

constexpr Mend Mends[] = {
    {U"一人", U"", U"ひとり"},     {U"二人", U"", U"ふたり"},     {U"一日", U"月", U"ついたち"},
    {U"二日", U"月", U"ふつか"},   {U"三日", U"", U"みっか"},     {U"四日", U"", U"よっか"},
    {U"五日", U"", U"いつか"},     {U"六日", U"", U"むいか"},     {U"七日", U"", U"なのか"},
    {U"八日", U"", U"ようか"},     {U"九日", U"", U"ここのか"},   {U"十日", U"", U"とおか"},
    {U"二十日", U"", U"はつか"},   {U"三百", U"", U"さんびゃく"}, {U"六百", U"", U"ろっぴゃく"},
    {U"八百", U"", U"はっぴゃく"}, {U"三千", U"", U"さんぜん"},   {U"八千", U"", U"はっせん"},
    {U"一本", U"", U"いっぽん"},   {U"三本", U"", U"さんぼん"},   {U"六本", U"", U"ろっぽん"},
    {U"八本", U"", U"はっぽん"},   {U"十本", U"", U"じゅっぽん"}, {U"一匹", U"", U"いっぴき"},
    {U"三匹", U"", U"さんびき"},   {U"六匹", U"", U"ろっぴき"},   {U"八匹", U"", U"はっぴき"},
    {U"十匹", U"", U"じゅっぴき"}, {U"一回", U"", U"いっかい"},   {U"六回", U"", U"ろっかい"},
    {U"八回", U"", U"はっかい"},   {U"十回", U"", U"じゅっかい"}, {U"一個", U"", U"いっこ"},
    {U"六個", U"", U"ろっこ"},     {U"八個", U"", U"はっこ"},     {U"十個", U"", U"じゅっこ"},
    {U"一分", U"", U"いっぷん"},   {U"三分", U"", U"さんぷん"},   {U"四分", U"", U"よんぷん"},
    {U"三階", U"", U"さんがい"},   {U"一冊", U"", U"いっさつ"},   {U"八冊", U"", U"はっさつ"},
    {U"十冊", U"", U"じゅっさつ"}, {U"方", U"この", U"かた"},     {U"方", U"その", U"かた"},
    {U"方", U"あの", U"かた"},     {U"方", U"どの", U"かた"},     {U"今日", U"", U"きょう"},
    {U"明日", U"", U"あした"},     {U"昨日", U"", U"きのう"},     {U"今年", U"", U"ことし"},
    {U"大人", U"", U"おとな"},     {U"一つ", U"", U"ひとつ"},
};

// Whole words the analyser may read wrongly whatever stands before.
constexpr Mend WordMends[] = {
    {U"雨", U"", U"あめ"},
};

bool endsWith(std::u32string_view text, std::u32string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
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

std::vector<Morpheme> mendedReadings(std::vector<Morpheme> morphemes) {
    std::vector<Morpheme> out;
    std::u32string before; // the text up to the morpheme at hand
    for (std::size_t i = 0; i < morphemes.size();) {
        bool mended = false;
        for (const Mend& mend : Mends) {
            std::u32string joined;
            std::size_t j = i;
            while (j < morphemes.size() && joined.size() < mend.surface.size())
                joined += morphemes[j++].surface;
            if (joined != mend.surface || !endsWith(before, mend.after))
                continue;
            out.push_back({joined, std::u32string(mend.reading)});
            before += joined;
            i = j;
            mended = true;
            break;
        }
        if (mended)
            continue;
        Morpheme m = std::move(morphemes[i++]);
        for (const Mend& mend : WordMends)
            if (m.surface == mend.surface)
                m.reading = mend.reading;
        before += m.surface;
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<RubySpan> furiganaFor(std::u32string_view text, FuriganaChoice choice,
                                  ReadingAnalyser& analyser) {
    std::vector<RubySpan> spans;
    std::size_t offset = 0;
    for (const Morpheme& m : mendedReadings(analyser.analyse(text))) {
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
