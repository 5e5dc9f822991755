/*
 * Makes versions of a quiz by reordering its drawn questions. versionOrders builds one random
 * cycle over the places from the quiz's start alone, and gives each version a power of it.
 * makeVersions applies these orders to items and rows, keeping a mixed quiz's reading and writing
 * parts apart, then composes and stamps each sheet. editedQuiz accepts a teacher's sheet only if
 * it reorders the questions or changes the title. It then rebuilds the quiz in that order for
 * makeVersions.
 */
#include "quiz/QuizVersions.h"

#include "quiz/RandomGenerator.h"
#include "quiz/SheetStamp.h"

#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>

namespace sorivan::quiz {

namespace {

// Keeps the versions' cycle apart from the quiz's own draws from start.
constexpr std::uint32_t VersionStream = 0x9e3779b9u;

} // namespace

std::vector<std::vector<std::size_t>> versionOrders(std::size_t questions, int versions,
                                                    std::uint32_t start) {
    // With 0 or 1 questions the shuffle below does nothing, and every order is the identity.
    if (versions < 1 || versions > MostVersions)
        throw std::invalid_argument("versions must be 1 to " + std::to_string(MostVersions));
    // Sattolo's shuffle gives one cycle through every place: its powers
    // below the count of questions move every question.
    std::vector<std::size_t> cycle(questions);
    std::iota(cycle.begin(), cycle.end(), std::size_t{0});
    RandomGenerator random(start ^ VersionStream);
    // The swap partner is drawn from 0..i-2, never i-1 itself, which makes the result a single
    // cycle; e.g. a cycle [1,2,0] gives orders [0,1,2], [1,2,0], [2,0,1].
    for (std::size_t i = questions; i > 1; --i)
        std::swap(cycle[i - 1], cycle[random.draw(static_cast<std::uint32_t>(i - 1))]);
    std::vector<std::vector<std::size_t>> orders;
    std::vector<std::size_t> order(questions);
    std::iota(order.begin(), order.end(), std::size_t{0});
    for (int v = 0; v < versions; ++v) {
        orders.push_back(order);
        // Each pass applies the cycle once more, so version v's order is the cycle applied v times
        // to the identity.
        for (std::size_t& place : order)
            place = cycle[place];
    }
    return orders;
}

std::vector<MadeQuiz> makeVersions(const MadeQuiz& quiz, const QuizRequest& request, int count) {
    if (quiz.refusal != PickRefusal::None)
        return {};
    // A single version is the quiz as made, not recomposed.
    if (count == 1)
        return {quiz};
    std::vector<MadeQuiz> versions;
    // A mixed quiz keeps its parts: each is reordered within itself.
    std::size_t reading = 0;
    // Counts the leading reading questions, for a mixed quiz only; for any other kind, reading
    // stays 0 and all questions form one part.
    while (reading < quiz.items.size() && request.kind == QuizKind::Mixed &&
           quiz.items[reading].kind == QuizKind::Reading)
        ++reading;
    auto orders = versionOrders(reading, count, quiz.start);
    // A quiz of one kind is one part, ordered from its start as ever.
    const auto rest = versionOrders(quiz.items.size() - reading, count,
                                    reading == 0 ? quiz.start : quiz.start + 1);
    for (std::size_t v = 0; v < orders.size(); ++v)
        for (const std::size_t place : rest[v])
            orders[v].push_back(reading + place);
    for (int v = 0; v < count; ++v) {
        MadeQuiz version;
        version.start = quiz.start;
        version.version = versionLetter(v);
        for (const std::size_t drawn : orders[static_cast<std::size_t>(v)]) {
            version.items.push_back(quiz.items[drawn]);
            version.rows.push_back(quiz.rows[drawn]);
        }
        // Told once a quiz, with the first version.
        if (v == 0)
            version.visibleAnswers = quiz.visibleAnswers;
        version.lines = SheetFormat::compose(version.items, request.kind, request.withAnswers);
        // Every version is stamped with its letter, and with the start only when the request asks
        // for it.
        appendStamp(version.lines,
                    {version.version,
                     request.stampStart ? std::optional<std::uint32_t>(quiz.start) : std::nullopt,
                     std::nullopt});
        versions.push_back(std::move(version));
    }
    return versions;
}

std::optional<EditedQuiz> editedQuiz(const MadeQuiz& made, const std::vector<std::string>& edited) {
    const SheetStructure was = SheetFormat::parse(made.lines, made.items);
    const SheetStructure is = SheetFormat::parse(edited, made.items);
    // Any change to the answer heading or its notes refuses the edit.
    if (is.answerHeading != was.answerHeading || is.answerNotes != was.answerNotes)
        return std::nullopt;
    const auto questionsOf = [](const SheetStructure& sheet) {
        std::vector<const SheetQuestion*> questions;
        for (const SheetEntry& entry : sheet.entries)
            if (entry.kind == SheetEntry::Kind::Question)
                questions.push_back(&entry.question);
        return questions;
    };
    // Whatever is not a question or the title stands as it was.
    const auto othersOf = [](const SheetStructure& sheet) {
        std::vector<std::u32string> others;
        for (const SheetEntry& entry : sheet.entries)
            if (entry.kind == SheetEntry::Kind::Note || entry.kind == SheetEntry::Kind::NameBox)
                others.push_back(entry.text);
        return others;
    };
    if (othersOf(is) != othersOf(was))
        return std::nullopt;
    const std::vector<const SheetQuestion*> before = questionsOf(was);
    const std::vector<const SheetQuestion*> after = questionsOf(is);
    // Rows must pair with items, since the rebuild below indexes both by the same made index.
    if (before.size() != after.size() || before.size() != made.items.size() ||
        made.rows.size() != made.items.size())
        return std::nullopt;
    // Each question of the edited sheet is one made question, text and
    // answer unchanged; its number may have moved with it.
    EditedQuiz result;
    std::vector<bool> taken(before.size(), false);
    for (const SheetQuestion* question : after) {
        std::size_t found = before.size();
        // Takes the first untaken made question with the same text and answer, so identical
        // questions pair up in their order and none is used twice.
        for (std::size_t i = 0; i < before.size() && found == before.size(); ++i)
            if (!taken[i] && before[i]->text == question->text &&
                before[i]->answer == question->answer)
                found = i;
        if (found == before.size())
            return std::nullopt;
        taken[found] = true;
        result.order.push_back(found);
    }
    // The copy keeps start, version and notes from the made quiz; only items, rows and lines are
    // replaced.
    result.quiz = made;
    result.quiz.items.clear();
    result.quiz.rows.clear();
    for (const std::size_t drawn : result.order) {
        result.quiz.items.push_back(made.items[drawn]);
        result.quiz.rows.push_back(made.rows[drawn]);
    }
    result.quiz.lines = edited;
    const auto titleOf = [](const SheetStructure& sheet) {
        for (const SheetEntry& entry : sheet.entries)
            if (entry.kind == SheetEntry::Kind::Title)
                return entry.text;
        return std::u32string();
    };
    // The title line is the sheet's first that holds anything.
    if (titleOf(is) != titleOf(was))
        for (const std::string& line : edited)
            if (line.find_first_not_of(' ') != std::string::npos) {
                result.titleLine = line;
                break;
            }
    return result;
}

std::vector<MadeQuiz> makeVersions(const EditedQuiz& edited, const QuizRequest& request,
                                   int count) {
    std::vector<MadeQuiz> versions = makeVersions(edited.quiz, request, count);
    if (!edited.titleLine.empty())
        for (MadeQuiz& version : versions)
            if (!version.lines.empty())
                version.lines.front() = edited.titleLine;
    return versions;
}

} // namespace sorivan::quiz
