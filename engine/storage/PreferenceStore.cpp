/*
 * Keeps typed preferences in a small SQLite table, one row per key with a type number next to the
 * value. The constructor opens the file through Open, which has TryOpen check it and, if it is
 * unusable, moves it aside and tries once more with an empty one. After that the setters, getters
 * and deletes share four prepared statements, used one at a time under the mutex and reset after
 * each use. If opening failed there is no database handle, and calls return false or the caller's
 * default instead of throwing.
 */
#include "engine/storage/PreferenceStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/PrivateFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The type column; kept as numbers on disk, so these values must never change.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

// Results that say the file itself is unusable, as opposed to busy or out of space, where the
// data is fine and moving it aside would only lose it for this run.
bool IsBadFile(int rc) {
    // The low byte of an extended result code is its primary code, so 267, a variant of
    // SQLITE_CORRUPT, becomes 11 and matches.
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_FORMAT:
        case SQLITE_EMPTY:
            return true;
        default:
            return false;
    }
}

// Binding with an explicit length keeps keys with any bytes (quotes, NULs) exactly as given.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so text need not outlive this call.
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Returns a shared statement to its unused state on every way out of a method. A select left on
// its row would keep a read lock on the database. Declare it after the lock guard, so that it runs
// before the mutex is released.
class Reset {
public:
    explicit Reset(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Reset(const Reset&) = delete;
    Reset& operator=(const Reset&) = delete;

private:
    sqlite3_stmt* stmt_;
};

}  // namespace

// A failed open is logged rather than thrown; IsOpen tells the caller how it went.
PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) {
    std::lock_guard lock(mutex_);
    Open();
}

PreferenceStore::~PreferenceStore() {
    std::lock_guard lock(mutex_);
    Close();
}

bool PreferenceStore::IsOpen() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

