#include "wordlist/WordListImportDetail.h"

#include "text/Cp932.h"
#include "text/TextLines.h"
#include "text/UnicodeText.h"
#include "wordlist/AnkiExport.h"
#include "wordlist/ExampleSentence.h"
#include "wordlist/WordListText.h"
#include "wordlist/WordTable.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace sorivan::wordlist {

namespace {

constexpr std::size_t MaxLines = WordTable::LastDataRow - WordTable::FirstDataRow + 1;

// Code of a unit: a byte of CP932 text or a code point.
constexpr char32_t code(char c) {
    return static_cast<unsigned char>(c);
}
constexpr char32_t code(char32_t c) {
    return c;
}

// Codes 1 to 32 separate fields; a NUL never reaches here.
template <typename Char> bool isBlank(Char c) {
    return code(c) >= 1 && code(c) <= 32;
}

// Units of the character at line[pos]: a CP932 lead byte takes the byte
// after it; a code point is always whole.
std::size_t unitsAt(std::string_view line, std::size_t pos) {
    return text::charLength(line, pos);
}
std::size_t unitsAt(std::u32string_view, std::size_t) {
    return 1;
}

std::string fullPath(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).string();
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

struct StagedRow {
    std::optional<std::string> kanji;
    std::optional<std::string> reading;
    std::optional<std::string> third; // the sentence, when it is one

    // Takes the line's next field; true while one is still wanted. Only the
    // first three fields are looked at, so the rest is never cut.
    bool take(std::string field) {
        (!kanji ? kanji : !reading ? reading : third) = std::move(field);
        return !third;
    }
};

} // namespace

ImportError::ImportError(const std::filesystem::path& path)
    : std::runtime_error("ファイル " + fullPath(path) + " は開けません") {}

ImportError::ImportError(Message message) : std::runtime_error(message.text) {}

namespace {

// Characters that show nothing in a message box are named by their code.
bool isInvisible(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
           (c >= 0xFFF0 && c <= 0xFFFF) || (c & 0xFFFE) == 0xFFFE;
}

std::string shown(char32_t c) {
    if (isInvisible(c)) {
        static constexpr char Digits[] = "0123456789ABCDEF";
        std::string hex;
        for (char32_t v = c; v != 0 || hex.size() < 4; v >>= 4)
            hex.insert(hex.begin(), Digits[v & 0xF]);
        return "U+" + hex;
    }
    std::string out;
    text::appendUtf8(out, c);
    return out;
}

} // namespace

MalformedTextError::MalformedTextError(const std::filesystem::path& path, std::size_t line,
                                       bool utf16)
    : ImportError(Message{"ファイル " + fullPath(path) + " の " + std::to_string(line) +
                          " 行目は " + (utf16 ? "UTF-16" : "UTF-8") + " として読めません"}),
      line_(line) {}

UnencodableCharacterError::UnencodableCharacterError(const std::filesystem::path& path,
                                                     std::size_t line, char32_t character)
    : ImportError(Message{"ファイル " + fullPath(path) + " の " + std::to_string(line) +
                          " 行目の「" + shown(character) + "」は Shift_JIS で表せません"}),
      line_(line), character_(character) {}

UnclosedClozeError::UnclosedClozeError(const std::filesystem::path& path, std::size_t line)
    : ImportError(Message{"ファイル " + fullPath(path) + " の " + std::to_string(line) +
                          " 行目の穴埋め {{c1::…}} が閉じていません"}),
      line_(line) {}

