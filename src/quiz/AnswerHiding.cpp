/*
 * Rewrites a quiz's example sentences so that asked words and kanji runs holding asked kanji are
 * printed in kana, and finds kanji runs still showing an answer's kanji. The constructor indexes
 * the asked words once: every kanji of words and answers, the questions each answer kanji belongs
 * to, kanji-bearing words by first character with the longest first, and kanji stems with their
 * hiragana readings. hide does the rewriting, withoutAskedRuby drops ruby that reads an asked
 * word, and visible lists the runs left showing. All other members are const, so after
 * construction the indexes are only read.
 */
#include "quiz/AnswerHiding.h"

#include "text/Cp932.h"
#include "text/UnicodeText.h"

#include <algorithm>

namespace sorivan::quiz {

namespace {

using wordlist::SentencePiece;
using wordlist::SentenceText;

constexpr std::string_view Repeat = "\x81\x58"; // 々 repeats a kanji, it is none itself

// The kanji a text is written with.
std::vector<std::string> kanjiOf(std::string_view text) {
    // Each kanji is taken as the two bytes at its position; repeats stay, in text order.
    std::vector<std::string> kanji;
    for (std::size_t pos = 0; pos < text.size(); pos += text::charLength(text, pos))
        if (wordlist::isKanjiAt(text, pos) && text.substr(pos, 2) != Repeat)
            kanji.emplace_back(text.substr(pos, 2));
    return kanji;
}

// A word as its reading reads it, for the kanji runs of the word.
class WordAsRead : public ReadingAnalyser {
public:
    // Hands furiganaFor the whole text as one morpheme with the row's own reading, so that reading
    // is what gets split over the word.
    explicit WordAsRead(std::u32string reading) : reading_(std::move(reading)) {}
    std::vector<Morpheme> analyse(std::u32string_view text) override {
        return {{std::u32string(text), reading_}};
    }

private:
    std::u32string reading_;
};

// A kanji's reading in a text read by an analyser: bytes [begin, end) of
// the text, and their kana.
struct Read {
    std::size_t begin;
    std::size_t end;
    std::string kana;
};

std::vector<Read> readsOf(std::string_view text, ReadingAnalyser& analyser) {
    // The byte offset of each code point, and the text's end.
    std::vector<std::size_t> offsets;
    std::u32string decoded;
    for (std::size_t pos = 0; pos < text.size(); pos += text::charLength(text, pos)) {
        const std::u32string c = text::decodeCp932(text.substr(pos, text::charLength(text, pos)));
        // A CP932 character may decode to several code points; each gets its character's byte
        // offset, so span bounds map back to character starts.
        offsets.insert(offsets.end(), c.size(), pos);
        decoded += c;
    }
    // This end entry lets a span reaching the text's end map to text.size().
    offsets.push_back(text.size());
    std::vector<Read> reads;
    // Each span's code-point bounds become byte offsets, and its reading is encoded back to CP932.
    for (const RubySpan& span : furiganaFor(decoded, {FuriganaChoice::AllKanji}, analyser))
        reads.push_back({offsets[span.begin], offsets[span.begin + span.length],
                         text::encodeCp932(span.reading)});
    return reads;
}

// Empty text counts as all kanji.
bool allKanji(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size(); pos += text::charLength(text, pos))
        if (!wordlist::isKanjiAt(text, pos))
            return false;
    return true;
}

bool startsWithHiragana(std::string_view text, std::size_t pos) {
    if (pos >= text.size())
        return false;
    const std::u32string c = text::decodeCp932(text.substr(pos, text::charLength(text, pos)));
    // Hiragana here means one decoded code point from U+3041 to U+3096.
    return c.size() == 1 && c[0] >= U'\u3041' && c[0] <= U'\u3096';
}

std::string firstChar(std::string_view text) {
    return std::string(text.substr(0, text::charLength(text, 0)));
}

std::string utf8(std::string_view cp932) {
    std::string out;
    for (const char32_t c : text::decodeCp932(cp932))
        text::appendUtf8(out, c);
    return out;
}

} // namespace

