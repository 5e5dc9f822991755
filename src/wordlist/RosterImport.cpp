/*
 * Turns a class list's bytes into pupils. decoded picks the encoding by byte-order mark, then
 * UTF-8 when the bytes read as non-ASCII UTF-8, else CP932, and throws RosterError at the line of
 * the first character it cannot read. readListLines numbers every line from 1, cuts it with
 * fieldsOf, trims each field and drops the empty ones at its end. readRoster checks those lines in
 * order and throws at the first fault, so no partial roster is returned; readRosterFile only reads
 * the file whole and hands its bytes on.
 */
#include "wordlist/RosterImport.h"

#include "text/Cp932.h"
#include "text/UnicodeText.h"
#include "wordlist/WordListImportDetail.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

namespace sorivan::wordlist {

RosterError::RosterError(std::size_t line, const std::string& why, const std::string& list)
    : std::runtime_error(line ? list + "の " + std::to_string(line) + " 行目: " + why : why),
      line_(line) {}

namespace {

// The line, from 1, that holds text[at]: CR, LF and CR LF end a line.
std::size_t lineAt(std::u32string_view text, std::size_t at) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i)
        if (text[i] == U'\r' || (text[i] == U'\n' && (i == 0 || text[i - 1] != U'\r')))
            ++line;
    return line;
}

bool startsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

// The file's text as code points, by its byte-order mark, or as UTF-8 when it
// reads as such, or else CP932, as word lists are read.
std::u32string decoded(std::string_view bytes, const std::string& list) {
    text::DecodedText text;
    if (startsWith(bytes, "\xEF\xBB\xBF"))
        text = text::decodeUtf8(bytes.substr(3));
    else if (startsWith(bytes, "\xFF\xFE"))
        text = text::decodeUtf16(bytes.substr(2), text::ByteOrder::LittleEndian);
    else if (startsWith(bytes, "\xFE\xFF"))
        text = text::decodeUtf16(bytes.substr(2), text::ByteOrder::BigEndian);
    else if (text::isNonAsciiUtf8(bytes))
        return text::decodeUtf8(bytes).text;
    else {
        std::u32string cp932 = text::decodeCp932(bytes);
        // decodeCp932 leaves bytes it cannot read as escapes; the first one names the line
        // reported.
        for (std::size_t i = 0; i < cp932.size(); ++i)
            if (text::isByteEscape(cp932[i]))
                throw RosterError(lineAt(cp932, i), "Shift_JIS として読めない文字があります", list);
        return cp932;
    }
    // The line reported is the one where the decoded text ends.
    if (!text.valid())
        throw RosterError(lineAt(text.text, text.text.size()), "文字として読めないバイトがあります",
                          list);
    return std::move(text.text);
}