namespace {

// Hands the line's fields to take(value), left to right, while take asks
// for more. The fields before any given one never depend on what follows it,
// so stopping early gives the same first fields as cutting the whole line.
template <typename Char, typename Take>
void cutFields(std::basic_string_view<Char> line, Take take) {
    constexpr Char Quote('"');
    constexpr Char Comma(',');
    // A NUL ends the text, so it ends the line too (and can't stall the loop).
    line = line.substr(0, line.find(Char(0)));
    const std::size_t n = line.size();
    const auto skipBlanks = [&](std::size_t& i) {
        while (i < n && isBlank(line[i]))
            ++i;
    };

    std::size_t i = 0;
    skipBlanks(i);
    bool more = true;
    int index = 0;
    while (more && i < n) {
        // The third field, the sentence, is ours: unquoted, it keeps its
        // spaces, as spreadsheets write it, up to a comma, a TAB or the end.
        const bool sentence = index++ == 2;
        if (line[i] == Quote) {
            std::basic_string<Char> value;
            ++i;
            while (i < n) {
                if (line[i] == Quote) {
                    if (i + 1 < n && line[i + 1] == Quote) {
                        value += Quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                const std::size_t len = unitsAt(line, i);
                value.append(line.substr(i, len));
                i += len;
            }
            more = take(std::move(value));
        } else {
            const std::size_t start = i;
            std::size_t end = i;
            while (i < n && line[i] != Comma &&
                   (code(line[i]) > 32 || (sentence && code(line[i]) == 32))) {
                const std::size_t length = unitsAt(line, i);
                const bool space = length == 1 && code(line[i]) == 32;
                i += length;
                if (!space)
                    end = i; // spaces at its end are no part of it
            }
            more = take(std::basic_string<Char>(line.substr(start, end - start)));
        }
        skipBlanks(i);
        if (i < n && line[i] == Comma) {
            ++i;
            skipBlanks(i);
        }
    }
}

template <typename Char>
std::vector<std::basic_string<Char>> cutFields(std::basic_string_view<Char> line,
                                               std::size_t maxFields) {
    std::vector<std::basic_string<Char>> fields;
    if (maxFields == 0)
        return fields;
    cutFields(line, [&](std::basic_string<Char> value) {
        fields.push_back(std::move(value));
        return fields.size() < maxFields;
    });
    return fields;
}

} // namespace

// The import's text ends at its first NUL.
std::vector<std::string_view> splitLines(std::string_view text, std::size_t maxLines) {
    return text::splitLines(text.substr(0, text.find('\0')), maxLines);
}

std::vector<std::u32string_view> splitLines(std::u32string_view text, std::size_t maxLines) {
    return text::splitLines(text.substr(0, text.find(U'\0')), maxLines);
}

std::vector<std::string> splitFields(std::string_view line, std::size_t maxFields) {
    return cutFields(line, maxFields);
}

std::vector<std::u32string> splitFields(std::u32string_view line, std::size_t maxFields) {
    return cutFields(line, maxFields);
}

std::string readLeadingLines(const ByteReader& read, std::size_t maxLines, std::size_t chunkSize) {
    std::string text;
    if (maxLines == 0)
        return text;
    std::string chunk(chunkSize == 0 ? 1 : chunkSize, '\0');
    std::size_t breaks = 0;
    // A CR may end one chunk and its LF begin the next: still one break.
    bool afterCr = false;
    for (;;) {
        const std::size_t got = read(chunk.data(), chunk.size());
        if (got == 0)
            return text;
        for (std::size_t i = 0; i < got; ++i) {
            const char c = chunk[i];
            if (c == '\0') {
                text.append(chunk, 0, i);
                return text;
            }
            const bool isBreak = c == '\r' || (c == '\n' && !afterCr);
            afterCr = c == '\r';
            if (isBreak && ++breaks == maxLines) {
                text.append(chunk, 0, i + 1);
                return text;
            }
        }
        text.append(chunk, 0, got);
    }
}

namespace {

std::vector<StagedRow> stageCp932(std::string_view text) {
    const std::vector<std::string_view> lines = splitLines(text, MaxLines);
    std::vector<StagedRow> staged(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k)
        cutFields(lines[k], [&](std::string field) { return staged[k].take(std::move(field)); });
    return staged;
}

// A third field that CP932 can't hold stops the import only when it would
// be kept, as a sentence; a gloss with an accent is dropped as before. The
// characters CP932 lacks stand as NULs while it is judged: no word holds one.
std::string encodeThirdField(std::u32string_view field, std::string_view kanji,
                             std::string_view reading, const std::filesystem::path& path,
                             std::size_t lineNumber) {
    if (std::none_of(field.begin(), field.end(), text::isByteEscape))
        if (std::optional<std::string> encoded = text::tryEncodeCp932(field))
            return std::move(*encoded);
    std::string bytes;
    std::optional<char32_t> lacking;
    for (const char32_t c : field) {
        std::optional<std::string> one;
        if (!text::isByteEscape(c))
            one = text::tryEncodeCp932(std::u32string_view(&c, 1));
        if (!one && !lacking)
            lacking = c;
        bytes += one ? *one : std::string(1, '\0');
    }
    if (readExampleSentence(bytes, kanji, reading).verdict == SentenceVerdict::Sentence)
        throw UnencodableCharacterError(path, lineNumber, *lacking);
    return bytes; // judged again with the rest, and dropped as no sentence
}

// Each kept field encoded on its own, so a character CP932 lacks stops the
// import only where it would reach a cell. The escapes of decodeCp932 stand
// for raw bytes and have no place in decoded text: they count as lacking too.
std::vector<StagedRow> stageUnicodeByField(std::u32string_view text,
                                           const std::filesystem::path& path,
                                           const std::vector<std::size_t>& fileLines) {
    const std::vector<std::u32string_view> lines = splitLines(text, MaxLines);
    std::vector<StagedRow> staged(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::size_t lineNumber = k < fileLines.size() ? fileLines[k] : k + 1;
        cutFields(lines[k], [&](const std::u32string& field) {
            StagedRow& row = staged[k];
            if (row.kanji && row.reading)
                return row.take(
                    encodeThirdField(field, *row.kanji, *row.reading, path, lineNumber));
            for (char32_t c : field)
                if (text::isByteEscape(c))
                    throw UnencodableCharacterError(path, lineNumber, c);
            std::size_t refused = 0;
            std::optional<std::string> encoded = text::tryEncodeCp932(field, &refused);
            if (!encoded)
                throw UnencodableCharacterError(path, lineNumber, field[refused]);
            return row.take(std::move(*encoded));
        });
    }
    return staged;
}

// Keeps the third field only when it is a sentence for the line's word.
std::string judgeThird(const StagedRow& row, int rowNumber, ImportReport& report) {
    if (!row.third || row.third->empty())
        return {};
    const SentenceCheck check = readExampleSentence(*row.third, *row.kanji, *row.reading);
    switch (check.verdict) {
    case SentenceVerdict::Sentence:
        ++report.sentences;
        if (check.choice == TargetChoice::Repeated)
            report.repeatedWordRows.push_back(rowNumber);
        else if (check.choice == TargetChoice::InCompound)
            report.inCompoundRows.push_back(rowNumber);
        return *row.third;
    case SentenceVerdict::MissingWord:
        report.missingWordRows.push_back(rowNumber);
        break;
    case SentenceVerdict::BadMark:
        report.badMarkRows.push_back(rowNumber);
        break;
    case SentenceVerdict::OtherTarget:
        report.otherTargetRows.push_back(rowNumber);
        break;
    case SentenceVerdict::SheetMark:
        report.sheetMarkRows.push_back(rowNumber);
        break;
    case SentenceVerdict::BadRuby:
        report.badRubyRows.push_back(rowNumber);
        break;
    case SentenceVerdict::NotJapanese:
        break;
    }
    return {};
}

ImportReport applyStaged(WordTable& table, std::vector<StagedRow>& staged) {
    ImportReport report;
    int rowNumber = WordTable::FirstDataRow;
    for (StagedRow& row : staged) {
        if (row.kanji) {
            std::string sentence = judgeThird(row, rowNumber, report);
            // Writing the kanji drops the row's old sentence.
            table.setCell(WordTable::KanjiCol, rowNumber, std::move(*row.kanji));
            table.setSentence(rowNumber, std::move(sentence));
        }
        if (row.reading)
            table.setCell(WordTable::ReadingCol, rowNumber, std::move(*row.reading));
        ++rowNumber;
    }
    table.recount();
    return report;
}

// Line of the text's end, from 1, by the line rules.
std::size_t lineAtEnd(std::u32string_view text) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == U'\r' || (text[i] == U'\n' && (i == 0 || text[i - 1] != U'\r')))
            ++line;
    return line;
}

} // namespace

