// The store on files of the test's own.

#include "history/QuizHistory.h"
#include "history/HistoryFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace sorivan::history;
using sorivan::quiz::QuizKind;

namespace {

// Reads the whole file as raw bytes so a test can compare it byte for byte before and after a
// store has opened it; a file that cannot be opened gives an empty string rather than an error.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Builds a question from the kanji and the reading with an empty sentence, so two questions built
// here compare equal when their kanji and reading match.
Question word(const std::string& kanji, const std::string& reading) {
    return {kanji, reading, ""};
}

// Wraps the questions into a QuizToKeep with the fourth field left empty; tests that need a chosen
// number or a version letter set those fields on the result afterwards.
QuizToKeep quizOf(std::vector<Question> questions, QuizKind kind = QuizKind::Reading,
                  std::string list = "words.csv") {
    return {kind, std::move(list), std::move(questions), std::nullopt};
}

// Gathers the kanji of every word the history now counts as missed and sorts them, so comparisons
// do not depend on the order missedWords() returns.
std::vector<std::string> missedKanji(const QuizHistory& history) {
    std::vector<std::string> kanji;
    for (const WordRecord& w : history.missedWords())
        kanji.push_back(w.word);
    std::sort(kanji.begin(), kanji.end());
    return kanji;
}

// sqlite3_open creates the file when it is absent. An ASSERT inside a void helper returns only
// from the helper, so the calling test goes on after a failed open; a failing script is reported
// with SQLite's own error message.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Reads the fixture script that builds a schema version 1 history; SORIVAN_FIXTURES is a string
// literal joined to the file name at compile time.
std::string versionOneSql() {
    std::ifstream script(SORIVAN_FIXTURES "/history-v1.sql");
    return {std::istreambuf_iterator<char>(script), {}};
}

// Root reads and writes past every permission: as root the check runs in a
// child as nobody, as anyone else in a child as themselves. The status the
// check returns, or -1 when the child could not become nobody.
int unprivileged(const std::function<int()>& check) {
    // nobody is looked up only when running as root, because for any other account the permission
    // bits already apply to the test's own identity.
    const passwd* nobody = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
    // Root with no nobody account cannot run the check under permissions at all, so -1 reports
    // that it was not run.
    if (::geteuid() == 0 && !nobody)
        return -1;
    // The zero ids are never used: the child changes identity only when nobody was found.
    const uid_t uid = nobody ? nobody->pw_uid : 0;
    const gid_t gid = nobody ? nobody->pw_gid : 0;
    // The identity change happens in a forked child, so the test process keeps its own identity
    // for the checks and cleanup that follow.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Supplementary groups are dropped and the group is set before the user, because a process
        // that is no longer root can no longer change its group. Exit 120 marks a failed switch,
        // and _exit keeps the child from running the parent's copied exit handlers.
        if (nobody && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(120);
        ::_exit(check());
    }
    // The parent blocks until this child ends, so the check has finished before the caller
    // inspects the files.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal, or a check that itself returns 120, is reported as -1, the same
    // as a failed switch. Otherwise the check's value is passed on: a check returning 2 gives 2.
    return WIFEXITED(status) && WEXITSTATUS(status) != 120 ? WEXITSTATUS(status) : -1;
}

// Gives each test a fresh private temporary folder. file() puts the history one level down in a
// sorivan folder that does not exist yet, so opening the store is what must create it.
class HistoryStore : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place and creates the folder with owner-only
        // permissions. data() supplies the writable buffer, so afterwards pattern holds the real
        // path.
        std::string pattern = (fs::temp_directory_path() / "sorivan-history-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // Folders a test left read-only, however it ended.
        std::error_code error;
        // Owner rights are added back before the walk, because a folder without read or search
        // rights can be neither listed nor emptied. Errors land in error instead of throwing, so
        // cleanup goes on past them.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, error);
        // The walk visits each folder before descending into it, so each folder has been made
        // listable by the time the iterator opens it.
        for (auto entry = fs::recursive_directory_iterator(dir_, error);
             entry != fs::recursive_directory_iterator(); entry.increment(error))
            if (entry->is_directory(error))
                fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(dir_);
    }
    // Tests take parent_path() of this to reach the sorivan folder.
    fs::path file() const { return dir_ / "sorivan" / "history.sqlite3"; }

    fs::path dir_;
};

// Keeping returns rising numbers. quizzes() lists the newest first. A kept but unrecorded quiz
// reports recorded as false and has no results, while its questions come back in their kept order.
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
    // Only the length of madeAt is compared, against a sample timestamp to the minute, so the
    // check holds whatever the clock reads.
    EXPECT_EQ(kept[1].madeAt.size(), std::string("2026-12-17 10:52").size());
    EXPECT_EQ(history.questions(first),
              (std::vector<Question>{word("漢字", "かんじ"), word("学校", "がっこう")}));
    EXPECT_TRUE(history.results(first).empty());
}

