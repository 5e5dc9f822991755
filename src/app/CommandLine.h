#pragma once
// What the program was asked to do on its command line. Read before any
// Qt application exists, since the batch mode chooses the platform.

#include "app/BatchRequest.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace sorivan::app {

class CommandLine {
public:
    enum class Action {
        Window,       // the main window, with wordList loaded when given
        Batch,        // quizzes without a window: batch()
        Help,         // print helpText(), exit 0
        Version,      // print versionText(), exit 0
        Usage,        // bad usage: print error() and usageText(), exit 2
        ListQuizzes,  // print the kept quizzes, newest first
        Record,       // record the missed questions of quiz recordNumber()
        ListDue,      // print the words due for review today, hardest first
        ImportRoster, // put rosterFile()'s pupils on className()'s roster
        ListClasses,  // print the classes
        Tally,        // write className()'s scores as CSV
    };

    // --tally's encoding: UTF-8 with a byte-order mark, or CP932.
    enum class TallyEncoding { Utf8, Cp932 };

    // arguments[0] is the program.
    static CommandLine parse(const QStringList& arguments);
    static CommandLine parse(int argc, char* argv[]);

    Action action() const { return action_; }
    // The word list for the window, absolute; empty when none was given.
    const QString& wordList() const { return wordList_; }
    const BatchRequest& batch() const { return batch_; }
    // For Record: the quiz, its version letter ('A'..; 0 when none was
    // given), and the questions missed (counted from 1).
    qint64 recordNumber() const { return recordNumber_; }
    char recordVersion() const { return recordVersion_; }
    const std::vector<quiz::RowBlock>& recordMissed() const { return recordMissed_; }
    // For Record with --pupil: the pupil, and --wrong as given (a pupil may
    // be absent); with --results: the file of every pupil's marks.
    std::optional<int> recordPupil() const { return recordPupil_; }
    const QString& recordWrong() const { return recordWrong_; }
    const QString& recordResults() const { return recordResults_; }
    // For ImportRoster and Tally (and a batch's quizzes: batch().className).
    const QString& className() const { return className_; }
    const QString& rosterFile() const { return rosterFile_; }
    // For Tally: the file, or empty for standard output.
    const QString& tallyOutput() const { return tallyOutput_; }
    TallyEncoding tallyEncoding() const { return tallyEncoding_; }
    // What was wrong, for Usage.
    const QString& error() const { return error_; }

    static QString usageText();
    static QString helpText();
    static QString versionText();

    static constexpr int UsageStatus = 2;

private:
    Action action_ = Action::Window;
    QString wordList_;
    BatchRequest batch_;
    QString error_;
    qint64 recordNumber_ = 0;
    char recordVersion_ = 0;
    std::vector<quiz::RowBlock> recordMissed_;
    std::optional<int> recordPupil_;
    QString recordWrong_;
    QString recordResults_;
    QString className_;
    QString rosterFile_;
    QString tallyOutput_;
    TallyEncoding tallyEncoding_ = TallyEncoding::Utf8;
};

} // namespace sorivan::app
