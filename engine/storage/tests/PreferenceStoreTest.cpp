/*
 * Exercises PreferenceStore, and the static Preferences calls over it, against real SQLite files
 * in a temporary folder. The usual pattern is to write through one store and check through another
 * store on the same path, or through a raw SQLite connection, so a passing check means the value
 * reached the disk. The fixture supplies the folder, the path and both ways in. A table of damage
 * makers feeds the test of files the store cannot use, and log capture shows whether opening
 * reported an error.
 */
#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "engine/storage/Preferences.h"
#include "engine/storage/tests/StorageTestSupport.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using namespace testsupport;
using ValueType = PreferenceStore::ValueType;

class PreferenceStoreTest : public ::testing::Test {
protected:
    // Each call makes a separate store on the same path. Tests that reopen keep the first store in
    // an inner block, so it is destroyed before the next one opens.
    std::unique_ptr<PreferenceStore> OpenStore() { return std::make_unique<PreferenceStore>(file_); }

    // A second, independent connection: what it sees is what is on disk.
    std::optional<std::pair<int, std::string>> RawRow(const std::string& key) {
        sqlite3* db = nullptr;
        // Read-only without the create flag, so a missing file fails here instead of appearing.
        // EXPECT is used because the ASSERT macros need a function that returns void.
        EXPECT_EQ(sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        // The cast lets one helper check values of different types as text: the integer -42 comes
        // back as "-42".
        sqlite3_prepare_v2(db, "SELECT type, CAST(value AS TEXT) FROM preferences WHERE key = ?", -1, &stmt,
                           nullptr);
        // Length -1 reads the key up to its first NUL, so this helper suits only keys without one
        // inside.
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::optional<std::pair<int, std::string>> out;
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            // The text pointer belongs to the statement, so it is copied into `out` before the
            // finalize. SQL NULL gives a null pointer, which becomes "".
            const char* v = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            out.emplace(sqlite3_column_int(stmt, 0), v ? v : "");
        }
        // The statement goes first: sqlite3_close refuses with SQLITE_BUSY while one is still
        // open.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return out;
    }

    // Must stay above file_, whose initializer uses it; members are initialized in declaration
    // order.
    TempDir tmp_;
    fs::path file_ = tmp_ / "preferences.sqlite";
};

TEST_F(PreferenceStoreTest, ValuesOfEveryTypeSurviveReopening) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store->IsOpen());
        EXPECT_TRUE(store->SetInt("count", -42));
        EXPECT_TRUE(store->SetInt("max", std::numeric_limits<int>::max()));
        // 0.3 has no exact binary form, so a round trip through shortened decimal text would show
        // up in the exact comparison after reopening.
        EXPECT_TRUE(store->SetFloat("volume", 0.3f));
        EXPECT_TRUE(store->SetFloat("far", std::numeric_limits<float>::infinity()));
        // SQLite turns a NaN bound as a double into NULL, so NaN needs a check apart from the
        // ordinary floats.
        EXPECT_TRUE(store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
        EXPECT_TRUE(store->SetString("name", "ミロヴァ"));
        // The length is needed: built from the literal alone, the string would stop at the NUL and
        // hold just "a".
        EXPECT_TRUE(store->SetString("bytes", std::string("a\0b", 3)));
        EXPECT_TRUE(store->SetString("empty", ""));
        // No Save() and no clean close needed: each write is already on disk.
        EXPECT_EQ(RawRow("count"), std::make_pair(1, std::string("-42")));
        // 1 and 3 are the codes in the type column for an int and a string. Renumbering them would
        // change how existing files are read.
        EXPECT_EQ(RawRow("name"), std::make_pair(3, std::string("ミロヴァ")));
    }
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("count"), -42);
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->GetFloat("volume"), 0.3f) << "a float comes back bit for bit";
    EXPECT_EQ(store->GetFloat("far"), std::numeric_limits<float>::infinity());
    // NaN is not equal even to itself, hence isnan. The default of 1.0f makes a lost key fail the
    // check.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
    EXPECT_EQ(store->GetString("name"), "ミロヴァ");
    EXPECT_EQ(store->GetString("bytes"), std::string("a\0b", 3));
    EXPECT_TRUE(store->HasKey("empty"));
    // The default is not empty, so a stored empty string can be told from a missing key.
    EXPECT_EQ(store->GetString("empty", "default"), "");
}

