/*
 * Checks where the app's folders land, which setting wins and with what modes they are made, then
 * how PrivateFile writes, reads and sets files aside. The fixture points HOME and TMPDIR into a
 * temporary folder and takes the other settings out of play, so each test starts from the
 * defaults. The data and cache folders share their rules, so their tests loop over one table.
 */
#include "engine/storage/DataFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <regex>

#include "engine/core/Resources.h"
#include "engine/storage/PrivateFile.h"
#include "engine/storage/tests/StorageTestSupport.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using namespace testsupport;

// Members are built in order, so tmp_ has to come first: home_ and tmpdir_ use its path. Overrides
// set through DataFolders are static state that outlives a test, hence the reset on both sides.
class DataFoldersTest : public ::testing::Test {
protected:
    void SetUp() override { DataFolders::ResetOverrides(); }
    void TearDown() override { DataFolders::ResetOverrides(); }

    TempDir tmp_;
    ScopedUmask umask_{0};  // folders must be 0700 whatever the umask
    ScopedEnv home_{"HOME", (tmp_ / "home").string()};
    ScopedEnv xdgData_{"XDG_DATA_HOME", std::nullopt};
    ScopedEnv xdgCache_{"XDG_CACHE_HOME", std::nullopt};
    ScopedEnv dataDir_{"MIROVA_DATA_DIR", std::nullopt};
    ScopedEnv cacheDir_{"MIROVA_CACHE_DIR", std::nullopt};
    ScopedEnv tempDir_{"MIROVA_TEMP_DIR", std::nullopt};
    ScopedEnv tmpdir_{"TMPDIR", tmp_.Path().string()};
};

// One row per folder with the same lookup rules; set takes nullopt to drop the override.
struct FolderCase {
    const char* name;
    std::function<fs::path()> get;
    std::function<void(std::optional<fs::path>)> set;
    const char* xdgVariable;
    const char* homeFallback;
    const char* overrideVariable;
};

const FolderCase kFolders[] = {
    {"data", &DataFolders::PersistentDataPath, &DataFolders::SetPersistentDataPath, "XDG_DATA_HOME",
     ".local/share", "MIROVA_DATA_DIR"},
    {"cache", &DataFolders::CachePath, &DataFolders::SetCachePath, "XDG_CACHE_HOME", ".cache",
     "MIROVA_CACHE_DIR"},
};

TEST_F(DataFoldersTest, FollowsXdgAndCreatesEveryMissingLevelPrivate) {
    for (const auto& c : kFolders) {
        SCOPED_TRACE(c.name);
        // Without the XDG variable: under HOME.
        const fs::path underHome = tmp_.Path() / "home" / c.homeFallback / "mirova";
        // Nothing has created home yet on the first row, so the getter has to make each level
        // itself.
        EXPECT_EQ(c.get(), underHome);
        ASSERT_TRUE(fs::is_directory(underHome));
        EXPECT_EQ(ModeOf(underHome), 0700u);
        EXPECT_EQ(ModeOf(tmp_.Path() / "home"), 0700u);  // a missing parent, made by us

        // With it: under the variable.
        const fs::path base = tmp_.Path() / (std::string("xdg-") + c.name);
        ScopedEnv xdg(c.xdgVariable, base.string());
        EXPECT_EQ(c.get(), base / "mirova");
        EXPECT_EQ(ModeOf(base / "mirova"), 0700u);
        EXPECT_EQ(ModeOf(base), 0700u);

        // A relative XDG path is not valid and is ignored.
        ScopedEnv relative(c.xdgVariable, "relative/path");
        // The relative value was set last and hides the valid one, so the result falls back to
        // HOME rather than to base.
        EXPECT_EQ(c.get(), underHome);
    }
}

TEST_F(DataFoldersTest, SetterWinsOverEnvironmentWhichWinsOverXdg) {
    for (const auto& c : kFolders) {
        SCOPED_TRACE(c.name);
        // All sources are set at once with different folder names, so the path shows which one
        // won.
        ScopedEnv xdg(c.xdgVariable, (tmp_ / "xdg").string());
        ScopedEnv env(c.overrideVariable, (tmp_ / (std::string("env-") + c.name)).string());
        EXPECT_EQ(c.get(), tmp_ / (std::string("env-") + c.name));

        c.set(tmp_ / (std::string("set-") + c.name));
        EXPECT_EQ(c.get(), tmp_ / (std::string("set-") + c.name));
        EXPECT_EQ(ModeOf(tmp_ / (std::string("set-") + c.name)), 0700u);

        // Clearing the setter must bring back the environment's folder, not the XDG one.
        c.set(std::nullopt);
        EXPECT_EQ(c.get(), tmp_ / (std::string("env-") + c.name));
    }
}

TEST_F(DataFoldersTest, ExistingFolderIsLeftAsItIs) {
    const fs::path dir = tmp_ / "shared";
    // 0755 differs from the 0700 used for new folders, so a changed mode would show.
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    DataFolders::SetPersistentDataPath(dir);
    EXPECT_EQ(DataFolders::PersistentDataPath(), dir);
    EXPECT_EQ(ModeOf(dir), 0755u);
}

