// The store on files of the test's own.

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

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Question word(const std::string& kanji, const std::string& reading) {
    return {kanji, reading, ""};
}

QuizToKeep quizOf(std::vector<Question> questions, QuizKind kind = QuizKind::Reading,
                  std::string list = "words.csv") {
    return {kind, std::move(list), std::move(questions), std::nullopt};
}

std::vector<std::string> missedKanji(const QuizHistory& history) {
    std::vector<std::string> kanji;
    for (const WordRecord& w : history.missedWords())
        kanji.push_back(w.word);
    std::sort(kanji.begin(), kanji.end());
    return kanji;
}

class HistoryStore : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sorivan-history-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    fs::path file() const { return dir_ / "sorivan" / "history.sqlite3"; }

    fs::path dir_;
};

TEST_F(HistoryStore, KeepsEachQuizWithItsQuestionsNewestFirst) {
    QuizHistory history(file());
    const auto first = history.keep(quizOf({word("漢字", "かんじ"), word("学校", "がっこう")}));
    const auto second = history.keep(quizOf({word("花火", "はなび")}, QuizKind::Writing, "b.csv"));
    EXPECT_LT(first, second);
    const std::vector<KeptQuiz> kept = history.quizzes();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].number, second);
    EXPECT_EQ(kept[0].kind, QuizKind::Writing);
    EXPECT_EQ(kept[0].listName, "b.csv");
    EXPECT_EQ(kept[0].questionCount, 1);
    EXPECT_FALSE(kept[0].recorded);
    EXPECT_EQ(kept[1].madeAt.size(), std::string("2026-12-17 10:52").size());
    EXPECT_EQ(history.questions(first),
              (std::vector<Question>{word("漢字", "かんじ"), word("学校", "がっこう")}));
    EXPECT_TRUE(history.results(first).empty());
}

TEST_F(HistoryStore, AGivenNumberIsKeptOnceAndNeverGivenAgain) {
    QuizHistory history(file());
    const auto unused = history.giveNumber();
    const auto given = history.giveNumber();
    EXPECT_EQ(given, unused + 1);
    QuizToKeep quiz = quizOf({word("漢字", "かんじ")});
    quiz.number = given;
    EXPECT_EQ(history.keep(quiz), given);
    EXPECT_EQ(history.keep(quiz), given); // printed again, then saved
    EXPECT_EQ(history.quizzes().size(), 1u);
    // Numbers go on from the highest one given; the unused one stays a gap.
    EXPECT_EQ(history.keep(quizOf({word("学校", "がっこう")})), given + 1);
    EXPECT_EQ(history.giveNumber(), given + 2);
}

TEST_F(HistoryStore, MissedSetFollowsTheLastRecordedAsking) {
    QuizHistory history(file());
    const auto first = history.keep(
        quizOf({word("漢字", "かんじ"), word("学校", "がっこう"), word("花火", "はなび")}));
    history.record(first, {{true, 3}, {false, std::nullopt}, {true, std::nullopt}});
    EXPECT_EQ(missedKanji(history), (std::vector<std::string>{"漢字", "花火"}));
    EXPECT_EQ(history.results(first)[0], (Result{true, 3}));

    // The re-test, kept but not yet marked, changes nothing.
    const auto retest = history.keep(quizOf({word("花火", "はなび"), word("漢字", "かんじ")}));
    EXPECT_EQ(missedKanji(history), (std::vector<std::string>{"漢字", "花火"}));

    // 花火 right this time leaves the set; 漢字 missed again stays.
    history.record(retest, {{false, std::nullopt}, {true, std::nullopt}});
    EXPECT_EQ(missedKanji(history), (std::vector<std::string>{"漢字"}));
    // Recording again replaces the results.
    history.record(retest, {{true, std::nullopt}, {false, std::nullopt}});
    EXPECT_EQ(missedKanji(history), (std::vector<std::string>{"花火"}));

    for (const WordRecord& w : history.words())
        if (w.word == "漢字") {
            EXPECT_EQ(w.asked, 2);
            EXPECT_EQ(w.missed, 1);
            EXPECT_FALSE(w.missedLast);
            EXPECT_FALSE(w.lastAsked.empty());
        }
}

