/*
 * Builds a class's register from the history. tallyOf lays out the class's quizzes as columns,
 * oldest first, and its current pupils as rows, then fills each cell from the recorded results;
 * tallyCsv and averageRight only read that grid. wordMissesOf works on the history directly,
 * counting per word how often present pupils were asked it and missed it. Both entry points first
 * require that the class exists.
 */
#include "history/ClassTally.h"

#include <algorithm>
#include <map>

namespace sorivan::history {

namespace {

// Throws HistoryError unless one of history.classes() has exactly this name.
void requireClass(const QuizHistory& history, const std::string& className) {
    const std::vector<ClassSummary> classes = history.classes();
    if (std::none_of(classes.begin(), classes.end(),
                     [&](const ClassSummary& c) { return c.name == className; }))
        throw HistoryError("クラス「" + className + "」はありません");
}

} // namespace

ClassTally tallyOf(const QuizHistory& history, const std::string& className) {
    requireClass(history, className);
    ClassTally tally;
    // Maps a quiz number to its column, so results keyed by number find their cell.
    std::map<std::int64_t, std::size_t> column;
    std::vector<KeptQuiz> quizzes = history.quizzes();
    std::reverse(quizzes.begin(), quizzes.end()); // oldest first
    for (const KeptQuiz& quiz : quizzes)
        if (quiz.className == className) {
            column[quiz.number] = tally.quizzes.size();
            tally.quizzes.push_back({quiz.number, quiz.version, quiz.madeAt, quiz.questionCount});
        }
    // Pupils marked as left get no row, so their results are skipped below.
    std::map<int, std::size_t> row;
    for (const Pupil& pupil : history.roster(className))
        if (!pupil.left) {
            row[pupil.number] = tally.pupils.size();
            tally.pupils.push_back(pupil);
        }
    // Every cell starts NotRecorded; only a result whose pupil and quiz both have a place
    // overwrites it.
    tally.scores.assign(tally.pupils.size(), std::vector<TallyScore>(tally.quizzes.size()));
    for (const auto& [number, result] : history.classResults(className)) {
        const auto r = row.find(result.pupil);
        const auto c = column.find(number);
        if (r == row.end() || c == column.end())
            continue;
        TallyScore& score = tally.scores[r->second][c->second];
        score.state = result.absent ? TallyScore::State::Absent : TallyScore::State::Scored;
        // Right answers are the question count minus the missed numbers: 10 questions with 3
        // missed gives 7. An absent pupil keeps 0 with state Absent.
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
    // A field starting with =, +, - or @ is quoted with a leading apostrophe so a spreadsheet
    // shows it as text: =1+1 becomes "'=1+1".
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
            // A NotRecorded cell leaves the field empty.
            if (score.state == TallyScore::State::Absent)
                csv += "欠席";
            else if (score.state == TallyScore::State::Scored)
                csv += std::to_string(score.right);
        }
        csv += "\r\n";
    }
    return csv;
}

std::vector<std::optional<double>> averageRight(const ClassTally& tally) {
    std::vector<std::optional<double>> averages;
    for (std::size_t q = 0; q < tally.quizzes.size(); ++q) {
        double sum = 0;
        int scored = 0;
        for (const std::vector<TallyScore>& row : tally.scores)
            if (row[q].state == TallyScore::State::Scored) {
                sum += row[q].right;
                ++scored;
            }
        const int questions = tally.quizzes[q].questions;
        // Per cent of all questions put to the pupils scored: 7 and 9 right on a 10-question quiz
        // give 100*16/20 = 80. With no one scored or no questions there is no average, and no
        // division by zero.
        averages.push_back(scored && questions
                               ? std::optional<double>(100.0 * sum / (scored * questions))
                               : std::nullopt);
    }
    return averages;
}

std::vector<WordMisses> wordMissesOf(const QuizHistory& history, const std::string& className) {
    requireClass(history, className);
    // Each quiz's questions, in order, as indices into the words.
    std::vector<WordMisses> words;
    // Each word-and-reading pair gets one entry in words, kept in order of first appearance, so
    // the same word on several quizzes adds up in one place.
    std::map<std::pair<std::string, std::string>, std::size_t> index;
    std::map<std::int64_t, std::vector<std::size_t>> asked;
    for (const auto& [number, question] : history.classQuestions(className)) {
        const auto [found, added] =
            index.try_emplace({question.word, question.reading}, words.size());
        if (added)
            words.push_back({question.word, question.reading});
        asked[number].push_back(found->second);
    }
    for (const auto& [number, result] : history.classResults(className)) {
        if (result.absent)
            continue;
        // A result for a quiz with no recorded questions finds an empty list here and counts
        // nothing.
        const std::vector<std::size_t>& questions = asked[number];
        for (const std::size_t w : questions)
            ++words[w].asked;
        for (const int n : result.missed)
            if (n >= 1 && static_cast<std::size_t>(n) <= questions.size())
                ++words[questions[static_cast<std::size_t>(n - 1)]].missed;
    }
    std::erase_if(words, [](const WordMisses& w) { return w.asked == 0; });
    // Rates compared as cross products, so that 1/3 and 2/6 tie exactly.
    std::stable_sort(words.begin(), words.end(), [](const WordMisses& a, const WordMisses& b) {
        const long long left = static_cast<long long>(a.missed) * b.asked;
        const long long right = static_cast<long long>(b.missed) * a.asked;
        // 1 missed of 3 against 2 of 6 gives 1*6 = 2*3, a tie, broken toward 2 misses; stable_sort
        // keeps first-asked order for full ties.
        return left != right ? left > right : a.missed > b.missed;
    });
    return words;
}

} // namespace sorivan::history
