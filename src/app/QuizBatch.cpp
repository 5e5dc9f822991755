#include "app/QuizBatch.h"

#include "output/LocalPath.h"
#include "output/QuizFile.h"
#include "output/QuizPdf.h"
#include "output/QuizText.h"
#include "output/SheetPages.h"
#include "quiz/QuizMaker.h"
#include "quiz/RandomGenerator.h"
#include "wordlist/WordListImport.h"
#include "wordlist/WordTable.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QPdfWriter>
#include <stdexcept>
#include <vector>

namespace sorivan::app {

namespace {

bool wantsPdf(const QString& output) {
    return output.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

// The quizzes on the sheet's layout and paper, drawn as the window's PDF draws them.
std::string sheetPdf(const std::vector<QString>& texts, quiz::QuizKind kind,
                     const output::SheetOptions& options) {
    std::vector<output::SheetSource> sheets;
    for (const QString& text : texts)
        sheets.push_back({text, kind});
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Sorivan"));
        output::SheetPages::writePdf(writer, sheets, options);
    }
    return pdf.toStdString();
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
    wordlist::WordTable table;
    table.initialise();
    wordlist::importWordList(table, output::localPath(request.wordList));

    // One generator from its start: the quizzes of one fresh run.
    RandomGenerator random;
    const QuizRequest quiz{request.count, request.writing ? QuizKind::Writing : QuizKind::Reading,
                           request.answers};
    std::vector<QString> texts;
    for (int k = 0; k < request.quizzes; ++k) {
        const MadeQuiz made = makeQuiz(quiz, table, random);
        if (made.refusal != PickRefusal::None)
            throw std::runtime_error(refusalMessage(made.refusal));
        texts.push_back(QuizText::asSaved(made.lines));
    }

    const QStringList paths = outputPaths(request);
    if (wantsPdf(request.output) && request.sheet != output::SheetOptions()) {
        QuizFile::write({{paths.constFirst(), sheetPdf(texts, quiz.kind, request.sheet)}});
        return;
    }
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
