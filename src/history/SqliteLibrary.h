#pragma once
// libsqlite3, loaded the first time the history is opened rather than when
// the program starts: the library is bound in full as it loads, and most runs
// never open the history.

#include <sqlite3.h>

namespace sorivan::history {

// The library's functions the history calls, named without their prefix.
struct SqliteLibrary {
    decltype(&::sqlite3_open_v2) open_v2;
    decltype(&::sqlite3_close) close;
    decltype(&::sqlite3_extended_result_codes) extended_result_codes;
    decltype(&::sqlite3_busy_timeout) busy_timeout;
    decltype(&::sqlite3_busy_handler) busy_handler;
    decltype(&::sqlite3_exec) exec;
    decltype(&::sqlite3_get_autocommit) get_autocommit;
    decltype(&::sqlite3_errstr) errstr;
    decltype(&::sqlite3_extended_errcode) extended_errcode;
    decltype(&::sqlite3_db_filename) db_filename;
    decltype(&::sqlite3_prepare_v2) prepare_v2;
    decltype(&::sqlite3_finalize) finalize;
    decltype(&::sqlite3_bind_text) bind_text;
    decltype(&::sqlite3_bind_int) bind_int;
    decltype(&::sqlite3_bind_int64) bind_int64;
    decltype(&::sqlite3_bind_null) bind_null;
    decltype(&::sqlite3_step) step;
    decltype(&::sqlite3_reset) reset;
    decltype(&::sqlite3_clear_bindings) clear_bindings;
    decltype(&::sqlite3_column_text) column_text;
    decltype(&::sqlite3_column_bytes) column_bytes;
    decltype(&::sqlite3_column_int64) column_int64;
    decltype(&::sqlite3_column_type) column_type;
    decltype(&::sqlite3_backup_init) backup_init;
    decltype(&::sqlite3_backup_step) backup_step;
    decltype(&::sqlite3_backup_finish) backup_finish;
};

// Loaded on the first call and kept for the rest of the run. Throws
// HistoryError when the library is missing or lacks a function; each call
// tries again, so a library installed meanwhile is found.
const SqliteLibrary& sqlite();

} // namespace sorivan::history
