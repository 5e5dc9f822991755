#include "app/StartUp.h"

#include "app/ApplicationSetup.h"
#include "app/QuizBatch.h"
#include "history/HistoryFile.h"
#include "history/ReviewSchedule.h"
#include "options/FontSubstitutes.h"
#include "windows/Unit1.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <malloc.h>

namespace sorivan::app {

int runWindows(int argc, char* argv[], const QString& wordList) {
    QApplication app(argc, argv);
    prepareApplication(app);

    // The main window makes the quiz window, hidden until a quiz is made;
    // closing the main window ends the run.
    TForm1 Form1;
    showMainWindow(Form1, wordList);
    return app.exec();
}

void showMainWindow(TForm1& form, const QString& wordList) {
    form.show();
    if (!wordList.isEmpty())
        QTimer::singleShot(0, &form, [&form, wordList] { form.openWordList(wordList); });
}

int runBatch(int argc, char* argv[], const BatchRequest& request) {
    // No window opens, so no display is needed; decided before Qt looks.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes about its environment are no business of a script's output;
    // failures are reported below.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    // Qt's PDF writer takes buffers of megabytes for every page it
    // compresses; once glibc has freed one, it raises its thresholds, serves
    // the next from its heap and keeps the pages touched. At the defaults,
    // fixed, they come and go as mappings, and a run of many quizzes peaks
    // as one does.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    QGuiApplication app(argc, argv);
    output::registerFontSubstitutes();
    try {
        QuizBatch::run(request);
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n",
                     qPrintable(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()),
                     failure.what());
        return 1;
    }
}

int runHistoryCommand(const CommandLine& command) {
    using namespace sorivan::history;
    try {
        HistoryFile file;
        QuizHistory& history = file.open();
        if (command.action() == CommandLine::Action::ListQuizzes) {
            std::printf("No.\t日時\t種類\t問題数\t単語リスト\t記録\t乱数\n");
            for (const KeptQuiz& quiz : history.quizzes()) {
                // A version's letter beside its number, as its sheet shows it; the
                // start its draws began from, for --seed to make it again.
                const std::string version = quiz.version ? std::string(" ") + quiz.version : "";
                const std::string start = quiz.start ? std::to_string(*quiz.start) : "";
                std::printf("%lld%s\t%s\t%s\t%d\t%s\t%s\t%s\n", static_cast<long long>(quiz.number),
                            version.c_str(), quiz.madeAt.c_str(),
                            quiz.kind == Kind::Writing ? "書き取り" : "読み取り",
                            quiz.questionCount, quiz.listName.c_str(), quiz.recorded ? "済" : "",
                            start.c_str());
            }
            return 0;
        }
        if (command.action() == CommandLine::Action::ListDue) {
            std::printf("語\t読み\t段階\t前回\t期日\t間違い\n");
            for (const ScheduledWord& word :
                 dueWords(reviewSchedule(history.recordedAnswers(), localToday())))
                std::printf("%s\t%s\t%d日\t%s\t%s\t%d\n", word.word.c_str(), word.reading.c_str(),
                            ReviewDays[static_cast<std::size_t>(word.step)], word.lastAsked.c_str(),
                            word.dueOn.c_str(), word.missed);
            return 0;
        }
        const std::int64_t number = command.recordNumber();
        const std::optional<KeptQuiz> quiz = history.quiz(number);
        if (!quiz) {
            std::fprintf(stderr, "sorivan: No. %lld の小テストは残っていません\n",
                         static_cast<long long>(number));
            return 1;
        }
        std::vector<Result> results(static_cast<std::size_t>(quiz->questionCount));
        int missed = 0;
        for (const quiz::RowBlock& block : command.recordMissed()) {
            if (block.first > quiz->questionCount) {
                std::fprintf(stderr, "sorivan: --wrong: No. %lld の問題は %d 番までです\n",
                             static_cast<long long>(number), quiz->questionCount);
                return 1;
            }
            for (int n = block.first; n <= std::min(block.last, quiz->questionCount); ++n)
                results[static_cast<std::size_t>(n - 1)].missed = true;
        }
        for (const Result& result : results)
            missed += result.missed ? 1 : 0;
        history.record(number, results);
        std::printf("No. %lld: %d 問中 %d 問を × として記録しました\n",
                    static_cast<long long>(number), quiz->questionCount, missed);
        return 0;
    } catch (const HistoryError& fault) {
        std::fprintf(stderr, "sorivan: %s\n", fault.what());
        return 1;
    }
}

} // namespace sorivan::app
