#include "quiz/SheetFormat.h"

#include "quiz/QuizInstruction.h"
#include "quiz/SentenceQuestion.h"
#include "text/Cp932.h"

#include <charconv>
#include <iterator>

namespace sorivan::quiz {

namespace {

// The fixed pieces in CP932; widths are in bytes, which the monospaced sheet
// font shows as columns.

// "           小テスト（読み取り）" (31 bytes)
constexpr std::string_view ReadingTitle =
    "           \x8f\xac\x83\x65\x83\x58\x83\x67\x81\x69\x93\xc7\x82\xdd\x8e\xe6\x82\xe8\x81\x6a";
// "           小テスト（書き取り）" (31 bytes)
constexpr std::string_view WritingTitle =
    "           \x8f\xac\x83\x65\x83\x58\x83\x67\x81\x69\x8f\x91\x82\xab\x8e\xe6\x82\xe8\x81\x6a";
// "           小テスト（読み書き）" (31 bytes)
constexpr std::string_view MixedTitle =
    "           \x8f\xac\x83\x65\x83\x58\x83\x67\x81\x69\x93\xc7\x82\xdd\x8f\x91\x82\xab\x81\x6a";
// "                           名前（　　　　　　　　　　　　）" (59 bytes)
constexpr std::string_view NameLine = "                           \x96\xbc\x91\x4f\x81\x69"
                                      "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40"
                                      "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x6a";
// "           [ 解　答 ]" (21 bytes)
constexpr std::string_view AnswerHeading = "           [ \x89\xf0\x81\x40\x93\x9a ]";

constexpr std::string_view Gap = "    ";
constexpr std::string_view AnswerBox = "[                        ]";

constexpr std::size_t QuestionWidth = 30;
constexpr std::size_t AnswerLineWidth = 60;
constexpr std::size_t LineCapacity = 64;

void padTo(std::string& text, std::size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
}

std::string questionPart(int number, const std::string& question) {
    std::string part;
    // Room for the whole line as usually laid out, so it is allocated once.
    part.reserve(LineCapacity);
    // The label is "(%2d)": one space before 1..9, wider from 100 on. Formatted
    // by hand since printf's cost dominates a long sheet.
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    part += '(';
    if (end - digits < 2)
        part += ' ';
    part.append(digits, end);
    part += ')';
    part += question;
    padTo(part, QuestionWidth);
    return part;
}

using View = std::u32string_view;

View trimmed(View s) {
    std::size_t first = 0;
    while (first < s.size() && SheetFormat::isSpace(s[first]))
        ++first;
    std::size_t last = s.size();
    while (last > first && SheetFormat::isSpace(s[last - 1]))
        --last;
    return s.substr(first, last - first);
}

bool allSpaces(View s) {
    return trimmed(s).empty();
}

// "(" number ")" and what follows it; false for any other line.
bool readLabel(View line, std::u32string& number, View& rest) {
    std::size_t i = 0;
    while (i < line.size() && line[i] == U' ')
        ++i;
    if (i >= line.size() || line[i] != U'(')
        return false;
    ++i;
    while (i < line.size() && line[i] == U' ')
        ++i;
    const std::size_t digits = i;
    while (i < line.size() && line[i] >= U'0' && line[i] <= U'9')
        ++i;
    // At most four digits, as the sheet numbers its questions.
    if (i == digits || i - digits > 4 || i >= line.size() || line[i] != U')')
        return false;
    number.assign(line.substr(digits, i - digits));
    rest = line.substr(i + 1);
    return true;
}

// A question line: the question, spaces, and an empty box.
bool readQuestion(View line, SheetQuestion& question) {
    View rest;
    if (!readLabel(line, question.number, rest))
        return false;
    const View body = trimmed(rest);
    if (body.empty() || body.back() != U']')
        return false;
    const std::size_t open = body.rfind(U'[');
    if (open == View::npos || !allSpaces(body.substr(open + 1, body.size() - open - 2)))
        return false;
    question.text.assign(trimmed(body.substr(0, open)));
    return true;
}

// The sentence the question line holds, when it reads back into the same text.
std::optional<SheetSentence> sentenceOf(std::string_view bytes, const SheetQuestion& question) {
    // The teacher may have moved the line in.
    const std::size_t first = bytes.find_first_not_of(' ');
    const std::optional<SentenceLine> line =
        readSentenceLine(bytes.substr(first == std::string_view::npos ? bytes.size() : first));
    if (!line)
        return std::nullopt;
    SheetSentence s{std::u32string(trimmed(text::decodeCp932(line->before))),
                    text::decodeCp932(line->target), text::decodeCp932(line->after)};
    if (allSpaces(s.target))
        return std::nullopt;
    const std::u32string whole = s.before + text::decodeCp932(TargetOpen) + s.target +
                                 text::decodeCp932(TargetClose) + s.after;
    if (whole != question.text)
        return std::nullopt;
    return s;
}

// An answer line: its label, the question as it stands, then "[" answer "]".
struct AnswerLine {
    std::u32string number;
    std::u32string question; // what stands before the answer, trimmed
    std::u32string answer;
};

bool readAnswer(View line, AnswerLine& read) {
    View rest;
    if (!readLabel(line, read.number, rest))
        return false;
    const View body = trimmed(rest);
    if (body.size() < 2 || body.back() != U']')
        return false;
    const std::size_t open = body.rfind(U'[');
    if (open == View::npos)
        return false;
    read.question.assign(trimmed(body.substr(0, open)));
    read.answer.assign(body.substr(open + 1, body.size() - open - 2));
    return true;
}

// The answer in the line for this question, when the line is its own: the
// question's text leads it (so an answer holding "[" is read whole).
std::optional<std::u32string> answerFor(View line, const SheetQuestion& question) {
    std::u32string number;
    View rest;
    if (!readLabel(line, number, rest) || number != question.number)
        return std::nullopt;
    View body = trimmed(rest);
    if (body.substr(0, question.text.size()) != question.text)
        return std::nullopt;
    body = trimmed(body.substr(question.text.size()));
    if (body.size() < 2 || body.front() != U'[' || body.back() != U']')
        return std::nullopt;
    return std::u32string(body.substr(1, body.size() - 2));
}

// "一　…" or "二　…": a mixed sheet's part heading, with its instruction.
bool readPart(View line, QuizKind& part, std::u32string& instruction) {
    const View s = trimmed(line);
    if (s.size() < 3 || (s[0] != U'一' && s[0] != U'二') || !SheetFormat::isSpace(s[1]))
        return false;
    part = s[0] == U'一' ? QuizKind::Reading : QuizKind::Writing;
    instruction.assign(trimmed(s.substr(1)));
    return !instruction.empty();
}

bool isNameLine(View line) {
    View s = trimmed(line);
    if (s.substr(0, 2) != U"名前")
        return false;
    s = s.substr(2);
    if (s.empty())
        return true;
    return s.size() >= 2 && s.front() == U'（' && s.back() == U'）' &&
           allSpaces(s.substr(1, s.size() - 2));
}

// The made quiz's question of this number, when the line still shows it.
const QuizItem* madeItem(const SheetQuestion& question, const std::vector<QuizItem>& made) {
    std::size_t number = 0;
    for (const char32_t c : question.number)
        number = number * 10 + static_cast<std::size_t>(c - U'0');
    if (number < 1 || number > made.size())
        return nullptr;
    const QuizItem& item = made[number - 1];
    return trimmed(text::decodeCp932(item.question)) == question.text ? &item : nullptr;
}

// Gives the answer line to its question: the one of its number whose text
// it repeats, else the first of its number still without an answer, so an
// answer still goes to its question when either line was edited.
bool takeAnswer(View line, std::vector<SheetEntry>& entries, std::vector<bool>& answered) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind != SheetEntry::Kind::Question || answered[i])
            continue;
        if (auto answer = answerFor(line, entries[i].question)) {
            entries[i].question.answer = std::move(answer);
            answered[i] = true;
            return true;
        }
    }
    AnswerLine read;
    if (!readAnswer(line, read))
        return false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind != SheetEntry::Kind::Question || answered[i] ||
            entries[i].question.number != read.number)
            continue;
        entries[i].question.answer = std::move(read.answer);
        answered[i] = true;
        return true;
    }
    return false;
}

} // namespace