// giveNumber reserves numbers one at a time. A quiz kept twice under a given number returns that
// number both times and is stored once.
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

// Each Result pairs a missed flag with an optional number, so {true, 3} is a miss. Only the latest
// recording of a word's latest recorded asking decides whether that word is in the missed set.
TEST_F(HistoryStore, MissedSetFollowsTheLastRecordedAsking) {
    QuizHistory history(file());
    const auto first = history.keep(
        quizOf({word("漢字", "かんじ"), word("学校", "がっこう"), word("花火", "はなび")}));
    // Tracing the flags, 漢字 and 花火 are marked missed and 学校 is right, which gives the set checked
    // next.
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

    // 漢字 was asked once in each quiz, so asked is 2. Its one miss is from the first quiz, because
    // the retest's first recording was replaced, and missedLast is false because its last recorded
    // answer was right.
    for (const WordRecord& w : history.words())
        if (w.word == "漢字") {
            EXPECT_EQ(w.asked, 2);
            EXPECT_EQ(w.missed, 1);
            EXPECT_FALSE(w.missedLast);
            EXPECT_FALSE(w.lastAsked.empty());
        }
}

// A word is kanji and reading together: the two 今日 questions are counted apart, and only the one
// marked missed, read きょう, is listed.
TEST_F(HistoryStore, SameKanjiWithAnotherReadingIsAnotherWord) {
    QuizHistory history(file());
    const auto n = history.keep(quizOf({word("今日", "きょう"), word("今日", "こんにち")}));
    history.record(n, {{true, std::nullopt}, {false, std::nullopt}});
    const std::vector<WordRecord> missed = history.missedWords();
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].reading, "きょう");
}

// n + 5 was never given, and an empty list does not match the quiz's one question. After both
// refusals the quiz still has no results.
TEST_F(HistoryStore, RecordingRefusesAnUnknownQuizOrTheWrongCount) {
    QuizHistory history(file());
    const auto n = history.keep(quizOf({word("漢字", "かんじ")}));
    EXPECT_THROW(history.record(n + 5, {{true, std::nullopt}}), HistoryError);
    EXPECT_THROW(history.record(n, {}), HistoryError);
    EXPECT_TRUE(history.results(n).empty());
}

// The fixture is written with raw SQLite calls, so the store meets the old schema only when it is
// constructed.
TEST_F(HistoryStore, VersionOneIsBroughtUpToDate) {
    fs::create_directories(file().parent_path());
    std::ifstream script(SORIVAN_FIXTURES "/history-v1.sql");
    const std::string sql{std::istreambuf_iterator<char>(script), {}};
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    QuizHistory history(file());
    // The fixture holds three quizzes listed newest first, so index 1 is quiz 2 and index 0 is
    // quiz 3.
    ASSERT_EQ(history.quizzes().size(), 3u);
    EXPECT_TRUE(history.quizzes()[1].recorded);
    EXPECT_FALSE(history.quizzes()[0].recorded); // quiz 3 was never marked
    // 花火 was put right in quiz 2; 漢字 is still missed from quiz 1.
    EXPECT_EQ(missedKanji(history), (std::vector<std::string>{"漢字", "電車"}));
    // Quiz 1's questions keep their order through the upgrade.
    EXPECT_EQ(history.questions(1)[2], word("花火", "はなび"));
    // After the upgraded quizzes 1 to 3, a plain keep gets 4, so the numbering carries over from
    // the old file.
    EXPECT_EQ(history.keep(quizOf({word("雪", "ゆき")})), 4);

    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* version = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
    ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(version, 0), QuizHistory::SchemaVersion);
    sqlite3_finalize(version);
    sqlite3_close(db);
}

