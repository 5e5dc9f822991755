// Fuzz entry for the word-list import and the codecs under it. The first
// byte picks the read size and a line limit, the rest is the file's bytes:
// CP932, or UTF-8 / UTF-16 when they begin with a mark or read as UTF-8.
// Third fields are read as sentences, and each kept sentence is composed
// into a question line and read back from it.
//
// One table serves every input: it holds a fixed set of cells before each
// import and is put back afterwards, so a run costs what the import costs
// and not the making of 2000 rows.

#include "quiz/AnswerHiding.h"
#include "quiz/SentenceQuestion.h"
#include "text/Cp932.h"
#include "text/UnicodeText.h"
#include "wordlist/AnkiExport.h"
#include "wordlist/ExampleSentence.h"
#include "wordlist/WordListImportDetail.h"
#include "wordlist/WordListText.h"
#include "wordlist/WordTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace sorivan;
using wordlist::WordTable;

constexpr std::size_t MaxLines = WordTable::LastDataRow;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_import: %s\n", what);
        std::abort();
    }
}

// Hands out the text in pieces of at most `piece` bytes.
struct Pieces {
    std::string_view text;
    std::size_t piece;
    std::size_t given = 0;

    // Small enough for std::function to hold without allocating.
    wordlist::ByteReader reader() {
        return [this](char* buffer, std::size_t size) {
            const std::size_t n = std::min({size, piece, text.size() - given});
            std::copy_n(text.data() + given, n, buffer);
            given += n;
            return n;
        };
    }
};

// What the table holds before every import: a few rows with cells that a
// line without fields must leave alone, the rest empty.
struct HeldRow {
    int row;
    const char* kanji;
    const char* reading;
    const char* sentence;
};
// "held1の文" and "held1999の文": sentences a line writing the kanji must drop.
constexpr HeldRow Held[] = {{1, "held1", "yomi1", "held1\x82\xcc\x95\xb6"},
                            {2, "", "yomi2", ""},
                            {3, "held3", "", ""},
                            {1999, "held1999", "yomi1999", "held1999\x82\xcc\x95\xb6"}};

const char* heldSentence(std::size_t row) {
    for (const HeldRow& h : Held)
        if (static_cast<std::size_t>(h.row) == row)
            return h.sentence;
    return "";
}

// Held cells by row, kanji then reading.
const std::vector<std::string>& heldCells() {
    static const std::vector<std::string> cells = [] {
        std::vector<std::string> c(2 * WordTable::RowCount);
        for (const HeldRow& h : Held) {
            c[2 * h.row] = h.kanji;
            c[2 * h.row + 1] = h.reading;
        }
        return c;
    }();
    return cells;
}

WordTable& sharedTable() {
    static WordTable* table = [] {
        auto* t = new WordTable;
        t->initialise();
        for (const HeldRow& h : Held) {
            t->setCell(WordTable::KanjiCol, h.row, h.kanji);
            t->setCell(WordTable::ReadingCol, h.row, h.reading);
            t->setSentence(h.row, h.sentence);
        }
        t->recount();
        return t;
    }();
    return *table;
}

const int heldCount = [] {
    int count = 0;
    for (const HeldRow& h : Held)
        count += *h.kanji != '\0';
    return count;
}();

// DataCount as the table now holds it. Putting cells back does not recount
// (the next import does), so after a put-back it may differ from the held
// cells' count; a failed import must leave it as it is.
int countNow = -1;

// Sizes of the held reading cells by row; 0 for other rows.
const std::array<std::size_t, WordTable::RowCount> heldReadingSizes = [] {
    std::array<std::size_t, WordTable::RowCount> sizes{};
    for (const HeldRow& h : Held)
        sizes[h.row] = std::string_view(h.reading).size();
    return sizes;
}();

// Whether any reading cell of rows [from..to) differs in size from what it
// held. The cells sit at one stride from each other (checked once), so the
// scan reads nothing but the cells themselves.
bool readingSizesDiffer(const WordTable& table, std::size_t from, std::size_t to) {
    static const std::string* const first = &table.cell(WordTable::ReadingCol, 1);
    static const std::ptrdiff_t stride = [&] {
        const std::ptrdiff_t step = &table.cell(WordTable::ReadingCol, 2) - first;
        for (int row = 1; row <= WordTable::LastDataRow; ++row)
            check(&table.cell(WordTable::ReadingCol, row) == first + (row - 1) * step,
                  "reading cells at no fixed stride");
        return step;
    }();
    const std::size_t* held = heldReadingSizes.data();
    std::size_t differ = 0;
    for (std::size_t row = from; row < to; ++row)
        differ |= first[static_cast<std::ptrdiff_t>(row - 1) * stride].size() ^ held[row];
    return differ != 0;
}

