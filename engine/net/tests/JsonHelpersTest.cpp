/*
 * Pins down the JSON helpers: key renaming, ISO 8601 date-times, struct mapping and error texts.
 * Two small structs are mapped with the snake-case macro, one nested in the other, and pushed
 * through reading, writing and deliberately broken input. Error cases compare only a fragment of
 * the message, enough to show which field or part of the text was refused.
 */
#include "engine/net/JsonHelpers.h"

#include <gtest/gtest.h>

namespace engine::net {
namespace {
using namespace std::chrono;
using nlohmann::json;

TEST(JsonHelpersTest, SnakeAndCamelCase) {
    // A run of capitals counts as one word, and its last capital starts the next word when a
    // lower-case letter follows: "URLPath" splits into URL and Path. Digits stay with the word
    // before them, so "HTTPServer2" gives "http_server2" and "v2Name" gives "v2_name".
    const std::pair<const char*, const char*> snake[] = {
        {"characterId", "character_id"},
        {"id", "id"},
        {"imageURL", "image_url"},
        {"URLPath", "url_path"},
        {"HTTPServer2", "http_server2"},
        {"v2Name", "v2_name"},
        {"already_snake", "already_snake"},
        {"openAt", "open_at"},
        {"", ""},
    };
    for (const auto& [in, out] : snake) EXPECT_EQ(ToSnakeCase(in), out) << in;
    // A leading underscore is kept and does not raise the letter after it. Capital runs cannot be
    // restored, since "image_url" no longer shows that it came from "imageURL".
    const std::pair<const char*, const char*> camel[] = {
        {"character_id", "characterId"},
        {"id", "id"},
        {"open_at_time", "openAtTime"},
        {"_private", "_private"},
    };
    for (const auto& [in, out] : camel) EXPECT_EQ(ToCamelCase(in), out) << in;
}

TEST(JsonHelpersTest, ParsesDateTimesWithTheirOffsets) {
    // Expected values from `date -u -d <text> +%s`.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"2024-03-05T12:34:56Z", 1709642096},
        {"2024-03-05T21:34:56+09:00", 1709642096},
        {"2024-03-05T21:34:56+0900", 1709642096},
        {"2024-03-05T21:34:56+09", 1709642096},
        {"2024-03-05 12:34:56.999Z", 1709642096},
        {"2024-03-05t12:34:56,5z", 1709642096},
        {"2024-02-29T00:00:00-05:30", 1709184600},
        {"2024-03-05T12:34Z", 1709642040},
        {"1970-01-01T00:00:00Z", 0},
        {"1969-12-31T23:59:59Z", -1},
        {"2024-12-31T23:59:60Z", 1735689600},
        {"9999-12-31T23:59:59Z", 253402300799},
    };
    // The offset is subtracted to reach UTC: 21:34:56+09:00 is 12:34:56Z. Fractions are cut, not
    // rounded, so .999 still gives second 56. The leap second 23:59:60 lands on the next midnight,
    // 1735689600, and times before 1970 are negative.
    for (const auto& [text, epoch] : cases) {
        EXPECT_EQ(ParseIsoDateTime(text).time_since_epoch().count(), epoch) << text;
    }
    // The second argument supplies the offset when the text has none; without it such text is
    // refused, as the next test shows.
    EXPECT_EQ(ParseIsoDateTime("2024-03-05T21:34:56", hours(9)).time_since_epoch().count(), 1709642096);
    // A bare date means midnight: 1709596800 is 45296 seconds (12:34:56) before the value above.
    EXPECT_EQ(ParseIsoDateTime("2024-03-05", minutes(0)).time_since_epoch().count(), 1709596800);
}

TEST(JsonHelpersTest, RefusesWhatIsNotADateTime) {
    // Each text is paired with a fragment its error must contain. Range checks know the calendar:
    // 2023 is not a leap year, so its 29 February is refused, and hour 24 is refused too.
    const std::pair<const char*, const char*> cases[] = {
        {"2024-03-05T12:34:56", "no time zone"},      {"2024-03-05", "no time zone"},
        {"2023-02-29T00:00:00Z", "there is no date"}, {"2024-13-01T00:00:00Z", "there is no date"},
        {"2024-03-05T24:00:00Z", "there is no time"}, {"2024-03-05T12:60:00Z", "there is no time"},
        {"2024-03-05T12:34:56+24:00", "offset"},      {"2024-03-05T12:34:56Zjunk", "unexpected text"},
        {"24-03-05T12:34:56Z", "the year"},           {"2024/03/05T12:34:56Z", "after the year"},
        {"2024-03-05T12:34:56.Z", "fraction"},        {"", "the year"},
    };
    for (const auto& [text, why] : cases) {
        try {
            ParseIsoDateTime(text);
            // ADD_FAILURE records the failure and carries on, so one wrongly accepted text does
            // not hide the remaining cases.
            ADD_FAILURE() << "accepted " << text;
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << text << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << "the text is quoted";
        }
    }
}

TEST(JsonHelpersTest, FormatsAndRoundTrips) {
    const sys_seconds t(seconds(1709642096));
    EXPECT_EQ(FormatIsoDateTime(t), "2024-03-05T12:34:56Z");
    EXPECT_EQ(FormatIsoDateTime(t, hours(9)), "2024-03-05T21:34:56+09:00");
    // The offset is added for display: 12:34:56 minus 330 minutes is 07:04:56.
    EXPECT_EQ(FormatIsoDateTime(t, -minutes(330)), "2024-03-05T07:04:56-05:30");
    EXPECT_EQ(FormatIsoDateTime(sys_seconds(seconds(-1))), "1969-12-31T23:59:59Z");
    // 45 minutes covers an offset with a zero hour part, and -330 a negative one whose minutes are
    // not zero.
    for (auto offset : {minutes(0), minutes(540), minutes(-330), minutes(45)}) {
        EXPECT_EQ(ParseIsoDateTime(FormatIsoDateTime(t, offset)), t);
    }
    // The year field has four digits, so the first day of year 10000 has no valid form and must
    // throw rather than print five.
    EXPECT_THROW(FormatIsoDateTime(sys_days(year(10000) / 1 / 1)), JsonError);
}

struct Owner {
    std::string displayName;
};
// Owner gets its mapping before NewsItem, whose postedBy field is converted through it.
ENGINE_JSON_SNAKE_CASE(Owner, displayName)

struct NewsItem {
    int newsId = 0;
    std::string title;
    // Optional in both directions: a null or absent "image_url" reads as nullopt, and nullopt is
    // not written.
    std::optional<std::string> imageURL;
    sys_seconds openAt;
    Owner postedBy;
};
ENGINE_JSON_SNAKE_CASE(NewsItem, newsId, title, imageURL, openAt, postedBy)

TEST(JsonHelpersTest, SnakeCaseMappingReadsAndWrites) {
    // Covers a null optional, a date with a non-UTC offset, a nested object and an unknown key,
    // "extra", which must be ignored.
    const json in = json::parse(R"({
        "news_id": 7, "title": "お知らせ", "image_url": null,
        "open_at": "2024-03-05T21:34:56+09:00", "posted_by": {"display_name": "staff"}, "extra": 1 })");
    const auto item = in.get<NewsItem>();
    EXPECT_EQ(item.newsId, 7);
    EXPECT_EQ(item.title, "お知らせ");
    EXPECT_EQ(item.imageURL, std::nullopt);
    EXPECT_EQ(item.openAt.time_since_epoch().count(), 1709642096);
    EXPECT_EQ(item.postedBy.displayName, "staff");

