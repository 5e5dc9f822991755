#include "quiz/QuizSheet.h"

#include "quiz/SentenceQuestion.h"
#include "wordlist/WordTable.h"

#include <charconv>
#include <iterator>
#include <string_view>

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

} // namespace

bool isAnswerHeading(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    const std::size_t last = line.find_last_not_of(' ');
    return line.substr(first, last - first + 1) == AnswerHeading.substr(11);
}

std::vector<std::string> composeQuizSheet(const std::vector<int>& rows, QuizKind kind,
                                          bool withAnswers, const wordlist::WordTable& table,
                                          bool withSentences) {
    const bool reading = kind == QuizKind::Reading;

    std::vector<std::string> lines;
    lines.reserve(4 + 2 * rows.size() + (withAnswers ? 6 + 2 * rows.size() : 0));
    lines.emplace_back(reading ? ReadingTitle : WritingTitle);
    lines.emplace_back();
    lines.emplace_back(NameLine);
    lines.emplace_back();

    int number = 0;
    for (const int row : rows) {
        std::string line =
            questionPart(++number, rowQuestion(table, row, kind, withSentences).question);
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
    for (const int row : rows) {
        const RowQuestion asked = rowQuestion(table, row, kind, withSentences);
        std::string line = questionPart(++number, asked.question);
        line += '[';
        line += asked.answer;
        line += ']';
        padTo(line, AnswerLineWidth);
        lines.push_back(std::move(line));
        lines.emplace_back();
    }
    return lines;
}

} // namespace sorivan::quiz
