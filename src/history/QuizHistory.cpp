/*
 * Keeps the quiz history in an SQLite file: quizzes and their questions per version letter,
 * results, a counter of numbers, and a per-word summary. The constructor opens the file read-only
 * or read-write. Read-write opening makes the folder and file as needed, then runs migrate, which
 * checks the schema version and columns and brings an older file up through each version inside
 * one immediate transaction. Read-only opening falls back to an immutable URI when no shared
 * memory can be made, and brings an older file up to date only in an in-memory copy. Every change
 * goes through Transaction, which becomes a savepoint inside changes held by holdChanges. SQLite
 * errors become HistoryError, with Busy and CannotOpen separating the retried and read-only cases.
 */
#include "history/QuizHistory.h"

#include "history/SqliteLibrary.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sorivan::history {

namespace {

// Long enough for another running copy to finish its keep or record.
constexpr int BusyTimeoutMs = 5000;
// A wait without end is told once it has lasted this long.
constexpr int TellWaitAfterMs = 1000;

std::string reasonOf(int code, const std::filesystem::path& file) {
    // Only the primary code in the low byte picks the message, so extended codes fall into their
    // primary case. Anything unlisted uses SQLite's own text.
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return "ファイルが壊れています (" + file.string() + ")";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "ほかのプログラムが使用中です (" + file.string() + ")";
    case SQLITE_FULL:
        return "ディスクがいっぱいです (" + file.string() + ")";
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return "書き込みが許されていません (" + file.string() + ")";
    case SQLITE_CANTOPEN:
        return "ファイルを開けません (" + file.string() + ")";
    case SQLITE_IOERR:
        return "読み書きに失敗しました (" + file.string() + ")";
    default:
        return std::string(sqlite().errstr(code)) + " (" + file.string() + ")";
    }
}

std::string fileOf(sqlite3* db) {
    // Gives an empty name when there is no connection or no main file name, so the message is
    // still built.
    const char* name = db ? sqlite().db_filename(db, "main") : nullptr;
    return name ? name : "";
}

// Another copy holds the file: opening tries again for a while.
class Busy : public HistoryError {
public:
    using HistoryError::HistoryError;
};

// A file, or the shared memory beside it, that cannot be opened or made.
class CannotOpen : public HistoryError {
public:
    using HistoryError::HistoryError;
};

// Busy is retried by the constructor's loop, and CannotOpen is answered in read-only opening with
// the immutable URI. Everything else throws a plain HistoryError.
[[noreturn]] void fail(sqlite3* db, int code) {
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw Busy(reasonOf(code, fileOf(db)));
    // The file itself is open: what cannot be opened is the journal or the
    // shared memory beside it, on a folder or mount that takes no writes.
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY)
        throw CannotOpen(reasonOf(SQLITE_READONLY, fileOf(db)));
    throw HistoryError(reasonOf(code, fileOf(db)));
}

void check(sqlite3* db, int code) {
    // ROW and DONE count as success, so step results can pass through here. The connection's
    // extended code is preferred, and the returned code is used when that is zero.
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE)
        fail(db, sqlite().extended_errcode(db) ? sqlite().extended_errcode(db) : code);
}