TEST_F(DataFoldersTest, TemporaryFolderIsPrivateAndNotOneSomeonePrepared) {
    // The name carries the effective user id: for id 1000 it is mirova-1000 under TMPDIR.
    const fs::path expected = tmp_.Path() / ("mirova-" + std::to_string(geteuid()));
    EXPECT_EQ(DataFolders::TemporaryPath(), expected);
    EXPECT_EQ(ModeOf(expected), 0700u);

    // A folder of that name anyone can write to is not ours: another private one is used.
    fs::remove(expected);
    ASSERT_EQ(mkdir(expected.c_str(), 0777), 0);
    // Sets the mode outright, whatever the umask did to mkdir.
    ASSERT_EQ(chmod(expected.c_str(), 0777), 0);
    const fs::path chosen = DataFolders::TemporaryPath();
    EXPECT_NE(chosen, expected);
    EXPECT_EQ(chosen.parent_path(), tmp_.Path());
    EXPECT_EQ(ModeOf(chosen), 0700u);
    // The open folder is still there; a second call must not pick yet another name.
    EXPECT_EQ(DataFolders::TemporaryPath(), chosen) << "stays the same for the process";

    ScopedEnv env("MIROVA_TEMP_DIR", (tmp_ / "env-temp").string());
    EXPECT_EQ(DataFolders::TemporaryPath(), tmp_ / "env-temp");
    DataFolders::SetTemporaryPath(tmp_ / "set-temp");
    EXPECT_EQ(DataFolders::TemporaryPath(), tmp_ / "set-temp");
    EXPECT_EQ(ModeOf(tmp_ / "set-temp"), 0700u);
}

TEST_F(DataFoldersTest, StreamingAssetsIsTheContentRoot) {
    // The fixture calls no reset on Resources, so the test puts the old root back itself.
    const fs::path old = Resources::Root();
    Resources::SetRoot(tmp_ / "content");
    EXPECT_EQ(DataFolders::StreamingAssetsPath(), tmp_ / "content");
    EXPECT_FALSE(fs::exists(tmp_ / "content")) << "the content root is read, never made";
    Resources::SetRoot(old);
}

TEST_F(DataFoldersTest, PrivateFilesAreUserOnlyAndReplacedWhole) {
    // Must stay the only entry in tmp_ until the folder is counted; files added earlier would
    // break the count.
    const fs::path file = tmp_ / "secret.txt";
    ASSERT_TRUE(PrivateFile::WriteAtomically(file, "first"));
    EXPECT_EQ(ModeOf(file), 0600u);
    // 12 is 6 for second, 1 for the zero byte and 5 for bytes; a plain literal would stop at the
    // zero.
    ASSERT_TRUE(PrivateFile::WriteAtomically(file, std::string("second\0bytes", 12)));
    EXPECT_EQ(PrivateFile::Read(file), std::string("second\0bytes", 12));
    EXPECT_EQ(ModeOf(file), 0600u);
    // No temporary files left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp_.Path()), fs::directory_iterator()), 1);

    EXPECT_EQ(PrivateFile::Read(tmp_ / "missing"), std::nullopt);
    EXPECT_THROW(PrivateFile::Read(file, 4), std::runtime_error);

    ASSERT_TRUE(PrivateFile::Create(tmp_ / "empty"));
    EXPECT_EQ(ModeOf(tmp_ / "empty"), 0600u);

    std::string error;
    // The parent folder is not created, so making the temporary file fails and the error names the
    // path.
    EXPECT_FALSE(PrivateFile::WriteAtomically(tmp_ / "no-such-folder" / "f", "x", &error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
}

TEST_F(DataFoldersTest, MoveAsideKeepsEveryEarlierCopy) {
    const fs::path file = tmp_ / "prefs.db";
    std::vector<fs::path> moved;
    // Three moves within one second get the bare stamp, then -1 and -2; the order in moved matches
    // the contents.
    for (const char* content : {"one", "two", "three"}) {
        WriteBytes(file, content);
        auto m = PrivateFile::MoveAside(file, "corrupt");
        ASSERT_TRUE(m);
        moved.push_back(*m);
        EXPECT_FALSE(fs::exists(file));
    }
    const std::regex pattern(R"(prefs\.db\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    for (const auto& m : moved) EXPECT_TRUE(std::regex_match(m.filename().string(), pattern)) << m;
    // Within one second the names collide; none may be overwritten.
    EXPECT_EQ(ReadBytes(moved[0]), "one");
    EXPECT_EQ(ReadBytes(moved[1]), "two");
    EXPECT_EQ(ReadBytes(moved[2]), "three");
    // A missing source is not a name collision, so MoveAside gives up without trying other
    // numbers.
    EXPECT_FALSE(PrivateFile::MoveAside(tmp_ / "missing", "corrupt"));
}

}  // namespace
}  // namespace engine
