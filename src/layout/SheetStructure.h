#pragma once
// The quiz text as it stands, read back into the parts a fresh sheet has:
// title, name line, questions, answer heading, answers. Whatever else the
// teacher typed stays as notes where it stands, so nothing is dropped.

#include <optional>
#include <string>
#include <vector>

namespace sorivan::layout {

struct SheetQuestion {
    std::u32string number; // the digits as written
    std::u32string text;   // may be empty (an empty cell)
    // From the answer line with the same number and question; none when no
    // such line exists.
    std::optional<std::u32string> answer;
};

struct SheetEntry {
    enum class Kind { Title, NameBox, Question, Note };
    Kind kind = Kind::Note;
    std::u32string text; // Title, Note: the line without its outer spaces
    SheetQuestion question;
};

struct SheetStructure {
    // The lines before the answer heading, in order; empty lines left out.
    std::vector<SheetEntry> entries;
    bool answerHeading = false;
    // After the heading: the lines that gave no question its answer.
    std::vector<std::u32string> answerNotes;
};

// Lines in CP932 without line ends, as the view holds them.
SheetStructure readSheetStructure(const std::vector<std::string>& lines);

// U+0020, U+3000 and TAB: what separates, never placed.
bool isSheetSpace(char32_t c);

} // namespace sorivan::layout