    // sys_seconds holds only the instant, so the +09:00 of the input is gone and the date is
    // written in UTC.
    const json out = item;
    EXPECT_EQ(out, json::parse(R"({"news_id": 7, "title": "お知らせ", "open_at": "2024-03-05T12:34:56Z",
                                   "posted_by": {"display_name": "staff"}})"))
        << "an empty optional is left out";
    NewsItem withImage = item;
    withImage.imageURL = "https://example.test/a.png";
    EXPECT_EQ(json(withImage).get<NewsItem>().imageURL, withImage.imageURL);
}

TEST(JsonHelpersTest, MappingErrorsNameTheField) {
    // A valid item with no "image_url". Each case below breaks exactly one thing in it.
    const json base = json::parse(R"({"news_id": 7, "title": "t", "open_at": "2024-03-05T12:34:56Z",
                                      "posted_by": {"display_name": "staff"}})");
    const struct {
        const char* name;
        std::function<void(json&)> change;
        const char* message;
    } cases[] = {
        {"missing", [](json& j) { j.erase("title"); }, "missing field 'title'"},
        {"wrong type", [](json& j) { j["news_id"] = "7"; }, "field 'news_id': type must be number"},
        {"nested", [](json& j) { j["posted_by"]["display_name"] = 3; },
         "field 'posted_by': field 'display_name'"},
        {"bad date", [](json& j) { j["open_at"] = "yesterday"; },
         "field 'open_at': 'yesterday' is not an ISO 8601"},
        {"date not a string", [](json& j) { j["open_at"] = 5; },
         "field 'open_at': expected a date-time string"},
        {"optional of the wrong type", [](json& j) { j["image_url"] = 5; }, "field 'image_url'"},
        {"not an object", [](json& j) { j = json::array(); }, "expected an object, got array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one change from leaking into the next.
        json j = base;
        c.change(j);
        try {
            (void)j.get<NewsItem>();
            ADD_FAILURE() << "accepted";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The control: the unchanged base must be accepted, otherwise the failures above could come
    // from the base itself.
    EXPECT_NO_THROW((void)base.get<NewsItem>());
}

TEST(JsonHelpersTest, ParseJsonReportsBadText) {
    EXPECT_EQ(ParseJson(R"({"a": [1, 2]})")["a"][1], 2);
    try {
        ParseJson("{\"a\": ");
        ADD_FAILURE();
    } catch (const JsonError& e) {
        // The message must start with the helper's own wording, and the JSON library's
        // "[json.exception" tag must have been removed from it.
        EXPECT_EQ(std::string(e.what()).rfind("not valid JSON: ", 0), 0u) << e.what();
        EXPECT_EQ(std::string(e.what()).find("[json.exception"), std::string::npos);
    }
}

}  // namespace
}  // namespace engine::net
