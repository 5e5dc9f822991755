#include "app/StartUp.h"

#include "app/ApplicationSetup.h"
#include "app/BatchKeeping.h"
#include "app/ClassCommands.h"
#include "app/QuizBatch.h"
#include "history/HistoryFile.h"
#include "history/ReviewSchedule.h"
#include "options/FontSubstitutes.h"
#include "quiz/SheetFormat.h"
#include "windows/Unit1.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <malloc.h>
#include <stdexcept>
#include <string>

namespace sorivan::app {

namespace {

// Whether Qt has a platform to open the window on: one named, or a display
// to connect to. Without one its platform plugin would abort the program
// with advice about reinstalling it.
bool hasPlatform(int argc, char* argv[]) {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-platform" || argument == "--platform" ||
            argument.starts_with("-platform=") || argument.starts_with("--platform="))
            return true;
    }
    return false;
}

} // namespace

int runWindows(int argc, char* argv[], const QString& wordList) {
    if (!hasPlatform(argc, argv)) {
        const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
        std::fprintf(stderr,
                     "%s: no display to open the window on; without one, make quizzes with the "
                     "batch (%s --help), or start it with QT_QPA_PLATFORM=offscreen\n",
                     qPrintable(program), qPrintable(program));
        return 1;
    }
    QApplication app(argc, argv);
    prepareApplication(app);

    // The main window makes the quiz window, hidden until a quiz is made;
    // closing the main window ends the run.
    windows::TForm1 Form1;
    showMainWindow(Form1, wordList);
    return app.exec();
}

void showMainWindow(windows::TForm1& form, const QString& wordList) {
    form.show();
    if (!wordList.isEmpty())
        QTimer::singleShot(0, &form, [&form, wordList] { form.openWordList(wordList); });
}

namespace {

// Quizzes are given only to a class the history knows, so that a mistyped
// name does not make a class of its own.
void requireClass(const std::string& className) {
    history::HistoryFile file;
    for (const history::ClassSummary& known : file.read().classes())
        if (known.name == className)
            return;
    throw std::runtime_error(
        "クラス「" + listedName(className) +
        "」はありません。先に --roster FILE --class NAME で名簿を入れてください");
}

} // namespace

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
    options::registerFontSubstitutes();
    try {
        if (!request.className.isEmpty())
            requireClass(request.className.toStdString());
        QuizBatch::run(request);
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n",
                     qPrintable(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()),
                     failure.what());
        return 1;
    }
}

std::string listedName(const std::string& name) {
    std::string shown;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            shown += "\\\\";
        else if (c == '\t')
            shown += "\\t";
        else if (c == '\n')
            shown += "\\n";
        else if (c == '\r')
            shown += "\\r";
        else if (byte < 0x20 || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else
            shown += c;
    }
    return shown;
}

namespace {

// "12", or "12 A" for a version, as its sheet and the listing show it.
std::string numberOf(const history::KeptQuiz& quiz) {
    return std::to_string(quiz.number) + (quiz.version ? std::string(" ") + quiz.version : "");
}

// The quiz --record names: by its number and letter; by its number alone
// when that number has one quiz. Nothing, told why, when there is none.
std::optional<history::KeptQuiz> quizToRecord(const history::QuizHistory& history,
                                              const CommandLine& command) {
    const std::int64_t number = command.recordNumber();
    const char version = command.recordVersion();
    std::vector<history::KeptQuiz> kept;
    for (const history::KeptQuiz& quiz : history.quizzes())
        if (quiz.number == number && (version == 0 || quiz.version == version))
            kept.push_back(quiz);
    if (kept.size() == 1)
        return kept.front();
    // A quiz kept alone before its versions were handed out is its number's own.
    for (const history::KeptQuiz& quiz : kept)
        if (quiz.version == 0)
            return quiz;
    if (kept.empty()) {
        std::fprintf(stderr, "sorivan: No. %lld%s の小テストは残っていません\n",
                     static_cast<long long>(number),
                     version ? (std::string(" ") + version).c_str() : "");
        return std::nullopt;
    }
    // Versions are marked one at a time: each has its own order.
    std::string letters;
    for (const history::KeptQuiz& quiz : kept)
        letters += (letters.empty() ? "" : ", ") + std::to_string(number) + quiz.version;
    std::fprintf(stderr,
                 "sorivan: No. %lld は版ごとに記録します: --record %s のどれかを指定してください\n",
                 static_cast<long long>(number), letters.c_str());
    return std::nullopt;
}

} // namespace