// Owns one prepared statement. A failed prepare throws through check, and the destructor finalizes
// the statement. Copying is deleted so the statement is finalized only once.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        check(db_, sqlite().prepare_v2(db_, sql, -1, &statement_, nullptr));
    }
    ~Statement() { sqlite().finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the binding.
        check(db_, sqlite().bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                      SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int index, std::int64_t value) {
        check(db_, sqlite().bind_int64(statement_, index, value));
        return *this;
    }
    // An empty optional binds NULL, as for pupils not given.
    Statement& bind(int index, std::optional<int> value) {
        check(db_, value ? sqlite().bind_int(statement_, index, *value)
                         : sqlite().bind_null(statement_, index));
        return *this;
    }

    // True while a row is there to read.
    bool step() {
        const int code = sqlite().step(statement_);
        if (code == SQLITE_ROW)
            return true;
        if (code == SQLITE_DONE)
            return false;
        // Any result other than ROW or DONE throws, so an error is never read as the end of the
        // rows.
        fail(db_, sqlite().extended_errcode(db_));
    }
    // Steps until DONE and discards the rows. It serves statements run for their effect, and
    // finishes an UPDATE after its RETURNING row was read.
    void run() {
        while (step()) {
        }
    }
    // Clearing the bindings puts every parameter back to NULL before the next row. keep relies on
    // this, binding kind only for mixed quizzes.
    void reset() {
        sqlite().reset(statement_);
        sqlite().clear_bindings(statement_);
    }

    // A NULL column reads as an empty string. The byte count is used, so the whole value is kept.
    std::string text(int column) const {
        const auto* bytes = sqlite().column_text(statement_, column);
        return bytes ? std::string(
                           reinterpret_cast<const char*>(bytes),
                           static_cast<std::size_t>(sqlite().column_bytes(statement_, column)))
                     : std::string();
    }
    std::int64_t integer(int column) const { return sqlite().column_int64(statement_, column); }
    bool isNull(int column) const {
        return sqlite().column_type(statement_, column) == SQLITE_NULL;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

void execute(sqlite3* db, const char* sql) {
    check(db, sqlite().exec(db, sql, nullptr, nullptr, nullptr));
}

// Taken at once for writing, so two copies never deadlock upgrading a read.
// Inside changes held back (holdChanges) it is a savepoint of theirs.
class Transaction {
public:
    // Autocommit off means a transaction is already open, as with held changes, so this change
    // nests as a savepoint.
    explicit Transaction(sqlite3* db) : db_(db), nested_(sqlite().get_autocommit(db) == 0) {
        execute(db_, nested_ ? "SAVEPOINT one_change" : "BEGIN IMMEDIATE");
    }
    // An uncommitted change is undone when the object is destroyed during unwinding. Inside held
    // changes, ROLLBACK TO undoes only the savepoint's work and RELEASE removes it, which leaves
    // the outer transaction open. Errors are ignored here so the destructor never throws.
    ~Transaction() {
        if (done_)
            return;
        if (nested_) {
            sqlite().exec(db_, "ROLLBACK TO one_change", nullptr, nullptr, nullptr);
            sqlite().exec(db_, "RELEASE one_change", nullptr, nullptr, nullptr);
        } else {
            sqlite().exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        execute(db_, nested_ ? "RELEASE one_change" : "COMMIT");
        // done_ is set only after the commit succeeds, so a failed COMMIT is still rolled back by
        // the destructor.
        done_ = true;
    }

private:
    sqlite3* db_;
    bool nested_;
    bool done_ = false;
};

const char* kindName(quiz::QuizKind kind) {
    // Both directions map an unknown kind to reading: an unrecognised stored name comes back as
    // Reading.
    return kind == quiz::QuizKind::Writing ? "writing"
           : kind == quiz::QuizKind::Mixed ? "mixed"
                                           : "reading";
}

quiz::QuizKind kindNamed(const std::string& name) {
    return name == "writing" ? quiz::QuizKind::Writing
           : name == "mixed" ? quiz::QuizKind::Mixed
                             : quiz::QuizKind::Reading;
}

// The version-1 schema of a new file. migrate adds every later version on top of it, so a new file
// and an upgraded one end up alike.
constexpr const char* CreateSchema = R"(
CREATE TABLE quiz(
    number INTEGER PRIMARY KEY,
    made_at TEXT NOT NULL,
    kind TEXT NOT NULL,
    list TEXT NOT NULL,
    recorded_at TEXT);
CREATE TABLE question(
    quiz INTEGER NOT NULL REFERENCES quiz(number),
    position INTEGER NOT NULL,
    word TEXT NOT NULL,
    reading TEXT NOT NULL,
    sentence TEXT NOT NULL DEFAULT '',
    missed INTEGER,
    pupils INTEGER,
    PRIMARY KEY(quiz, position)) WITHOUT ROWID;
)";

// What version 1 lacked: sentences, pupils, when results were recorded, the
// numbers given out before keeping, and the words' summary.
constexpr const char* AddVersion2 = R"(
CREATE INDEX question_word ON question(word, reading);
CREATE TABLE counter(id INTEGER PRIMARY KEY CHECK(id = 1), next INTEGER NOT NULL);
INSERT INTO counter VALUES(1, (SELECT IFNULL(MAX(number), 0) + 1 FROM quiz));
CREATE TABLE word(
    word TEXT NOT NULL,
    reading TEXT NOT NULL,
    sentence TEXT NOT NULL,
    asked INTEGER NOT NULL,
    missed INTEGER NOT NULL,
    last_quiz INTEGER NOT NULL,
    last_at TEXT NOT NULL,
    missed_last INTEGER NOT NULL,
    PRIMARY KEY(word, reading)) WITHOUT ROWID;
)";

// Gives version-1 tables the columns version 2 expects. A quiz that already has any result counts
// as recorded at the time it was made.
constexpr const char* MigrateFrom1 = R"(
ALTER TABLE question ADD COLUMN sentence TEXT NOT NULL DEFAULT '';
ALTER TABLE question ADD COLUMN pupils INTEGER;
ALTER TABLE quiz ADD COLUMN recorded_at TEXT;
UPDATE quiz SET recorded_at = made_at
    WHERE EXISTS(SELECT 1 FROM question WHERE quiz = number AND missed IS NOT NULL);
)";