// The versions of one quiz share its number, each known by its letter;
// they are one sitting: a word missed on one is missed, asked once.
TEST_F(HistoryStore, VersionsShareANumberAndAreOneSitting) {
    QuizHistory history(file());
    QuizToKeep a = quizOf({word("家族", "かぞく"), word("学校", "がっこう")});
    a.number = history.giveNumber();
    a.version = 'A';
    QuizToKeep b = quizOf({word("学校", "がっこう"), word("家族", "かぞく")});
    b.number = a.number;
    b.version = 'B';
    // Both versions are kept under the one number, and keeping B again adds no third entry.
    EXPECT_EQ(history.keep(a), *a.number);
    EXPECT_EQ(history.keep(b), *a.number);
    EXPECT_EQ(history.keep(b), *a.number); // printed again, kept once
    const std::vector<KeptQuiz> kept = history.quizzes();
    ASSERT_EQ(kept.size(), 2u);
    // Under one number the versions are listed by letter, A first.
    EXPECT_EQ(kept[0].version, 'A');
    EXPECT_EQ(kept[1].version, 'B');
    EXPECT_EQ(history.questions(*a.number, 'B'), b.questions);
    // Asking without a letter finds nothing when only lettered versions exist under the number.
    EXPECT_FALSE(history.quiz(*a.number).has_value()); // no quiz alone has it
    // Numbers go on after the quiz, not after each version.
    EXPECT_EQ(history.giveNumber(), *a.number + 1);

    // 家族 missed on A; B, recorded after, has it right.
    history.record(*a.number, {{true, std::nullopt}, {false, std::nullopt}}, 'A');
    // A lists 家族 first and B lists it second, so 家族 is missed on A and right on B, while 学校 is
    // right on both. Still, one miss anywhere in the sitting makes the word missed.
    history.record(*a.number, {{false, std::nullopt}, {false, std::nullopt}}, 'B');
    EXPECT_EQ(missedKanji(history), std::vector<std::string>{"家族"});
    // B's own stored results still show 家族, at index 1, as right.
    EXPECT_TRUE(history.results(*a.number, 'B').size() == 2 &&
                !history.results(*a.number, 'B')[1].missed);
    // Counted as one sitting, each word is asked once across the two versions.
    for (const WordRecord& w : history.words()) {
        EXPECT_EQ(w.asked, 1) << w.word;
        EXPECT_EQ(w.missed, w.word == "家族" ? 1 : 0) << w.word;
    }
    // One answer per word for the sitting: two entries, not one for each of the four questions.
    const std::vector<RecordedAnswer> answers = history.recordedAnswers();
    ASSERT_EQ(answers.size(), 2u);
    for (const RecordedAnswer& answer : answers)
        EXPECT_EQ(answer.missed, answer.word == "家族") << answer.word;
    // No version C was kept under this number, so recording it is refused.
    EXPECT_THROW(history.record(*a.number, {{true, std::nullopt}, {true, std::nullopt}}, 'C'),
                 HistoryError);
}

// Reads the fixture script for a schema version 3 history, the same way as versionOneSql.
std::string versionThreeSql() {
    std::ifstream script(SORIVAN_FIXTURES "/history-v3.sql");
    return {std::istreambuf_iterator<char>(script), {}};
}

