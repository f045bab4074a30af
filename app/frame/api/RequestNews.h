#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/frame/api/IMirovaWebRequest.h"
#include "app/frame/api/News.h"
#include "app/frame/api/NewsData.h"

namespace mirova {

// GET "news" with the registered identity (empty values when there is none): the news list,
// newest first, and the local notifications of the entries whose date lies ahead.
class RequestNews : public IMirovaWebRequest {
public:
    // nullopt when the reply has no news list.
    using ResultAction = std::function<void(const std::optional<std::vector<News>>&)>;
    using ErrorAction = std::function<void(const MirovaWebApiException&)>;

    RequestNews(ResultAction resultAction, ErrorAction errorAction);

    engine::net::HttpRequest GenerateWebRequest(const std::string& baseURL) override;
    // An unreadable reply ends in the error action with MirovaWebApiException(999, "News parse
    // error."). The result action's own failure is logged; it is not a failure of the request.
    void Response(long responseCode, const std::optional<std::string>& text) override;
    void Error(const MirovaWebApiException& exception) override;
    bool IsAnonymousRequest() const override { return isAnonymousRequest; }
    void SetIsAnonymousRequest(bool value) { isAnonymousRequest = value; }

    // The list as shown: entries of a known kind, by id descending (ties keep their order).
    static std::vector<News> MakeNewsList(const std::vector<NewsData>& entries);
    // Replaces every scheduled notification with one per entry whose date is not before `now`,
    // numbered 1, 2, ... in array order.
    static void AddNotification(const std::vector<NewsData>& newsDataArray,
                                std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
    // The reply's list; nullopt when the reply or its news array is null. Throws when unreadable.
    static std::optional<NewsDataList> ParseReply(const std::optional<std::string>& text);

    const std::string API = "news";

private:
    ResultAction resultAction;
    ErrorAction errorAction;
    bool isAnonymousRequest = false;
};

}  // namespace mirova
