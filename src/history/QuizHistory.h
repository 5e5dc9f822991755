#pragma once
// The quizzes handed out and what each class missed, kept in one SQLite file
// so that a re-test can ask exactly the missed words. Texts are UTF-8; words
// are known by their kanji and reading, never by a row of some list.

#include "quiz/SheetFormat.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace sorivan::history {

// Every fault of the store, its message ready for the user:
// "履歴を保存できません: …".
class HistoryError : public std::runtime_error {
public:
    explicit HistoryError(const std::string& why);
};

struct Question {
    std::string word;
    std::string reading;
    std::string sentence; // the row's example sentence as its list wrote it; empty for none
    // What it asked: its quiz's kind, a mixed quiz's reading or writing.
    quiz::QuizKind kind = quiz::QuizKind::Reading;
    bool operator==(const Question&) const = default;
};

struct QuizToKeep {
    // A mixed quiz keeps each question's own kind; any other gives its own
    // to every question.
    quiz::QuizKind kind = quiz::QuizKind::Reading;
    std::string listName; // the word list's file name, without its folder
    std::vector<Question> questions;
    std::optional<std::int64_t> number; // given when made; otherwise the next one
    // The random sequence's state before the quiz was drawn: a run started
    // there (--seed) makes the quiz again. None for a quiz of unknown start.
    std::optional<std::uint32_t> start = std::nullopt;
    char version = 0;           // 'A'.. for one of several versions; 0 for a quiz alone
    std::string className = {}; // the class it was given to; empty for none
};

struct KeptQuiz {
    std::int64_t number = 0;
    std::string madeAt; // local time, "2026-12-17 10:52"
    quiz::QuizKind kind = quiz::QuizKind::Reading;
    std::string listName;
    int questionCount = 0;
    bool recorded = false;
    std::optional<std::uint32_t> start = std::nullopt;
    char version = 0;
    std::string className = {};
};

struct Result {
    bool missed = false;
    std::optional<int> pupils; // how many missed it, when counted
    bool operator==(const Result&) const = default;
};

// A word as the recorded quizzes saw it.
struct WordRecord {
    std::string word;
    std::string reading;
    std::string sentence;
    int asked = 0;
    int missed = 0;
    std::string lastAsked; // date of the last recorded quiz that asked it
    bool missedLast = false;
};

// One recorded question: which word, when its quiz was made, and whether
// it was missed.
struct RecordedAnswer {
    std::string word;
    std::string reading;
    std::string sentence;
    std::string askedAt; // the quiz's local time, "2026-12-17 10:52"
    bool missed = false;
};

// A pupil of a class, known by the class and the pupil's 出席番号.
struct Pupil {
    int number = 0;
    std::string name;
    std::string reading;
    bool left = false; // taken off the roster; the results stay
    bool operator==(const Pupil&) const = default;
};

struct ClassSummary {
    std::string name;
    int pupils = 0; // on the roster now
    int quizzes = 0;
    bool operator==(const ClassSummary&) const = default;
};

// One pupil's marks on one quiz.
struct PupilResult {
    int pupil = 0;
    bool absent = false;
    std::vector<int> missed; // question numbers from 1, ascending
    bool operator==(const PupilResult&) const = default;
};

enum class Access { ReadWrite, ReadOnly };

// What a copy does while another holds the file for writing. Empty: it
// waits a few seconds, then fails as busy. Otherwise it waits for as long as
// the other takes, and calls this once it has waited a while, to say so.
using WhileBusy = std::function<void()>;

class QuizHistory {
public:
    static constexpr int SchemaVersion = 6;

    // $XDG_DATA_HOME/sorivan/history.sqlite3, ~/.local/share/... by default;
    // the home from the password database when HOME is unset or relative.
    // Throws HistoryError when there is no home to be had: never a path
    // relative to the working folder.
    static std::filesystem::path defaultPath();

    // Opens or makes the file, its folder too, and brings an older schema up
    // to date. A file that is not a history is left as it is, byte for byte.
    // ReadOnly opens an existing file without writing to it, on a read-only
    // folder or mount too; an older schema is read from a copy in memory
    // brought up to date there, the file left as it is.
    explicit QuizHistory(const std::filesystem::path& file, Access access = Access::ReadWrite,
                         WhileBusy whileBusy = {});
    ~QuizHistory();
    QuizHistory(const QuizHistory&) = delete;
    QuizHistory& operator=(const QuizHistory&) = delete;

