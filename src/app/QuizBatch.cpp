#include "app/QuizBatch.h"

#include "output/LocalPath.h"
#include "output/QuizFile.h"
#include "output/QuizPdf.h"
#include "output/QuizText.h"
#include "quiz/QuizMaker.h"
#include "quiz/RandomGenerator.h"
#include "wordlist/WordListImport.h"
#include "wordlist/WordTable.h"

#include <stdexcept>
#include <vector>

namespace sorivan::app {

namespace {

bool wantsPdf(const QString& output) {
    return output.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

// --rows cut to the list's items as the window cuts a selection. With no
// items at all the quiz's own refusal says so.
quiz::QuestionPool poolOf(const BatchRequest& request, int dataCount) {
    if (request.rows.empty())
        return {};
    const quiz::QuestionPool pool = quiz::QuestionPool::ofBlocks(request.rows, dataCount);
    if (pool.rows().empty() && dataCount > 0)
        throw std::runtime_error(
            QStringLiteral("--rows %1: none of these rows is in the word list, "
                           "which has rows 1 to %2")
                .arg(request.rowList)
                .arg(dataCount)
                .toStdString());
    return pool;
}

} // namespace

QStringList QuizBatch::outputPaths(const BatchRequest& request) {
    if (wantsPdf(request.output))
        return {request.output};
    const QString path = output::QuizFile::txtPath(request.output);
    // A path without a file name stays as it is, and writing to it fails.
    if (request.quizzes == 1 || path.endsWith(u'/'))
        return QStringList(request.quizzes, path);
    const QString stem = path.endsWith(QStringLiteral(".txt")) ? path.chopped(4) : path;
    QStringList paths;
    for (int k = 1; k <= request.quizzes; ++k)
        paths << QStringLiteral("%1-%2.txt").arg(stem).arg(k);
    return paths;
}

void QuizBatch::run(const BatchRequest& request) {
    using namespace sorivan::quiz;
    using output::QuizFile;
    using output::QuizText;
    wordlist::WordTable table;
    table.initialise();
    wordlist::importWordList(table, output::localPath(request.wordList));
    const QuestionPool pool = poolOf(request, table.DataCount());

    // One generator from its start: the quizzes of one fresh run.
    RandomGenerator random;
    const QuizRequest quiz{request.count, request.writing ? QuizKind::Writing : QuizKind::Reading,
                           request.answers};
    std::vector<QString> texts;
    for (int k = 0; k < request.quizzes; ++k) {
        const MadeQuiz made = makeQuiz(quiz, table, random, pool);
        if (made.refusal != PickRefusal::None)
            throw std::runtime_error(refusalMessage(made.refusal));
        texts.push_back(QuizText::asSaved(made.lines));
    }

    const QStringList paths = outputPaths(request);
    if (wantsPdf(request.output)) {
        QuizFile::write({{paths.constFirst(), output::QuizPdf::render(texts, QuizText::font())}});
        return;
    }
    std::vector<QuizFile::Contents> files;
    for (std::size_t i = 0; i < texts.size(); ++i)
        files.push_back({paths.at(static_cast<qsizetype>(i)), QuizFile::encode(texts[i])});
    QuizFile::write(files);
}

} // namespace sorivan::app