AnswerHiding::AnswerHiding(std::vector<AskedWord> asked) : asked_(std::move(asked)) {
    for (std::size_t i = 0; i < asked_.size(); ++i) {
        const AskedWord& w = asked_[i];
        const std::vector<std::string> wordKanji = kanjiOf(w.word);
        askedKanji_.insert(wordKanji.begin(), wordKanji.end());
        // Only words with a kanji and a reading are indexed for matching, since hide prints a
        // found word as its reading.
        if (!wordKanji.empty() && !w.reading.empty())
            wordsByFirst_[w.word.substr(0, text::charLength(w.word, 0))].push_back(i);
        for (const std::string& kanji : kanjiOf(w.answer)) {
            askedKanji_.insert(kanji);
            std::vector<int>& questions = questionsByKanji_[kanji];
            // A question is added once per stretch of consecutive rows; one that comes back after
            // another is added again, which visible's sort and unique absorb.
            if (questions.empty() || questions.back() != w.question)
                questions.push_back(w.question);
        }
    }
    // The kanji runs of each word and target, read as the row reads them.
    const auto addStems = [this](const std::string& word, const std::string& reading) {
        if (kanjiOf(word).empty() || reading.empty())
            return;
        const std::u32string text = text::decodeCp932(word);
        WordAsRead asRead(text::decodeCp932(reading));
        // Each span becomes a stem: its kanji, its reading in hiragana, and an okurigana flag set
        // when the span ends before the word does, as for 話 in 話す.
        for (RubySpan& span : furiganaFor(text, {FuriganaChoice::AllKanji}, asRead)) {
            Stem stem{text::encodeCp932(text.substr(span.begin, span.length)),
                      toHiragana(span.reading), span.begin + span.length < text.size()};
            stemsByFirst_[firstChar(stem.kanji)].push_back(std::move(stem));
        }
    };
    for (const AskedWord& w : asked_) {
        // These whole words are what withoutAskedRuby looks for in a ruby base.
        if (!kanjiOf(w.word).empty())
            words_.insert(w.word);
        addStems(w.word, w.reading);
        addStems(w.target, w.targetReading);
    }
    // Longest first within each first character, so hide tries a word before any shorter word it
    // begins with; stable_sort keeps list order among words of equal byte length.
    for (auto& [first, words] : wordsByFirst_)
        std::stable_sort(words.begin(), words.end(), [this](std::size_t a, std::size_t b) {
            return asked_[a].word.size() > asked_[b].word.size();
        });
}

bool AnswerHiding::holdsAskedKanji(std::string_view text) const {
    for (const std::string& kanji : kanjiOf(text))
        if (askedKanji_.count(kanji))
            return true;
    return false;
}

std::optional<std::string> AnswerHiding::stemReading(std::string_view run,
                                                     std::string_view following) const {
    // Only a run followed by kana can be a stem with okurigana; the first such stem whose kanji
    // are the whole run gives the reading, encoded to CP932.
    if (following.empty() || !wordlist::isKana(following.substr(0, text::charLength(following, 0))))
        return std::nullopt;
    const auto stems = stemsByFirst_.find(firstChar(run));
    if (stems == stemsByFirst_.end())
        return std::nullopt;
    for (const Stem& stem : stems->second)
        if (stem.okurigana && stem.kanji == run)
            return text::encodeCp932(stem.reading);
    return std::nullopt;
}

SentenceText AnswerHiding::withoutAskedRuby(SentenceText text) const {
    const auto readsAsked = [this](const SentencePiece& piece) {
        const std::string_view base = piece.text;
        // Ruby is turned to hiragana because stem readings are stored in hiragana.
        const std::u32string ruby = toHiragana(text::decodeCp932(piece.ruby));
        for (std::size_t from = 0; from < base.size(); from += text::charLength(base, from)) {
            // Bases are short: every stretch of one is looked up.
            for (std::size_t to = from; to < base.size();) {
                to += text::charLength(base, to);
                if (words_.contains(std::string(base.substr(from, to - from))))
                    return true;
            }
            // Besides whole words, a stem starting at from counts when its reading appears
            // anywhere in the ruby.
            const auto stems = stemsByFirst_.find(firstChar(base.substr(from)));
            if (stems != stemsByFirst_.end())
                for (const Stem& stem : stems->second)
                    if (base.compare(from, stem.kanji.size(), stem.kanji) == 0 &&
                        ruby.find(stem.reading) != std::u32string::npos)
                        return true;
        }
        return false;
    };
    for (SentencePiece& piece : text)
        if (!piece.ruby.empty() && readsAsked(piece))
            piece.ruby.clear();
    return text;
}