    // Every change from here on is held back, the file locked for writing,
    // until commitChanges() makes them all at once; dropChanges(), or closing
    // the history, throws them away. Not nested.
    void holdChanges();
    void commitChanges();
    void dropChanges() noexcept;
    // True between holdChanges() and their commit or drop.
    bool holdingChanges() const;

    // A number no other quiz has or will get, for a quiz not yet kept.
    std::int64_t giveNumber();
    // count such numbers in a row, taken at once; returns the first.
    std::int64_t giveNumbers(std::int64_t count);

    // Keeps the quiz in one transaction and returns its number; a quiz whose
    // number and version letter are already kept is not kept again. The
    // versions of one quiz share its number.
    std::int64_t keep(const QuizToKeep& quiz);

    // Newest first, the versions of one number in their letters' order.
    std::vector<KeptQuiz> quizzes() const;
    // A quiz by its number and version letter (0 for a quiz alone).
    std::optional<KeptQuiz> quiz(std::int64_t number, char version = 0) const;
    std::vector<Question> questions(std::int64_t number, char version = 0) const;
    // One result a question, in order; empty when none are recorded.
    std::vector<Result> results(std::int64_t number, char version = 0) const;

    // Replaces the quiz's results, one a question, in one transaction.
    void record(std::int64_t number, const std::vector<Result>& results, char version = 0);
    // Takes out again the quizzes numbered first..last that have no results
    // recorded: kept, but never handed out. Their numbers stay given.
    void forget(std::int64_t first, std::int64_t last);

    // The words missed the last time a recorded quiz asked them.
    std::vector<WordRecord> missedWords() const;
    // Every word some recorded quiz asked.
    std::vector<WordRecord> words() const;
    // Every recorded question, the quizzes in the order of their numbers:
    // the order they were handed out, whatever the clock said.
    std::vector<RecordedAnswer> recordedAnswers() const;

    // The classes by name, and one class's roster by 出席番号, those who left
    // too. An unknown class has no pupils.
    std::vector<ClassSummary> classes() const;
    std::vector<Pupil> roster(const std::string& className) const;
    // Makes the class when new and puts these pupils on its roster, in one
    // transaction: a number kept keeps its results under its new name, a
    // number gone is marked as left. The file is made readable by its owner
    // only, as it now holds names.
    void replaceRoster(const std::string& className, const std::vector<Pupil>& pupils);
    // Adds or renames one pupil; removing marks them as left.
    void putPupil(const std::string& className, const Pupil& pupil);
    void removePupil(const std::string& className, int number);
    // Deletes the class, its pupils' names and marks; what the class's
    // quizzes counted for each word stays, with no one's name.
    void deleteClass(const std::string& className);

    // One pupil's marks on a quiz given to a class, kept at once, replacing
    // what that pupil had; the quiz's results follow from every pupil
    // present: a question is missed when any of them missed it.
    void recordPupil(std::int64_t number, const PupilResult& result);
    // Every pupil's marks at once, in one transaction: all or nothing.
    void recordPupils(std::int64_t number, const std::vector<PupilResult>& results);
    // The marks kept for a quiz, by 出席番号.
    std::vector<PupilResult> pupilResults(std::int64_t number) const;
    // Every mark kept for the class's quizzes, by quiz and 出席番号.
    std::vector<std::pair<std::int64_t, PupilResult>>
    classResults(const std::string& className) const;
    // Every question of the class's quizzes, by quiz and in each quiz's order.
    std::vector<std::pair<std::int64_t, Question>>
    classQuestions(const std::string& className) const;

private:
    void openFile(const std::filesystem::path& file, int flags);
    int checkVersion();
    void migrate();
    // Replaces the connection with a copy in memory, brought up to date.
    void readCopy();
    void refreshWords(std::int64_t number);
    void putMarks(std::int64_t number, const PupilResult& result);
    void resultsFromMarks(std::int64_t number);
    void ownerOnly() const;
    // True while the wait for another copy may go on; told once.
    bool keepWaiting(std::chrono::steady_clock::time_point since);
    static int onBusy(void* self, int count);

    sqlite3* db_ = nullptr;
    WhileBusy whileBusy_;
    bool toldBusy_ = false;
    std::chrono::steady_clock::time_point busySince_{};
};

} // namespace sorivan::history