// What version 2 lacked: each quiz's start of the random sequence, and its
// version letter.
constexpr const char* AddVersion3 = R"(
ALTER TABLE quiz ADD COLUMN start INTEGER;
ALTER TABLE quiz ADD COLUMN version TEXT NOT NULL DEFAULT '';
)";

// What version 3 lacked: one number for all versions of a quiz, each
// version known by its number and letter ('' for a quiz alone). The entries
// and their numbers stay as they were.
constexpr const char* MigrateTo4 = R"(
CREATE TABLE quiz_by_version(
    number INTEGER NOT NULL,
    version TEXT NOT NULL DEFAULT '',
    made_at TEXT NOT NULL,
    kind TEXT NOT NULL,
    list TEXT NOT NULL,
    recorded_at TEXT,
    start INTEGER,
    PRIMARY KEY(number, version)) WITHOUT ROWID;
INSERT INTO quiz_by_version
    SELECT number, version, made_at, kind, list, recorded_at, start FROM quiz;
CREATE TABLE question_by_version(
    quiz INTEGER NOT NULL,
    version TEXT NOT NULL DEFAULT '',
    position INTEGER NOT NULL,
    word TEXT NOT NULL,
    reading TEXT NOT NULL,
    sentence TEXT NOT NULL DEFAULT '',
    missed INTEGER,
    pupils INTEGER,
    PRIMARY KEY(quiz, version, position)) WITHOUT ROWID;
INSERT INTO question_by_version
    SELECT q.quiz, IFNULL(z.version, ''), q.position, q.word, q.reading, q.sentence, q.missed,
           q.pupils
    FROM question q LEFT JOIN quiz z ON z.number = q.quiz;
DROP INDEX question_word;
DROP TABLE question;
DROP TABLE quiz;
ALTER TABLE quiz_by_version RENAME TO quiz;
ALTER TABLE question_by_version RENAME TO question;
CREATE INDEX question_word ON question(word, reading);
)";

// What version 4 lacked: each question's kind, for quizzes that mix
// reading and writing; NULL, in every older question, is its quiz's kind.
constexpr const char* AddQuestionKinds = R"(
ALTER TABLE question ADD COLUMN kind TEXT;
)";

// The summary of the words chosen by the condition, from every recorded quiz.
std::string refreshWordsSql(const std::string& chosen) {
    // The condition is pasted into three statements: the words' old rows are deleted, rebuilt from
    // recorded questions, then completed. Counting distinct quiz numbers makes a quiz's versions
    // count once. A word asked on versions A and B of quiz 12 and missed only on B gets asked 1
    // and missed 1. last_quiz is the highest number, and last_at, sentence and missed_last are
    // then read from that quiz.
    return "DELETE FROM word WHERE " + chosen +
           ";"
           "INSERT INTO word "
           // The versions of one quiz were one sitting: asked once, and
           // missed when missed on any of them.
           "SELECT word, reading, '', COUNT(DISTINCT quiz), "
           "COUNT(DISTINCT CASE WHEN missed <> 0 THEN quiz END), MAX(quiz), '', 0 "
           "FROM question WHERE missed IS NOT NULL AND " +
           chosen +
           " GROUP BY word, reading;"
           "UPDATE word SET "
           "last_at = (SELECT MIN(made_at) FROM quiz WHERE number = last_quiz), "
           "sentence = IFNULL((SELECT MAX(q.sentence) FROM question q WHERE q.quiz = last_quiz "
           "    AND q.word = word.word AND q.reading = word.reading), ''), "
           "missed_last = EXISTS(SELECT 1 FROM question q WHERE q.quiz = last_quiz "
           "    AND q.word = word.word AND q.reading = word.reading AND q.missed <> 0) "
           "WHERE " +
           chosen + ";";
}

