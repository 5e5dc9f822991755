#pragma once
// The quiz sheet's text, both ways: the CP932 lines a made quiz is laid out
// as (widths in bytes, for a monospaced font), and those lines read back into
// the parts a fresh sheet has, by the shape of each line, whatever the
// teacher edited: title, name line, questions, answer heading, answers.
// Whatever else was typed stays as notes where it stands, so nothing is
// dropped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorivan::quiz {

enum class QuizKind {
    Reading, // shows the kanji, asks for the reading
    Writing, // shows the reading, asks for the kanji
    // Reading questions first, then writing ones, each part with its own
    // instruction; a question itself is always one of the other two.
    Mixed,
};

// The kind's name in UTF-8, as the windows and the history's lists write it:
// "読み取り", "書き取り" or "読み書き".
constexpr const char* kindLabel(QuizKind kind) {
    return kind == QuizKind::Writing ? "書き取り"
           : kind == QuizKind::Mixed ? "読み書き"
                                     : "読み取り";
}

// One question of a made quiz as it was asked, in CP932: what the sheet
// shows and what the key gives.
struct QuizItem {
    std::string question;
    std::string answer;
    QuizKind kind = QuizKind::Reading; // Reading or Writing
};

// A sentence question's text taken apart at its marked target.
struct SheetSentence {
    std::u32string before;
    std::u32string target; // between the marks, without them; never empty
    std::u32string after;
};

struct SheetQuestion {
    std::u32string number; // the digits as written
    std::u32string text;   // may be empty (an empty cell)
    // When the text is a sentence whose one mark still pairs; otherwise the
    // text is shown as written.
    std::optional<SheetSentence> sentence;
    // From the answer line with this number, else from the made quiz when
    // the line still shows its question; none when neither is known.
    std::optional<std::u32string> answer;
    // The kind of the part it stands in; none on a sheet without parts.
    std::optional<QuizKind> kind;
};

struct SheetEntry {
    // Part: the heading of a mixed sheet's part, "一　" (reading) or "二　"
    // (writing) and its instruction.
    enum class Kind { Title, NameBox, Question, Note, Part };
    Kind kind = Kind::Note;
    // Title, Note: the line without its outer spaces; Part: its instruction,
    // without the part's numeral.
    std::u32string text;
    SheetQuestion question;
    QuizKind part = QuizKind::Reading; // Part: what its questions ask
};

struct SheetStructure {
    // The lines before the answer heading, in order; empty lines left out.
    // A sheet with questions always has its title (maybe empty) and its
    // name line, first and in that order, so its header keeps its boxes.
    std::vector<SheetEntry> entries;
    bool answerHeading = false;
    // After the heading: the lines that gave no question its answer.
    std::vector<std::u32string> answerNotes;
};

class SheetFormat {
public:
    // The sheet's lines without line ends, in order. A mixed sheet heads
    // each kind's run of questions with its part's line (partHeading).
    static std::vector<std::string> compose(const std::vector<QuizItem>& items, QuizKind kind,
                                            bool withAnswers);

    // "一　次の漢字の読みをひらがなで書きなさい。" in CP932: the numeral of the
    // part (一 reading, 二 writing), an ideographic space, the instruction.
    static std::string partHeading(QuizKind part, std::string_view instruction);

    // Lines in CP932 without line ends, as a view holds them; made is the
    // quiz they were composed from, or empty when it is not known.
    static SheetStructure parse(const std::vector<std::string>& lines,
                                const std::vector<QuizItem>& made = {});

    // True for the line that starts a sheet's answers, whatever spaces stand
    // around its text (the teacher may have moved it).
    static bool isAnswerHeading(std::string_view line);

    // U+0020, U+3000 and TAB: what separates, never placed.
    static bool isSpace(char32_t c);
};

} // namespace sorivan::quiz
