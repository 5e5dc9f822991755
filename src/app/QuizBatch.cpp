#include "app/QuizBatch.h"

#include "files/LocalPath.h"
#include "files/PendingFiles.h"
#include "files/QuizFile.h"
#include "history/HistoryFile.h"
#include "history/HistoryWords.h"
#include "pages/QuizText.h"
#include "pages/SheetDrawing.h"
#include "pages/SheetPdf.h"
#include "quiz/QuizMaker.h"
#include "quiz/RandomGenerator.h"
#include "wordlist/WordListImport.h"
#include "wordlist/WordTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPdfWriter>
#include <cstdio>
#include <stdexcept>
#include <sys/stat.h>
#include <utility>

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

// The pool cut to the words missed the last time they were asked; none
// left is an error.
quiz::QuestionPool missedPool(const quiz::QuestionPool& pool, const wordlist::WordTable& table,
                              history::HistoryFile& history) {
    std::vector<int> rows;
    for (const int row : history::rowsOf(table, history.open().missedWords()))
        if (pool.contains(row, table.DataCount()))
            rows.push_back(row);
    if (rows.empty())
        throw std::runtime_error("--missed: 前回間違えた語が単語リストにありません");
    return quiz::QuestionPool::ofRows(std::move(rows), table.DataCount());
}

// None when the history fails; keeping tells why afterwards.
std::optional<std::int64_t> giveNumber(history::HistoryFile& history) {
    try {
        return history.open().giveNumber();
    } catch (const history::HistoryError&) {
        return std::nullopt;
    }
}

// Each quiz written is kept, one transaction each. A fault of the history
// is told, but the quizzes stand written.
void keepQuizzes(history::HistoryFile& history, const BatchRequest& request,
                 const wordlist::WordTable& table, const std::vector<std::vector<int>>& asked,
                 const std::vector<std::optional<std::int64_t>>& numbers) {
    const std::string list = QFileInfo(request.wordList).fileName().toStdString();
    try {
        for (std::size_t k = 0; k < asked.size(); ++k)
            history.open().keep({request.writing ? history::Kind::Writing : history::Kind::Reading,
                                 list, history::questionsOf(table, asked[k]),
                                 k < numbers.size() ? numbers[k] : std::nullopt});
    } catch (const history::HistoryError& fault) {
        std::fprintf(stderr, "sorivan: %s\n", fault.what());
    }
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
    // Another face would be drawn instead of the one asked for.
    if (!request.sheet.family.isEmpty() &&
        !QFontDatabase::families().contains(request.sheet.family))
        throw std::runtime_error(
            QStringLiteral("フォント「%1」がありません").arg(request.sheet.family).toStdString());
    using output::QuizFile;
    using output::QuizText;
    const QStringList paths = outputPaths(request);
    refuseOutputs(request, paths);
    wordlist::WordTable table;
    table.initialise();
    wordlist::importWordList(table, output::localPath(request.wordList));
    history::HistoryFile history;
    QuestionPool pool = poolOf(request, table.DataCount());
    if (request.missed)
        pool = missedPool(pool, table, history);
    std::vector<std::vector<int>> asked;

    // One generator from its start: the quizzes of one fresh run.
    RandomGenerator random;
    const QuizKind kind = request.writing ? QuizKind::Writing : QuizKind::Reading;
    const QuizRequest quiz{request.count, kind, request.answers};
    const auto next = [&] {
        const MadeQuiz made = makeQuiz(quiz, table, random, pool);
        if (made.refusal != PickRefusal::None)
            throw std::runtime_error(refusalMessage(made.refusal));
        if (request.keepHistory)
            asked.push_back(made.rows);
        return QuizText::asSaved(made.lines);
    };

    // Each quiz goes to its file's temporary as it is made, and all files
    // are committed together; only one quiz is held at a time. The first is
    // made before any file is opened, so that a quiz that cannot be made is
    // the error shown.
    QString first = next();
    const auto quizText = [&](int k) { return k == 0 ? std::exchange(first, QString()) : next(); };
    if (wantsPdf(request.output)) {
        const QFont font = QuizText::font();
        const output::SheetOptions& options = request.sheet;
        output::SheetDrawing::check({first, kind}, font, options);
        output::PendingFiles files({paths.constFirst()});
        QPdfWriter writer(&files.device(0));
        output::SheetPdf pdf(writer, font, options);
        // The vertical sheet shows each quiz's number: given before it is drawn.
        const bool numbered =
            request.keepHistory && options.layout == output::SheetLayout::Vertical;
        std::vector<std::optional<std::int64_t>> numbers;
        for (int k = 0; k < request.quizzes; ++k) {
            QString text = quizText(k);
            numbers.push_back(numbered ? giveNumber(history) : std::nullopt);
            pdf.add({std::move(text), kind, numbers.back()});
        }
        pdf.finish();
        files.commit();
        keepQuizzes(history, request, table, asked, numbers);
        return;
    }
    QuizFile::encode(first); // refuses before any file is opened
    output::PendingFiles files(paths);
    for (int k = 0; k < request.quizzes; ++k) {
        const std::string bytes = QuizFile::encode(quizText(k));
        files.write(k, bytes.data(), static_cast<qint64>(bytes.size()));
    }
    files.commit();
    keepQuizzes(history, request, table, asked, {});
}

void QuizBatch::refuseOutputs(const BatchRequest& request, const QStringList& paths) {
    // The extension rule would put a file beside the folder, not in it.
    if (QFileInfo(request.output).isDir())
        throw std::runtime_error(QStringLiteral("%1 はフォルダなので書き出せません")
                                     .arg(QDir::toNativeSeparators(request.output))
                                     .toStdString());
    struct stat list {};
    if (::stat(QFile::encodeName(request.wordList).constData(), &list) != 0)
        return; // the import says why it can't be read
    for (const QString& path : paths) {
        struct stat out {};
        if (::stat(QFile::encodeName(path).constData(), &out) == 0 && out.st_dev == list.st_dev &&
            out.st_ino == list.st_ino)
            throw std::runtime_error(
                QStringLiteral("ファイル %1 は読み込む単語リストなので書き出せません")
                    .arg(QDir::toNativeSeparators(path))
                    .toStdString());
    }
}

} // namespace sorivan::app