// A history of the store before: its entries and numbers stay as they
// were, its versions each their own number; read-only, it is read so too.
TEST_F(HistoryStore, VersionThreeKeepsItsEntriesAndNumbers) {
    fs::create_directories(file().parent_path());
    runSql(file(), versionThreeSql());
    // The check returns a bool instead of asserting, because it also runs in the forked child,
    // where a gtest failure would not reach the parent; its result becomes the exit status.
    const auto check = [](const QuizHistory& history) {
        const std::vector<KeptQuiz> kept = history.quizzes();
        // The fixture's quiz 3 has no letter, version value 0, and a start of 77. Quiz 2 is
        // version B and recorded, and quiz 1 is version A.
        if (kept.size() != 3 || kept[0].number != 3 || kept[0].version != 0 ||
            kept[1].number != 2 || kept[1].version != 'B' || !kept[1].recorded ||
            kept[2].number != 1 || kept[2].version != 'A' || kept[0].start != 77u)
            return false;
        return history.questions(2, 'B') ==
                   std::vector<Question>{word("学校", "がっこう"), word("家族", "かぞく")} &&
               history.results(2, 'B') == std::vector<Result>{{false, std::nullopt}, {true, 4}} &&
               missedKanji(history) == std::vector<std::string>{"家族"};
    };
    {
        // Read-only where nothing may be written: read as it stands.
        const fs::path folder = file().parent_path();
        // dir_ gains group and others search rights so nobody can reach the folder. The file
        // becomes readable by all and writable by none, and the folder becomes readable but not
        // writable, so nothing can be created beside the file.
        fs::permissions(dir_,
                        fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
        fs::permissions(file(),
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        // Snapshot taken to prove that a read-only open, including the upgrade it reads through,
        // leaves the file unchanged.
        const std::string before = bytesOf(file());
        const int status = unprivileged([&] {
            try {
                // Exit status 0 means read right, 1 read wrong and 2 refused, matching the message
                // below.
                return check(QuizHistory(file(), Access::ReadOnly)) ? 0 : 1;
            } catch (const HistoryError& error) {
                std::fprintf(stderr, "%s\n", error.what());
                return 2;
            }
        });
        EXPECT_EQ(status, 0) << "1: read wrong; 2: not read; -1: not run";
        EXPECT_EQ(bytesOf(file()), before);
        // Write rights come back, because the read-write open that follows upgrades the file in
        // place.
        fs::permissions(folder, fs::perms::owner_all);
        fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    }
    QuizHistory history(file());
    EXPECT_TRUE(check(history));
    // After quizzes 1 to 3 from the fixture, a plain keep gets 4.
    EXPECT_EQ(history.keep(quizOf({word("雪", "ゆき")})), 4);
    // Quiz 1's version A, unrecorded in the fixture, takes two results after the upgrade.
    history.record(1, {{false, std::nullopt}, {false, std::nullopt}}, 'A');
    EXPECT_EQ(history.results(1, 'A').size(), 2u);
}

// A mixed quiz keeps what each question asked; a file of the version before
// (every question its quiz's kind) is brought up to date in place, and one
// that cannot be written is read as it stands.
TEST_F(HistoryStore, EachQuestionKeepsItsKind) {
    // Takes the question by value, sets its kind and returns the copy, leaving the caller's
    // question unchanged.
    const auto withKind = [](Question q, QuizKind kind) {
        q.kind = kind;
        return q;
    };
    {
        QuizHistory history(file());
        const auto mixed =
            history.keep(quizOf({withKind(word("漢字", "かんじ"), QuizKind::Reading),
                                 withKind(word("学校", "がっこう"), QuizKind::Writing)},
                                QuizKind::Mixed));
        // The quiz is kept as mixed while each of its questions keeps its own kind.
        EXPECT_EQ(history.quiz(mixed)->kind, QuizKind::Mixed);
        EXPECT_EQ(history.questions(mixed),
                  (std::vector<Question>{withKind(word("漢字", "かんじ"), QuizKind::Reading),
                                         withKind(word("学校", "がっこう"), QuizKind::Writing)}));
        // In this fresh file the mixed quiz was 1, so this writing quiz is 2, the only one left in
        // the downgraded copy below.
        history.keep(quizOf({word("花火", "はなび")}, QuizKind::Writing));
    }
    // The older schema keeps no kind per question, so after the upgrade the question takes its
    // quiz's kind, Writing.
    const std::vector<Question> before = {withKind(word("花火", "はなび"), QuizKind::Writing)};
    const fs::path old = dir_ / "old" / "history.sqlite3";
    fs::create_directories(old.parent_path());
    fs::copy_file(file(), old);
    // Makes the copy a version 4 file: quiz 1 goes, along with the question kind column, the mark,
    // pupil and class tables, and the quiz class column.
    runSql(old, "DELETE FROM question WHERE quiz = 1; DELETE FROM quiz WHERE number = 1; "
                "ALTER TABLE question DROP COLUMN kind; DROP TABLE mark; DROP TABLE pupil; "
                "DROP TABLE class; ALTER TABLE quiz DROP COLUMN class; PRAGMA user_version = 4;");
    // A second copy of the version 4 file, opened only from a folder that cannot be written.
    const fs::path readOnly = dir_ / "readonly" / "history.sqlite3";
    fs::create_directories(readOnly.parent_path());
    fs::copy_file(old, readOnly);

    // The same permission set as in the other read-only tests: nobody can reach and read the file
    // but can write neither it nor its folder.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    fs::permissions(readOnly,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(readOnly.parent_path(), fs::perms::owner_read | fs::perms::owner_exec |
                                                fs::perms::others_read | fs::perms::others_exec);
    const std::string bytes = bytesOf(readOnly);
    const int status = unprivileged([&] {
        try {
            const QuizHistory history(readOnly, Access::ReadOnly);
            // The version 4 file is read as if upgraded, with one quiz whose question has kind
            // Writing, while the bytes checked after stay the same.
            return history.quizzes().size() == 1 && history.questions(2) == before ? 0 : 1;
        } catch (const HistoryError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 2;
        }
    });
    EXPECT_EQ(status, 0) << "1: read wrong; 2: not read; -1: not run";
    EXPECT_EQ(bytesOf(readOnly), bytes);
    // Restores write rights so TearDown and later steps can change the folder.
    fs::permissions(readOnly.parent_path(), fs::perms::owner_all);

    {
        QuizHistory history(old);
        EXPECT_EQ(history.questions(2), before);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(old.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* version = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
    ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(version, 0), QuizHistory::SchemaVersion);
    sqlite3_finalize(version);
    sqlite3_close(db);
}

// Files the store must refuse, each left byte for byte as it was.
TEST_F(HistoryStore, RefusesFilesItCannotUseAndLeavesThem) {
    // Each case is a name for the trace and the bytes to write, or empty bytes for a database
    // built through SQLite.
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The cut-short case starts with the SQLite header string but is far shorter than any real
    // database page. The garbage case is one byte repeated.
    const std::vector<Case> cases = {
        {"garbage", std::string(4096, '\x5a')},
        {"cut-short", std::string("SQLite format 3\0", 16) + std::string(50, '\x01')},
        {"other-program", ""}, // filled below: a database of tables we don't know
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir_ / (std::string(c.name) + ".sqlite3");
        // Empty bytes choose the case where SQLite itself builds a valid database whose only table
        // is unknown to the store.
        if (c.bytes.empty()) {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            sqlite3_exec(db, "CREATE TABLE notes(text)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        } else {
            std::ofstream(path, std::ios::binary) << c.bytes;
        }
        const std::string before = bytesOf(path);
        // keep is tried too, so a store that delayed its checks until the first write would still
        // be caught.
        try {
            QuizHistory history(path);
            history.keep(quizOf({word("漢字", "かんじ")}));
            ADD_FAILURE() << "opened";
        } catch (const HistoryError& error) {
            // rfind with position 0 equals 0 only when the message starts with the expected
            // prefix.
            EXPECT_EQ(std::string(error.what()).rfind("履歴を保存できません: ", 0), 0u)
                << error.what();
        }
        // Refused files are left exactly as they were, with nothing upgraded or repaired.
        EXPECT_EQ(bytesOf(path), before);
    }
}

// The store made here is closed at the brace, then user_version is raised to 9 behind its back,
// and construction alone must throw.
TEST_F(HistoryStore, ANewerSchemaIsLeftAlone) {
    { QuizHistory history(file()); }
    sqlite3* db = nullptr;
    sqlite3_open(file().c_str(), &db);
    sqlite3_exec(db, "PRAGMA user_version = 9", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_THROW(QuizHistory{file()}, HistoryError);
}

TEST_F(HistoryStore, AFolderThatCannotBeMadeIsAMessage) {
    // A plain file stands where a folder must be made, so creating the parent folders fails.
    std::ofstream(dir_ / "plain-file") << "x";
    try {
        QuizHistory history(dir_ / "plain-file" / "sorivan" / "history.sqlite3");
        ADD_FAILURE() << "opened";
    } catch (const HistoryError& error) {
        EXPECT_NE(std::string(error.what()).find("フォルダを作れません"), std::string::npos);
    }
}

TEST_F(HistoryStore, AReadOnlyFolderIsAMessage) {
    fs::create_directories(file().parent_path());
    // The sorivan folder exists but cannot be written, so the store cannot create its file inside
    // it.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    fs::permissions(file().parent_path(), fs::perms::owner_read | fs::perms::owner_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
    const fs::path folder = file().parent_path();
    // Run under unprivileged because root would create the file despite the permission bits.
    const int status = unprivileged([&] {
        try {
            QuizHistory history(file());
            return 1;
        } catch (const HistoryError& error) {
            // Status 0 when the message names the history file, 2 when it does not, and 1 when
            // opening succeeded.
            return std::string(error.what()).find(file().string()) != std::string::npos ? 0 : 2;
        }
    });
    EXPECT_EQ(status, 0) << "1: opened; 2: the message names no file; -1: not run";
    // A refused open leaves no file, journal or other entry in the folder.
    EXPECT_TRUE(fs::is_empty(folder));
    fs::permissions(folder, fs::perms::owner_all);
}

// On a read-only folder (a read-only mount alike) the listing and the
// missed words are read, and nothing is written beside the file.
TEST_F(HistoryStore, AReadOnlyHistoryIsRead) {
    std::int64_t recorded = 0;
    {
        // The writing store is closed at the brace, before the permissions change.
        QuizHistory history(file());
        // 漢字 is recorded missed and 学校 right, and the 花火 quiz below stays unrecorded.
        recorded = history.keep(quizOf({word("漢字", "かんじ"), word("学校", "がっこう")}));
        history.record(recorded, {{true, std::nullopt}, {false, std::nullopt}});
        history.keep(quizOf({word("花火", "はなび")}));
    }
    const fs::path folder = file().parent_path();
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The folder becomes readable and searchable but not writable, the state a read-only mount
    // would give.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    const std::string before = bytesOf(file());
    const int status = unprivileged([&] {
        try {
            const QuizHistory history(file(), Access::ReadOnly);
            if (history.quizzes().size() != 2 ||
                missedKanji(history) != std::vector<std::string>{"漢字"})
                return 1;
            // The history is also read through HistoryFile, whose read() must succeed on the
            // read-only file too.
            HistoryFile shared(file());
            return shared.read().quizzes().size() == 2 ? 0 : 1;
        } catch (const HistoryError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 2;
        }
    });
    EXPECT_EQ(status, 0) << "1: read wrong; 2: not read; -1: not run";
    EXPECT_EQ(bytesOf(file()), before);
    // Only the history file may be in the folder, so a read-only open left no journal or other
    // side file.
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(folder))
        beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"history.sqlite3"});
    fs::permissions(folder, fs::perms::owner_all);
}

// Read-only access writes nothing to a file it can read, writable or not.
TEST_F(HistoryStore, ReadingOnlyLeavesAWritableFileAsItIs) {
    {
        // Closed at the brace, so nothing from the writing store is still open when the bytes are
        // taken.
        QuizHistory history(file());
        history.keep(quizOf({word("漢字", "かんじ")}));
    }
    const std::string before = bytesOf(file());
    {
        const QuizHistory history(file(), Access::ReadOnly);
        EXPECT_EQ(history.quizzes().size(), 1u);
    }
    // A read-only open of a writable file still changes nothing in it.
    EXPECT_EQ(bytesOf(file()), before);
    // An older file is read as brought up to date, and left as it is.
    const fs::path old = dir_ / "old.sqlite3";
    // The version 1 file is read-only opened with the same view the upgrade gives, three quizzes
    // and the same missed set, while its bytes stay unchanged.
    runSql(old, versionOneSql());
    const std::string oldBytes = bytesOf(old);
    {
        const QuizHistory history(old, Access::ReadOnly);
        EXPECT_EQ(history.quizzes().size(), 3u);
        EXPECT_EQ(missedKanji(history), (std::vector<std::string>{"漢字", "電車"}));
    }
    EXPECT_EQ(bytesOf(old), oldBytes);
}

// The file deleted, or another put in its place, while a window holds it
// open: the next keep lands in the file at the path, never in the one gone.
TEST_F(HistoryStore, AFileDeletedWhileOpenIsMadeAgain) {
    // The same steps run twice, once with the file deleted and once with another file renamed over
    // it.
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "deleted");
        // Each round starts with no history folder, so the first keep creates it.
        fs::remove_all(file().parent_path());
        HistoryFile shared(file());
        // The number first is kept and given is reserved while the file is still the original.
        const auto first = shared.open().keep(quizOf({word("漢字", "かんじ")}));
        const auto given = shared.open().giveNumber();
        if (replaced) {
            const fs::path other = dir_ / "other.sqlite3";
            fs::remove(other);
            {
                // The other file is built by its own store, which is closed at the brace before
                // the rename.
                QuizHistory(other).keep(
                    quizOf({word("雪", "ゆき")}, QuizKind::Writing, "other.csv"));
            }
            // The rename puts a different file at the same path while shared still refers to the
            // old one.
            fs::rename(other, file());
        } else {
            fs::remove_all(file().parent_path());
        }
        QuizToKeep quiz = quizOf({word("学校", "がっこう")});
        quiz.number = given;
        // The keep under the held number lands in the file now at the path.
        EXPECT_EQ(shared.open().keep(quiz), given);
        const QuizHistory reopened(file());
        const std::vector<KeptQuiz> kept = reopened.quizzes();
        // The renamed-in file holds its own quiz plus this one; after a deletion only this quiz
        // exists.
        ASSERT_EQ(kept.size(), replaced ? 2u : 1u);
        // Listed newest first, the held number comes before the renamed-in file's own quiz.
        EXPECT_EQ(kept[0].number, given);
        EXPECT_EQ(reopened.questions(given), (std::vector<Question>{word("学校", "がっこう")}));
        // The number was given by the original file, so it is still above first even though it
        // lands in a different file.
        EXPECT_GT(given, first);
        // Reading notices it too.
        fs::remove_all(file().parent_path());
        // After the folder is removed, read() sees an empty history instead of the one held open.
        EXPECT_TRUE(shared.read().quizzes().empty());
    }
}