// Commas or tabs part the fields: a name holds a space between its family
// and given names. A field in double quotes, as spreadsheets write one with
// a comma in it, may hold commas and "" for a quote.
std::vector<std::u32string> fieldsOf(std::u32string_view line) {
    // Starts with one empty field, so an empty line yields one empty field, which readListLines
    // then drops.
    std::vector<std::u32string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        if (quoted) {
            // A doubled quote inside quotes adds one quote and skips its twin.
            if (c == U'"' && i + 1 < line.size() && line[i + 1] == U'"')
                fields.back() += line[++i];
            else if (c == U'"')
                quoted = false;
            else
                fields.back() += c;
        } else if (c == U'"' &&
                   fields.back().find_first_not_of(U" \t\u3000") == std::u32string::npos) {
            fields.back().clear();
            quoted = true;
        } else if (c == U',' || c == U'\t') {
            // A comma or TAB parts fields only outside quotes.
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

std::u32string trimmed(const std::u32string& field) {
    std::size_t first = 0;
    std::size_t last = field.size();
    while (first < last && isSpace(field[first]))
        ++first;
    while (last > first && isSpace(field[last - 1]))
        --last;
    return field.substr(first, last - first);
}

std::string utf8(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text)
        text::appendUtf8(out, c);
    return out;
}

// Digits, half or full width, as teachers' spreadsheets write them; none for
// anything else.
std::optional<int> numberIn(const std::u32string& field) {
    // More than three characters is never a number, so the value stays under 1000; the range is
    // the caller's to check, e.g. "０７" gives 7.
    if (field.empty() || field.size() > 3)
        return std::nullopt;
    int value = 0;
    for (const char32_t c : field) {
        if (c >= U'0' && c <= U'9')
            value = value * 10 + static_cast<int>(c - U'0');
        else if (c >= U'０' && c <= U'９')
            value = value * 10 + static_cast<int>(c - U'０');
        else
            return std::nullopt;
    }
    return value;
}

std::size_t characters(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

} // namespace

std::optional<int> pupilNumberIn(const std::string& field) {
    return numberIn(text::decodeUtf8(field).text);
}

std::vector<ListLine> readListLines(std::string_view bytes, const std::string& list) {
    const std::u32string text = decoded(bytes, list);
    std::vector<ListLine> lines;
    std::size_t line = 0;
    // splitLines stops the text at its first NUL, so nothing after one is read.
    for (const std::u32string_view row : splitLines(text)) {
        std::vector<std::u32string> fields = fieldsOf(row);
        // Blank lines are numbered too, so each number matches the file's own line.
        ListLine kept{++line, {}};
        for (const std::u32string& field : fields)
            kept.fields.push_back(utf8(trimmed(field)));
        // "1,山田," thus has two fields, and a line of spaces none.
        while (!kept.fields.empty() && kept.fields.back().empty())
            kept.fields.pop_back();
        lines.push_back(std::move(kept));
    }
    return lines;
}

std::vector<RosterEntry> readRoster(std::string_view bytes) {
    std::vector<RosterEntry> pupils;
    std::set<int> numbers;
    bool first = true;
    for (const ListLine& row : readListLines(bytes)) {
        const std::vector<std::string>& fields = row.fields;
        const std::size_t line = row.line;
        if (fields.empty())
            continue;
        const std::optional<int> number = pupilNumberIn(fields[0]);
        // Only the first line with any field may be a header; every later line must start with a
        // number.
        if (first && !number) {
            first = false;
            continue; // 出席番号,氏名,ふりがな
        }
        first = false;
        if (!number)
            throw RosterError(line, "1 列目は出席番号（1〜99 の数字）です");
        if (*number < 1 || *number > MaxPupilNumber)
            throw RosterError(line, "出席番号 " + std::to_string(*number) +
                                        " は 1〜99 の範囲にありません");
        // The set holds every number taken so far, so a repeat is caught wherever it appears.
        if (!numbers.insert(*number).second)
            throw RosterError(line, "出席番号 " + std::to_string(*number) + " が二度あります");
        if (fields.size() < 2 || fields[1].empty())
            throw RosterError(line, "氏名がありません");
        if (characters(fields[1]) > MaxNameLength)
            throw RosterError(line,
                              "氏名が " + std::to_string(MaxNameLength) + " 文字を超えています");
        // This is checked after the name, so a line that has both an empty name and too many
        // columns reports the name.
        if (fields.size() > 3)
            throw RosterError(line, "列は 出席番号,氏名,ふりがな の 3 つまでです");
        // A missing third column leaves the reading empty.
        pupils.push_back({*number, fields[1], fields.size() > 2 ? fields[2] : ""});
    }
    if (pupils.empty())
        throw RosterError(0, "名簿に児童・生徒が一人もいません");
    return pupils;
}

std::vector<RosterEntry> readRosterFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw RosterError(0, "名簿のファイルを開けません (" + path.string() + ")");
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reading to the end sets failbit and eofbit; only badbit means the read itself failed.
    if (in.bad())
        throw RosterError(0, "名簿のファイルを読めません (" + path.string() + ")");
    return readRoster(bytes);
}

} // namespace sorivan::wordlist