SentenceText AnswerHiding::hide(const SentenceText& text, ReadingAnalyser* readings) const {
    // Compounds first: their ruby is their reading.
    SentenceText pieces;
    // A ruby piece holding an asked kanji becomes its ruby as plain text, so the rest of the pass
    // treats it as plain kana.
    for (const SentencePiece& piece : text)
        pieces.push_back(!piece.ruby.empty() && holdsAskedKanji(piece.text)
                             ? SentencePiece{piece.ruby, {}}
                             : piece);
    // Whether a word stands alone is judged on the text as printed around it.
    const std::string whole = wordlist::plainText(pieces);
    // What the analyser reads in the run [from, to), asked for once, when
    // a run first needs it; nothing unless its readings cover the run.
    std::optional<std::vector<Read>> reads;
    const auto analysed = [&](std::size_t from, std::size_t to) -> std::optional<std::string> {
        if (!readings)
            return std::nullopt;
        if (!reads)
            reads = readsOf(whole, *readings);
        std::string kana;
        std::size_t at = from;
        // Reads must tile the run exactly. Example: run [4, 8) with reads [4, 6) and [6, 8) gives
        // both kana joined; a read [2, 6) starts before the run and gives nothing.
        for (const Read& read : *reads) {
            if (read.end <= from || read.begin >= to)
                continue;
            if (read.begin != at || read.end > to)
                return std::nullopt;
            kana += read.kana;
            at = read.end;
        }
        return at == to ? std::optional(kana) : std::nullopt;
    };
    SentenceText hidden;
    std::size_t start = 0;
    // Byte offset of the last character before pos, npos at the start; standsAlone and the
    // run-start test read it.
    std::size_t previous = std::string::npos;
    for (const SentencePiece& piece : pieces) {
        const std::size_t end = start + piece.text.size();
        // Pieces still carrying ruby are copied unchanged; previous moves to their last character.
        if (!piece.ruby.empty()) {
            hidden.push_back(piece);
            for (std::size_t pos = start; pos < end; pos += text::charLength(whole, pos))
                previous = pos;
            start = end;
            continue;
        }
        std::string out;
        for (std::size_t pos = start; pos < end;) {
            const std::size_t length = text::charLength(whole, pos);
            const AskedWord* found = nullptr;
            // Candidate words share pos's first character, longest first; the first that fits in
            // the piece, matches the bytes and stands alone is taken.
            if (const auto words = wordsByFirst_.find(whole.substr(pos, length));
                words != wordsByFirst_.end())
                for (const std::size_t i : words->second) {
                    const AskedWord& w = asked_[i];
                    if (pos + w.word.size() <= end &&
                        whole.compare(pos, w.word.size(), w.word) == 0 &&
                        wordlist::standsAlone(whole, pos, w.word.size(), previous)) {
                        found = &w;
                        break;
                    }
                }
            // A run of kanji holding an asked kanji, from where it starts
            // in this piece: inside a compound, or with other okurigana.
            std::optional<std::string> runKana;
            std::size_t runEnd = pos;
            // A word of kanji alone before okurigana may be another word's
            // stem (話 in 話す): the analyser, reading it there, tells.
            if (found && allKanji(found->word) &&
                startsWithHiragana(whole, pos + found->word.size())) {
                runKana = analysed(pos, pos + found->word.size());
                // When the analyser reads the stretch other than the word's own reading, it is
                // treated as another word's stem: the word is dropped and the stretch kept as a
                // run with the analyser's kana; otherwise the word stands and runKana is cleared.
                if (runKana &&
                    text::decodeCp932(*runKana) != toHiragana(text::decodeCp932(found->reading))) {
                    runEnd = pos + found->word.size();
                    found = nullptr;
                } else {
                    runKana.reset();
                }
            }
            // Runs are judged whole: a kanji after another kanji in this piece is not a new start,
            // since its run was already checked from its first kanji; a piece's first character
            // starts a run even after a kanji in an earlier piece.
            if (!found && !runKana && wordlist::isKanjiAt(whole, pos) &&
                (pos == start || !wordlist::isKanjiAt(whole, previous))) {
                while (runEnd < end && wordlist::isKanjiAt(whole, runEnd))
                    runEnd += text::charLength(whole, runEnd);
                const std::string_view run = std::string_view(whole).substr(pos, runEnd - pos);
                if (holdsAskedKanji(run)) {
                    // The analyser's reading is tried first, then the reading of a stem with
                    // okurigana matching the whole run; with neither, the run's first character is
                    // copied as it is.
                    runKana = analysed(pos, runEnd);
                    if (!runKana)
                        runKana = stemReading(run, std::string_view(whole).substr(runEnd));
                }
            }
            // Example: a found 4-byte word takes 4 bytes and prints its reading; a 6-byte run with
            // kana takes 6 bytes and prints the kana; otherwise one character is copied.
            const std::size_t taken = found ? found->word.size() : runKana ? runEnd - pos : length;
            out += found     ? std::string_view(found->reading)
                   : runKana ? std::string_view(*runKana)
                             : std::string_view(whole).substr(pos, length);
            for (const std::size_t stop = pos + taken; pos < stop;
                 pos += text::charLength(whole, pos))
                previous = pos;
        }
        // Plain output joins a plain piece already at the back, so two plain pieces never stand
        // side by side; empty output adds nothing.
        if (!hidden.empty() && hidden.back().ruby.empty())
            hidden.back().text += out;
        else if (!out.empty())
            hidden.push_back({std::move(out), {}});
        start = end;
    }
    return hidden;
}