// Files of another program that say they are version 1 or 2, and a history
// of a newer program: refused before anything is written, with a message
// naming the file, and left byte for byte.
TEST_F(HistoryStore, RefusesForeignAndNewerDatabasesUntouched) {
    struct Case {
        const char* name;
        std::string sql;
        const char* message;
    };
    // Two foreign databases claim versions 1 and 2. The newer case is a version 1 history with
    // user_version set one above SchemaVersion.
    const std::vector<Case> cases = {
        {"foreign-1", "CREATE TABLE notes(text); PRAGMA user_version = 1;",
         "履歴のファイルではありません"},
        {"foreign-2", "CREATE TABLE quiz(number, text); PRAGMA user_version = 2;",
         "履歴のファイルではありません"},
        {"newer",
         versionOneSql() +
             "PRAGMA user_version = " + std::to_string(QuizHistory::SchemaVersion + 1) + ";",
         "新しい版のプログラムが作った履歴です"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir_ / (std::string(c.name) + ".sqlite3");
        runSql(path, c.sql);
        const std::string before = bytesOf(path);
        // Both access modes must refuse, and neither may change the file.
        for (const Access access : {Access::ReadWrite, Access::ReadOnly}) {
            try {
                QuizHistory history(path, access);
                ADD_FAILURE() << "opened";
            } catch (const HistoryError& error) {
                const std::string what = error.what();
                EXPECT_NE(what.find(c.message), std::string::npos) << what;
                EXPECT_NE(what.find(path.string()), std::string::npos) << what;
            }
            EXPECT_EQ(bytesOf(path), before);
            // No -wal file appears beside the file, so the refusal came before SQLite began any
            // write-ahead log.
            EXPECT_FALSE(fs::exists(path.string() + "-wal"));
        }
    }
}

// A number the window held outlives its file: kept above the counter, the
// next plain keep goes on after it.
TEST_F(HistoryStore, ANumberAboveTheCounterIsFollowed) {
    QuizHistory history(file());
    const auto first = history.keep(quizOf({word("漢字", "かんじ")}));
    QuizToKeep held = quizOf({word("学校", "がっこう")});
    // Worked case: if first is 1, the held quiz is kept as 41 and the next plain keep gets 42, not
    // 2.
    held.number = first + 40;
    EXPECT_EQ(history.keep(held), first + 40);
    EXPECT_EQ(history.keep(quizOf({word("花火", "はなび")})), first + 41);
    const std::vector<KeptQuiz> kept = history.quizzes();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].number, first + 41);
    EXPECT_EQ(kept[1].number, first + 40);
}