// The sheet's ruby notation read back as the text says: （kana） after the
// run of kanji before it, or after a ｜ and the base it opens.
wordlist::SentenceText readSheetRuby(std::string_view text) {
    constexpr std::size_t None = std::string::npos;
    wordlist::SentenceText pieces;
    std::string plain;
    std::size_t bar = None;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = text::charLength(text, pos);
        const std::string_view c = text.substr(pos, length);
        if (c == quiz::RubyBar) {
            bar = plain.size();
            pos += length;
            continue;
        }
        if (c == quiz::RubyOpen) {
            const std::size_t close = text.find(quiz::RubyClose, pos);
            std::size_t base = bar;
            if (base == None) {
                base = plain.size();
                for (std::size_t at = 0; at < plain.size(); at += text::charLength(plain, at))
                    base = !wordlist::isKanjiAt(plain, at) ? plain.size()
                           : base == plain.size()          ? at
                                                           : base;
            }
            if (close != std::string_view::npos && base < plain.size()) {
                const std::string_view ruby = text.substr(pos + length, close - pos - length);
                if (wordlist::isKana(ruby)) {
                    std::string b = plain.substr(base);
                    plain.resize(base);
                    if (!plain.empty())
                        pieces.push_back({std::move(plain), {}});
                    plain.clear();
                    pieces.push_back({std::move(b), std::string(ruby)});
                    bar = None;
                    pos = close + quiz::RubyClose.size();
                    continue;
                }
            }
        }
        plain.append(c);
        pos += length;
    }
    if (!plain.empty())
        pieces.push_back({std::move(plain), {}});
    return pieces;
}

// A sheet line as paper shows it in its column: without the ruby's bar
// and without its bracketed kana, set beside the base.
std::string paperText(std::string_view line) {
    std::string out;
    for (std::size_t pos = 0; pos < line.size();) {
        const std::size_t length = text::charLength(line, pos);
        const std::string_view c = line.substr(pos, length);
        if (c == quiz::RubyBar) {
            pos += length;
            continue;
        }
        if (c == quiz::RubyOpen) {
            std::size_t close = pos + length;
            while (close < line.size() && line.compare(close, 2, quiz::RubyClose) != 0)
                close += text::charLength(line, close);
            if (close < line.size() &&
                wordlist::isKana(line.substr(pos + length, close - pos - length))) {
                pos = close + quiz::RubyClose.size();
                continue;
            }
        }
        out.append(c);
        pos += length;
    }
    return out;
}

// Adjacent plain pieces as one, as a reader of the text can only give them.
wordlist::SentenceText merged(const wordlist::SentenceText& pieces) {
    wordlist::SentenceText out;
    for (const wordlist::SentencePiece& p : pieces) {
        if (!out.empty() && out.back().ruby.empty() && p.ruby.empty())
            out.back().text += p.text;
        else
            out.push_back(p);
    }
    return out;
}

bool holdsChar(std::string_view text, std::string_view c) {
    for (std::size_t pos = 0; pos < text.size(); pos += text::charLength(text, pos))
        if (text.compare(pos, c.size(), c) == 0)
            return true;
    return false;
}

// A kept sentence's ruby: each on a base, kana only, no mark left in any
// piece; the sheet's notation of it reads back as the same pieces, unless
// the text itself holds the notation's brackets or bar.
void checkRuby(const wordlist::SentenceText& text) {
    bool notationFree = true;
    for (const wordlist::SentencePiece& p : text) {
        check(!p.text.empty(), "an empty piece of a sentence");
        check(p.ruby.empty() || wordlist::isKana(p.ruby), "a ruby that is not kana");
        for (const std::string_view mark :
             {std::string_view("\x81\x73"), std::string_view("\x81\x74"), quiz::TargetOpen,
              quiz::TargetClose})
            check(!holdsChar(p.text, mark), "a mark left in a sentence's text");
        for (const std::string_view c : {quiz::RubyOpen, quiz::RubyClose, quiz::RubyBar})
            notationFree = notationFree && !holdsChar(p.text, c);
    }
    if (notationFree)
        check(readSheetRuby(quiz::sheetText(text)) == merged(text),
              "the sheet's ruby reads back otherwise");
}