std::vector<std::string> SheetFormat::compose(const std::vector<QuizItem>& items, QuizKind kind,
                                              bool withAnswers) {
    std::vector<std::string> lines;
    lines.reserve(4 + 2 * items.size() + (withAnswers ? 6 + 2 * items.size() : 0));
    lines.emplace_back(kind == QuizKind::Reading ? ReadingTitle
                       : kind == QuizKind::Mixed ? MixedTitle
                                                 : WritingTitle);
    lines.emplace_back();
    lines.emplace_back(NameLine);
    lines.emplace_back();

    int number = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QuizItem& item = items[i];
        if (kind == QuizKind::Mixed && (i == 0 || items[i - 1].kind != item.kind)) {
            // The part's instruction names the side line when any of its
            // questions is a sentence.
            bool sentences = false;
            for (std::size_t j = i; j < items.size() && items[j].kind == item.kind; ++j)
                sentences =
                    sentences || text::decodeCp932(items[j].question).find(U'〔') != View::npos;
            lines.push_back(
                partHeading(item.kind, text::encodeCp932(instructionFor(item.kind, sentences))));
            lines.emplace_back();
        }
        std::string line = questionPart(++number, item.question);
        line += Gap;
        line += AnswerBox;
        lines.push_back(std::move(line));
        lines.emplace_back();
    }

    if (!withAnswers)
        return lines;

    lines.insert(lines.end(), 4, std::string());
    lines.emplace_back(AnswerHeading);
    lines.emplace_back();

    number = 0;
    for (const QuizItem& item : items) {
        std::string line = questionPart(++number, item.question);
        line += '[';
        line += item.answer;
        line += ']';
        padTo(line, AnswerLineWidth);
        lines.push_back(std::move(line));
        lines.emplace_back();
    }
    return lines;
}

