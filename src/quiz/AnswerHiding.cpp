#include "quiz/AnswerHiding.h"

#include "text/Cp932.h"
#include "text/UnicodeText.h"

#include <algorithm>

namespace sorivan::quiz {

namespace {

using wordlist::SentencePiece;
using wordlist::SentenceText;

constexpr std::string_view Repeat = "\x81\x58"; // 々 repeats a kanji, it is none itself

// The kanji an answer is written with.
std::vector<std::string_view> kanjiOf(std::string_view answer) {
    std::vector<std::string_view> kanji;
    for (std::size_t pos = 0; pos < answer.size(); pos += text::charLength(answer, pos))
        if (wordlist::isKanjiAt(answer, pos) && answer.substr(pos, 2) != Repeat)
            kanji.push_back(answer.substr(pos, text::charLength(answer, pos)));
    return kanji;
}

bool holdsKanjiOf(std::string_view text, std::string_view answer) {
    for (const std::string_view kanji : kanjiOf(answer))
        for (std::size_t pos = 0; pos < text.size(); pos += text::charLength(text, pos))
            if (text.substr(pos, kanji.size()) == kanji)
                return true;
    return false;
}

std::string utf8(std::string_view cp932) {
    std::string out;
    for (const char32_t c : text::decodeCp932(cp932))
        text::appendUtf8(out, c);
    return out;
}

} // namespace

SentenceText hideAnswers(const SentenceText& text, const std::vector<AskedWord>& asked) {
    // Compounds first: their ruby is their reading.
    SentenceText pieces;
    for (const SentencePiece& piece : text) {
        const bool gives =
            !piece.ruby.empty() && std::any_of(asked.begin(), asked.end(), [&](const AskedWord& w) {
                return holdsKanjiOf(piece.text, w.answer) || holdsKanjiOf(piece.text, w.word);
            });
        pieces.push_back(gives ? SentencePiece{piece.ruby, {}} : piece);
    }
    // The longest word first, so that 図書館 is not taken for 図書.
    std::vector<const AskedWord*> words;
    for (const AskedWord& w : asked)
        if (!kanjiOf(w.word).empty() && !w.reading.empty())
            words.push_back(&w);
    std::stable_sort(words.begin(), words.end(), [](const AskedWord* a, const AskedWord* b) {
        return a->word.size() > b->word.size();
    });
    // Whether a word stands alone is judged on the text as printed around it.
    const std::string whole = wordlist::plainText(pieces);
    SentenceText hidden;
    std::size_t start = 0;
    for (const SentencePiece& piece : pieces) {
        const std::size_t end = start + piece.text.size();
        if (!piece.ruby.empty()) {
            hidden.push_back(piece);
            start = end;
            continue;
        }
        std::string out;
        for (std::size_t pos = start; pos < end;) {
            const AskedWord* found = nullptr;
            for (const AskedWord* w : words)
                if (pos + w->word.size() <= end &&
                    whole.compare(pos, w->word.size(), w->word) == 0 &&
                    wordlist::standsAlone(whole, pos, w->word.size())) {
                    found = w;
                    break;
                }
            if (found) {
                out += found->reading;
                pos += found->word.size();
            } else {
                const std::size_t length = text::charLength(whole, pos);
                out.append(whole, pos, length);
                pos += length;
            }
        }
        if (!hidden.empty() && hidden.back().ruby.empty())
            hidden.back().text += out;
        else if (!out.empty())
            hidden.push_back({std::move(out), {}});
        start = end;
    }
    return hidden;
}

std::vector<VisibleAnswer> visibleAnswers(const SentenceText& shown, int question,
                                          const std::vector<AskedWord>& asked) {
    const std::string text = wordlist::plainText(shown);
    std::vector<std::string> runs;
    std::string run;
    for (std::size_t pos = 0; pos <= text.size();) {
        if (pos < text.size() && wordlist::isKanjiAt(text, pos)) {
            const std::size_t length = text::charLength(text, pos);
            run.append(text, pos, length);
            pos += length;
            continue;
        }
        if (!run.empty())
            runs.push_back(std::move(run));
        run.clear();
        pos += pos < text.size() ? text::charLength(text, pos) : 1;
    }
    std::vector<VisibleAnswer> visible;
    for (const AskedWord& w : asked)
        for (const std::string& r : runs) {
            VisibleAnswer v{w.question, question, r};
            if (holdsKanjiOf(r, w.answer) &&
                std::find(visible.begin(), visible.end(), v) == visible.end())
                visible.push_back(std::move(v));
        }
    return visible;
}

std::string visibleAnswerNote(const VisibleAnswer& visible, const std::vector<AskedWord>& asked) {
    std::string answer;
    for (const AskedWord& w : asked)
        if (w.question == visible.answerOf)
            answer = w.answer;
    return "問題 " + std::to_string(visible.answerOf) + " の答え「" + utf8(answer) + "」が問題 " +
           std::to_string(visible.sentenceOf) + " の例文「" + utf8(visible.run) +
           "」に見えています";
}

std::string visibleAnswersMessage(const std::vector<std::string>& notes) {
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
