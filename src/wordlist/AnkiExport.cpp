#include "wordlist/AnkiExport.h"

#include "text/SchoolGrade.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace sorivan::wordlist {

namespace {

// Anki's headers, each a key and a colon: a plain list may well begin with
// a tag of its own, such as #tags or #deck.
constexpr std::u32string_view Headers[] = {
    U"#separator:",   U"#html:",        U"#columns:",    U"#notetype:",
    U"#deck:",        U"#tags:",        U"#if matches:", U"#notetype column:",
    U"#deck column:", U"#tags column:", U"#guid column:"};

bool startsWith(std::u32string_view text, std::u32string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool isHeader(std::u32string_view line) {
    for (const std::u32string_view header : Headers)
        if (startsWith(line, header))
            return true;
    return false;
}

struct Settings {
    char32_t separator = U'\t';
    bool html = true;
    // 1-based columns that hold no field of the note.
    std::vector<int> skipped;
};

std::optional<int> columnNumber(std::u32string_view value) {
    int number = 0;
    if (value.empty())
        return {};
    for (const char32_t c : value) {
        if (c < U'0' || c > U'9' || number > 1000)
            return {};
        number = number * 10 + static_cast<int>(c - U'0');
    }
    return number;
}

void readHeader(std::u32string_view line, Settings& settings) {
    const auto colon = line.find(U':');
    if (colon == std::u32string_view::npos)
        return;
    const std::u32string_view key = line.substr(1, colon - 1);
    const std::u32string_view value = line.substr(colon + 1);
    if (key == U"separator") {
        if (value == U"tab")
            settings.separator = U'\t';
        else if (value == U"comma")
            settings.separator = U',';
        else if (value == U"semicolon")
            settings.separator = U';';
        else if (value == U"space")
            settings.separator = U' ';
        else if (value == U"pipe")
            settings.separator = U'|';
        else if (value == U"colon")
            settings.separator = U':';
        else if (value.size() == 1)
            settings.separator = value[0];
    } else if (key == U"html") {
        settings.html = value != U"false";
    } else if (key.ends_with(U" column")) {
        // #notetype column:1, #deck column:2, #tags column:5, #guid column:1
        if (const auto number = columnNumber(value))
            settings.skipped.push_back(*number);
    }
}

// One record's fields; a quoted field may hold the separator, line breaks
// and doubled quotes. `at` moves past the record's line break.
std::vector<std::u32string> readRecord(std::u32string_view text, std::size_t& at,
                                       char32_t separator) {
    std::vector<std::u32string> fields(1);
    bool quoted = false;
    bool fieldStart = true;
    while (at < text.size()) {
        const char32_t c = text[at++];
        if (quoted) {
            if (c == U'"') {
                if (at < text.size() && text[at] == U'"') {
                    fields.back() += U'"';
                    ++at;
                } else {
                    quoted = false;
                }
            } else {
                fields.back() += c;
            }
            continue;
        }
        if (c == U'\r' || c == U'\n') {
            if (c == U'\r' && at < text.size() && text[at] == U'\n')
                ++at;
            break;
        }
        if (c == separator) {
            fields.emplace_back();
            fieldStart = true;
            continue;
        }
        if (c == U'"' && fieldStart) {
            quoted = true;
            fieldStart = false;
            continue;
        }
        fieldStart = false;
        fields.back() += c;
    }
    return fields;
}

std::optional<char32_t> entity(std::u32string_view name) {
    if (name == U"nbsp" || name == U"ensp" || name == U"emsp")
        return U' ';
    if (name == U"amp")
        return U'&';
    if (name == U"lt")
        return U'<';
    if (name == U"gt")
        return U'>';
    if (name == U"quot")
        return U'"';
    if (name == U"apos")
        return U'\'';
    if (name.size() > 1 && name[0] == U'#') {
        const bool hex = name[1] == U'x' || name[1] == U'X';
        char32_t value = 0;
        const std::u32string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 6)
            return {};
        for (const char32_t d : digits) {
            int v = -1;
            if (d >= U'0' && d <= U'9')
                v = static_cast<int>(d - U'0');
            else if (hex && d >= U'a' && d <= U'f')
                v = static_cast<int>(d - U'a') + 10;
            else if (hex && d >= U'A' && d <= U'F')
                v = static_cast<int>(d - U'A') + 10;
            if (v < 0)
                return {};
            value = value * (hex ? 16 : 10) + static_cast<char32_t>(v);
        }
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return {};
        return value;
    }
    return {};
}

// Tags dropped (a line break or a block between words becomes a space),
// entities decoded.
std::u32string plainText(std::u32string_view html) {
    std::u32string out;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char32_t c = html[i];
        if (c == U'<') {
            const auto end = html.find(U'>', i);
            if (end == std::u32string_view::npos) {
                out += c;
                continue;
            }
            const std::u32string_view tag = html.substr(i + 1, end - i - 1);
            const bool breaks = startsWith(tag, U"br") || startsWith(tag, U"div") ||
                                startsWith(tag, U"/div") || startsWith(tag, U"p") ||
                                startsWith(tag, U"/p") || startsWith(tag, U"li");
            if (breaks)
                out += U' ';
            i = end;
            continue;
        }
        if (c == U'&') {
            const auto end = html.find(U';', i);
            if (end != std::u32string_view::npos && end - i <= 10) {
                if (const auto decoded = entity(html.substr(i + 1, end - i - 1))) {
                    out += *decoded;
                    i = end;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

// Spaces and tabs at either end dropped, runs inside made one space.
std::u32string tidy(std::u32string_view text) {
    std::u32string out;
    bool space = false;
    for (const char32_t c : text) {
        if (c == U' ' || c == U'\t' || c == U'\r' || c == U'\n') {
            space = !out.empty();
            continue;
        }
        if (space)
            out += U' ';
        space = false;
        out += c;
    }
    return out;
}

bool isKana(char32_t c) {
    return (c >= U'\u3041' && c <= U'\u309F') || (c >= U'\u30A0' && c <= U'\u30FF');
}

bool isKanjiLike(char32_t c) {
    return text::isKanji(c) || c == U'\u3005';
}

bool allKanji(std::u32string_view text) {
    for (const char32_t c : text)
        if (!isKanjiLike(c))
            return false;
    return !text.empty();
}

// The reading in brackets at text[open], kana only; empty when it is none.
std::u32string_view readingAt(std::u32string_view text, std::size_t open) {
    const auto end = text.find(U']', open);
    if (end == std::u32string_view::npos || end == open + 1)
        return {};
    const std::u32string_view reading = text.substr(open + 1, end - open - 1);
    for (const char32_t r : reading)
        if (!isKana(r))
            return {};
    return reading;
}

// Anki's furigana: a base, then its reading in brackets. The base runs back
// to a space, which only marks where it starts, or to the field's start or
// the furigana before. A base that only follows text, 私は日本[にほん], is
// its run of kanji, unless the kana before that run start the reading too
// (お茶[おちゃ]). Written as the ruby mark base《reading》, or ｜base《reading》
// where the base is no run of kanji of its own; with readings false only the
// base stays. Other brackets stay as they are.
std::u32string withFurigana(std::u32string_view text, bool readings) {
    std::u32string out;
    std::size_t floor = 0; // where the next base may start at the earliest
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const std::u32string_view reading = c == U'[' ? readingAt(text, i) : std::u32string_view();
        if (reading.empty()) {
            out += c;
            continue;
        }
        std::size_t start = out.size();
        while (start > floor && out[start - 1] != U' ')
            --start;
        const bool marked = start > floor && out[start - 1] == U' ';
        std::size_t base = start;
        // Punctuation in front, such as an opening quote, is no part of it.
        while (base < out.size() && !isKanjiLike(out[base]) && !isKana(out[base]))
            ++base;
        std::size_t run = out.size();
        while (run > base && isKanjiLike(out[run - 1]))
            --run;
        if (!marked && run < out.size() && run > base) {
            const std::u32string_view before = std::u32string_view(out).substr(base, run - base);
            if (!reading.starts_with(before))
                base = run;
        }
        const auto kanji =
            std::find_if(out.begin() + static_cast<std::ptrdiff_t>(base), out.end(), isKanjiLike);
        if (kanji == out.end()) { // no kanji to read: plain brackets
            out += c;
            continue;
        }
        if (marked) {
            out.erase(start - 1, 1);
            --start;
            --base;
        }
        const bool bar = !allKanji(std::u32string_view(out).substr(base)) ||
                         (base > 0 && isKanjiLike(out[base - 1]));
        if (readings) {
            if (bar)
                out.insert(base, 1, U'｜');
            out += U'《';
            out += reading;
            out += U'》';
        }
        floor = out.size();
        i += reading.size() + 1;
    }
    return out;
}

// Anki's cloze deletions, {{c1::学校}} or {{c2::天気::てんき}}, as their text,
// the hint left out; nested ones too. Nothing when one does not close.
std::optional<std::u32string> withoutClozes(std::u32string_view text) {
    std::u32string out;
    std::vector<bool> hints; // for each cloze open, whether its hint has begun
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (startsWith(text.substr(i), U"{{c")) {
            std::size_t k = i + 3;
            while (k < text.size() && text[k] >= U'0' && text[k] <= U'9')
                ++k;
            if (k > i + 3 && startsWith(text.substr(k), U"::")) {
                hints.push_back(false);
                i = k + 1;
                continue;
            }
        }
        if (!hints.empty() && startsWith(text.substr(i), U"}}")) {
            hints.pop_back();
            ++i;
            continue;
        }
        if (!hints.empty() && !hints.back() && startsWith(text.substr(i), U"::")) {
            hints.back() = true;
            ++i;
            continue;
        }
        if (std::find(hints.begin(), hints.end(), true) == hints.end())
            out += text[i];
    }
    if (!hints.empty())
        return std::nullopt;
    return out;
}

void appendQuoted(std::u32string& out, std::u32string_view field) {
    out += U'"';
    for (const char32_t c : field) {
        if (c == U'"')
            out += U'"';
        out += c;
    }
    out += U'"';
}

} // namespace

bool isAnkiExport(std::u32string_view text) {
    if (!text.empty() && text[0] == U'\uFEFF')
        text.remove_prefix(1);
    return isHeader(text.substr(0, text.find_first_of(U"\r\n")));
}

AnkiWordList ankiAsWordList(std::u32string_view text) {
    if (!text.empty() && text[0] == U'\uFEFF')
        text.remove_prefix(1);
    Settings settings;
    AnkiWordList list;
    std::size_t at = 0;
    std::size_t line = 1; // of the file, where `at` is
    const auto moveTo = [&](std::size_t to) {
        for (std::size_t i = at; i < to; ++i)
            if (text[i] == U'\r' || (text[i] == U'\n' && (i == 0 || text[i - 1] != U'\r')))
                ++line;
        at = to;
    };
    // The headers come first, each on a line of its own.
    while (at < text.size() && text[at] == U'#') {
        const auto end = text.find_first_of(U"\r\n", at);
        const std::u32string_view header = text.substr(
            at, end == std::u32string_view::npos ? std::u32string_view::npos : end - at);
        if (!isHeader(header))
            break;
        readHeader(header, settings);
        std::size_t next = end == std::u32string_view::npos ? text.size() : end;
        if (next < text.size() && text[next] == U'\r')
            ++next;
        if (next < text.size() && text[next] == U'\n')
            ++next;
        moveTo(next);
    }
    while (at < text.size()) {
        const std::size_t recordLine = line;
        std::size_t next = at;
        const std::vector<std::u32string> record = readRecord(text, next, settings.separator);
        moveTo(next);
        list.fileLines.push_back(recordLine);
        std::vector<std::u32string> fields;
        for (std::size_t k = 0; k < record.size(); ++k) {
            bool skip = false;
            for (const int column : settings.skipped)
                skip = skip || column == static_cast<int>(k) + 1;
            if (skip)
                continue;
            std::optional<std::u32string> field =
                withoutClozes(settings.html ? plainText(record[k]) : record[k]);
            if (!field && fields.size() < 3 && !list.unclosedClozeLine)
                list.unclosedClozeLine = recordLine;
            fields.push_back(tidy(field ? *field : std::u32string()));
        }
        if (fields.size() == 1 && fields[0].empty()) {
            list.text += U"\r\n"; // an empty line keeps its row, as in any list
            continue;
        }
        for (std::size_t k = 0; k < fields.size() && k < 3; ++k) {
            if (k > 0)
                list.text += U',';
            appendQuoted(list.text, withFurigana(fields[k], k == 2));
        }
        list.text += U"\r\n";
    }
    return list;
}

} // namespace sorivan::wordlist