// Numbers taken at once for a run's sheets, and its quizzes taken out again
// when their files could not be placed: the recorded one stays, and none of
// the numbers is given again.
TEST_F(HistoryStore, NumbersTakenAtOnceAndQuizzesForgotten) {
    QuizHistory history(file());
    // Reserves three numbers at once and returns the lowest, so first to first + 2 are taken and
    // the next single number is first + 3.
    const auto first = history.giveNumbers(3);
    EXPECT_EQ(history.giveNumber(), first + 3);
    for (std::int64_t n = first; n < first + 3; ++n) {
        QuizToKeep quiz = quizOf({word("漢字", "かんじ")});
        quiz.number = n;
        history.keep(quiz);
    }
    history.record(first + 1, {{true, std::nullopt}});
    // After the call only the recorded quiz, first + 1, remains, and its answers still decide the
    // missed set.
    history.forget(first, first + 2);
    const std::vector<KeptQuiz> kept = history.quizzes();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].number, first + 1);
    EXPECT_TRUE(history.questions(first).empty());
    EXPECT_EQ(missedKanji(history), std::vector<std::string>{"漢字"});
    // first + 3 went to the giveNumber above, so a plain keep gets first + 4 and no forgotten
    // number is given again.
    EXPECT_EQ(history.keep(quizOf({word("学校", "がっこう")})), first + 4);
}