std::filesystem::path fromEnvironment(const char* name) {
    // An unset variable gives an empty path, which callers reject as not absolute.
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

// HOME, or without it (cron, `env -i`, a service) the account's own home:
// a relative one would give every working folder a history of its own.
std::filesystem::path homeFolder() {
    const std::filesystem::path home = fromEnvironment("HOME");
    if (home.is_absolute())
        return home;
    // Without a size suggestion from sysconf, 16384 bytes are used. On ERANGE the buffer doubles
    // while it is under 1 MiB. If no entry with an absolute home is found, the error is thrown.
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (found && found->pw_dir && std::filesystem::path(found->pw_dir).is_absolute())
        return found->pw_dir;
    throw HistoryError("ホームフォルダがわかりません (HOME が設定されていません)");
}

// The columns each version's tables must have, as table.column; a later
// version keeps these and adds its own.
const std::vector<std::string>& columnsOf(int version) {
    // Built once. Each version's list extends the previous one with the columns its migration
    // adds.
    static const std::vector<std::string> first = {
        "quiz.number",       "quiz.made_at",  "quiz.kind",        "quiz.list",      "question.quiz",
        "question.position", "question.word", "question.reading", "question.missed"};
    static const std::vector<std::string> second = [] {
        std::vector<std::string> columns = first;
        for (const char* added :
             {"quiz.recorded_at", "question.sentence", "question.pupils", "counter.id",
              "counter.next", "word.word", "word.reading", "word.sentence", "word.asked",
              "word.missed", "word.last_quiz", "word.last_at", "word.missed_last"})
            columns.emplace_back(added);
        return columns;
    }();
    static const std::vector<std::string> third = [] {
        std::vector<std::string> columns = second;
        for (const char* added : {"quiz.start", "quiz.version"})
            columns.emplace_back(added);
        return columns;
    }();
    static const std::vector<std::string> fourth = [] {
        std::vector<std::string> columns = third;
        columns.emplace_back("question.version");
        return columns;
    }();
    static const std::vector<std::string> fifth = [] {
        std::vector<std::string> columns = fourth;
        columns.emplace_back("question.kind");
        return columns;
    }();
    // Any version other than 1 to 4 gets the fifth list.
    return version == 1   ? first
           : version == 2 ? second
           : version == 3 ? third
           : version == 4 ? fourth
                          : fifth;
}

// The file as an SQLite URI that promises it cannot change: a read-only
// folder has no room for the shared memory a WAL reader needs, and nothing
// else can be writing there either.
std::string immutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    constexpr const char* Hex = "0123456789ABCDEF";
    // The absolute path is percent-encoded byte by byte for '%', '?', '#', space, control bytes
    // and DEL, so a space becomes %20. Other bytes, including UTF-8 ones, pass through as they
    // are.
    for (const char c : std::filesystem::absolute(file).string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%' || c == '?' || c == '#' || byte < 0x21 || byte == 0x7f) {
            uri += '%';
            uri += Hex[byte >> 4];
            uri += Hex[byte & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Column order follows SelectWords: word, reading, sentence, asked, missed, last_at, missed_last.
WordRecord wordOf(const Statement& row) {
    return {row.text(0),
            row.text(1),
            row.text(2),
            static_cast<int>(row.integer(3)),
            static_cast<int>(row.integer(4)),
            row.text(5),
            row.integer(6) != 0};
}

// A version's letter as the history keeps it: empty for a quiz alone.
std::string letterOf(char version) {
    // A zero char is stored as '' and 'A' as "A". quizzes() maps '' back to a zero char.
    return version ? std::string(1, version) : std::string();
}

constexpr const char* SelectWords =
    "SELECT word, reading, sentence, asked, missed, last_at, missed_last FROM word";

} // namespace

HistoryError::HistoryError(const std::string& why)
    : std::runtime_error("履歴を保存できません: " + why) {}

std::filesystem::path QuizHistory::defaultPath() {
    // A relative XDG_DATA_HOME is to be ignored.
    std::filesystem::path data = fromEnvironment("XDG_DATA_HOME");
    // With XDG_DATA_HOME unset and HOME=/home/u, the result is
    // /home/u/.local/share/sorivan/history.sqlite3.
    if (!data.is_absolute())
        data = homeFolder() / ".local" / "share";
    return data / "sorivan" / "history.sqlite3";
}

void QuizHistory::openFile(const std::filesystem::path& file, int flags) {
    const int code = sqlite().open_v2(file.c_str(), &db_, flags, nullptr);
    // A failed open can still leave a handle, so it is closed and cleared before the throw.
    if (code != SQLITE_OK) {
        sqlite().close(db_);
        db_ = nullptr;
        throw HistoryError(reasonOf(code, file));
    }
    // Extended codes let fail tell the cases apart, and reasonOf masks them back to the primary
    // code.
    sqlite().extended_result_codes(db_, 1);
    // With a callback, onBusy waits without limit. Without one, SQLite waits up to BusyTimeoutMs
    // for each lock.
    if (whileBusy_)
        sqlite().busy_handler(db_, &QuizHistory::onBusy, this);
    else
        sqlite().busy_timeout(db_, BusyTimeoutMs);
}

// Without a callback, the wait stops after BusyTimeoutMs. With one, it never stops, and the
// callback runs at most once per object, when a wait first reaches TellWaitAfterMs.
bool QuizHistory::keepWaiting(std::chrono::steady_clock::time_point since) {
    const auto waited = std::chrono::steady_clock::now() - since;
    if (!whileBusy_)
        return waited <= std::chrono::milliseconds(BusyTimeoutMs);
    if (!toldBusy_ && waited >= std::chrono::milliseconds(TellWaitAfterMs)) {
        toldBusy_ = true;
        whileBusy_();
    }
    return true;
}

// SQLite passes count 0 on the first call of each wait, which restarts the clock. Returning 1
// always asks SQLite to try again. The sleep is 5 ms for the first ten tries and 25 ms after.
int QuizHistory::onBusy(void* self, int count) {
    auto& history = *static_cast<QuizHistory*>(self);
    if (count == 0)
        history.busySince_ = std::chrono::steady_clock::now();
    try {
        history.keepWaiting(history.busySince_);
    } catch (...) {
        // Saying so is no reason to stop waiting.
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(count < 10 ? 5 : 25));
    return 1;
}

// Copies the file into a new in-memory database, swaps it in for db_, and migrates the copy. An
// older read-only file is thus read as the current schema while the file itself is never written.
// On failure the copy is closed and db_ stays as it was.
void QuizHistory::readCopy() {
    sqlite3* copy = nullptr;
    int code =
        sqlite().open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_backup* backup = sqlite().backup_init(copy, "main", db_, "main");
        if (backup) {
            // -1 copies every page in one step, and backup_finish reports that step's error.
            sqlite().backup_step(backup, -1);
            code = sqlite().backup_finish(backup);
        } else {
            code = sqlite().extended_errcode(copy);
        }
    }
    if (code != SQLITE_OK) {
        sqlite().close(copy);
        fail(db_, code);
    }
    sqlite().close(db_);
    db_ = copy;
    sqlite().extended_result_codes(db_, 1);
    migrate();
}

QuizHistory::QuizHistory(const std::filesystem::path& file, Access access, WhileBusy whileBusy)
    : whileBusy_(std::move(whileBusy)) {
    // A file at the current version is read directly, and an older one through an in-memory copy.
    // A file with no schema falls through to the read-write path below and is made.
    if (access == Access::ReadOnly) {
        openFile(file, SQLITE_OPEN_READONLY);
        try {
            int version = 0;
            try {
                // A folder with no room for the WAL shared memory fails on the first read with
                // CannotOpen.
                version = checkVersion();
            } catch (const CannotOpen&) {
                // No shared memory beside the file: read it as it stands.
                sqlite().close(db_);
                db_ = nullptr;
                openFile(immutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
                version = checkVersion();
            }
            if (version == SchemaVersion)
                return;
            // Older: read as it stands, brought up to date only in memory.
            if (version > 0) {
                readCopy();
                return;
            }
        } catch (...) {
            // Whatever fails, the handle is closed and cleared before the rethrow.
            sqlite().close(db_);
            db_ = nullptr;
            throw;
        }
        // New: made as when writing.
        sqlite().close(db_);
        db_ = nullptr;
    }
    std::error_code error;
    const std::filesystem::path folder = file.parent_path();
    // The folder is made only when missing. Errors arrive through error_code rather than as
    // exceptions.
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error)
            throw HistoryError("フォルダを作れません (" + folder.string() + ": " + error.message() +
                               ")");
    }
    openFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        // Two copies making or converting the same new file can meet where
        // SQLite does not wait on its own.
        const auto since = std::chrono::steady_clock::now();
        // Busy from migrate is retried every 10 ms until keepWaiting says stop: after
        // BusyTimeoutMs without a callback, never with one. Any other error leaves at once.
        for (;;) {
            try {
                migrate();
                break;
            } catch (const Busy&) {
                if (!keepWaiting(since))
                    throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        // Every transaction that returned survives a crash, and a power cut too.
        execute(db_, "PRAGMA synchronous = FULL");
    } catch (...) {
        sqlite().close(db_);
        db_ = nullptr;
        throw;
    }
}

QuizHistory::~QuizHistory() {
    if (db_)
        sqlite().close(db_);
}

// Returns 0 for a file with no schema. Otherwise it returns the stored user_version, after
// checking that every column that version requires is present. A version newer than SchemaVersion,
// or a missing column, throws before anything is written.
int QuizHistory::checkVersion() {
    // Reading the version is the first read of the file: a damaged one fails
    // here, before anything is written to it.
    // Both read in one statement, so they come from one moment of the file.
    Statement read(db_, "SELECT (SELECT user_version FROM pragma_user_version), "
                        "(SELECT COUNT(*) FROM sqlite_schema)");
    read.step();
    const int version = static_cast<int>(read.integer(0));
    if (version > SchemaVersion)
        throw HistoryError("新しい版のプログラムが作った履歴です (" + fileOf(db_) + ")");
    // Version 0 with tables present is not a new file and falls through to the error below.
    if (version == 0 && read.integer(1) == 0)
        return version; // new
    // Another program's file, whatever its version says, is left untouched.
    bool ours = version > 0;
    if (ours) {
        std::string wanted;
        for (const std::string& column : columnsOf(version))
            wanted += (wanted.empty() ? "'" : ",'") + column + "'";
        // Counts the table.column names present among the wanted ones. Version 3 wants 24, and the
        // file must show all 24; extra columns are not counted.
        Statement columns(db_, ("SELECT COUNT(*) FROM sqlite_schema AS t, "
                                "pragma_table_info(t.name) AS c WHERE t.type = 'table' AND "
                                "t.name || '.' || c.name IN (" +
                                wanted + ")")
                                   .c_str());
        columns.step();
        ours = columns.integer(0) == static_cast<std::int64_t>(columnsOf(version).size());
    }
    if (!ours)
        throw HistoryError("履歴のファイルではありません (" + fileOf(db_) + ")");
    return version;
}

void QuizHistory::migrate() {
    int version = checkVersion();
    {
        // WAL is set before the version test, so a current file opened for writing is switched
        // too.
        Statement wal(db_, "PRAGMA journal_mode = WAL");
        wal.run();
    }
    if (version == SchemaVersion)
        return;
    Transaction change(db_);
    // Another copy may have made or brought it up to date meanwhile.
    version = checkVersion();
    if (version == SchemaVersion)
        return;
    // The steps are cumulative. A version-1 file runs MigrateFrom1, AddVersion2, the word summary,
    // AddVersion3, MigrateTo4 and the question kinds, while a version-4 file runs only the kinds.
    if (version < 2) {
        if (version == 0)
            execute(db_, CreateSchema);
        else
            execute(db_, MigrateFrom1);
        execute(db_, AddVersion2);
        // The condition "1" chooses every word, so the summary is built from all results already
        // recorded.
        execute(db_, refreshWordsSql("1").c_str());
    }
    if (version < 3)
        execute(db_, AddVersion3);
    if (version < 4)
        execute(db_, MigrateTo4);
    execute(db_, AddQuestionKinds);
    execute(db_, ("PRAGMA user_version = " + std::to_string(SchemaVersion)).c_str());
    change.commit();
}

// Opens a long immediate transaction. While it lasts, each Transaction nests as a savepoint and
// HistoryFile::open keeps this connection. It is ended by commitChanges or dropChanges.
void QuizHistory::holdChanges() {
    // However many they grow, held changes spill to the file rather than
    // stay in memory: a cache of a few pages is enough for appending.
    execute(db_, "PRAGMA cache_size = -64");
    execute(db_, "BEGIN IMMEDIATE");
}

void QuizHistory::commitChanges() {
    execute(db_, "COMMIT");
}

bool QuizHistory::holdingChanges() const {
    return sqlite().get_autocommit(db_) == 0;
}

void QuizHistory::dropChanges() noexcept {
    // A no-op when nothing is held, and it never throws, so it can run on error paths.
    if (sqlite().get_autocommit(db_) == 0)
        sqlite().exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::int64_t QuizHistory::giveNumber() {
    Transaction change(db_);
    // RETURNING next - 1 gives the value before the increment: with next 8, the number is 8 and
    // next becomes 9. run() then finishes the statement before the commit.
    Statement next(db_, "UPDATE counter SET next = next + 1 RETURNING next - 1");
    next.step();
    const std::int64_t number = next.integer(0);
    next.run();
    change.commit();
    return number;
}

std::int64_t QuizHistory::giveNumbers(std::int64_t count) {
    Transaction change(db_);
    // Reserves count numbers in a row and returns the first: with next 8 and count 3, it returns 8
    // and next becomes 11.
    Statement next(db_, "UPDATE counter SET next = next + ?1 RETURNING next - ?1");
    next.bind(1, count).step();
    const std::int64_t first = next.integer(0);
    next.run();
    change.commit();
    return first;
}

std::int64_t QuizHistory::keep(const QuizToKeep& quiz) {
    Transaction change(db_);
    std::int64_t number = 0;
    const std::string version = letterOf(quiz.version);
    // A given number makes keeping idempotent. If that number and letter already exist, they are
    // returned and the untouched transaction rolls back. Otherwise the counter moves past the
    // number so it is never handed out again.
    if (quiz.number) {
        number = *quiz.number;
        Statement kept(db_, "SELECT 1 FROM quiz WHERE number = ?1 AND version = ?2");
        kept.bind(1, number).bind(2, version);
        if (kept.step())
            return number;
        Statement past(db_, "UPDATE counter SET next = MAX(next, ?1 + 1)");
        past.bind(1, number).run();
    } else {
        Statement next(db_, "UPDATE counter SET next = next + 1 RETURNING next - 1");
        next.step();
        number = next.integer(0);
        next.run();
    }
    Statement insert(db_, "INSERT INTO quiz(number, made_at, kind, list, start, version) "
                          "VALUES(?1, strftime('%Y-%m-%d %H:%M', 'now', 'localtime'), ?2, ?3, "
                          "?4, ?5)");
    insert.bind(1, number).bind(2, std::string(kindName(quiz.kind))).bind(3, quiz.listName);
    // An absent start leaves ?4 NULL.
    if (quiz.start)
        insert.bind(4, std::int64_t{*quiz.start});
    insert.bind(5, version).run();
    Statement question(db_, "INSERT INTO question(quiz, version, position, word, reading, "
                            "sentence, kind) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    std::int64_t position = 0;
    for (const Question& q : quiz.questions) {
        question.reset();
        question.bind(1, number).bind(2, version).bind(3, ++position).bind(4, q.word);
        question.bind(5, q.reading).bind(6, q.sentence);
        // Only a mixed quiz's questions differ from their quiz.
        if (quiz.kind == quiz::QuizKind::Mixed)
            question.bind(7, std::string(kindName(q.kind)));
        question.run();
    }
    change.commit();
    return number;
}

std::vector<KeptQuiz> QuizHistory::quizzes() const {
    // Newest number first, with versions in letter order under each number. Each row carries its
    // own question count.
    Statement rows(db_, "SELECT number, made_at, kind, list, recorded_at IS NOT NULL, "
                        "(SELECT COUNT(*) FROM question q "
                        "    WHERE q.quiz = quiz.number AND q.version = quiz.version), "
                        "start, version FROM quiz ORDER BY number DESC, version");
    std::vector<KeptQuiz> kept;
    while (rows.step()) {
        const std::string version = rows.text(7);
        kept.push_back({rows.integer(0), rows.text(1), kindNamed(rows.text(2)), rows.text(3),
                        static_cast<int>(rows.integer(5)), rows.integer(4) != 0,
                        rows.isNull(6) ? std::nullopt
                                       : std::optional<std::uint32_t>(
                                             static_cast<std::uint32_t>(rows.integer(6))),
                        version.empty() ? '\0' : version[0]});
    }
    return kept;
}

std::optional<KeptQuiz> QuizHistory::quiz(std::int64_t number, char version) const {
    // Searches the full list from quizzes(), and gives nullopt when no entry has that number and
    // letter.
    for (const KeptQuiz& kept : quizzes())
        if (kept.number == number && kept.version == version)
            return kept;
    return std::nullopt;
}

std::vector<Question> QuizHistory::questions(std::int64_t number, char version) const {
    // IFNULL supplies the quiz's kind for questions stored without one.
    Statement rows(db_, "SELECT word, reading, sentence, IFNULL(kind, (SELECT z.kind FROM quiz z "
                        "WHERE z.number = ?1 AND z.version = ?2)) FROM question WHERE quiz = ?1 "
                        "AND version = ?2 ORDER BY position");
    rows.bind(1, number).bind(2, letterOf(version));
    std::vector<Question> questions;
    while (rows.step())
        questions.push_back({rows.text(0), rows.text(1), rows.text(2), kindNamed(rows.text(3))});
    return questions;
}

std::vector<Result> QuizHistory::results(std::int64_t number, char version) const {
    // Empty until the quiz is recorded, even when its questions exist. A NULL missed reads as not
    // missed.
    Statement rows(db_, "SELECT missed, pupils FROM question WHERE quiz = ?1 AND version = ?2 "
                        "AND (SELECT recorded_at FROM quiz WHERE quiz.number = ?1 "
                        "    AND quiz.version = ?2) IS NOT NULL "
                        "ORDER BY position");
    rows.bind(1, number).bind(2, letterOf(version));
    std::vector<Result> results;
    while (rows.step())
        results.push_back({rows.integer(0) != 0,
                           rows.isNull(1) ? std::nullopt
                                          : std::optional<int>(static_cast<int>(rows.integer(1)))});
    return results;
}

void QuizHistory::record(std::int64_t number, const std::vector<Result>& results, char version) {
    Transaction change(db_);
    const std::string letter = letterOf(version);
    const std::string named = "No. " + std::to_string(number) + (version ? " " + letter : "");
    // The quiz must exist and have exactly as many questions as there are results. Otherwise it
    // throws before anything changes.
    Statement count(db_, "SELECT COUNT(*), "
                         "EXISTS(SELECT 1 FROM quiz WHERE number = ?1 AND version = ?2) "
                         "FROM question WHERE quiz = ?1 AND version = ?2");
    count.bind(1, number).bind(2, letter).step();
    if (count.integer(1) == 0)
        throw HistoryError(named + " の問題は残っていません");
    if (count.integer(0) != static_cast<std::int64_t>(results.size()))
        throw HistoryError(named + " の問題は " + std::to_string(count.integer(0)) + " 問です");
    Statement mark(db_, "UPDATE question SET missed = ?4, pupils = ?5 "
                        "WHERE quiz = ?1 AND version = ?2 AND position = ?3");
    std::int64_t position = 0;
    for (const Result& result : results) {
        mark.reset();
        // Results are written by position from 1, in the order given. The quiz is then stamped,
        // and its words' summary is rebuilt in the same transaction.
        mark.bind(1, number).bind(2, letter).bind(3, ++position);
        mark.bind(4, std::int64_t{result.missed}).bind(5, result.pupils).run();
    }
    Statement stamp(db_, "UPDATE quiz SET recorded_at = "
                         "strftime('%Y-%m-%d %H:%M', 'now', 'localtime') "
                         "WHERE number = ?1 AND version = ?2");
    stamp.bind(1, number).bind(2, letter).run();
    // refreshWords matches on the number alone, so the words of every version of the quiz are
    // refreshed.
    refreshWords(number);
    change.commit();
}

// Deletes only the unrecorded entries in the inclusive range, with their questions. Recorded
// versions stay, and the counter is not moved back.
void QuizHistory::forget(std::int64_t first, std::int64_t last) {
    Transaction change(db_);
    // Each version by itself: one recorded keeps its questions.
    Statement questions(db_, "DELETE FROM question WHERE (quiz, version) IN (SELECT number, "
                             "version FROM quiz WHERE number BETWEEN ?1 AND ?2 AND recorded_at "
                             "IS NULL)");
    questions.bind(1, first).bind(2, last).run();
    Statement quizzes(db_,
                      "DELETE FROM quiz WHERE number BETWEEN ?1 AND ?2 AND recorded_at IS NULL");
    quizzes.bind(1, first).bind(2, last).run();
    change.commit();
}

void QuizHistory::refreshWords(std::int64_t number) {
    // The number is formatted as an integer, so the condition can be pasted into refreshWordsSql.
    const std::string chosen =
        "(word, reading) IN (SELECT word, reading FROM question WHERE quiz = " +
        std::to_string(number) + ")";
    execute(db_, refreshWordsSql(chosen).c_str());
}

std::vector<WordRecord> QuizHistory::missedWords() const {
    // Words missed on the last recorded quiz that asked them.
    Statement rows(db_, (std::string(SelectWords) + " WHERE missed_last <> 0").c_str());
    std::vector<WordRecord> words;
    while (rows.step())
        words.push_back(wordOf(rows));
    return words;
}

std::vector<WordRecord> QuizHistory::words() const {
    Statement rows(db_, SelectWords);
    std::vector<WordRecord> words;
    while (rows.step())
        words.push_back(wordOf(rows));
    return words;
}

} // namespace sorivan::history

namespace sorivan::history {

std::vector<RecordedAnswer> QuizHistory::recordedAnswers() const {
    // The versions of one quiz are one sitting: a word they asked is one
    // answer, missed when it was missed on any of them.
    Statement rows(db_,
                   "SELECT q.word, q.reading, MAX(q.sentence), MIN(z.made_at), "
                   "MAX(q.missed <> 0) "
                   "FROM question q JOIN quiz z ON z.number = q.quiz AND z.version = q.version "
                   "WHERE q.missed IS NOT NULL AND z.recorded_at IS NOT NULL "
                   "GROUP BY z.number, q.word, q.reading "
                   "ORDER BY z.number, MIN(q.position)");
    std::vector<RecordedAnswer> answers;
    while (rows.step())
        answers.push_back(
            {rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.integer(4) != 0});
    return answers;
}

} // namespace sorivan::history
