/*
 * Converts between the word table's CP932 cells and the UTF-8 words the history keeps. Cells are
 * decoded to UTF-8 when questions are built or rows are matched. A list of words is written back
 * as quoted lines, in CP932 when it fits. Because rowsOf compares in UTF-8, a stored word finds
 * its table row by value.
 */
#include "history/HistoryWords.h"

#include "text/Cp932.h"
#include "text/UnicodeText.h"
#include "wordlist/WordTable.h"

#include <set>
#include <utility>

namespace sorivan::history {

using wordlist::WordTable;

// Decodes each CP932 character to a code point and appends that code point's UTF-8 bytes.
std::string utf8Of(std::string_view cp932) {
    std::string utf8;
    for (const char32_t c : text::decodeCp932(cp932))
        text::appendUtf8(utf8, c);
    return utf8;
}

std::vector<Question> questionsOf(const WordTable& table, const std::vector<int>& rows,
                                  const std::vector<quiz::QuizKind>& kinds) {
    std::vector<Question> questions;
    questions.reserve(rows.size());
    // Kinds are taken by index. Rows past the end of kinds are asked as Reading, and so is every
    // row when kinds is empty.
    for (std::size_t k = 0; k < rows.size(); ++k)
        questions.push_back({utf8Of(table.cell(WordTable::KanjiCol, rows[k])),
                             utf8Of(table.cell(WordTable::ReadingCol, rows[k])),
                             utf8Of(table.sentence(rows[k])),
                             k < kinds.size() ? kinds[k] : quiz::QuizKind::Reading});
    return questions;
}

std::vector<int> rowsOf(const WordTable& table, const std::vector<WordRecord>& words) {
    // A set of (word, reading) pairs makes each row's test a lookup. Duplicate words collapse, so
    // a matching row is listed once however often it appears in words.
    std::set<std::pair<std::string, std::string>> wanted;
    for (const WordRecord& word : words)
        wanted.emplace(word.word, word.reading);
    std::vector<int> rows;
    // Rows are scanned in table order, so the result is ascending. A word that is not in the table
    // adds no row.
    for (int row = WordTable::FirstDataRow; row <= table.DataCount(); ++row)
        if (wanted.count({utf8Of(table.cell(WordTable::KanjiCol, row)),
                          utf8Of(table.cell(WordTable::ReadingCol, row))}))
            rows.push_back(row);
    return rows;
}

namespace {

// Puts a comma before every field but the first and doubles each double quote: a"b becomes "a""b".
void appendField(std::string& line, const std::string& field) {
    if (!line.empty())
        line += ',';
    line += '"';
    for (const char c : field) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

} // namespace

std::string wordListOf(const std::vector<WordRecord>& words) {
    std::string utf8;
    for (const WordRecord& word : words) {
        std::string line;
        appendField(line, word.word);
        appendField(line, word.reading);
        // An empty sentence is left out, giving a two-field line rather than an empty third field.
        if (!word.sentence.empty())
            appendField(line, word.sentence);
        utf8 += line + "\r\n";
    }
    // The list is re-encoded as a whole. Invalid UTF-8, or a single character with no CP932 code,
    // sends the whole list out as UTF-8 behind its mark.
    const text::DecodedText decoded = text::decodeUtf8(utf8);
    if (decoded.valid())
        if (std::optional<std::string> cp932 = text::tryEncodeCp932(decoded.text))
            return *cp932;
    return "\xEF\xBB\xBF" + utf8;
}

} // namespace sorivan::history
