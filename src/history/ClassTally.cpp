#include "history/ClassTally.h"

#include <algorithm>
#include <map>

namespace sorivan::history {

ClassTally tallyOf(const QuizHistory& history, const std::string& className) {
    const std::vector<ClassSummary> classes = history.classes();
    if (std::none_of(classes.begin(), classes.end(),
                     [&](const ClassSummary& c) { return c.name == className; }))
        throw HistoryError("クラス「" + className + "」はありません");
    ClassTally tally;
    std::map<std::int64_t, std::size_t> column;
    std::vector<KeptQuiz> quizzes = history.quizzes();
    std::reverse(quizzes.begin(), quizzes.end()); // oldest first
    for (const KeptQuiz& quiz : quizzes)
        if (quiz.className == className) {
            column[quiz.number] = tally.quizzes.size();
            tally.quizzes.push_back({quiz.number, quiz.version, quiz.madeAt, quiz.questionCount});
        }
    std::map<int, std::size_t> row;
    for (const Pupil& pupil : history.roster(className))
        if (!pupil.left) {
            row[pupil.number] = tally.pupils.size();
            tally.pupils.push_back(pupil);
        }
    tally.scores.assign(tally.pupils.size(), std::vector<TallyScore>(tally.quizzes.size()));
    for (const auto& [number, result] : history.classResults(className)) {
        const auto r = row.find(result.pupil);
        const auto c = column.find(number);
        if (r == row.end() || c == column.end())
            continue;
        TallyScore& score = tally.scores[r->second][c->second];
        score.state = result.absent ? TallyScore::State::Absent : TallyScore::State::Scored;
        score.right = result.absent ? 0
                                    : tally.quizzes[c->second].questions -
                                          static_cast<int>(result.missed.size());
    }
    return tally;
}

namespace {

// Quoted when a comma, a quote or a line break would cut it, or when a
// spreadsheet would take it for a formula.
std::string field(const std::string& text) {
    const bool formula = !text.empty() && std::string("=+-@").find(text[0]) != std::string::npos;
    if (!formula && text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = formula ? "\"'" : "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

} // namespace

std::string tallyCsv(const ClassTally& tally) {
    std::string csv = "出席番号,氏名";
    for (const TallyQuiz& quiz : tally.quizzes)
        csv +=
            ',' + field("No. " + std::to_string(quiz.number) +
                        (quiz.version ? std::string(" ") + quiz.version : std::string()) + ' ' +
                        quiz.madeAt.substr(0, 10) + " (" + std::to_string(quiz.questions) + "問)");
    csv += "\r\n";
    for (std::size_t p = 0; p < tally.pupils.size(); ++p) {
        csv += std::to_string(tally.pupils[p].number) + ',' + field(tally.pupils[p].name);
        for (const TallyScore& score : tally.scores[p]) {
            csv += ',';
            if (score.state == TallyScore::State::Absent)
                csv += "欠席";
            else if (score.state == TallyScore::State::Scored)
                csv += std::to_string(score.right);
        }
        csv += "\r\n";
    }
    return csv;
}

} // namespace sorivan::history