ImportReport importWordListText(WordTable& table, std::string_view text) {
    // Everything is cut before the first cell changes.
    std::vector<StagedRow> staged = stageCp932(text);
    return applyStaged(table, staged);
}

ImportReport importWordListUnicode(WordTable& table, std::u32string_view text,
                                   const std::filesystem::path& path,
                                   const std::vector<std::size_t>& fileLines) {
    // Separators and quotes are ASCII, which CP932 keeps as they are, and no
    // other character encodes to a separator or a lone lead byte: encoding
    // first and cutting then gives the cells that cutting first would. So
    // the whole text goes through the encoder in one call, and only a text
    // it refuses is cut first to find out whether a kept field holds the
    // character.
    std::optional<std::string> encoded;
    if (std::none_of(text.begin(), text.end(), text::isByteEscape))
        encoded = text::tryEncodeCp932(text);
    std::vector<StagedRow> staged =
        encoded ? stageCp932(*encoded) : stageUnicodeByField(text, path, fileLines);
    return applyStaged(table, staged);
}

ImportReport importWordListFrom(WordTable& table, const ByteReader& read,
                                const std::filesystem::path& path, std::size_t chunkSize) {
    const WordListText kept = readWordListText(read, MaxLines, chunkSize);
    if (kept.encoding == TextEncoding::Cp932)
        return importWordListText(table, kept.bytes);
    const bool utf16 = kept.encoding != TextEncoding::Utf8;
    const text::DecodedText decoded =
        utf16 ? text::decodeUtf16(kept.bytes, kept.encoding == TextEncoding::Utf16BE
                                                  ? text::ByteOrder::BigEndian
                                                  : text::ByteOrder::LittleEndian)
              : text::decodeUtf8(kept.bytes);
    if (!decoded.valid())
        throw MalformedTextError(path, lineAtEnd(decoded.text), utf16);
    if (isAnkiExport(decoded.text)) {
        const AnkiWordList notes = ankiAsWordList(decoded.text);
        if (notes.unclosedClozeLine)
            throw UnclosedClozeError(path, *notes.unclosedClozeLine);
        return importWordListUnicode(table, notes.text, path, notes.fileLines);
    }
    return importWordListUnicode(table, decoded.text, path);
}