TEST_F(HistoryStore, SameKanjiWithAnotherReadingIsAnotherWord) {
    QuizHistory history(file());
    const auto n = history.keep(quizOf({word("今日", "きょう"), word("今日", "こんにち")}));
    history.record(n, {{true, std::nullopt}, {false, std::nullopt}});
    const std::vector<WordRecord> missed = history.missedWords();
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].reading, "きょう");
}

TEST_F(HistoryStore, RecordingRefusesAnUnknownQuizOrTheWrongCount) {
    QuizHistory history(file());
    const auto n = history.keep(quizOf({word("漢字", "かんじ")}));
    EXPECT_THROW(history.record(n + 5, {{true, std::nullopt}}), HistoryError);
    EXPECT_THROW(history.record(n, {}), HistoryError);
    EXPECT_TRUE(history.results(n).empty());
}

TEST_F(HistoryStore, VersionOneIsBroughtUpToDate) {
    fs::create_directories(file().parent_path());
    std::ifstream script(SORIVAN_FIXTURES "/history-v1.sql");
    const std::string sql{std::istreambuf_iterator<char>(script), {}};
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    QuizHistory history(file());
    ASSERT_EQ(history.quizzes().size(), 3u);
    EXPECT_TRUE(history.quizzes()[1].recorded);
    EXPECT_FALSE(history.quizzes()[0].recorded); // quiz 3 was never marked
    // 花火 was put right in quiz 2; 漢字 is still missed from quiz 1.
    EXPECT_EQ(missedKanji(history), (std::vector<std::string>{"漢字", "電車"}));
    EXPECT_EQ(history.questions(1)[2], word("花火", "はなび"));
    EXPECT_EQ(history.keep(quizOf({word("雪", "ゆき")})), 4);

    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* version = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
    ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(version, 0), QuizHistory::SchemaVersion);
    sqlite3_finalize(version);
    sqlite3_close(db);
}

// Files the store must refuse, each left byte for byte as it was.
TEST_F(HistoryStore, RefusesFilesItCannotUseAndLeavesThem) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"garbage", std::string(4096, '\x5a')},
        {"cut-short", std::string("SQLite format 3\0", 16) + std::string(50, '\x01')},
        {"other-program", ""}, // filled below: a database of tables we don't know
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir_ / (std::string(c.name) + ".sqlite3");
        if (c.bytes.empty()) {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            sqlite3_exec(db, "CREATE TABLE notes(text)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        } else {
            std::ofstream(path, std::ios::binary) << c.bytes;
        }
        const std::string before = bytesOf(path);
        try {
            QuizHistory history(path);
            history.keep(quizOf({word("漢字", "かんじ")}));
            ADD_FAILURE() << "opened";
        } catch (const HistoryError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("履歴を保存できません: ", 0), 0u)
                << error.what();
        }
        EXPECT_EQ(bytesOf(path), before);
    }
}

TEST_F(HistoryStore, ANewerSchemaIsLeftAlone) {
    { QuizHistory history(file()); }
    sqlite3* db = nullptr;
    sqlite3_open(file().c_str(), &db);
    sqlite3_exec(db, "PRAGMA user_version = 9", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_THROW(QuizHistory{file()}, HistoryError);
}

TEST_F(HistoryStore, AFolderThatCannotBeMadeIsAMessage) {
    std::ofstream(dir_ / "plain-file") << "x";
    try {
        QuizHistory history(dir_ / "plain-file" / "sorivan" / "history.sqlite3");
        ADD_FAILURE() << "opened";
    } catch (const HistoryError& error) {
        EXPECT_NE(std::string(error.what()).find("フォルダを作れません"), std::string::npos);
    }
}

TEST_F(HistoryStore, AReadOnlyFolderIsAMessage) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    fs::create_directories(file().parent_path());
    fs::permissions(file().parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(QuizHistory{file()}, HistoryError);
    fs::permissions(file().parent_path(), fs::perms::owner_all);
}

TEST(HistoryPath, FollowsXdgDataHome) {
    // Names only, never opened; CTest gives every history test a home of its own.
    ::setenv("HOME", "/home/teacher", 1);
    ::setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(QuizHistory::defaultPath(), fs::path("/data/sorivan/history.sqlite3"));
    ::setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(QuizHistory::defaultPath(),
              fs::path("/home/teacher/.local/share/sorivan/history.sqlite3"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(QuizHistory::defaultPath(),
              fs::path("/home/teacher/.local/share/sorivan/history.sqlite3"));
}

} // namespace