// A row's sentence: its line's third field when that is a sentence for the
// line's word, none when the line wrote the kanji otherwise, what it held
// when the line has no field. (A third field in which a Unicode text had a
// character CP932 lacks went through only as no sentence: `lacking` tells.)
// A kept sentence is composed in both kinds and must read back.
void checkSentence(const WordTable& table, int row, const std::vector<std::string>& fields,
                   const std::vector<bool>& lacking) {
    const std::size_t line = static_cast<std::size_t>(row) - 1;
    const bool thirdLacking = line < lacking.size() && lacking[line];
    std::string expected = heldSentence(static_cast<std::size_t>(row));
    if (!fields.empty()) {
        expected.clear();
        if (fields.size() >= 3 && !thirdLacking &&
            wordlist::readExampleSentence(fields[2], fields[0], fields[1]).verdict ==
                wordlist::SentenceVerdict::Sentence)
            expected = fields[2];
    }
    check(table.sentence(row) == expected, "wrong sentence");
    if (expected.empty() || fields.empty())
        return;
    const wordlist::SentenceCheck read =
        wordlist::readExampleSentence(fields[2], fields[0], fields[1]);
    checkRuby(read.sentence.before);
    checkRuby(read.sentence.after);
    check(!read.sentence.target.empty(), "an empty target");
    // A writing quiz of the one row shows a kanji of its answer only where
    // it tells so. The runs are those of paper, where a ruby's bar and
    // brackets are not printed among the kanji; text that holds them itself
    // prints otherwise than it reads.
    const quiz::AskedRows writing = quiz::askRows(table, {row}, quiz::QuizKind::Writing, true);
    const quiz::RowQuestion& q = writing.questions.front();
    bool notationFree = true;
    for (const wordlist::SentenceText* part : {&read.sentence.before, &read.sentence.after})
        for (const wordlist::SentencePiece& p : *part)
            for (const std::string_view c : {quiz::RubyOpen, quiz::RubyClose, quiz::RubyBar})
                notationFree = notationFree && !holdsChar(p.text, c);
    for (const std::string_view c : {quiz::RubyOpen, quiz::RubyClose, quiz::RubyBar})
        notationFree =
            notationFree && !holdsChar(fields[1], c) && !holdsChar(read.sentence.reading, c);
    if (notationFree) {
        const std::string paper = paperText(q.question);
        std::string run;
        for (std::size_t pos = 0; pos <= paper.size();) {
            if (pos < paper.size() && wordlist::isKanjiAt(paper, pos)) {
                run.append(paper, pos, text::charLength(paper, pos));
                pos += text::charLength(paper, pos);
                continue;
            }
            bool seen = false;
            for (std::size_t at = 0; at < q.answer.size() && !run.empty();
                 at += text::charLength(q.answer, at))
                seen = seen ||
                       (wordlist::isKanjiAt(q.answer, at) && q.answer.compare(at, 2, "\x81\x58") &&
                        holdsChar(run, q.answer.substr(at, 2)));
            if (seen) {
                const std::string note = quiz::visibleAnswerNote({1, 1, run}, q.answer);
                check(std::find(writing.visible.begin(), writing.visible.end(), note) !=
                          writing.visible.end(),
                      "an answer's kanji shows untold");
            }
            run.clear();
            pos += pos < paper.size() ? text::charLength(paper, pos) : 1;
        }
    }
    for (const quiz::QuizKind kind : {quiz::QuizKind::Reading, quiz::QuizKind::Writing}) {
        const quiz::RowQuestion asked = quiz::rowQuestion(table, row, kind, true);
        const std::vector<std::string> sheet =
            quiz::composeQuizSheet({row}, kind, true, table, true);
        for (const std::size_t at : {std::size_t{4}, sheet.size() - 2}) {
            const std::optional<quiz::SentenceLine> read = quiz::readSentenceLine(sheet[at]);
            // A sentence or a reading that holds the sheet's own brackets,
            // or an answer holding a '[', may read otherwise or not at all;
            // any other must come back as composed.
            const std::string& q = asked.question;
            if (q.find(quiz::TargetOpen) != q.rfind(quiz::TargetOpen) ||
                q.find(quiz::TargetClose) != q.rfind(quiz::TargetClose) ||
                asked.answer.find('[') != std::string::npos)
                continue;
            check(read.has_value(), "a composed sentence line does not read back");
            const std::string again = read->before + std::string(quiz::TargetOpen) + read->target +
                                      std::string(quiz::TargetClose) + read->after;
            check(asked.question.rfind(again, 0) == 0, "a sentence line reads back otherwise");
        }
    }
}

