#pragma once
// A word list kept in Anki and exported as text ("Notes in Plain Text"):
// header lines such as #separator:tab, #html:true and #columns:…, fields
// split by the separator (quoted when they hold it), HTML in the fields.
// Such a file loads as its notes: word, reading and sentence, in the order
// of its note columns; headers, tags and markup are left out.

#include <string>
#include <string_view>

namespace sorivan::wordlist {

// True when the text's first line is one of Anki's export headers.
bool isAnkiExport(std::u32string_view text);

// The notes as word-list lines, one a note, each field quoted so that the
// word list's own rules give them back whole. Anki's furigana in a
// sentence, 図書館[としょかん], becomes the ruby mark 図書館《としょかん》.
std::u32string ankiAsWordList(std::u32string_view text);

} // namespace sorivan::wordlist