// A number given but never kept, or one result too many: refused, and the
// results and the words stay as they were.
TEST_F(HistoryStore, RecordingRefusedChangesNothing) {
    QuizHistory history(file());
    const auto n = history.keep(quizOf({word("漢字", "かんじ"), word("学校", "がっこう")}));
    history.record(n, {{true, 2}, {false, std::nullopt}});
    // A number given but never kept, which record must treat as unknown.
    const auto unkept = history.giveNumber();
    const std::vector<Result> before = history.results(n);
    // Three results for a quiz of two questions.
    const std::vector<Result> tooMany = {{false, std::nullopt}, {true, 1}, {true, 1}};
    EXPECT_THROW(history.record(unkept, {{false, std::nullopt}}), HistoryError);
    EXPECT_THROW(history.record(unkept, {}), HistoryError);
    EXPECT_THROW(history.record(n, tooMany), HistoryError);
    // The refused calls leave the earlier results, the missed set and the count of words as they
    // were.
    EXPECT_EQ(history.results(n), before);
    EXPECT_TRUE(history.results(unkept).empty());
    EXPECT_EQ(missedKanji(history), std::vector<std::string>{"漢字"});
    EXPECT_EQ(history.words().size(), 2u);
}

// A word asked in one sentence, later in another: the missed list carries
// the later one.
TEST_F(HistoryStore, TheMissedWordKeepsItsLastSentence) {
    QuizHistory history(file());
    // The third field is the sentence in which the word is asked.
    const Question inB{"駅", "えき", "いつもの駅"};
    const Question inA{"駅", "えき", "あの駅まで歩く"};
    const auto first = history.keep(quizOf({inB}));
    history.record(first, {{true, std::nullopt}});
    const auto second = history.keep(quizOf({inA}));
    history.record(second, {{true, std::nullopt}});
    // Both askings are missed, so the list holds the word once, asked twice, with the sentence of
    // the later quiz.
    const std::vector<WordRecord> missed = history.missedWords();
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].sentence, inA.sentence);
    EXPECT_EQ(missed[0].asked, 2);
}