// Checks every data cell and the count against the CP932 text the import
// went through: each of its lines' first two fields over what the row held
// (no text on a failure: the table as held, the count unchanged). Then puts
// the touched rows back.
void checkAndRestore(WordTable& table, std::optional<std::string_view> cp932,
                     const std::vector<bool>& lacking = {}) {
    if (countNow < 0)
        countNow = table.DataCount();
    // cell() hands out references into the table, which stay put for its
    // life: taken once, they let the scan of 2000 rows skip the bounds check.
    static const std::array<const std::string*, 2 * WordTable::RowCount> cellArray = [&] {
        std::array<const std::string*, 2 * WordTable::RowCount> c{};
        for (int row = WordTable::FirstDataRow; row <= WordTable::LastDataRow; ++row) {
            c[2 * row] = &table.cell(WordTable::KanjiCol, row);
            c[2 * row + 1] = &table.cell(WordTable::ReadingCol, row);
        }
        return c;
    }();
    const std::string* const* cells = cellArray.data();
    const std::string* held = heldCells().data();
    const std::vector<std::string_view> textLines =
        cp932 ? wordlist::splitLines(*cp932, MaxLines) : std::vector<std::string_view>{};
    const std::size_t lines = textLines.size();
    check(lines <= MaxLines, "more lines than rows");
    int count = heldCount;
    for (std::size_t k = 0; k < lines; ++k) {
        const std::size_t row = k + 1;
        // Every field is cut, though the import stops after the second: the
        // first two must come out the same.
        const std::vector<std::string> fields = wordlist::splitFields(textLines[k]);
        const std::string& kanji = fields.size() >= 1 ? fields[0] : held[2 * row];
        const std::string& reading = fields.size() >= 2 ? fields[1] : held[2 * row + 1];
        check(*cells[2 * row] == kanji, "wrong kanji cell");
        check(*cells[2 * row + 1] == reading, "wrong reading cell");
        count += !kanji.empty() - !held[2 * row].empty();
        checkSentence(table, static_cast<int>(row), fields, lacking);
    }
    // Rows after the last line hold what they held. The few held rows are
    // compared in full; the others hold nothing, so the sizes of their
    // reading cells tell, and for their kanji cells a count of the filled
    // ones does: the table keeps that count at every write.
    for (const HeldRow& h : Held) {
        const auto row = static_cast<std::size_t>(h.row);
        if (row > lines)
            check(*cells[2 * row] == h.kanji && *cells[2 * row + 1] == h.reading &&
                      table.sentence(h.row) == h.sentence,
                  "a row after the last line changed");
    }
    check(!readingSizesDiffer(table, lines + 1, WordTable::RowCount),
          "a row after the last line changed");
    if (cp932)
        check(table.DataCount() == count, "DataCount is not the recount");
    else
        check(table.DataCount() == countNow, "a failed import changed DataCount");
    table.recount();
    check(table.DataCount() == count, "a kanji cell after the last line changed");
    check(table.cell(WordTable::NumberCol, WordTable::LastDataRow) == "1999",
          "row number overwritten");
    for (std::size_t k = 0; k < lines; ++k) {
        const int row = static_cast<int>(k + 1);
        table.setCell(WordTable::KanjiCol, row, held[2 * row]);
        table.setCell(WordTable::ReadingCol, row, held[2 * row + 1]);
        table.setSentence(row, heldSentence(static_cast<std::size_t>(row)));
    }
    countNow = table.DataCount();
}