TEST_F(PreferenceStoreTest, ReadingAnotherTypeGivesTheDefault) {
    auto store = OpenStore();
    store->SetInt("i", 7);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "12");

    // One row per key with what each getter should return. The values -1, -1.0f and "dflt" are the
    // defaults passed in the loop, so they mark a type the key cannot be read as.
    struct Case {
        const char* key;
        ValueType type;
        int asInt;
        float asFloat;
        std::string asString;
    };
    const Case cases[] = {
        {"i", ValueType::Int, 7, 7.0f, "dflt"},     // an int reads as a float too
        {"f", ValueType::Float, -1, 2.5f, "dflt"},  // a float is not truncated into an int
        {"s", ValueType::String, -1, -1.0f, "12"},  // text is never parsed as a number
        {"missing", ValueType::None, -1, -1.0f, "dflt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->GetType(c.key), c.type);
        EXPECT_EQ(store->HasKey(c.key), c.type != ValueType::None);
        EXPECT_EQ(store->GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(store->GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(store->GetString(c.key, "dflt"), c.asString);
    }

    // Writing another type replaces the type too.
    store->SetString("i", "now text");
    // The old 7 must be gone as well: GetInt now falls back to -1 instead of finding a leftover
    // number.
    EXPECT_EQ(store->GetType("i"), ValueType::String);
    EXPECT_EQ(store->GetInt("i", -1), -1);
}

TEST_F(PreferenceStoreTest, KeysAreDataNeverSql) {
    auto store = OpenStore();
    store->SetInt("keep", 1);
    // The explicit lengths count the NUL: 3 + 1 + 6 = 10 and 3 + 1 + 5 = 9. If keys were cut
    // there, both would become "nul" and the value 4 would overwrite 3.
    const std::string keys[] = {
        "'; DROP TABLE preferences; --",
        "\" OR 1=1 --",
        std::string("nul\0inside", 10),
        std::string("nul\0other", 9),
        "",
        "DisplayCharacter-CharacterId",
    };
    int n = 0;
    // All writes come before the first read, and each key gets its own number from 1 to 6, so two
    // keys sharing a row would make the earlier one read wrong.
    for (const auto& k : keys) ASSERT_TRUE(store->SetInt(k, ++n));
    n = 0;
    for (const auto& k : keys) EXPECT_EQ(store->GetInt(k), ++n) << k;
    EXPECT_EQ(store->GetInt("keep"), 1);
    EXPECT_FALSE(store->HasKey("nul")) << "a key is not cut at a NUL byte";
    EXPECT_TRUE(store->DeleteKey(keys[0]));
    EXPECT_FALSE(store->HasKey(keys[0]));
    EXPECT_EQ(store->GetInt("keep"), 1);
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllAreDurable) {
    {
        auto store = OpenStore();
        store->SetInt("a", 1);
        store->SetString("b", "x");
        store->SetFloat("c", 1.5f);
        EXPECT_TRUE(store->DeleteKey("a"));
        EXPECT_TRUE(store->DeleteKey("never-there")) << "deleting a missing key is not a failure";
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_TRUE(store->HasKey("b"));
    }
    {
        auto store = OpenStore();
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetString("b"), "x");
        EXPECT_TRUE(store->DeleteAll());
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_FALSE(store->HasKey("c"));
        store->Save();
        EXPECT_TRUE(store->SetInt("after", 3)) << "the store works after DeleteAll";
    }
    // A third store tells the two effects apart: "b" has to stay deleted, while "after", written
    // later, has to stay.
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("after"), 3);
}

TEST_F(PreferenceStoreTest, FileIsReadableOnlyByTheUser) {
    // A zero mask strips no permission bits, so the 0600 below has to come from the store itself.
    // It must be set before the file is created.
    ScopedUmask permissive(0);
    auto store = OpenStore();
    store->SetInt("x", 1);
    EXPECT_EQ(ModeOf(file_), 0600u);
}

TEST_F(PreferenceStoreTest, OpensInAMissingFolder) {
    // Neither "a" nor "a/b" exists yet. The mode is checked on the inner one, the direct parent of
    // the file.
    const fs::path nested = tmp_ / "a" / "b" / "prefs.sqlite";
    PreferenceStore store(nested);
    EXPECT_TRUE(store.SetInt("x", 1));
    EXPECT_EQ(ModeOf(nested.parent_path()), 0700u);
}

// Each maker leaves the file in a state the store must refuse to use.
struct Damage {
    const char* name;
    // Called with a path where nothing exists yet, so it has to create the file itself.
    std::function<void(const fs::path&)> make;
};

// Creates the database if it is absent. A failed ASSERT returns from this helper only, not from
// the test that called it.
void Exec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

