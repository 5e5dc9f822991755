// The history under a writer killed at random moments, and two writers at once.

#include "history/QuizHistory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A pid and output of -1 mark a child that was never started.
struct Child {
    pid_t pid = -1;
    int output = -1; // read end of its stdout
};

// Forks and runs arguments[0] with stdout redirected into a pipe. Returns the default Child if the
// pipe cannot be made, and the child exits with 127 if execv fails.
Child start(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    const pid_t pid = ::fork();
    // In the child both pipe ends are closed once dup2 has copied the write end, so stdout is its
    // only writer. The parent closes its own write end too, because drain's end of file arrives
    // only when no write end is left open.
    if (pid == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        // The pointers refer into `arguments`, which stays alive until execv replaces the process.
        // The array ends with the null pointer execv requires.
        std::vector<char*> argv;
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    return {pid, pipeEnds[0]};
}

// Everything the child said, up to its end.
std::string drain(int fd) {
    // Reads until end of file or a read error, then closes the descriptor. It therefore returns
    // only once the child has exited or closed its stdout.
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

// A plain sqlite3 connection, separate from QuizHistory, used to check what actually reached the
// file.
class Db {
public:
    explicit Db(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~Db() { sqlite3_close(db_); }
    // Returns the first column of the first row as text. It is empty when preparing fails, no row
    // comes back, or the value is NULL.
    std::string text(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    }
    // An empty result, for instance from a failed query, reads as 0.
    long long number(const std::string& sql) { return std::atoll(text(sql).c_str()); }

private:
    sqlite3* db_ = nullptr;
};

class HistoryProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sorivan-crash-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "history.sqlite3";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    fs::path file_;
};

TEST_F(HistoryProcesses, EveryReturnedTransactionSurvivesSigkill) {
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> wait(0, 40000); // microseconds
    // kept maps each quiz number the writer reported to its question count. recorded holds the
    // numbers it reported as recorded.
    std::map<long long, int> kept;                     // number -> questions
    std::set<long long> recorded;
    constexpr int Kills = 200;
    for (int round = 0; round < Kills; ++round) {
        Child child = start({SORIVAN_HISTORY_WRITER, file_.string(), "loop"});
        ASSERT_GT(child.pid, 0);
        // Every other round from the writer's first word, so a loaded
        // machine's slow start-ups cannot leave every kill before any keep;
        // the others at any moment, opening and migrating included.
        std::string first;
        // On odd rounds the parent waits for the writer's first line before starting the timer. It
        // reads one byte at a time so nothing past that line is consumed.
        if (round % 2 == 1) {
            char c = 0;
            while (::read(child.output, &c, 1) == 1 && c != '\n')
                first += c;
            // The newline is put back so this line parses like those drained afterwards.
            first += '\n';
        }
        ::usleep(static_cast<useconds_t>(wait(random)));
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        // In "loop" mode the writer never stops on its own, so anything other than death by signal
        // means it failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself in round " << round;
        // first is longer than one character only if a real line was read. If the read hit end of
        // file at once, first is a lone newline and is left out.
        std::istringstream said(first.size() > 1 ? first + drain(child.output)
                                                 : drain(child.output));
        std::string line;
        while (std::getline(said, line)) {
            // A complete line ends at its newline, so getline does not set eof for it. Only a
            // trailing piece without a newline sets eof.
            if (said.eof())
                break; // a line cut short by the kill
            std::istringstream words(line);
            std::string what;
            long long number = 0;
            words >> what >> number;
            if (what == "kept")
                words >> kept[number];
            else if (what == "recorded")
                recorded.insert(number);
        }
        Db db(file_);
        // Integrity is checked after every kill, not only at the end, so the round that broke the
        // file is the one reported.
        ASSERT_EQ(db.text("PRAGMA integrity_check"), "ok") << "after kill " << round;
    }
    ASSERT_FALSE(kept.empty());
    Db db(file_);
    // Every quiz the writer reported as kept must hold exactly its question count. A transaction
    // that had returned may be neither lost nor half applied.
    for (const auto& [number, questions] : kept) {
        const std::string n = std::to_string(number);
        ASSERT_EQ(db.number("SELECT COUNT(*) FROM question WHERE quiz = " + n), questions)
            << "quiz " << number;
    }
    for (const long long number : recorded) {
        const std::string n = std::to_string(number);
        EXPECT_FALSE(db.text("SELECT recorded_at FROM quiz WHERE number = " + n).empty());
        // The writer marks the question at 0-based index i as missed when (number + i) % 3 == 0,
        // which in 1-based positions is (number + position - 1) % 3 = 0. For quiz 5, position 2
        // gives 6 % 3 = 0, so it is missed. No row may disagree.
        EXPECT_EQ(db.number("SELECT COUNT(*) FROM question WHERE quiz = " + n +
                            " AND missed <> ((" + n + " + position - 1) % 3 = 0)"),
                  0)
            << "quiz " << number;
    }
}

TEST_F(HistoryProcesses, TwoWritersAtOnceLoseNothing) {
    constexpr int Each = 150;
    Child first = start({SORIVAN_HISTORY_WRITER, file_.string(), "keep", std::to_string(Each)});
    Child second = start({SORIVAN_HISTORY_WRITER, file_.string(), "keep", std::to_string(Each)});
    // The pipes are drained one after the other. The second writer may stall on a full pipe
    // meanwhile, but the first ends on its own, so the second always gets its turn.
    const std::string saidFirst = drain(first.output);
    const std::string saidSecond = drain(second.output);
    for (const pid_t pid : {first.pid, second.pid}) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<long long> numbers;
    for (const std::string& said : {saidFirst, saidSecond}) {
        std::istringstream lines(said);
        std::string what;
        long long number = 0;
        int questions = 0;
        // Each line is "kept N Q". Every quiz number must appear once across both writers.
        while (lines >> what >> number >> questions)
            EXPECT_TRUE(numbers.insert(number).second) << "number " << number << " twice";
    }
    EXPECT_EQ(numbers.size(), 2u * Each);
    Db db(file_);
    // Counting rows in the file confirms that the two writers' reports match what the database
    // actually holds.
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM quiz"), 2 * Each);
    EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok");
}

// Keeping and recording from two copies at once, for a few seconds: each
// transaction takes its lock at its start, so neither ever fails to upgrade.
TEST_F(HistoryProcesses, TwoCopiesKeepingAndRecordingNeitherFails) {
    Child first = start({SORIVAN_HISTORY_WRITER, file_.string(), "for", "3"});
    Child second = start({SORIVAN_HISTORY_WRITER, file_.string(), "for", "3"});
    // Lines from both copies are parsed together. A "recorded" line carries only the number, so
    // the else branch below just counts it.
    const std::string said = drain(first.output) + drain(second.output);
    for (const pid_t pid : {first.pid, second.pid}) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    std::istringstream lines(said);
    std::set<long long> kept;
    int recorded = 0;
    std::string what;
    long long number = 0;
    while (lines >> what >> number) {
        if (what == "kept") {
            int questions = 0;
            lines >> questions;
            EXPECT_TRUE(kept.insert(number).second) << "number " << number << " twice";
        } else {
            ++recorded;
        }
    }
    // Some records must have been made during the three seconds, or the check below would hold
    // trivially.
    EXPECT_GT(recorded, 2);
    Db db(file_);
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM quiz"), static_cast<long long>(kept.size()));
    // Each "recorded" line must match exactly one quiz with recorded_at set.
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM quiz WHERE recorded_at IS NOT NULL"), recorded);
}

// Eight copies started together on a file not there yet, round after round:
// making the file, converting it and keeping never fail.
TEST_F(HistoryProcesses, EightCopiesOnANewFile) {
    constexpr int Copies = 8;
    constexpr int Each = 5;
    for (int round = 0; round < 12; ++round) {
        // The file and its -wal and -shm companions are removed, so every round starts with no
        // database at all. fs::remove just returns false for a path that is absent.
        fs::remove(file_);
        fs::remove(file_.string() + "-wal");
        fs::remove(file_.string() + "-shm");
        std::vector<Child> children;
        for (int c = 0; c < Copies; ++c)
            children.push_back(
                start({SORIVAN_HISTORY_WRITER, file_.string(), "keep", std::to_string(Each)}));
        // Each child's output is drained before waiting for it, so a child blocked on a full pipe
        // cannot hold up waitpid.
        for (Child& child : children) {
            drain(child.output);
            int status = 0;
            ::waitpid(child.pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "round " << round << ", status " << status;
        }
        Db db(file_);
        // Every copy's keeps must be in the file, including those made while the file was still
        // being created and converted.
        ASSERT_EQ(db.number("SELECT COUNT(*) FROM quiz"), Copies * Each) << "round " << round;
    }
}

} // namespace