void appendUtf16(std::string& out, char32_t c, bool bigEndian) {
    const auto unit = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    if (c < 0x10000) {
        unit(c);
    } else {
        unit(0xD800 + ((c - 0x10000) >> 10));
        unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

// Whether CP932 holds the character, asked of the encoder once per character.
bool cp932Has(char32_t c) {
    if (c < 0x80)
        return true;
    if (c > 0x10FFFF || text::isByteEscape(c))
        return false;
    static std::vector<std::uint8_t> known(0x110000, 0); // 0 not asked, 1 held, 2 lacking
    std::uint8_t& k = known[c];
    if (k == 0)
        k = text::tryEncodeCp932(std::u32string_view(&c, 1)) ? 1 : 2;
    return k == 1;
}

bool isScalar(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// A strict decoder keeps exactly the bytes that re-encode from its code
// points: nothing overlong, no surrogates, nothing past U+10FFFF.
void checkDecoded(std::string_view bytes, const text::DecodedText& decoded, bool utf16,
                  bool bigEndian) {
    static std::string again;
    again.clear();
    for (char32_t c : decoded.text) {
        check(isScalar(c), "decoded a non-scalar value");
        if (utf16)
            appendUtf16(again, c, bigEndian);
        else
            text::appendUtf8(again, c);
    }
    const std::size_t validBytes = decoded.valid() ? bytes.size() : decoded.invalidAt;
    check(validBytes <= bytes.size(), "invalid offset past the end");
    check(again == bytes.substr(0, validBytes), "decoding does not round-trip");
}

// The kept text read in small pieces equals the kept text read at once.
void fuzzReading(std::string_view text, std::size_t chunk, std::size_t maxLines) {
    Pieces bytes{text, chunk};
    const std::string kept = wordlist::readLeadingLines(bytes.reader(), maxLines, chunk);
    check(kept == text.substr(0, kept.size()), "kept text is no prefix");
    check(wordlist::splitLines(kept, maxLines) == wordlist::splitLines(text, maxLines),
          "chunked lines differ");

    for (const bool bigEndian : {false, true}) {
        const std::string units =
            wordlist::readLeadingUtf16(Pieces{text, chunk}.reader(), maxLines, bigEndian, chunk);
        const std::string whole = wordlist::readLeadingUtf16(Pieces{text, text.size() + 1}.reader(),
                                                             maxLines, bigEndian, text.size() + 1);
        check(units == whole, "chunked UTF-16 lines differ");
        check(units == text.substr(0, units.size()), "kept UTF-16 text is no prefix");
        check(units.size() % 2 == 0 || units.size() == text.size(), "odd byte kept mid-text");
    }
}

// The whole import over the shared table. A failure leaves the table as it
// was; a success fills it as the rules say.
void fuzzImport(std::string_view file, std::size_t chunk) {
    WordTable& table = sharedTable();
    // The reference reads at once; the import below reads in pieces.
    const wordlist::WordListText kept = wordlist::readWordListText(
        Pieces{file, file.size() + 1}.reader(), MaxLines, file.size() + 1);

    std::optional<std::string> error;
    std::size_t lackingLine = 0;
    char32_t lackingChar = 0;
    std::optional<std::size_t> clozeLine;
    try {
        Pieces reading{file, chunk};
        wordlist::importWordListFrom(table, reading.reader(), "/fuzz.csv", chunk);
    } catch (const wordlist::UnencodableCharacterError& e) {
        error = e.what();
        lackingLine = e.line();
        lackingChar = e.character();
    } catch (const wordlist::UnclosedClozeError& e) {
        error = e.what();
        clozeLine = e.line();
    } catch (const wordlist::ImportError& e) {
        error = e.what();
    }

    using wordlist::TextEncoding;
    if (kept.encoding == TextEncoding::Cp932) {
        check(!error, "a CP932 text was refused");
        checkAndRestore(table, kept.bytes);
        return;
    }

    const bool utf16 = kept.encoding != TextEncoding::Utf8;
    const bool bigEndian = kept.encoding == TextEncoding::Utf16BE;
    const text::DecodedText decoded =
        utf16 ? text::decodeUtf16(kept.bytes, bigEndian ? text::ByteOrder::BigEndian
                                                        : text::ByteOrder::LittleEndian)
              : text::decodeUtf8(kept.bytes);
    checkDecoded(kept.bytes, decoded, utf16, bigEndian);
    // UTF-8 is taken unmarked only when it reads as such; unmarked UTF-16 is
    // told by its first line alone, so a later fault is refused as in marked text.
    check(kept.marked || utf16 || decoded.valid(), "unmarked text taken as invalid UTF-8");
    if (!decoded.valid()) {
        check(error && error->find(utf16 ? "UTF-16 として読めません" : "UTF-8 として読めません") !=
                           std::string::npos,
              "invalid text not refused as such");
        checkAndRestore(table, std::nullopt);
        return;
    }

    // An Anki export loads as its notes: the reference reads those, and
    // errors name the file's lines they came from.
    const bool anki = wordlist::isAnkiExport(decoded.text);
    const wordlist::AnkiWordList notes =
        anki ? wordlist::ankiAsWordList(decoded.text) : wordlist::AnkiWordList{};
    check(clozeLine == notes.unclosedClozeLine, "an unclosed cloze not refused by its line");
    if (clozeLine) {
        checkAndRestore(table, std::nullopt);
        return;
    }
    const std::u32string source = anki ? notes.text : decoded.text;
    // Characters CP932 lacks turned into "?", which cuts the same way; where
    // the import went through, none of them sat in a kept field.
    std::u32string encodable = source;
    bool lacking = false;
    for (char32_t& c : encodable) {
        if (!cp932Has(c)) {
            c = U'?';
            lacking = true;
        }
    }
    // Lines whose third field held such a character.
    std::vector<bool> thirdLacking;
    if (lacking) {
        for (const std::u32string_view line : wordlist::splitLines(source, MaxLines)) {
            const auto fields = wordlist::splitFields(line, 3);
            thirdLacking.push_back(fields.size() >= 3 &&
                                   std::any_of(fields[2].begin(), fields[2].end(),
                                               [](char32_t c) { return !cp932Has(c); }));
        }
    }
    if (error) {
        check(lacking && !cp932Has(lackingChar), "refused a character CP932 has");
        check(error->find("は Shift_JIS で表せません") != std::string::npos, "wrong refusal");
        const auto lines = wordlist::splitLines(source, MaxLines);
        if (anki) {
            const auto note =
                std::find(notes.fileLines.begin(), notes.fileLines.end(), lackingLine);
            check(note != notes.fileLines.end(), "refusal names no note's line");
            lackingLine = static_cast<std::size_t>(note - notes.fileLines.begin()) + 1;
        }
        check(lackingLine >= 1 && lackingLine <= lines.size(), "refusal names no kept line");
        auto fields = wordlist::splitFields(lines[lackingLine - 1]);
        // The third field counts when it was refused as a sentence.
        fields.resize(std::min<std::size_t>(fields.size(), 3));
        check(std::any_of(fields.begin(), fields.end(),
                          [&](const std::u32string& f) {
                              return f.find(lackingChar) != std::u32string::npos;
                          }),
              "refused character is in no kept field");
        checkAndRestore(table, std::nullopt);
        return;
    }
    checkAndRestore(table, text::encodeCp932(encodable), thirdLacking);
}

void fuzzCodec(std::string_view bytes) {
    const std::u32string decoded = text::decodeCp932(bytes);
    std::string encoded;
    try {
        encoded = text::encodeCp932(decoded);
    } catch (const text::EncodeError& e) {
        check(false, e.what());
    }
    check(encoded.size() == bytes.size(), "round trip changed the length");
    check(text::decodeCp932(encoded) == decoded, "round trip changed the text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t chunk = 1 + (data[0] & 0x0F);
    const std::size_t maxLines = (data[0] & 0x80) ? 1999 : (data[0] >> 4);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzzReading(text, chunk, maxLines);
    fuzzImport(text, chunk);
    fuzzCodec(text);
    // Any line as a teacher might have edited it: read, never a crash.
    for (const std::string_view line : wordlist::splitLines(text, 64)) {
        if (const std::optional<quiz::SentenceLine> read = quiz::readSentenceLine(line))
            check(read->before.size() + read->target.size() + read->after.size() <= line.size(),
                  "a sentence line read more than it holds");
    }
    for (const bool bigEndian : {false, true}) {
        const auto order = bigEndian ? text::ByteOrder::BigEndian : text::ByteOrder::LittleEndian;
        checkDecoded(text, text::decodeUtf16(text, order), true, bigEndian);
    }
    const text::DecodedText utf8 = text::decodeUtf8(text);
    checkDecoded(text, utf8, false, false);
    check(text::isNonAsciiUtf8(text) ==
              (utf8.valid() &&
               std::any_of(text.begin(), text.end(), [](char c) { return c & 0x80; })),
          "UTF-8 test disagrees with the decoder");
    return 0;
}