std::string SheetFormat::partHeading(QuizKind part, std::string_view instruction) {
    // 一 or 二, then an ideographic space.
    std::string line(part == QuizKind::Writing ? "\x93\xf1\x81\x40" : "\x88\xea\x81\x40");
    line += instruction;
    return line;
}

bool SheetFormat::isAnswerHeading(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    const std::size_t last = line.find_last_not_of(' ');
    return line.substr(first, last - first + 1) == AnswerHeading.substr(11);
}

bool SheetFormat::isSpace(char32_t c) {
    return c == U' ' || c == U'\u3000' || c == U'\t';
}

SheetStructure SheetFormat::parse(const std::vector<std::string>& lines,
                                  const std::vector<QuizItem>& made) {
    SheetStructure sheet;
    bool titled = false;
    bool named = false;
    bool asked = false;
    std::vector<bool> answered;
    std::optional<QuizKind> part; // the part the questions stand in
    for (const std::string& bytes : lines) {
        const std::u32string line = text::decodeCp932(bytes);
        if (allSpaces(line))
            continue;
        if (sheet.answerHeading) {
            if (!takeAnswer(line, sheet.entries, answered))
                sheet.answerNotes.emplace_back(trimmed(line));
            continue;
        }
        if (isAnswerHeading(bytes)) {
            sheet.answerHeading = true;
            answered.assign(sheet.entries.size(), false);
            continue;
        }
        SheetEntry entry;
        if (!named && isNameLine(line)) {
            entry.kind = SheetEntry::Kind::NameBox;
            named = true;
        } else if (readQuestion(line, entry.question)) {
            entry.kind = SheetEntry::Kind::Question;
            entry.question.sentence = sentenceOf(bytes, entry.question);
            entry.question.kind = part;
            asked = true;
        } else if (titled && readPart(line, entry.part, entry.text)) {
            entry.kind = SheetEntry::Kind::Part;
            part = entry.part;
        } else if (!titled && !named && !asked) {
            // The title is what stands first, unless that is another part.
            entry.kind = SheetEntry::Kind::Title;
            entry.text.assign(trimmed(line));
        } else {
            entry.text.assign(trimmed(line));
        }
        titled = true;
        sheet.entries.push_back(std::move(entry));
    }

    // A sheet of questions keeps its header whichever of its lines went.
    if (asked) {
        auto& entries = sheet.entries;
        if (entries.front().kind != SheetEntry::Kind::Title) {
            SheetEntry title;
            title.kind = SheetEntry::Kind::Title;
            entries.insert(entries.begin(), std::move(title));
        }
        if (!named) {
            SheetEntry name;
            name.kind = SheetEntry::Kind::NameBox;
            entries.insert(entries.begin() + 1, std::move(name));
        }
    }

    // The made quiz knows the answers of the questions still as it asked
    // them, whether or not the text has its key.
    if (!made.empty())
        for (SheetEntry& entry : sheet.entries)
            if (entry.kind == SheetEntry::Kind::Question && !entry.question.answer)
                if (const QuizItem* item = madeItem(entry.question, made))
                    entry.question.answer = text::decodeCp932(item->answer);
    return sheet;
}

} // namespace sorivan::quiz
