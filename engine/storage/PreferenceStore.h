#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A key-value store of ints, floats and strings in one SQLite file.
//
// Every write is its own transaction and is on disk when the call returns, so Save() has
// nothing left to do. Each value is stored with its type; a read asks for a type and gets the
// default when the key is missing or holds another type, with one exception: GetFloat also
// reads an int (converted), since a number written as 1 and read as 1.0 is what a caller means.
// GetType tells what a key holds.
//
// A file that cannot be used (not a database, damaged, unreadable or not writable, or a table
// of another shape) is reported with Log::Error and renamed to "<file>.corrupt-<UTC time>";
// the store then starts empty in a new file. It is never emptied in place.
//
// Thread-safe. Keys and values are passed to SQLite as bound parameters only.
class PreferenceStore {
public:
    enum class ValueType { None, Int, Float, String };

    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // False when even a fresh file could not be made; writes then fail and reads give defaults.
    bool IsOpen() const;
    const std::filesystem::path& File() const { return file_; }

    // Writes return false (and log) when the value could not be stored.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;
    ValueType GetType(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Every write is already durable; kept so callers can say where they expect it.
    void Save();

private:
    bool Open();
    bool TryOpen(std::string& why, bool& fileIsBad);
    void Close();
    bool Run(sqlite3_stmt* stmt, const char* what);

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