// Finalizes the statements before closing their connection. Null pointers are accepted and left
// null, so this works after a TryOpen that stopped halfway. The caller holds the mutex.
void PreferenceStore::Close() {
    for (sqlite3_stmt** s : {&upsert_, &select_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Opens and checks the file, sets up the table and prepares the statements. On failure it leaves
// whatever it had opened, so the caller must call Close. fileIsBad tells Open whether to replace
// the file or leave it alone.
bool PreferenceStore::TryOpen(std::string& why, bool& fileIsBad) {
    fileIsBad = false;
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and that handle has the more
        // precise message. It is null only when there was no memory for one.
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        fileIsBad = IsBadFile(rc);
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to 2 seconds for another connection's lock before reporting busy.
    sqlite3_busy_timeout(db_, 2000);
    // SQLite may fall back to read-only access without an error when writing is not permitted, so
    // this has to be asked separately.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is not writable";
        fileIsBad = true;
        return false;
    }

    // Reading every page once finds a file that is not a database or is damaged, before any
    // write could make it worse.
    std::string check;
    // Joins the first column of all rows with "; ". An intact database gives the single row "ok",
    // and a damaged one gives a list of problems. Returning 0 tells SQLite to go on to the next
    // row.
    auto collect = [](void* out, int, char** values, char**) {
        auto* text = static_cast<std::string*>(out);
        if (!text->empty()) text->append("; ");
        text->append(values[0] ? values[0] : "");
        return 0;
    };
    char* err = nullptr;
    rc = sqlite3_exec(db_, "PRAGMA quick_check", collect, &check, &err);
    if (rc != SQLITE_OK) {
        why = err ? err : sqlite3_errstr(rc);
        // SQLite allocated the message, so it is freed here, after why has taken its copy.
        sqlite3_free(err);
        fileIsBad = IsBadFile(rc);
        return false;
    }
    if (check != "ok") {
        why = "integrity check failed: " + check;
        fileIsBad = true;
        return false;
    }

    // FULL syncing makes a committed write reach the disk before the setter returns. The value
    // column has no declared type on purpose of keeping values as they were bound: a float stays a
    // float and a digit string stays text, which RowType depends on.
    const char* setup =
        "PRAGMA journal_mode=DELETE;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS preferences ("
        "  key TEXT PRIMARY KEY NOT NULL,"
        "  type INTEGER NOT NULL,"
        "  value"
        ") WITHOUT ROWID;";
    rc = sqlite3_exec(db_, setup, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        why = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        fileIsBad = IsBadFile(rc);
        return false;
    }

    // CREATE TABLE IF NOT EXISTS accepts an existing table of any shape. This compares the column
    // names and their order, giving "key; type; value" for the expected table.
    std::string columns;
    rc = sqlite3_exec(db_, "SELECT name FROM pragma_table_info('preferences') ORDER BY cid", collect,
                      &columns, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK || columns != "key; type; value") {
        why = "the table 'preferences' has an unexpected shape (" + columns + ")";
        fileIsBad = true;
        return false;
    }

    struct Prepared {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    // The upsert replaces type and value together, so a key that changes from int to string keeps
    // no trace of its old type.
    const Prepared statements[] = {
        {&upsert_,
         "INSERT INTO preferences(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&select_, "SELECT type, value FROM preferences WHERE key = ?1"},
        {&delete_, "DELETE FROM preferences WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM preferences"},
    };
    for (const auto& p : statements) {
        // The persistent flag tells SQLite that the statement will be kept for a long time. If a
        // later one fails, Close finalizes those already prepared.
        rc = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            fileIsBad = IsBadFile(rc);
            return false;
        }
    }
    return true;
}

// Makes the file if needed and opens it, with at most one restart on an empty file. The caller
// holds the mutex.
bool PreferenceStore::Open() {
    const fs::path dir = file_.parent_path();
    if (!dir.empty()) DataFolders::EnsurePrivateDirectory(dir);
    std::string error;
    std::error_code ec;
    // SQLite would create the file with the umask's mode; made here first, it is the user's only.
    // SQLite gives its journal the same mode as the database.
    if (!fs::exists(file_, ec) && !PrivateFile::Create(file_, &error)) {
        Log::Error("preferences: {}", error);
        return false;
    }

    std::string why;
    bool bad = false;
    if (TryOpen(why, bad)) return true;
    // The connection must be gone before the file is renamed, or it would go on using the moved
    // file.
    Close();
    // The data may be fine here, for example when the database is locked, so the file stays and
    // the store is just unavailable.
    if (!bad) {
        Log::Error("preferences: cannot open {}: {}", file_.string(), why);
        return false;
    }

    auto moved = PrivateFile::MoveAside(file_, "corrupt");
    if (!moved) {
        Log::Error("preferences: {} is unusable ({}) and could not be moved aside: {}", file_.string(), why,
                   std::strerror(errno));
        return false;
    }
    // A journal left next to the bad file belongs to it; a new database must not pick it up.
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
        fs::path from = file_.string() + companion;
        // The suffix goes after the new name, so a journal still sits beside the database it
        // belongs to and SQLite can match the two.
        if (fs::exists(from, ec)) std::rename(from.c_str(), (moved->string() + companion).c_str());
    }
    Log::Error("preferences: {} was unusable ({}); moved it to {} and started with empty preferences",
               file_.string(), why, moved->string());

    if (!PrivateFile::Create(file_, &error)) {
        Log::Error("preferences: {}", error);
        return false;
    }
    // A second failure is not treated as damage again, so a broken folder cannot cause an endless
    // series of moved files.
    if (TryOpen(why, bad)) return true;
    Close();
    Log::Error("preferences: cannot open a fresh {}: {}", file_.string(), why);
    return false;
}

// Meant for statements that return no rows; a row would count as a failure. The message is read
// here, before the caller's Reset touches the statement.
bool PreferenceStore::Run(sqlite3_stmt* stmt, const char* what) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) return true;
    Log::Error("preferences: {} failed in {}: {}", what, file_.string(), sqlite3_errmsg(db_));
    return false;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    if (!db_) return false;
    // Comes after the db_ check, since there is no statement to reset without a database.
    Reset reset(upsert_);
    BindText(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, kTypeInt);
    sqlite3_bind_int64(upsert_, 3, value);
    return Run(upsert_, "writing an int");
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    if (!db_) return false;
    Reset reset(upsert_);
    BindText(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, kTypeFloat);
    // SQLite keeps no NaN; a float row with no value reads back as NaN.
    if (std::isnan(value)) {
        sqlite3_bind_null(upsert_, 3);
    } else {
        // Every float fits a double exactly, so the cast back in GetFloat gives the same value.
        sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
    }
    return Run(upsert_, "writing a float");
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    if (!db_) return false;
    Reset reset(upsert_);
    BindText(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, kTypeString);
    BindText(upsert_, 3, value);
    return Run(upsert_, "writing a string");
}

