#include "wordlist/WordListImport.h"

#include "text/Cp932.h"
#include "wordlist/WordTable.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace sorivan::wordlist {

namespace {

constexpr std::size_t MaxLines = WordTable::LastDataRow - WordTable::FirstDataRow + 1;

// Codes 1 to 32 separate fields; a NUL never reaches here.
bool isBlank(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 1 && b <= 32;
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
};

} // namespace

ImportError::ImportError(const std::filesystem::path& path)
    : std::runtime_error("ファイル " + fullPath(path) + " は開けません") {}

std::vector<std::string_view> splitLines(std::string_view text, std::size_t maxLines) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size() && lines.size() < maxLines) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

std::vector<std::string> splitFields(std::string_view line) {
    // A NUL ends the text, so it ends the line too (and can't stall the loop).
    line = line.substr(0, line.find('\0'));
    const std::size_t n = line.size();
    const auto charLength = [&](std::size_t i) { return text::charLength(line, i); };
    const auto skipBlanks = [&](std::size_t& i) {
        while (i < n && isBlank(line[i]))
            ++i;
    };

    std::vector<std::string> fields;
    std::size_t i = 0;
    skipBlanks(i);
    while (i < n) {
        if (line[i] == '"') {
            std::string value;
            ++i;
            while (i < n) {
                if (line[i] == '"') {
                    if (i + 1 < n && line[i + 1] == '"') {
                        value += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                const std::size_t len = charLength(i);
                value.append(line.substr(i, len));
                i += len;
            }
            fields.push_back(std::move(value));
        } else {
            const std::size_t start = i;
            while (i < n && line[i] != ',' && static_cast<unsigned char>(line[i]) > 32)
                i += charLength(i);
            fields.emplace_back(line.substr(start, i - start));
        }
        skipBlanks(i);
        if (i < n && line[i] == ',') {
            ++i;
            skipBlanks(i);
        }
    }
    return fields;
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

void importWordListText(WordTable& table, std::string_view text) {
    // Everything is cut before the first cell changes.
    std::vector<StagedRow> staged;
    for (std::string_view line : splitLines(text, MaxLines)) {
        std::vector<std::string> fields = splitFields(line);
        StagedRow row;
        if (fields.size() >= 1)
            row.kanji = std::move(fields[0]);
        if (fields.size() >= 2)
            row.reading = std::move(fields[1]);
        staged.push_back(std::move(row));
    }
    int rowNumber = WordTable::FirstDataRow;
    for (StagedRow& row : staged) {
        if (row.kanji)
            table.setCell(WordTable::KanjiCol, rowNumber, std::move(*row.kanji));
        if (row.reading)
            table.setCell(WordTable::ReadingCol, rowNumber, std::move(*row.reading));
        ++rowNumber;
    }
    table.recount();
}

void importWordList(WordTable& table, const std::filesystem::path& path) {
    // Non-blocking open so that a FIFO without a writer can't hang the window.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0)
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
    const std::string text = readLeadingLines(read, MaxLines);
    importWordListText(table, text);
}

} // namespace sorivan::wordlist
