/*
 * Carries out the class commands on the history. runClassCommand opens the history file and hands
 * it, by the line's action, to importRoster, listClasses or writeTally. recordPupilMarks stores a
 * kept quiz's results, either for one pupil or for every pupil in a results file. Each of these
 * paths catches exceptions and turns them into one line on standard error and exit status 1
 * through fault. Roster import goes through the history's open(); the listing and the tally go
 * through read().
 */
#include "app/ClassCommands.h"

#include "app/StartUp.h"
#include "files/PendingFiles.h"
#include "history/ClassTally.h"
#include "history/HistoryFile.h"
#include "quiz/PupilMarks.h"
#include "text/Cp932.h"
#include "text/UnicodeText.h"
#include "wordlist/RosterImport.h"

#include <QFile>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sorivan::app {

namespace {

// Returns 1, so a caller can return its result directly as the exit status.
int fault(const std::string& why) {
    std::fprintf(stderr, "sorivan: %s\n", why.c_str());
    return 1;
}

int importRoster(history::HistoryFile& file, const CommandLine& command) {
    const std::string className = command.className().toStdString();
    const std::vector<wordlist::RosterEntry> entries =
        wordlist::readRosterFile(command.rosterFile().toStdString());
    history::QuizHistory& history = file.open();
    // Counts pupils on the class's current roster, not already marked left, whose number is absent
    // from the new file. A roster of 1 to 30 replaced by a file of 1 to 28 counts 2. The count
    // only shapes the message.
    int leaving = 0;
    for (const history::Pupil& pupil : history.roster(className))
        if (!pupil.left && std::none_of(entries.begin(), entries.end(),
                                        [&](const auto& e) { return e.number == pupil.number; }))
            ++leaving;
    std::vector<history::Pupil> pupils;
    for (const wordlist::RosterEntry& entry : entries)
        pupils.push_back({entry.number, entry.name, entry.reading});
    history.replaceRoster(className, pupils);
    std::string said = "クラス「" + listedName(className) + "」の名簿に " +
                       std::to_string(pupils.size()) + " 人を入れました";
    if (leaving > 0)
        said += "（" + std::to_string(leaving) + " 人は名簿から外れました。結果は残ります）";
    std::printf("%s\n", said.c_str());
    return 0;
}

int listClasses(history::HistoryFile& file) {
    std::string listing = "クラス\t人数\t小テスト\n";
    for (const history::ClassSummary& summary : file.read().classes())
        listing += listedName(summary.name) + '\t' + std::to_string(summary.pupils) + '\t' +
                   std::to_string(summary.quizzes) + '\n';
    std::fputs(listing.c_str(), stdout);
    return 0;
}

// The CSV in the register's encoding: UTF-8 with a byte-order mark, which
// spreadsheets need to read it as such, or CP932 for older ones.
std::string encoded(const std::string& csv, const history::ClassTally& tally,
                    CommandLine::TallyEncoding encoding) {
    // EF BB BF is the UTF-8 encoding of the byte-order mark, placed before the whole CSV.
    if (encoding == CommandLine::TallyEncoding::Utf8)
        return "\xEF\xBB\xBF" + csv;
    // The whole CSV is tried at once. Only when that fails are the names tried one by one, so the
    // message can point to a pupil by number without printing the name. If no name is at fault,
    // the general message below is thrown.
    const std::optional<std::string> cp932 = text::tryEncodeCp932(text::decodeUtf8(csv).text);
    if (cp932)
        return *cp932;
    for (const history::Pupil& pupil : tally.pupils)
        if (!text::tryEncodeCp932(text::decodeUtf8(pupil.name).text))
            throw std::runtime_error(
                "出席番号 " + std::to_string(pupil.number) +
                " の氏名は Shift_JIS で書けません。--encoding utf-8 で書き出して"
                "ください");
    throw std::runtime_error("Shift_JIS で書けない文字があります。--encoding utf-8 で書き出して"
                             "ください");
}

int writeTally(history::HistoryFile& file, const CommandLine& command) {
    const history::ClassTally tally =
        history::tallyOf(file.read(), command.className().toStdString());
    const std::string bytes = encoded(history::tallyCsv(tally), tally, command.tallyEncoding());
    // An empty output path writes to standard output. The flush result is checked, so a failed
    // write still gives status 1.
    if (command.tallyOutput().isEmpty()) {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : fault("書き出せません (標準出力)");
    }
    // The bytes are written to the single pending file, index 0, then committed to the output
    // path.
    files::PendingFiles pending({command.tallyOutput()});
    pending.write(0, bytes.data(), static_cast<qint64>(bytes.size()));
    pending.commit();
    return 0;
}

std::string fileBytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    if (!in)
        throw std::runtime_error("結果のファイルを開けません (" + path.toStdString() + ")");
    // Reads the whole file as bytes, unchanged.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int runClassCommand(const CommandLine& command) {
    try {
        history::HistoryFile file;
        // Any action other than the two named is taken as the tally, so only class actions should
        // reach this function.
        switch (command.action()) {
        case CommandLine::Action::ImportRoster:
            return importRoster(file, command);
        case CommandLine::Action::ListClasses:
            return listClasses(file);
        default:
            return writeTally(file, command);
        }
    } catch (const std::exception& why) {
        return fault(why.what());
    }
}

int recordPupilMarks(const CommandLine& command, history::QuizHistory& history,
                     const history::KeptQuiz& quiz) {
    try {
        // A quiz kept without a class has no pupils to mark; as the message says, its results go
        // through --wrong alone.
        if (quiz.className.empty())
            return fault("No. " + std::to_string(quiz.number) +
                         " はクラスに出した小テストではありません。--wrong だけで記録してください");
        std::vector<history::PupilResult> results;
        // With --pupil, one pupil's marks are parsed from --wrong against the quiz's question
        // count. Otherwise every pupil's marks are read from the lines of the results file.
        if (command.recordPupil()) {
            const quiz::PupilMarks marks =
                quiz::parsePupilMarks(command.recordWrong().toStdString(), quiz.questionCount);
            results.push_back({*command.recordPupil(), marks.absent, marks.missed});
        } else {
            for (const auto& [pupil, marks] : quiz::readResults(
                     wordlist::readListLines(fileBytes(command.recordResults()), "結果のファイル"),
                     quiz.questionCount))
                results.push_back({pupil, marks.absent, marks.missed});
        }
        // All results of the run are recorded in one call. The count printed is the number of
        // results passed, not the number of lines in the file.
        history.recordPupils(quiz.number, results);
        std::printf("No. %lld: %zu 人の結果を記録しました\n", static_cast<long long>(quiz.number),
                    results.size());
        return 0;
    } catch (const std::invalid_argument& why) {
        return fault("--wrong: " + std::string(why.what()));
    } catch (const std::exception& why) {
        return fault(why.what());
    }
}

} // namespace sorivan::app