namespace {
// The stored type of the row select_ is on, checked against what the value column holds, so a
// row edited by hand into another shape reads as missing rather than as garbage.
PreferenceStore::ValueType RowType(sqlite3_stmt* select) {
    // Result columns count from 0 while bound parameters count from 1, so type is column 0 and
    // value is column 1.
    const int type = sqlite3_column_int(select, 0);
    // Must be asked before the value is read in another type, because SQLite leaves the answer
    // undefined after a conversion.
    const int storage = sqlite3_column_type(select, 1);
    switch (type) {
        case kTypeInt:
            return storage == SQLITE_INTEGER ? PreferenceStore::ValueType::Int
                                             : PreferenceStore::ValueType::None;
        case kTypeFloat:
            // Null stands for NaN. An integer is accepted too, so a float row holding a plain 3
            // reads as 3.0.
            return (storage == SQLITE_FLOAT || storage == SQLITE_NULL || storage == SQLITE_INTEGER)
                       ? PreferenceStore::ValueType::Float
                       : PreferenceStore::ValueType::None;
        case kTypeString:
            return storage == SQLITE_TEXT ? PreferenceStore::ValueType::String
                                          : PreferenceStore::ValueType::None;
        default:
            return PreferenceStore::ValueType::None;
    }
}
}  // namespace

// Returns the default for a missing key and for another type; a stored float is not rounded to an
// int.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    if (!db_) return defaultValue;
    Reset reset(select_);
    BindText(select_, 1, key);
    if (sqlite3_step(select_) != SQLITE_ROW || RowType(select_) != ValueType::Int) return defaultValue;
    const sqlite3_int64 v = sqlite3_column_int64(select_, 1);
    // The column holds 64 bits, so a row edited to 3000000000 gives the default instead of a
    // wrapped number.
    if (v < INT_MIN || v > INT_MAX) return defaultValue;
    return static_cast<int>(v);
}

// Also accepts a key stored as an int. Large ones are rounded to the nearest float, so 16777217
// comes back as 16777216.
float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    if (!db_) return defaultValue;
    Reset reset(select_);
    BindText(select_, 1, key);
    if (sqlite3_step(select_) != SQLITE_ROW) return defaultValue;
    switch (RowType(select_)) {
        case ValueType::Int:
            return static_cast<float>(sqlite3_column_int64(select_, 1));
        case ValueType::Float:
            if (sqlite3_column_type(select_, 1) == SQLITE_NULL)
                return std::numeric_limits<float>::quiet_NaN();
            return static_cast<float>(sqlite3_column_double(select_, 1));
        default:
            return defaultValue;
    }
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    if (!db_) return std::string(defaultValue);
    Reset reset(select_);
    BindText(select_, 1, key);
    if (sqlite3_step(select_) != SQLITE_ROW || RowType(select_) != ValueType::String) {
        return std::string(defaultValue);
    }
    // Text is fetched before its size, so that the size counts the bytes of that same text. The
    // pointer is good only until the statement is reset, and the returned string is built before
    // that happens. Using the size keeps any NUL bytes inside the value.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
    const int size = sqlite3_column_bytes(select_, 1);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

// None covers a missing key, a closed store and a row whose value does not fit its type.
PreferenceStore::ValueType PreferenceStore::GetType(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (!db_) return ValueType::None;
    Reset reset(select_);
    BindText(select_, 1, key);
    if (sqlite3_step(select_) != SQLITE_ROW) return ValueType::None;
    return RowType(select_);
}

// Agrees with the getters: a row they would refuse does not count, although it is still in the
// table.
bool PreferenceStore::HasKey(std::string_view key) const {
    return GetType(key) != ValueType::None;
}

// True means the statement ran, not that a row existed; deleting an unknown key also succeeds.
bool PreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (!db_) return false;
    Reset reset(delete_);
    BindText(delete_, 1, key);
    return Run(delete_, "deleting a key");
}

// Empties the table but keeps it, so the prepared statements stay usable.
bool PreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (!db_) return false;
    Reset reset(deleteAll_);
    return Run(deleteAll_, "deleting all keys");
}

// Nothing is left to flush, because each setter and delete commits its own change before it
// returns.
void PreferenceStore::Save() {}

}  // namespace engine
