/*
 * Fetches the news, turns it into a sorted list for display and reschedules the news
 * notifications. Response drives it: ParseReply checks the JSON, MakeNewsList filters and sorts
 * the entries, and AddNotification replaces the schedule if notifications are in use. A reply
 * without news still reaches the result action, as an empty optional, while a malformed one goes
 * to the error action.
 */
#include "app/frame/api/RequestNews.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/frame/api/ApiReply.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/frame/api/NewsNotifications.h"
#include "app/frame/api/NewsType.h"
#include "engine/core/Log.h"

namespace mirova {

RequestNews::RequestNews(ResultAction resultAction, ErrorAction errorAction)
    : resultAction(std::move(resultAction)), errorAction(std::move(errorAction)) {}

engine::net::HttpRequest RequestNews::GenerateWebRequest(const std::string& baseURL) {
    return engine::net::HttpRequest::Get(MirovaWebApi::JoinUrl(baseURL, API));
}

std::optional<NewsDataList> RequestNews::ParseReply(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    // With the last argument false, bad JSON gives a discarded value instead of an exception, so
    // the error below carries this class's own text.
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error("the news reply is not JSON");
    if (j.is_null()) return std::nullopt;
    if (!j.is_object()) throw std::runtime_error("the news reply is not a JSON object");
    const auto news = j.find("news");
    // Absent or null news means no list at all, which differs from an empty array: that gives a
    // list with no entries.
    if (news == j.end() || news->is_null()) return std::nullopt;
    if (!news->is_array()) throw std::runtime_error("'news' is not an array");
    NewsDataList list;
    list.message = ApiReply::String(j, "message");
    for (const auto& entry : *news) list.news.push_back(NewsData::FromJson(entry));
    return list;
}

std::vector<News> RequestNews::MakeNewsList(const std::vector<NewsData>& entries) {
    std::vector<News> made;
    for (const auto& entry : entries) {
        if (!NewsType::IsValidID(entry.AnnounceId)) continue;
        made.emplace_back(entry.Id, entry.AnnounceId, entry.GetTitle(), entry.GetMessage(),
                          FormatLocalDate(entry.DisplayDate));
    }
    // Higher ids come first: 3, 7, 5 becomes 7, 5, 3.
    std::stable_sort(made.begin(), made.end(),
                     [](const News& a, const News& b) { return a.NewsId > b.NewsId; });
    return made;
}

void RequestNews::AddNotification(const std::vector<NewsData>& newsDataArray,
                                  std::chrono::system_clock::time_point now) {
    // Texts first, so an unreadable entry changes nothing that is scheduled.
    struct Planned {
        std::string title, message;
        std::chrono::system_clock::time_point at;
    };
    std::vector<Planned> planned;
    for (const auto& entry : newsDataArray) {
        // Dates already past are dropped; one exactly equal to now is kept.
        if (entry.PushNotificationDate < now) continue;
        planned.push_back({entry.GetTitle(), entry.GetMessage(), entry.PushNotificationDate});
    }
    // Clearing happens even when nothing is planned, so a reply with no coming dates leaves no old
    // schedule behind.
    NewsNotifications::AllClear();
    int badge = 1;
    // Badges count up in reply order, not by date, and dropped entries use no number: if the first
    // of three is past, the other two get 1 and 2.
    for (const auto& p : planned) NewsNotifications::AddSchedule(p.title, p.message, badge++, p.at);
}

void RequestNews::Response(long, const std::optional<std::string>& text) {
    std::optional<std::vector<News>> shown;
    try {
        const auto reply = ParseReply(text);
        if (reply) {
            shown = MakeNewsList(reply->news);
            // Under its own guard: a failing notification never discards a good news list.
            try {
                // The raw entries are passed on, so one that MakeNewsList left out for its
                // AnnounceId can still be scheduled.
                if (NewsNotifications::HasNotification()) AddNotification(reply->news);
            } catch (const std::exception& e) {
                engine::Log::Warning("api: news notifications not scheduled: {}", e.what());
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Warning("api: news: {}", e.what());
        ApiReply::Invoke("news error action", errorAction, MirovaWebApiException(999, "News parse error."));
        return;
    }
    ApiReply::Invoke("news result action", resultAction, shown);
}

void RequestNews::Error(const MirovaWebApiException& exception) {
    ApiReply::Invoke("news error action", errorAction, exception);
}

}  // namespace mirova