namespace {

std::string rowNumbers(const std::vector<int>& rows) {
    constexpr std::size_t MostListed = 20;
    std::string text;
    for (std::size_t i = 0; i < rows.size() && i < MostListed; ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(rows[i]);
    if (rows.size() > MostListed)
        text += " ほか " + std::to_string(rows.size() - MostListed) + " 行";
    return text;
}

} // namespace

std::string doubtfulRowsMessage(const ImportReport& report) {
    std::string skipped;
    const auto add = [](std::string& text, const char* reason, const std::vector<int>& rows) {
        if (!rows.empty())
            text += std::string("\n") + reason + rowNumbers(rows);
    };
    add(skipped, "例文に問題の語がない行: ", report.missingWordRows);
    add(skipped, "例文の印 [語|よみ] が閉じていないか空の行: ", report.badMarkRows);
    add(skipped, "例文の印 [ ] の語が問題の語と合わない行: ", report.otherTargetRows);
    add(skipped, "例文に〔 〕がある行: ", report.sheetMarkRows);
    add(skipped,
        "ルビの印《よみ》が閉じていないか、親字かかなのよみがない行: ", report.badRubyRows);
    std::string chosen;
    add(chosen, "例文に問題の語が2回以上ある行: ", report.repeatedWordRows);
    add(chosen, "問題の語が熟語の中にしかない行: ", report.inCompoundRows);
    std::string text;
    if (!skipped.empty())
        text = "次の行の3列目は例文として読めないため、語だけで出題します。" + skipped;
    if (!chosen.empty())
        text += std::string(text.empty() ? "" : "\n") +
                "次の行は例文の最初の語を出題します。出題する語は印 [語] で選べます。" + chosen;
    return text;
}

std::string linesNotReadMessage(const ImportReport& report) {
    if (report.linesNotRead == 0)
        return {};
    return "単語リストは " + std::to_string(MaxLines) + " 行までしか読み込めないため、残りの " +
           std::to_string(report.linesNotRead) + " 行は読み込んでいません。";
}

namespace {

// The lines after the first maxLines that hold anything, by the import's
// line rules in 1- or 2-byte units, up to the text's first NUL.
std::size_t linesPast(const ByteReader& read, std::size_t maxLines, TextEncoding encoding) {
    const bool utf16 = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
    const bool bigEndian = encoding == TextEncoding::Utf16BE;
    std::string chunk(64 * 1024, '\0');
    std::string odd; // a unit split between two chunks
    std::size_t line = 1;
    std::size_t past = 0;
    bool filled = false;
    bool afterCr = false;
    const auto endLine = [&] {
        if (line > maxLines && filled)
            ++past;
        ++line;
        filled = false;
    };
    for (;;) {
        const std::size_t got = read(chunk.data(), chunk.size());
        if (got == 0)
            break;
        std::string_view bytes(chunk.data(), got);
        std::string joined;
        if (!odd.empty()) {
            joined = odd + std::string(bytes);
            bytes = joined;
            odd.clear();
        }
        const std::size_t unit = utf16 ? 2 : 1;
        const std::size_t whole = bytes.size() / unit * unit;
        odd = std::string(bytes.substr(whole));
        for (std::size_t i = 0; i < whole; i += unit) {
            const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
            const unsigned c = !utf16      ? byte(i)
                               : bigEndian ? byte(i) << 8 | byte(i + 1)
                                           : byte(i + 1) << 8 | byte(i);
            if (c == 0) {
                endLine();
                return past;
            }
            if (c == '\r' || (c == '\n' && !afterCr))
                endLine();
            else if (c != '\n')
                filled = true;
            afterCr = c == '\r';
        }
    }
    endLine();
    return past;
}

} // namespace

ImportReport importWordList(WordTable& table, const std::filesystem::path& path) {
    // Only a regular file is a word list. A FIFO, a device or a socket is
    // refused before it is opened, so that none can block or be disturbed;
    // the check after opening closes the gap between the two.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        throw ImportError(path);
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0)
        throw ImportError(path);
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw ImportError(path);
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) < 0)
        throw ImportError(path);

    const ByteReader read = [&](char* buffer, std::size_t size) -> std::size_t {
        for (;;) {
            const ssize_t got = ::read(file.get(), buffer, size);
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR)
                throw ImportError(path);
        }
    };
    ImportReport report = importWordListFrom(table, read, path);
    // Counted from the start again: the import read only what it kept. The
    // table holds the list by now, so a failure here only leaves the count.
    try {
        if (::lseek(file.get(), 0, SEEK_SET) == 0) {
            const TextEncoding encoding = readWordListText(read, 1).encoding;
            if (::lseek(file.get(), 0, SEEK_SET) == 0)
                report.linesNotRead = linesPast(read, MaxLines, encoding);
        }
    } catch (const ImportError&) {
    }
    return report;
}

} // namespace sorivan::wordlist
