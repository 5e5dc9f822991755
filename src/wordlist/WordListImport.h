#pragma once
// Reads a word-list file (CP932, UTF-8 or UTF-16) into the word table.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorivan::wordlist {

class WordTable;

// "ファイル %s は開けません" (UTF-8) with the full path; the base of every
// import failure, each of which leaves the table unchanged.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const std::filesystem::path& path);

protected:
    struct Message {
        std::string text;
    };
    explicit ImportError(Message message);
};

// A file marked as UTF-8 or UTF-16 whose bytes are not valid in it:
// "ファイル %s の %d 行目は UTF-8 として読めません" (or UTF-16).
class MalformedTextError : public ImportError {
public:
    MalformedTextError(const std::filesystem::path& path, std::size_t line, bool utf16);
    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

// A character that CP932 cannot hold in a field the import keeps:
// "ファイル %s の %d 行目の「%s」は Shift_JIS で表せません".
class UnencodableCharacterError : public ImportError {
public:
    UnencodableCharacterError(const std::filesystem::path& path, std::size_t line,
                              char32_t character);
    std::size_t line() const { return line_; }
    char32_t character() const { return character_; }

private:
    std::size_t line_;
    char32_t character_;
};

// A note of an Anki export whose cloze does not close:
// "ファイル %s の %d 行目の穴埋め {{c1::…}} が閉じていません".
class UnclosedClozeError : public ImportError {
public:
    UnclosedClozeError(const std::filesystem::path& path, std::size_t line);
    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

// What a load found in the lines' third fields. Rows whose third field is
// Japanese but no sentence were probably meant as sentences; a list without
// any sentence is not worth a word about them.
struct ImportReport {
    int sentences = 0;                // lines whose third field became a sentence
    std::vector<int> missingWordRows; // Japanese text without the row's word
    std::vector<int> badMarkRows;     // a mark unclosed, or with an empty target or reading
    std::vector<int> otherTargetRows; // a mark whose target is not the row's word
    std::vector<int> sheetMarkRows;   // the text sheet's own 〔 〕 in the sentence
    std::vector<int> badRubyRows;     // a ruby mark unclosed, without base or kana
    // Sentences kept whose target the teacher may want to mark: the word
    // stands more than once, or only inside a longer run of kanji.
    std::vector<int> repeatedWordRows;
    std::vector<int> inCompoundRows;
    std::size_t linesNotRead = 0; // lines holding anything past the last row, left out

    bool hasDoubtfulRows() const {
        return sentences > 0 &&
               (!missingWordRows.empty() || !badMarkRows.empty() || !otherTargetRows.empty() ||
                !sheetMarkRows.empty() || !badRubyRows.empty() || !repeatedWordRows.empty() ||
                !inCompoundRows.empty());
    }
};

// What the window's box after a load says (UTF-8), and the batch too: the
// rows of hasDoubtfulRows(), by reason, a long list cut short.
std::string doubtfulRowsMessage(const ImportReport& report);

// What the window and the batch tell after a load that left lines out
// (UTF-8); empty when it read them all.
std::string linesNotReadMessage(const ImportReport& report);

// Reads the file and writes its first 1999 lines into rows 1..1999, then
// recounts. A line's third field becomes its row's sentence when it is one
// (ExampleSentence.h); any other field after the second is not kept. Only a
// regular file is read. On failure throws ImportError (or one derived from
// it) and leaves the table unchanged. The lines past 1999 are counted, not
// read.
ImportReport importWordList(WordTable& table, const std::filesystem::path& path);

} // namespace sorivan::wordlist
