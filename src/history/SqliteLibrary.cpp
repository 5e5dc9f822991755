/*
 * Loads libsqlite3 at run time with dlopen and looks up by name each function the history uses,
 * filling the pointer table of one SqliteLibrary. sqlite() builds that table once and hands it out
 * by reference. A missing library or function becomes a HistoryError that carries the loader's own
 * message.
 */
#include "history/SqliteLibrary.h"

#include "history/QuizHistory.h"

#include <dlfcn.h>
#include <string>

namespace sorivan::history {

namespace {

// The run-time name of the library the program is built against.
constexpr const char* LibraryName = "libsqlite3.so.0";

std::string lastError() {
    const char* why = dlerror();
    // dlerror is null when no error is pending, and reading it also clears it, so it is read once;
    // in that case the library's name becomes the message.
    return why ? why : LibraryName;
}

template <typename Function> void bind(void* library, Function& function, const char* name) {
    void* address = dlsym(library, name);
    if (!address)
        throw HistoryError("SQLite のライブラリが古すぎます (" + lastError() + ")");
    // A missing name means the installed library has no such function, hence the message that the
    // library is too old. The first name missing stops the load.
    function = reinterpret_cast<Function>(address);
}

SqliteLibrary load() {
    // Never closed: the functions stay in use until the program ends.
    void* library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw HistoryError("SQLite のライブラリがありません (" + lastError() + ")");
    SqliteLibrary sqlite{};
    bind(library, sqlite.open_v2, "sqlite3_open_v2");
    bind(library, sqlite.close, "sqlite3_close");
    bind(library, sqlite.extended_result_codes, "sqlite3_extended_result_codes");
    bind(library, sqlite.busy_timeout, "sqlite3_busy_timeout");
    bind(library, sqlite.busy_handler, "sqlite3_busy_handler");
    bind(library, sqlite.exec, "sqlite3_exec");
    bind(library, sqlite.get_autocommit, "sqlite3_get_autocommit");
    bind(library, sqlite.errstr, "sqlite3_errstr");
    bind(library, sqlite.extended_errcode, "sqlite3_extended_errcode");
    bind(library, sqlite.db_filename, "sqlite3_db_filename");
    bind(library, sqlite.prepare_v2, "sqlite3_prepare_v2");
    bind(library, sqlite.finalize, "sqlite3_finalize");
    bind(library, sqlite.bind_text, "sqlite3_bind_text");
    bind(library, sqlite.bind_int, "sqlite3_bind_int");
    bind(library, sqlite.bind_int64, "sqlite3_bind_int64");
    bind(library, sqlite.bind_null, "sqlite3_bind_null");
    bind(library, sqlite.step, "sqlite3_step");
    bind(library, sqlite.reset, "sqlite3_reset");
    bind(library, sqlite.clear_bindings, "sqlite3_clear_bindings");
    bind(library, sqlite.column_text, "sqlite3_column_text");
    bind(library, sqlite.column_bytes, "sqlite3_column_bytes");
    bind(library, sqlite.column_int64, "sqlite3_column_int64");
    bind(library, sqlite.column_type, "sqlite3_column_type");
    bind(library, sqlite.backup_init, "sqlite3_backup_init");
    bind(library, sqlite.backup_step, "sqlite3_backup_step");
    bind(library, sqlite.backup_finish, "sqlite3_backup_finish");
    return sqlite;
}

} // namespace

const SqliteLibrary& sqlite() {
    // A load that throws leaves this uninitialised, and the next call tries again.
    static const SqliteLibrary library = load();
    return library;
}

} // namespace sorivan::history