int runHistoryCommand(const CommandLine& command) {
    using namespace sorivan::history;
    try {
        HistoryFile file;
        waitForOtherCopies(file);
        if (command.action() == CommandLine::Action::ListQuizzes) {
            // Printed only once all is read: a failure prints nothing.
            std::string listing = "No.\t日時\t種類\t問題数\t単語リスト\t記録\t乱数\tクラス\n";
            for (const KeptQuiz& quiz : file.read().quizzes())
                // A version's letter beside its number, as its sheet shows it; the
                // start its draws began from, for --seed to make it again.
                listing += std::to_string(quiz.number) +
                           (quiz.version ? std::string(" ") + quiz.version : std::string()) + '\t' +
                           quiz.madeAt + '\t' + quiz::kindLabel(quiz.kind) + '\t' +
                           std::to_string(quiz.questionCount) + '\t' + listedName(quiz.listName) +
                           '\t' + (quiz.recorded ? "済" : "") + '\t' +
                           (quiz.start ? std::to_string(*quiz.start) : std::string()) + '\t' +
                           listedName(quiz.className) + '\n';
            std::fputs(listing.c_str(), stdout);
            return 0;
        }
        if (command.action() == CommandLine::Action::ListDue) {
            std::string listing = "語\t読み\t段階\t前回\t期日\t間違い\n";
            for (const ScheduledWord& word :
                 dueWords(reviewSchedule(file.read().recordedAnswers(), localToday())))
                listing += listedName(word.word) + '\t' + listedName(word.reading) + '\t' +
                           std::to_string(ReviewDays[static_cast<std::size_t>(word.step)]) +
                           "日\t" + word.lastAsked + '\t' + word.dueOn + '\t' +
                           std::to_string(word.missed) + '\n';
            std::fputs(listing.c_str(), stdout);
            return 0;
        }
        QuizHistory& history = file.open();
        const std::optional<KeptQuiz> quiz = quizToRecord(history, command);
        if (!quiz)
            return 1;
        const std::string named = numberOf(*quiz);
        if (command.recordPupil() || !command.recordResults().isEmpty())
            return recordPupilMarks(command, history, *quiz);
        if (!quiz->className.empty()) {
            std::fprintf(stderr,
                         "sorivan: No. %s はクラス「%s」に出した小テストです。--pupil P --wrong "
                         "LIST か --results FILE で一人ずつ記録してください\n",
                         named.c_str(), listedName(quiz->className).c_str());
            return 1;
        }
        std::vector<Result> results(static_cast<std::size_t>(quiz->questionCount));
        int missed = 0;
        for (const quiz::RowBlock& block : command.recordMissed()) {
            // A range running past the end is refused as a number past it is.
            if (block.last > quiz->questionCount) {
                std::fprintf(stderr, "sorivan: --wrong: No. %s の問題は %d 番までです\n",
                             named.c_str(), quiz->questionCount);
                return 1;
            }
            for (int n = block.first; n <= block.last; ++n)
                results[static_cast<std::size_t>(n - 1)].missed = true;
        }
        for (const Result& result : results)
            missed += result.missed ? 1 : 0;
        history.record(quiz->number, results, quiz->version);
        std::printf("No. %s: %d 問中 %d 問を × として記録しました\n", named.c_str(),
                    quiz->questionCount, missed);
        return 0;
    } catch (const HistoryError& fault) {
        std::fprintf(stderr, "sorivan: %s\n", fault.what());
        return 1;
    }
}

} // namespace sorivan::app
