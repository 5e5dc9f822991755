#include "wordlist/AnkiExport.h"

#include "text/SchoolGrade.h"

#include <optional>
#include <vector>

namespace sorivan::wordlist {

namespace {

constexpr std::u32string_view Headers[] = {U"#separator:", U"#html:",       U"#columns:",
                                           U"#notetype",   U"#deck",        U"#tags",
                                           U"#guid",       U"#tags column:"};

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

// Anki's furigana, a base then its reading in brackets (a space may stand
// before the base): the ruby mark base《reading》. Other brackets stay.
std::u32string rubyMarks(std::u32string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'[' && !out.empty() && isKanjiLike(out.back())) {
            const auto end = text.find(U']', i);
            if (end != std::u32string_view::npos && end > i + 1) {
                const std::u32string_view reading = text.substr(i + 1, end - i - 1);
                bool kana = true;
                for (const char32_t r : reading)
                    kana = kana && isKana(r);
                if (kana) {
                    // The space that only told Anki where the base starts.
                    std::size_t base = out.size();
                    while (base > 0 && isKanjiLike(out[base - 1]))
                        --base;
                    if (base > 0 && out[base - 1] == U' ')
                        out.erase(base - 1, 1);
                    out += U'《';
                    out += reading;
                    out += U'》';
                    i = end;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

// The word itself without Anki's furigana: 図書館[としょかん] → 図書館.
std::u32string withoutFurigana(std::u32string_view text) {
    std::u32string out;
    bool inReading = false;
    for (const char32_t c : rubyMarks(text)) {
        if (c == U'《' || c == U'》')
            inReading = c == U'《';
        else if (!inReading)
            out += c;
    }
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

std::u32string ankiAsWordList(std::u32string_view text) {
    if (!text.empty() && text[0] == U'\uFEFF')
        text.remove_prefix(1);
    Settings settings;
    std::size_t at = 0;
    // The headers come first, each on a line of its own.
    while (at < text.size() && text[at] == U'#') {
        const auto end = text.find_first_of(U"\r\n", at);
        const std::u32string_view line = text.substr(
            at, end == std::u32string_view::npos ? std::u32string_view::npos : end - at);
        if (!isHeader(line))
            break;
        readHeader(line, settings);
        at = end == std::u32string_view::npos ? text.size() : end;
        if (at < text.size() && text[at] == U'\r')
            ++at;
        if (at < text.size() && text[at] == U'\n')
            ++at;
    }
    std::u32string out;
    while (at < text.size()) {
        const std::vector<std::u32string> record = readRecord(text, at, settings.separator);
        std::vector<std::u32string> fields;
        for (std::size_t k = 0; k < record.size(); ++k) {
            bool skip = false;
            for (const int column : settings.skipped)
                skip = skip || column == static_cast<int>(k) + 1;
            if (!skip)
                fields.push_back(tidy(settings.html ? plainText(record[k]) : record[k]));
        }
        if (fields.size() == 1 && fields[0].empty()) {
            out += U"\r\n"; // an empty line keeps its row, as in any list
            continue;
        }
        for (std::size_t k = 0; k < fields.size() && k < 3; ++k) {
            if (k > 0)
                out += U',';
            appendQuoted(out, k == 2 ? rubyMarks(fields[k]) : withoutFurigana(fields[k]));
        }
        out += U"\r\n";
    }
    return out;
}

} // namespace sorivan::wordlist