// A reader in the middle of its transaction holds no lock a keep waits on.
TEST_F(HistoryStore, AReaderDoesNotBlockAKeep) {
    QuizHistory history(file());
    history.keep(quizOf({word("漢字", "かんじ")}));
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &reader), SQLITE_OK);
    // BEGIN with a SELECT stepped opens a read transaction, which lasts until the COMMIT below
    // even though the statement is finalized.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT COUNT(*) FROM quiz", -1, &count, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 1);
    sqlite3_finalize(count);
    // The keep and the record run while that read transaction is still open, and must finish
    // without an error.
    EXPECT_NO_THROW({
        const auto n = history.keep(quizOf({word("学校", "がっこう")}));
        history.record(n, {{true, std::nullopt}});
    });
    // Ending the read transaction. Both quizzes are then visible through the store.
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    EXPECT_EQ(history.quizzes().size(), 2u);
}

TEST(HistoryPath, FollowsXdgDataHome) {
    // Names only, never opened; every test program has a home of its own.
    ::setenv("HOME", "/home/teacher", 1);
    ::setenv("XDG_DATA_HOME", "/data", 1);
    // An absolute XDG_DATA_HOME is used as the data folder directly.
    EXPECT_EQ(QuizHistory::defaultPath(), fs::path("/data/sorivan/history.sqlite3"));
    ::setenv("XDG_DATA_HOME", "relative", 1);
    // A relative XDG_DATA_HOME is ignored, and the path falls back to HOME/.local/share.
    EXPECT_EQ(QuizHistory::defaultPath(),
              fs::path("/home/teacher/.local/share/sorivan/history.sqlite3"));
    ::unsetenv("XDG_DATA_HOME");
    // Unset gives the same HOME-based path.
    EXPECT_EQ(QuizHistory::defaultPath(),
              fs::path("/home/teacher/.local/share/sorivan/history.sqlite3"));
}

// Without a usable HOME the account's home stands in, never the working folder.
// Names only, never opened; every test program has a home of its own.
TEST(HistoryPath, WithoutHomeTheAccountsHome) {
    const passwd* account = ::getpwuid(::getuid());
    // The account's home from the password database counts only when it is absolute; otherwise
    // defaultPath must throw.
    const bool known = account && account->pw_dir && fs::path(account->pw_dir).is_absolute();
    const fs::path own =
        known ? fs::path(account->pw_dir) / ".local/share/sorivan/history.sqlite3" : fs::path();
    ::unsetenv("XDG_DATA_HOME");
    // nullptr stands for an unset HOME. An empty HOME, "." and a relative path must all be treated
    // as unusable.
    for (const char* given : {static_cast<const char*>(nullptr), "", ".", "home/teacher"}) {
        SCOPED_TRACE(given ? given : "unset");
        if (given)
            ::setenv("HOME", given, 1);
        else
            ::unsetenv("HOME");
        ::setenv("XDG_DATA_HOME", "data", 1); // relative: ignored
        if (known) {
            EXPECT_EQ(QuizHistory::defaultPath(), own);
        } else {
            EXPECT_THROW(QuizHistory::defaultPath(), HistoryError);
        }
    }
}

// An account with no home in the password database: a message, no history.
TEST(HistoryPath, NoHomeAtAllIsAMessage) {
    // Only root can switch to an id that has no password entry.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs an account without a password entry: run as root";
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A user and group no password entry names.
        uid_t stranger = 54321;
        // Counts upward until getpwuid finds no account with that id.
        while (::getpwuid(stranger))
            ++stranger;
        // The group is set to the same number and the user is changed last, while the process
        // still has the rights to change both. Exit 120 marks a failed switch.
        if (::setgroups(0, nullptr) != 0 || ::setgid(stranger) != 0 || ::setuid(stranger) != 0)
            ::_exit(120);
        ::unsetenv("HOME");
        ::unsetenv("XDG_DATA_HOME");
        try {
            // defaultPath must throw. Reaching the _exit(1) below means a path came back.
            QuizHistory::defaultPath();
            ::_exit(1);
        } catch (const HistoryError& error) {
            ::_exit(std::string(error.what()).find("ホームフォルダがわかりません") !=
                            std::string::npos
                        ? 0
                        : 2);
        }
    }
    // The child's exit status means 0 for the expected message, 1 for a path, 2 for another
    // message and 120 for a failed switch.
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a path; 2: another message; 120: not run";
}

} // namespace
