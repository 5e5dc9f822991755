/*
 * Splits text into plain runs and into base text paired with its kana reading. The reading is
 * written either as ｜base（かな） or as kanji followed directly by a full-width bracket of kana.
 * splitRuby works on code points, and the CP932 form decodes, splits and re-encodes each run.
 * plainText joins the bases and drops the readings again.
 */
#include "quiz/RubyText.h"

#include "text/Cp932.h"

namespace sorivan::quiz {

namespace {

constexpr char32_t Open = U'（';
constexpr char32_t Close = U'）';

bool isBar(char32_t c) {
    // Full-width and ASCII bars both mark an explicit base.
    return c == U'｜' || c == U'|';
}

// Where the kana-only bracket at `open` closes; npos when it is not one.
std::size_t rubyEnd(std::u32string_view text, std::size_t open) {
    if (open >= text.size() || text[open] != Open)
        return std::u32string_view::npos;
    std::size_t i = open + 1;
    while (i < text.size() && isRubyKana(text[i]))
        ++i;
    // An empty bracket, or one holding anything but kana, is not ruby.
    if (i == open + 1 || i >= text.size() || text[i] != Close)
        return std::u32string_view::npos;
    return i;
}

void addPlain(std::vector<RubyRun>& runs, std::u32string_view text) {
    if (text.empty())
        return;
    // Adjacent plain pieces merge into one run, since a run with empty ruby counts as plain.
    if (!runs.empty() && runs.back().ruby.empty())
        runs.back().text += text;
    else
        runs.push_back({std::u32string(text), {}});
}

} // namespace

bool isRubyKanji(char32_t c) {
    // Covers the CJK Unified Ideographs, Extension A and Compatibility Ideographs blocks, plus 々
    // and 〆.
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xF900 && c <= 0xFAFF) || c == U'々' || c == U'〆';
}

bool isRubyKana(char32_t c) {
    return (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA) || c == U'ー' ||
           c == U'ゝ' || c == U'ゞ' || c == U'ヽ' || c == U'ヾ';
}

std::vector<RubyRun> splitRuby(std::u32string_view text) {
    std::vector<RubyRun> runs;
    std::size_t plain = 0; // where the text not yet in a run starts
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isBar(text[i])) {
            // ｜base（かな）: the base runs to the bracket; none empty.
            const std::size_t open = text.find(Open, i + 1);
            const std::size_t close = rubyEnd(text, open);
            // A bar stays in the plain text, because plain is not advanced, when its base would be
            // empty, would hold another bar, or has no kana bracket after it.
            if (open != std::u32string_view::npos && open > i + 1 &&
                close != std::u32string_view::npos &&
                text.substr(i + 1, open - i - 1).find_first_of(U"｜|") ==
                    std::u32string_view::npos) {
                addPlain(runs, text.substr(plain, i - plain));
                runs.push_back({std::u32string(text.substr(i + 1, open - i - 1)),
                                std::u32string(text.substr(open + 1, close - open - 1))});
                i = close;
                plain = close + 1;
            }
            continue;
        }
        if (text[i] != Open)
            continue;
        const std::size_t close = rubyEnd(text, i);
        if (close == std::u32string_view::npos)
            continue;
        std::size_t base = i;
        // Without a bar, the base is the run of kanji just before the bracket, never reaching into
        // an earlier run: 漢字（かんじ）です gives 漢字 with かんじ, then です plain, while これ（かな） stays plain.
        while (base > plain && isRubyKanji(text[base - 1]))
            --base;
        if (base == i)
            continue;
        addPlain(runs, text.substr(plain, base - plain));
        runs.push_back({std::u32string(text.substr(base, i - base)),
                        std::u32string(text.substr(i + 1, close - i - 1))});
        i = close;
        plain = close + 1;
    }
    // Whatever follows the last ruby run, possibly nothing, ends the list.
    addPlain(runs, text.substr(std::min(plain, text.size())));
    return runs;
}

std::vector<RubyRunCp932> splitRubyCp932(std::string_view text) {
    // Decoding keeps every byte (unmapped ones as escapes), so the runs
    // encode back to the line's own bytes, split only between characters.
    std::vector<RubyRunCp932> runs;
    for (const RubyRun& run : splitRuby(text::decodeCp932(text)))
        runs.push_back({text::encodeCp932(run.text), text::encodeCp932(run.ruby)});
    return runs;
}

std::u32string plainText(const std::vector<RubyRun>& runs) {
    std::u32string text;
    for (const RubyRun& run : runs)
        text += run.text;
    return text;
}

} // namespace sorivan::quiz