const Damage kDamages[] = {
    {"not a database", [](const fs::path& f) { WriteBytes(f, std::string(3000, 'x')); }},
    {"header kept, pages overwritten",
     [](const fs::path& f) {
         {
             // The inner block closes the store before the bytes are read back for overwriting.
             PreferenceStore s(f);
             // 400 values of 100 bytes are at least 40000 bytes, well above the 20000 required
             // below, so there is plenty of data past offset 4096 to spoil.
             for (int i = 0; i < 400; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'v'));
         }
         std::string bytes = ReadBytes(f);
         ASSERT_GT(bytes.size(), 20000u);
         // The first 4096 bytes keep the SQLite header, so a check of the header alone would
         // accept this file.
         for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
         WriteBytes(f, bytes);
     }},
    {"a table of another shape",
     [](const fs::path& f) {
         // A valid database with the right table name but without the key, type and value columns,
         // so it opens fine and fails only when the table is used.
         Exec(f,
              "CREATE TABLE preferences(name TEXT, data BLOB); INSERT INTO preferences VALUES('a', x'00');");
     }},
};

TEST_F(PreferenceStoreTest, UnusableFileIsMovedAsideWithAnError) {
    for (const auto& d : kDamages) {
        SCOPED_TRACE(d.name);
        // A folder per case, so files moved aside in one round are not counted in the next.
        TempDir dir;
        const fs::path file = dir / "preferences.sqlite";
        d.make(file);
        const std::string before = ReadBytes(file);
        WriteBytes(file.string() + "-journal", "a journal that belongs to the bad file");

        // Has to exist before the store, because the error is logged while the store is being
        // constructed.
        LogCapture log;
        PreferenceStore store(file);
        // ASSERT, since the next line indexes the first error.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("moved it to"), std::string::npos) << log.Errors()[0];

        // SQLite may drop a journal it finds invalid; one that is still there goes with its file,
        // so the fresh database never picks it up.
        auto moved = FilesStartingWith(dir.Path(), "preferences.sqlite.corrupt-");
        // Directory order is unspecified. After sorting, the database precedes its journal,
        // because a name sorts before a longer one that begins with it.
        std::sort(moved.begin(), moved.end());
        ASSERT_GE(moved.size(), 1u);
        ASSERT_LE(moved.size(), 2u);
        EXPECT_EQ(ReadBytes(moved[0]), before) << "the bad file is kept as it was";
        if (moved.size() == 2) {
            EXPECT_EQ(moved[1].string(), moved[0].string() + "-journal");
        }
        EXPECT_FALSE(fs::exists(file.string() + "-journal"));

        ASSERT_TRUE(store.IsOpen());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.SetInt("fresh", 5));
        // A second store reads the value while the first is still open, so it has to come from the
        // new file.
        EXPECT_EQ(PreferenceStore(file).GetInt("fresh"), 5);
    }
}

TEST_F(PreferenceStoreTest, HealthyFileIsNotMovedAside) {
    { OpenStore()->SetInt("a", 1); }
    LogCapture log;
    auto store = OpenStore();
    EXPECT_TRUE(log.Errors().empty());
    // The trailing dot leaves out the database and a "-journal" beside it, but matches a
    // ".corrupt-" copy.
    EXPECT_TRUE(FilesStartingWith(tmp_.Path(), "preferences.sqlite.").empty());
    EXPECT_EQ(store->GetInt("a"), 1);
}

TEST_F(PreferenceStoreTest, SharedPreferencesUseTheFileTheyArePointedAt) {
    Preferences::Open(file_);
    EXPECT_TRUE(Preferences::SetInt("STARTUP_SHOW_INFO", 1));
    EXPECT_TRUE(Preferences::SetFloat("SoundPreference-SoundAndVoiceVolume", 0.5f));
    EXPECT_TRUE(Preferences::SetString("termsOfUseVersion", "3"));
    // Closed first, so the separate store below reads only what reached the file. The shared store
    // is static and would otherwise outlive this test, so the last step closes it too.
    Preferences::Close();

    EXPECT_EQ(PreferenceStore(file_).GetInt("STARTUP_SHOW_INFO"), 1);
    Preferences::Open(file_);
    EXPECT_EQ(Preferences::Store().File(), file_);
    EXPECT_EQ(Preferences::GetFloat("SoundPreference-SoundAndVoiceVolume"), 0.5f);
    EXPECT_EQ(Preferences::GetString("termsOfUseVersion"), "3");
    EXPECT_TRUE(Preferences::DeleteAll());
    EXPECT_FALSE(Preferences::HasKey("termsOfUseVersion"));
    Preferences::Close();
}

}  // namespace
}  // namespace engine
