/*
 * Checks how the event list and an event's settings are parsed, how scanned links are matched
 * against the list, and where the list file lies. The tests call static functions on text
 * literals, so they need no scene, server or camera. Accepted input is compared field by field,
 * with absent keys expected as empty optionals, and refused input must throw QrEventDataError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shooting/qr_event/EventData.h"
#include "app/shooting/qr_event/EventQrData.h"
#include "app/shooting/qr_event/QrEventController.h"
#include "app/shooting/qr_event/QrEventDataError.h"

using namespace mirova;

namespace {

TEST(EventQrDataTest, TheListReadsEveryEntryAndLeavesAbsentKeysEmpty) {
    // The three entries differ on purpose: one complete, one with a missing number and an unknown
    // key, one empty. None of these makes the list invalid, so the size must stay 3.
    const auto list = EventQrData::ParseList(R"([
        {"event_id": "ev-001", "event_no": "3", "json": "ev-001-3.json"},
        {"event_id": "ev-002", "json": "x.json", "extra": 1},
        {}
    ])");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].event_id, "ev-001");
    EXPECT_EQ(list[0].json, "ev-001-3.json");
    EXPECT_FALSE(list[1].event_no.has_value());
    EXPECT_FALSE(list[2].event_id.has_value());
    EXPECT_TRUE(list[0].Equal("ev-001", "3"));
    // Ids are compared with case, so "EV-001" is not "ev-001".
    EXPECT_FALSE(list[0].Equal("EV-001", "3"));
    EXPECT_FALSE(list[1].Equal("ev-002", ""));  // an absent number matches nothing
    EXPECT_TRUE(EventQrData::ParseList("[]").empty());
}

TEST(EventQrDataTest, DamagedListsAreRefused) {
    // Covers empty text, cut-off JSON, a root that is not an array, an entry that is not an
    // object, values of the wrong type, and a text one character over kMaxTextSize.
    for (const std::string& text :
         std::vector<std::string>{"", "{", "{}", "[1]", R"([{"event_id": 7}])", R"([{"json": ["a"]}])",
                                  "null", std::string(EventQrData::kMaxTextSize + 1, ' ')}) {
        // The message shows at most 40 characters, since one of the texts is longer than
        // kMaxTextSize.
        EXPECT_THROW(EventQrData::ParseList(text), QrEventDataError) << text.substr(0, 40);
    }
}

TEST(EventDataTest, TheSettingsFileKeepsWhatItGivesAndNothingElse) {
    const auto data = EventData::Parse(R"({
        "panelImagePath": "poster.png",
        "offsetPosition": {"X": 0.5, "Y": 0, "Z": -1},
        "eventAssetDataArray": [
            {"assetType": 1, "assetName": "vrm_0002_01", "parameters": "{}", "hash_android": "ab", "hash_ios": "cd",
             "advancedDireName": "dir"},
            {"assetType": 3, "assetName": "motion_30001"}
        ],
        "offsetQrEulerAngles": {"Y": 90}
    })");
    EXPECT_EQ(data.panelImagePath, "poster.png");
    ASSERT_TRUE(data.offsetPosition.has_value());
    EXPECT_FLOAT_EQ(data.offsetPosition->X, 0.5f);
    EXPECT_FLOAT_EQ(data.offsetPosition->Z, -1.0f);
    EXPECT_FALSE(data.offsetEulerAngles.has_value());
    EXPECT_FALSE(data.offsetQrPosition.has_value());
    ASSERT_TRUE(data.offsetQrEulerAngles.has_value());
    EXPECT_FLOAT_EQ(data.offsetQrEulerAngles->Y, 90.0f);
    // A missing axis inside a given vector reads as 0, while a vector missing as a whole stays
    // empty, as offsetEulerAngles does above.
    EXPECT_FLOAT_EQ(data.offsetQrEulerAngles->X, 0.0f);
    ASSERT_TRUE(data.eventAssetDataArray.has_value());
    ASSERT_EQ(data.eventAssetDataArray->size(), 2u);
    const auto& model = (*data.eventAssetDataArray)[0];
    EXPECT_EQ(model.assetType, 1);
    EXPECT_EQ(model.hash_android, "ab");
    EXPECT_EQ(model.hash_ios, "cd");
    EXPECT_EQ(model.advancedDireName, "dir");
    EXPECT_FALSE((*data.eventAssetDataArray)[1].hash_android.has_value());
    // Without the key the array is absent rather than empty, so callers must check it before
    // reading entries.
    EXPECT_FALSE(EventData::Parse("{}").eventAssetDataArray.has_value());
}

TEST(EventDataTest, DamagedSettingsAreRefused) {
    // Some numbers are valid JSON but do not fit their field: 1e300 is beyond the float range of
    // about 3.4e38, 1.5 is not an integer, and 4294967296 is 2^32, one more than 32 bits can hold.
    for (const std::string& text : std::vector<std::string>{
             "", "[]", "{", R"({"panelImagePath": 1})", R"({"offsetPosition": [1, 2, 3]})",
             R"({"offsetPosition": {"X": "1"}})", R"({"offsetPosition": {"X": 1e300}})",
             R"({"eventAssetDataArray": {}})", R"({"eventAssetDataArray": [1]})",
             R"({"eventAssetDataArray": [{"assetType": 1.5}]})",
             R"({"eventAssetDataArray": [{"assetType": 4294967296}]})"}) {
        EXPECT_THROW(EventData::Parse(text), QrEventDataError) << text;
    }
}

// Which scanned texts name an event of the list.
TEST(QrEventLinkTest, OnlyLinksOnTheEventHostWithAListedIdAndNumberAreEvents) {
    // Two entries share id and number and differ only in their file, which lets the first case
    // prove that list order decides.
    const std::vector<EventQrData> list = {
        {"ev-001", "3", "first.json"}, {"ev-001", "3", "second.json"}, {"ev-002", "A", "a.json"}};
    const std::string host = "www.mirova.example";
    struct Case {
        std::string text;
        std::optional<std::string> json;
    };
    // Only the first two path segments count, so a further segment, a query or a fragment changes
    // nothing, and neither do a user name or a port. The host must match as a whole: a longer host
    // or the host name inside the path is refused. A doubled slash makes the first segment empty,
    // and a text without a scheme has no host to compare.
    const std::vector<Case> cases = {
        {"https://www.mirova.example/ev-001/3", "first.json"},  // the first of two equal entries
        {"https://www.mirova.example/ev-001/3/more", "first.json"},
        {"https://www.mirova.example/ev-001/3?x=1", "first.json"},
        {"https://www.mirova.example/ev-001/3#top", "first.json"},
        {"http://user@www.mirova.example:8080/ev-002/A", "a.json"},
        {"https://www.mirova.example/ev-002/a", std::nullopt},  // case differs
        {"https://www.mirova.example/ev-001", std::nullopt},
        {"https://www.mirova.example/ev-001/", std::nullopt},
        {"https://www.mirova.example/", std::nullopt},
        {"https://www.mirova.example", std::nullopt},
        {"https://other.example/ev-001/3", std::nullopt},
        {"https://www.mirova.example.evil/ev-001/3", std::nullopt},
        {"https://evil.example/www.mirova.example/ev-001/3", std::nullopt},
        {"www.mirova.example/ev-001/3", std::nullopt},
        {"/ev-001/3", std::nullopt},
        {"hello", std::nullopt},
        {"", std::nullopt},
        {"https://www.mirova.example//ev-001/3", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = QrEventController::FindEvent(c.text, host, list);
        // Every entry of the list has a file, so an empty optional here can only mean that no
        // event was found.
        EXPECT_EQ(found ? found->json : std::nullopt, c.json) << c.text;
    }
    EXPECT_FALSE(QrEventController::FindEvent("https://www.mirova.example/ev-001/3", host, {}));
    // With no host set, even a listed link is no event.
    EXPECT_FALSE(QrEventController::FindEvent("https://www.mirova.example/ev-001/3", "", list));
}

TEST(SpotEventPathsTest, TheListPathIsTheFolderAndTheListName) {
    EXPECT_EQ(QrEventController::GetSettingFilePath(), "SpotEvent/Tq9LpZ2vXc6NhR1fJs0K.json");
    // The name is 20 characters plus the 5 of ".json".
    EXPECT_EQ(QrEventController::qrData.size(), 20u + 5u);
}

}  // namespace
