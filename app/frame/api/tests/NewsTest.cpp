// News from the sandbox: texts in the device's language, dates, order, and notifications.
#include <cstdlib>
#include <ctime>

#include "app/frame/CommonDataProvider.h"
#include "app/frame/api/NewsForListViewList.h"
#include "app/frame/api/NewsNotifications.h"
#include "app/frame/api/NewsType.h"
#include "app/frame/api/RequestNews.h"
#include "app/frame/api/tests/ApiTestFixture.h"
#include "engine/platform/NotificationService.h"

namespace mirova::apitest {
namespace {

using nlohmann::json;

// Builds a JSON array with one object per pair, in the given order. A language may appear twice,
// since nothing merges the pairs; the parse error test relies on that to send two "def" texts.
json Texts(std::initializer_list<std::pair<const char*, const char*>> texts) {
    json a = json::array();
    for (const auto& [lang, text] : texts) a.push_back({{"lang", lang}, {"text", text}});
    return a;
}

// Title and message are dumped, so each travels as JSON text inside a JSON string and has to be
// parsed a second time by the reader. The display date is the same for every entry, so an expected
// order can't come from it.
json Entry(int id, int kind, json title, json message, const char* pushDate) {
    return {{"id", id},
            {"announce_id", kind},
            {"office", 1},
            {"title", title.dump()},
            {"message", message.dump()},
            {"display_date", "2030-01-02T03:04:05Z"},
            {"push_notification_date", pushDate}};
}

// Pins the time zone to UTC for the length of a test, gives the tests a notification channel to
// post to, and wraps the cycle of serving entries and fetching them. A test calls ServeNews or
// Fault before Fetch, because Fetch sends its request at once.
class NewsTest : public ApiTest {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Copied into a string because setenv may invalidate the pointer that getenv returned. An
        // unset variable is kept apart from an empty one, so TearDown can restore either.
        oldTz = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        // The C library caches the zone; without tzset the new TZ value might not reach the local
        // time functions.
        tzset();
        ApiTest::SetUp();
        engine::NotificationService::Current().RegisterChannel({NewsNotifications::CHANNEL_ID, "ミロヴァ",
                                                                "ミロヴァに関する様々な情報をお届けします",
                                                                engine::NotificationImportance::High});
    }
    void TearDown() override {
        // The base fixture is taken down while UTC still applies, the reverse of the order in
        // SetUp.
        ApiTest::TearDown();
        if (oldTz) {
            setenv("TZ", oldTz->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    // Puts the entries under the "news" key as they are, in array order, which also decides how
    // notifications are numbered.
    void ServeNews(const json& entries) {
        WriteFile(dir / "data" / "news.json", json{{"news", entries}}.dump());
    }

    // Sends the news request; the list, or why it failed.
    std::optional<std::vector<News>> Fetch(std::int64_t* errorCode = nullptr,
                                           std::string* errorText = nullptr) {
        // The handlers write to these locals by reference, and the locals are read right after
        // Send, so the request must have ended by the time Send returns.
        std::optional<std::vector<News>> got;
        int ends = 0;
        Send(std::make_shared<RequestNews>(
            [&](const std::optional<std::vector<News>>& list) {
                // Counted even when the list is empty. An empty return value therefore has two
                // meanings, a failure or a result without a list, and errorCode tells them apart.
                ++ends;
                got = list;
            },
            [&](const MirovaWebApiException& e) {
                ++ends;
                // Written on failure alone, so a caller can preset a value and see afterwards
                // whether the failure handler ran.
                if (errorCode) *errorCode = e.responseCode();
                if (errorText) *errorText = e.what();
            }));
        // Exactly one of the two handlers must run, once; calling both, or neither, fails here.
        EXPECT_EQ(ends, 1);
        return got;
    }

    // The ids are out of order (5, 9, 7, 8) and the kinds run from 1 to 4, so sorting and
    // filtering both show. Entry 9 has a push date in the past, entry 7 has a title in French
    // alone and a push date with a +09:00 offset, and entry 8 has the kind that is not listed.
    json FourEntries() const {
        return json::array(
            {Entry(5, 1, Texts({{"def", "お知らせ五"}, {"en", "Notice five"}}), Texts({{"def", "本文五"}}),
                   "2099-01-01T00:00:00Z"),
             Entry(9, 2, Texts({{"def", "メンテ九"}}), Texts({{"def", "本文九"}, {"en", "Body nine"}}),
                   "2000-01-01T00:00:00Z"),
             Entry(7, 3, Texts({{"fr", "Sept"}}), Texts({{"def", "本文七"}}), "2099-02-01T00:00:00+09:00"),
             Entry(8, 4, Texts({{"def", "種類四"}}), Texts({{"def", "本文八"}}), "2099-03-01T12:00:00Z")});
    }

    // Empty when TZ was not set before the test.
    std::optional<std::string> oldTz;
};

TEST_F(NewsTest, ListedNewestFirstInTheDevicesLanguageWithTheirDates) {
    ServeNews(FourEntries());
    struct Case {
        const char* language;
        std::vector<std::string> titles;  // ids 9, 7, 5
        std::vector<std::string> messages;
    };
    // A text in the device's language wins, otherwise "def" is taken, otherwise the text is empty.
    // With "en", entry 5 gives "Notice five" but its message falls back to "本文五"; entry 7 has just
    // a "fr" title, so its title is empty in both cases.
    for (const auto& c : {Case{"ja", {"メンテ九", "", "お知らせ五"}, {"本文九", "本文七", "本文五"}},
                          Case{"en", {"メンテ九", "", "Notice five"}, {"Body nine", "本文七", "本文五"}}}) {
        SCOPED_TRACE(c.language);
        // Starts from the current profile so that the language is the one thing that differs;
        // scoped has to live until Fetch has returned.
        auto p = engine::DeviceProfile::Current();
        p.language = c.language;
        engine::ScopedDeviceProfile scoped(p);
        const auto list = Fetch();
        ASSERT_TRUE(list);
        // Stops the test before the indexing below could run past a shorter list.
        ASSERT_EQ(list->size(), 3u) << "the entry of kind 4 is not listed";
        const std::vector<int> ids = {(*list)[0].NewsId, (*list)[1].NewsId, (*list)[2].NewsId};
        EXPECT_EQ(ids, (std::vector<int>{9, 7, 5}));
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ((*list)[i].Title, c.titles[i]);
            EXPECT_EQ((*list)[i].DisplayMessage, c.messages[i]);
            // 2030-01-02T03:04:05Z loses its time part. In a zone such as UTC-5 the local day
            // would be January 1, which is why the fixture pins UTC.
            EXPECT_EQ((*list)[i].DisplayDate, "2030/01/02");
        }
        // The kinds follow the sorted ids: 9 is kind 2, 7 is kind 3 and 5 is kind 1.
        EXPECT_EQ((*list)[0].NewsType, "メンテナンス");
        EXPECT_EQ((*list)[1].NewsType, "アップデート");
        EXPECT_EQ((*list)[2].NewsType, "お知らせ");
    }
}

// Fetch is the one step here that can change the schedule after the earlier notification, so
// handling the news response must both clear that notification and add the new ones. Entries with
// a future push date are numbered from 1 in array order: 5, 7 and 8 become 1, 2 and 3, and the
// passed entry 9 uses up no number.
TEST_F(NewsTest, FutureEntriesReplaceTheScheduleNumberedInArrayOrder) {
    auto& service = engine::NotificationService::Current();
    engine::LocalNotification earlier;
    earlier.title = "an earlier schedule";
    // An hour ahead, so it can't leave the schedule by coming due during the test; if it is gone,
    // the fetch removed it.
    earlier.fireTime = std::chrono::system_clock::now() + std::chrono::hours(1);
    service.SendNotification(earlier, NewsNotifications::CHANNEL_ID);
    ServeNews(FourEntries());
    ASSERT_TRUE(Fetch());

    std::vector<engine::LocalNotification> scheduled;
    for (int id : service.ScheduledIds()) scheduled.push_back(*service.Find(id));
    // Sorting by number makes the checks independent of the order in which the service reports its
    // ids; index 0 then holds number 1.
    std::sort(scheduled.begin(), scheduled.end(),
              [](const auto& a, const auto& b) { return a.number < b.number; });
    ASSERT_EQ(scheduled.size(), 3u) << "ids 5, 7 and 8 lie ahead; 9 has passed; the earlier one is gone";
    EXPECT_EQ(scheduled[0].title, "お知らせ五");
    EXPECT_EQ(scheduled[0].number, 1);
    EXPECT_EQ(scheduled[1].title, "");  // no text for this device's language
    EXPECT_EQ(scheduled[1].text, "本文七");
    EXPECT_EQ(scheduled[1].number, 2);
    EXPECT_EQ(scheduled[2].title, "種類四") << "a kind that is not listed is still scheduled";
    EXPECT_EQ(scheduled[2].number, 3);
    // Midnight of February 1 at +09:00 is 15:00 UTC on January 31, so the offset in the push date
    // must be applied. Both sides are compared as time_t.
    EXPECT_EQ(std::chrono::system_clock::to_time_t(scheduled[1].fireTime),
              std::chrono::system_clock::to_time_t(std::chrono::sys_days(std::chrono::year(2099) / 1 / 31) +
                                                   std::chrono::hours(15)));
}

TEST_F(NewsTest, WithoutTheNotificationPermissionTheScheduleIsLeftAlone) {
    auto p = engine::DeviceProfile::Current();
    p.platform = engine::PlatformKind::Android;
    // From API level 33 on, Android asks the user for permission to post notifications, so the
    // denied answer counts at this level.
    p.androidSdkLevel = 33;
    p.permissions["notifications"] = engine::PermissionAnswer::Denied;
    engine::ScopedDeviceProfile scoped(p);
    // Confirms that the profile really denies notifications; otherwise the checks below would say
    // nothing about the denied case.
    ASSERT_FALSE(NewsNotifications::HasNotification());
    auto& service = engine::NotificationService::Current();
    engine::LocalNotification earlier;
    earlier.fireTime = std::chrono::system_clock::now() + std::chrono::hours(1);
    const int kept = service.SendNotification(earlier, NewsNotifications::CHANNEL_ID);
    ServeNews(FourEntries());
    // The list still arrives, so a denied permission affects the schedule and not the news itself.
    ASSERT_TRUE(Fetch());
    // Comparing the whole id list shows two things: the earlier notification survived, and none of
    // the three future entries was added.
    EXPECT_EQ(service.ScheduledIds(), std::vector<int>{kept});
}

TEST_F(NewsTest, UnreadableNewsFailWith999AndAMissingListGivesNothing) {
    struct Case {
        std::string body;
        bool parseError;
    };
    // Two "def" texts in one title: a repeated language is a parse error, not a case of the first
    // or last one winning.
    const json dup = json::array(
        {Entry(1, 1, Texts({{"def", "a"}, {"def", "b"}}), Texts({{"def", "m"}}), "2000-01-01T00:00:00Z")});
    const json badDate = json::array({Entry(1, 1, Texts({{"def", "a"}}), Texts({{"def", "m"}}), "tomorrow")});
    // Dumping a JSON string gives valid JSON that is not an array, so the inner parse succeeds and
    // the failure comes from the shape of the value.
    const json notArray =
        json::array({Entry(1, 1, json("plain text"), Texts({{"def", "m"}}), "2000-01-01T00:00:00Z")});
    // A "news" value of the wrong type, here an object, is an error, while a missing or null
    // "news" ends through the result handler without a list.
    for (const auto& c : {Case{json{{"news", dup}}.dump(), true}, Case{json{{"news", badDate}}.dump(), true},
                          Case{json{{"news", notArray}}.dump(), true}, Case{"not json", true},
                          Case{R"({"news":{"id":1}})", true}, Case{R"({"message":"ok"})", false},
                          Case{R"({"message":"ok","news":null})", false}, Case{"", false}}) {
        SCOPED_TRACE(c.body);
        // The status stays 200, so the outcome depends on the body and not on an HTTP error.
        Fault("news", Answer(200, c.body));
        // A preset value that differs from 999; if it is still there after Fetch, the failure
        // handler never ran.
        std::int64_t code = -1;
        std::string text;
        const auto list = Fetch(&code, &text);
        EXPECT_FALSE(list);
        if (c.parseError) {
            EXPECT_EQ(code, 999);
            EXPECT_EQ(text, "News parse error.");
        } else {
            EXPECT_EQ(code, -1) << "no failure: the result action receives nothing";
        }
    }
}

TEST_F(NewsTest, ReadMarksComeFromThePreferences) {
    // A null list is accepted and gives an empty one, for which "all read" holds because no unread
    // entry exists.
    EXPECT_TRUE(NewsForListViewList::Create(nullptr).GetList().empty());
    EXPECT_TRUE(NewsForListViewList::Create(nullptr).HasAlreadyReadAllNews());
    const NewsList list({News(9, 1, "a", "b", "2030/01/02"), News(7, 2, "c", "d", "2030/01/03")});
    CommonDataProvider::Instance().PrefsDataProvider().NewsPreference().NewsPrefs(9).SetValue(true);
    // The id is padded to six digits in the key, 9 becoming 000009. Changing the format would lose
    // the marks already stored on devices.
    EXPECT_TRUE(engine::Preferences::HasKey("NewsPreference-AlreadyRead000009"));
    auto marked = NewsForListViewList::Create(&list);
    ASSERT_EQ(marked.GetList().size(), 2u);
    EXPECT_TRUE(marked.GetList()[0].AlreadyRead());
    EXPECT_FALSE(marked.GetList()[1].AlreadyRead());
    EXPECT_FALSE(marked.HasAlreadyReadAllNews());
    // With 7 marked as well, the check is made on a newly created list, which takes its marks from
    // the preferences.
    CommonDataProvider::Instance().PrefsDataProvider().NewsPreference().NewsPrefs(7).SetValue(true);
    EXPECT_TRUE(NewsForListViewList::Create(&list).HasAlreadyReadAllNews());
    // The kind, texts, date and read mark all differ, yet the two count as the same because the id
    // 9 matches.
    EXPECT_TRUE(marked.GetList()[0].IsSame(NewsForListView(News(9, 3, "", "", ""), false)));
}

// Kinds 1 to 3 are valid. The neighbours 0 and 4 test both ends of the range, and their text is
// empty instead of an error.
TEST(NewsTypeTest, TextsOfTheKinds) {
    EXPECT_EQ(NewsType::Text(1), "お知らせ");
    EXPECT_EQ(NewsType::Text(2), "メンテナンス");
    EXPECT_EQ(NewsType::Text(3), "アップデート");
    EXPECT_EQ(NewsType::Text(0), "");
    EXPECT_EQ(NewsType::Text(4), "");
    EXPECT_FALSE(NewsType::IsValidID(0));
    EXPECT_TRUE(NewsType::IsValidID(3));
    EXPECT_FALSE(NewsType::IsValidID(4));
}

}  // namespace
}  // namespace mirova::apitest
