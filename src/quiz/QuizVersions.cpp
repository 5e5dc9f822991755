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
    if (versions < 1 || versions > MostVersions)
        throw std::invalid_argument("versions must be 1 to " + std::to_string(MostVersions));
    // Sattolo's shuffle gives one cycle through every place: its powers
    // below the count of questions move every question.
    std::vector<std::size_t> cycle(questions);
    std::iota(cycle.begin(), cycle.end(), std::size_t{0});
    RandomGenerator random(start ^ VersionStream);
    for (std::size_t i = questions; i > 1; --i)
        std::swap(cycle[i - 1], cycle[random.draw(static_cast<std::uint32_t>(i - 1))]);
    std::vector<std::vector<std::size_t>> orders;
    std::vector<std::size_t> order(questions);
    std::iota(order.begin(), order.end(), std::size_t{0});
    for (int v = 0; v < versions; ++v) {
        orders.push_back(order);
        for (std::size_t& place : order)
            place = cycle[place];
    }
    return orders;
}

std::vector<MadeQuiz> makeVersions(const MadeQuiz& quiz, const QuizRequest& request, int count) {
    if (quiz.refusal != PickRefusal::None)
        return {};
    if (count == 1)
        return {quiz};
    std::vector<MadeQuiz> versions;
    // A mixed quiz keeps its parts: each is reordered within itself.
    std::size_t reading = 0;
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
        appendStamp(version.lines,
                    {version.version,
                     request.stampStart ? std::optional<std::uint32_t>(quiz.start) : std::nullopt});
        versions.push_back(std::move(version));
    }
    return versions;
}

} // namespace sorivan::quiz
