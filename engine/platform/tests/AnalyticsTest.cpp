/*
 * Tests the analytics log from the outside: events go in through the static Analytics calls, and
 * the JSON lines file they leave is read back and compared. An event is recorded only after
 * Initialize and StartDataCollection, so the tests that write follow that order. Analytics state
 * belongs to the process, so the fixture shuts it down around each test and gives each its own
 * temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Analytics.h"
#include "engine/platform/tests/PlatformTestSupport.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/LogCapture.h"

namespace engine {
namespace {

using platformtest::ReadText;
using platformtest::TempDir;

// Reads one JSON object per line. Each record must end with a newline, because the loop steps past
// one after every record; a malformed line makes parse throw, which fails the test.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::string text = ReadText(file);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        out.push_back(nlohmann::json::parse(text.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

// Shutdown runs on both sides: SetUp clears what an earlier user of Analytics left, and TearDown
// closes the log while tmp_ still exists.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { Analytics::Shutdown(); }
    void TearDown() override { Analytics::Shutdown(); }
    TempDir tmp_;
    testing::LogCapture logs_{true};
};

TEST_F(AnalyticsTest, RecordsEventsAsJsonLinesOnceCollectionStarts) {
    ASSERT_TRUE(Analytics::Initialize("develop", tmp_.Path()));
    EXPECT_EQ(Analytics::EnvironmentName(), "develop");
    const auto file = tmp_ / "analytics" / "events.jsonl";
    EXPECT_EQ(Analytics::LogFile(), file);

    EXPECT_FALSE(Analytics::RecordEvent("before_start"));  // not collected yet
    Analytics::StartDataCollection();
    EXPECT_TRUE(Analytics::RecordEvent("title_shown"));
    // The note holds a newline and quotes. They must be escaped in the file, or the record would
    // spread over two lines and Lines could not parse it.
    EXPECT_TRUE(
        Analytics::RecordEvent("photo_taken", {{"character", "ルカ"}, {"note", "line\nbreak \"quoted\""}}));
    Analytics::StopDataCollection();
    EXPECT_FALSE(Analytics::RecordEvent("after_stop"));

    auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "title_shown");
    EXPECT_EQ(lines[0]["parameters"], nlohmann::json::object());
    // The refused "before_start" used up no sequence number, so the first recorded event is 0.
    EXPECT_EQ(lines[0]["sequence"], 0);
    EXPECT_EQ(lines[1]["event"], "photo_taken");
    EXPECT_EQ(lines[1]["parameters"]["character"], "ルカ");
    EXPECT_EQ(lines[1]["parameters"]["note"], "line\nbreak \"quoted\"");
    EXPECT_EQ(lines[1]["sequence"], 1);
    for (const auto& l : lines) {
        EXPECT_EQ(l["environment"], "develop");
        EXPECT_EQ(l["session"], lines[0]["session"]);
        EXPECT_EQ(l["session"].get<std::string>().size(), 32u);
        const std::string time = l["time"];
        EXPECT_EQ(time.size(), 24u) << time;  // 2026-01-02T03:04:05.678Z
        EXPECT_EQ(time.back(), 'Z');
    }

    // The mask 0777 keeps just the permission bits. The log may be read by its owner alone, and so
    // may its folder.
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(AnalyticsTest, ANewEnvironmentAppendsToTheSameLog) {
    ASSERT_TRUE(Analytics::Initialize("develop", tmp_.Path()));
    Analytics::StartDataCollection();
    Analytics::RecordEvent("one");
    // Initialize is called again with no Shutdown between, and "two" is recorded without another
    // StartDataCollection: collection stays on, while the environment and the session id change.
    ASSERT_TRUE(Analytics::Initialize("production", tmp_.Path()));
    Analytics::RecordEvent("two");
    auto lines = Lines(tmp_ / "analytics" / "events.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["environment"], "develop");
    EXPECT_EQ(lines[1]["environment"], "production");
    EXPECT_NE(lines[0]["session"], lines[1]["session"]);
}

TEST_F(AnalyticsTest, RefusesBadNamesAndParameters) {
    for (const char* env : {"", "../../etc", "dev elop", "a/b"})
        EXPECT_FALSE(Analytics::Initialize(env, tmp_.Path())) << env;
    // One run of 65 plain letters is refused for its length alone.
    EXPECT_FALSE(Analytics::Initialize(std::string(65, 'a'), tmp_.Path()));
    EXPECT_FALSE(Analytics::IsInitialized());

    ASSERT_TRUE(Analytics::Initialize("staging-2", tmp_.Path()));
    Analytics::StartDataCollection();
    EXPECT_FALSE(Analytics::RecordEvent(""));
    EXPECT_FALSE(Analytics::RecordEvent("has space"));
    // Parameters must be a JSON object, so an array is refused although it is valid JSON.
    EXPECT_FALSE(Analytics::RecordEvent("ok", nlohmann::json::array({1, 2})));
    // The value by itself is MaxLineBytes long, so the line with its other fields must exceed the
    // limit.
    EXPECT_FALSE(Analytics::RecordEvent("big", {{"blob", std::string(Analytics::MaxLineBytes, 'x')}}));
    EXPECT_TRUE(Analytics::RecordEvent("fine", {{"n", 1}}));
    // One line in the file shows that the refused events left nothing behind, not even part of a
    // record.
    EXPECT_EQ(Lines(tmp_ / "analytics" / "events.jsonl").size(), 1u);
}

TEST_F(AnalyticsTest, TheDefaultFolderIsThePersistentDataFolder) {
    DataFolders::SetPersistentDataPath(tmp_ / "data");
    ASSERT_TRUE(Analytics::Initialize("production"));
    EXPECT_EQ(Analytics::LogFile(), tmp_ / "data" / "analytics" / "events.jsonl");
    // The fixture resets Analytics but not DataFolders, so the test takes its own path back out.
    DataFolders::SetPersistentDataPath(std::nullopt);
}

}  // namespace
}  // namespace engine
