/*
 * Makes quizzes without a window: exec() sets up a headless Qt application and calls run(). run()
 * imports the word list into a fresh table, then composes every quiz from one random generator
 * before writing any file, so a refused pick leaves nothing written. A .pdf output holds all
 * quizzes in one file; text output gets one file per quiz.
 */
#include "platform/QuizBatch.h"

#include "platform/FontSubstitutes.h"
#include "platform/QuizFile.h"
#include "platform/QuizPdf.h"
#include "platform/QuizText.h"
#include "quiz/QuestionPicker.h"
#include "quiz/QuizSheet.h"
#include "quiz/RandomGenerator.h"
#include "wordlist/WordListImport.h"
#include "wordlist/WordTable.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace sorivan::platform {

namespace {

bool wantsPdf(const QString& output) {
    return output.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

} // namespace

QStringList QuizBatch::outputPaths(const Request& request) {
    if (wantsPdf(request.output))
        return {request.output};
    const QString path = QuizFile::txtPath(request.output);
    // A path without a file name stays as it is, and writing to it fails.
    if (request.quizzes == 1 || path.endsWith(u'/'))
        return QStringList(request.quizzes, path);
    // txtPath() has already set the extension, so output "quiz" with three quizzes gives the stem
    // "quiz" and quiz-1.txt, quiz-2.txt, quiz-3.txt.
    const QString stem = path.endsWith(QStringLiteral(".txt")) ? path.chopped(4) : path;
    QStringList paths;
    for (int k = 1; k <= request.quizzes; ++k)
        paths << QStringLiteral("%1-%2.txt").arg(stem).arg(k);
    return paths;
}

void QuizBatch::run(const Request& request) {
    using namespace sorivan::quiz;
    wordlist::WordTable table;
    table.initialise();
    wordlist::importWordList(
        table, std::filesystem::path(QFile::encodeName(request.wordList).toStdString()));

    // One generator from its start: the quizzes of one fresh run.
    RandomGenerator random;
    const QuizKind kind = request.writing ? QuizKind::Writing : QuizKind::Reading;
    std::vector<QString> texts;
    for (int k = 0; k < request.quizzes; ++k) {
        // Every quiz draws on from the same generator, so the quizzes of one run differ; a refusal
        // throws before any file is written.
        const PickResult pick = pickQuestions(random, request.count, table.DataCount());
        if (pick.refusal != PickRefusal::None)
            throw std::runtime_error(refusalMessage(pick.refusal));
        texts.push_back(
            QuizText::asSaved(composeQuizSheet(pick.rows, kind, request.answers, table)));
    }

    const QStringList paths = outputPaths(request);
    if (wantsPdf(request.output)) {
        QuizFile::write({{paths.constFirst(), QuizPdf::render(texts, QuizText::font())}});
        return;
    }
    std::vector<QuizFile::Contents> files;
    for (std::size_t i = 0; i < texts.size(); ++i)
        files.push_back({paths.at(static_cast<qsizetype>(i)), QuizFile::encode(texts[i])});
    QuizFile::write(files);
}

int QuizBatch::exec(int argc, char* argv[], const Request& request) {
    // No window opens, so no display is needed; decided before Qt looks.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes about its environment are no business of a script's output;
    // failures are reported below.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QGuiApplication app(argc, argv);
    registerFontSubstitutes();
    try {
        run(request);
        return 0;
    } catch (const std::exception& failure) {
        // The message starts with the program's file name, e.g. "sorivan: ..." for argv[0]
        // "/usr/bin/sorivan".
        std::fprintf(stderr, "%s: %s\n",
                     qPrintable(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()),
                     failure.what());
        return 1;
    }
}

} // namespace sorivan::platform