std::vector<VisibleAnswer> AnswerHiding::visible(const SentenceText& shown, int question) const {
    const std::string text = wordlist::plainText(shown);
    // Each run with the questions whose answer it shows.
    std::vector<std::pair<std::string, std::vector<int>>> runs;
    std::string run;
    std::vector<int> questions;
    // pos goes up to text.size() so the run still open at the end of the text is closed.
    for (std::size_t pos = 0; pos <= text.size();) {
        if (pos < text.size() && wordlist::isKanjiAt(text, pos)) {
            const std::size_t length = text::charLength(text, pos);
            const std::string kanji = text.substr(pos, length);
            run += kanji;
            // A run collects the questions of every answer kanji in it; a run with none is
            // dropped.
            if (const auto q = questionsByKanji_.find(kanji); q != questionsByKanji_.end())
                questions.insert(questions.end(), q->second.begin(), q->second.end());
            pos += length;
            continue;
        }
        if (!questions.empty()) {
            // Sort and unique, as several kanji in a run can name the same question.
            std::sort(questions.begin(), questions.end());
            questions.erase(std::unique(questions.begin(), questions.end()), questions.end());
            runs.emplace_back(std::move(run), std::move(questions));
        }
        run.clear();
        questions.clear();
        pos += pos < text.size() ? text::charLength(text, pos) : 1;
    }
    std::vector<VisibleAnswer> visible;
    for (const auto& [r, qs] : runs)
        for (const int q : qs) {
            VisibleAnswer v{q, question, r};
            // An entry already listed, with the same question, sentence and run, is not added
            // again.
            if (std::find(visible.begin(), visible.end(), v) == visible.end())
                visible.push_back(std::move(v));
        }
    // Ordered by the question whose answer shows; stable, so entries for one question keep their
    // text order.
    std::stable_sort(
        visible.begin(), visible.end(),
        [](const VisibleAnswer& a, const VisibleAnswer& b) { return a.answerOf < b.answerOf; });
    return visible;
}

std::string visibleAnswerNote(const VisibleAnswer& visible, std::string_view answer) {
    // The CP932 answer and run are converted to UTF-8 before they join the note.
    return "問題 " + std::to_string(visible.answerOf) + " の答え「" + utf8(answer) + "」が問題 " +
           std::to_string(visible.sentenceOf) + " の例文「" + utf8(visible.run) +
           "」に見えています";
}

std::string visibleAnswersMessage(const std::vector<std::string>& notes) {
    // Example: 23 notes list the first 20, then a count of 3 more.
    constexpr std::size_t MostListed = 20;
    std::string text = "答えの漢字が問題用紙の例文に見えています。例文の熟語に《よみ》を付けると、"
                       "かなで書かれます。";
    for (std::size_t i = 0; i < notes.size() && i < MostListed; ++i)
        text += "\n" + notes[i];
    if (notes.size() > MostListed)
        text += "\nほか " + std::to_string(notes.size() - MostListed) + " か所";
    return text;
}

} // namespace sorivan::quiz
