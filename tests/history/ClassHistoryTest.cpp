// Classes, their rosters and each pupil's marks, on files of the test's own.

#include "history/QuizHistory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace sorivan::history;
using sorivan::quiz::QuizKind;

namespace {

// Made-up pupils.
const std::vector<Pupil> ThreePupils = {
    {1, "森野 こだま", "もりの こだま"}, {2, "川辺 そら", ""}, {3, "星見 ひかり", ""}};

// Each test gets its own directory from mkdtemp and removes it afterwards. The history file lies
// in a "sorivan" subfolder, and only the migration test creates that folder itself before opening.
class ClassHistory : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sorivan-class-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside the buffer itself, which is why the pattern is passed
        // as a writable string.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path file() const { return dir_ / "sorivan" / "history.sqlite3"; }

    // Keeps a Reading quiz of `questions` distinct words tied to className (empty for none) and
    // returns the quiz number the history assigned to it.
    std::int64_t keepFor(QuizHistory& history, const std::string& className, int questions) {
        QuizToKeep quiz{QuizKind::Reading, "words.csv", {}, std::nullopt};
        for (int q = 0; q < questions; ++q)
            quiz.questions.push_back({"語" + std::to_string(q), "ご" + std::to_string(q), ""});
        quiz.className = className;
        return history.keep(quiz);
    }

    fs::path dir_;
};

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST_F(ClassHistory, ARosterReplacedKeepsTheResultsOfNumbersThatStay) {
    QuizHistory history(file());
    history.replaceRoster("3年1組", ThreePupils);
    const auto quiz = keepFor(history, "3年1組", 4);
    // Pupil 2 is marked as missing the questions at 1-based positions 1 and 3.
    history.recordPupil(quiz, {2, false, {1, 3}});
    // Pupil 2 renamed, 3 gone, 4 new.
    history.replaceRoster("3年1組",
                          {{1, "森野 こだま", ""}, {2, "川辺 そらら", ""}, {4, "雲井 みどり", ""}});
    // Names come from the new list, and pupil 1's reading is now empty as given. Pupil 3 is no
    // longer on the list but is still kept, flagged by the fourth field, so the results recorded
    // against that number stay attached.
    EXPECT_EQ(history.roster("3年1組"), (std::vector<Pupil>{{1, "森野 こだま", ""},
                                                            {2, "川辺 そらら", ""},
                                                            {3, "星見 ひかり", "", true},
                                                            {4, "雲井 みどり", ""}}));
    EXPECT_EQ(history.pupilResults(quiz), (std::vector<PupilResult>{{2, false, {1, 3}}}));
    EXPECT_EQ(history.classes(), (std::vector<ClassSummary>{{"3年1組", 3, 1}}));
    EXPECT_EQ(history.quiz(quiz)->className, "3年1組");
}

TEST_F(ClassHistory, TheClassMissesAWordWhenAnyPupilPresentMissedIt) {
    QuizHistory history(file());
    history.replaceRoster("2組", ThreePupils);
    const auto quiz = keepFor(history, "2組", 3);
    history.recordPupil(quiz, {1, false, {2}});
    history.recordPupil(quiz, {2, false, {2, 3}});
    history.recordPupil(quiz, {3, true, {}});
    // Question 1 is missed by nobody, question 2 by pupils 1 and 2, and question 3 by pupil 2.
    // Pupil 3's row, with the second field true, adds no misses, and each Result counts the pupils
    // who missed.
    EXPECT_EQ(history.results(quiz), (std::vector<Result>{{false, 0}, {true, 2}, {true, 1}}));
    // A pupil's row entered again replaces that pupil's marks alone.
    history.recordPupil(quiz, {2, false, {}});
    EXPECT_EQ(history.results(quiz), (std::vector<Result>{{false, 0}, {true, 1}, {false, 0}}));
    // After the replacement, only question 2 is still missed by anyone.
    EXPECT_EQ(history.missedWords().size(), 1u);
}

TEST_F(ClassHistory, MarksAreRefusedWholeWhenAnyIsWrong) {
    QuizHistory history(file());
    history.replaceRoster("2組", ThreePupils);
    const auto quiz = keepFor(history, "2組", 3);
    const auto alone = keepFor(history, "", 3);
    // Pupil 9 is not on the roster, and question 4 lies past the three kept. In both calls the
    // valid first entry must not be stored either, which the two empty checks below confirm.
    EXPECT_THROW(history.recordPupils(quiz, {{1, false, {1}}, {9, false, {2}}}), HistoryError);
    EXPECT_THROW(history.recordPupils(quiz, {{1, false, {1}}, {2, false, {4}}}), HistoryError);
    EXPECT_TRUE(history.pupilResults(quiz).empty());
    EXPECT_TRUE(history.results(quiz).empty());
    // A quiz kept without a class takes no pupil marks.
    EXPECT_THROW(history.recordPupil(alone, {1, false, {1}}), HistoryError);
}

TEST_F(ClassHistory, DeletingAClassLeavesNoNameInTheFile) {
    {
        QuizHistory history(file());
        history.replaceRoster("2組", ThreePupils);
        const auto quiz = keepFor(history, "2組", 3);
        history.recordPupil(quiz, {1, false, {2}});
        history.deleteClass("2組");
        EXPECT_TRUE(history.classes().empty());
        EXPECT_TRUE(history.roster("2組").empty());
        // The anonymous counts stay.
        EXPECT_EQ(history.results(quiz), (std::vector<Result>{{false, 0}, {true, 1}, {false, 0}}));
    }
    // The checks run after the history has been closed. Neither the database nor its write-ahead
    // log may still contain a pupil's reading, and a missing file reads as empty, which also
    // passes.
    for (const char* suffix : {"", "-wal"}) {
        const std::string bytes = bytesOf(file().string() + suffix);
        EXPECT_EQ(bytes.find("こだま"), std::string::npos) << suffix;
    }
}

TEST_F(ClassHistory, TheFileIsTheOwnersAlone) {
    {
        QuizHistory history(file());
        history.replaceRoster("2組", ThreePupils);
    }
    struct stat info {};
    ASSERT_EQ(::stat(file().c_str(), &info), 0);
    // Only the owner may read or write the file. The mask drops the file-type bits from st_mode
    // before comparing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ClassHistory, AnOlderHistoryGetsClassesAndKeepsItsQuizzes) {
    fs::create_directories(file().parent_path());
    {
        QuizHistory history(file());
        keepFor(history, "", 2);
    }
    // Back to the schema before classes.
    sqlite3* db = nullptr;
    // Dropping the tables and the column that classes added, and setting user_version back to 3,
    // makes the next open run the conversion again.
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "DROP TABLE mark; DROP TABLE pupil; DROP TABLE class; "
                           "ALTER TABLE quiz DROP COLUMN class; PRAGMA user_version = 3;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    QuizHistory history(file());
    ASSERT_EQ(history.quizzes().size(), 1u);
    // The quiz kept before the conversion survives it with an empty class name.
    EXPECT_EQ(history.quizzes()[0].className, "");
    history.replaceRoster("1組", ThreePupils);
    EXPECT_EQ(history.classes().size(), 1u);
}
