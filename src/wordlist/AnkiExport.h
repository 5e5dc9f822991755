#pragma once
// A word list kept in Anki and exported as text ("Notes in Plain Text"):
// header lines such as #separator:tab, #html:true and #columns:…, fields
// split by the separator (quoted when they hold it), HTML in the fields.
// Such a file loads as its notes: word, reading and sentence, in the order
// of its note columns; headers, tags and markup are left out.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorivan::wordlist {

// True when the text's first line is one of Anki's export headers.
bool isAnkiExport(std::u32string_view text);

struct AnkiWordList {
    // The notes as word-list lines, one a note, each field quoted so that
    // the word list's own rules give them back whole.
    std::u32string text;
    // For each of those lines, the line of the file its note starts on
    // (from 1): headers and notes over several lines make them differ.
    std::vector<std::size_t> fileLines;
    // The file's line of the first note whose cloze {{c1::…}} does not close.
    std::optional<std::size_t> unclosedClozeLine;
};

// The notes of an export. Anki's furigana in a sentence, 図書館[としょかん],
// becomes the ruby mark 図書館《としょかん》 (｜東京《とうきょう》 where the
// base is no run of kanji of its own); a word keeps only its base. A cloze,
// {{c1::学校}} or {{c2::天気::てんき}}, gives its text, without the hint.
AnkiWordList ankiAsWordList(std::u32string_view text);

} // namespace sorivan::wordlist
