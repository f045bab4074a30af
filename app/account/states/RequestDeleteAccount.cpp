/*
 * Builds the request and passes its outcome to one of two optional callbacks; the response code
 * and text are ignored.
 */
#include "app/account/states/RequestDeleteAccount.h"

#include "app/frame/api/MirovaWebApiException.h"

namespace mirova {

engine::net::HttpRequest RequestDeleteAccount::GenerateWebRequest(const std::string& baseURL) {
    std::string url = baseURL;
    // Bases "a" and "a/" both give "a/delete/user".
    if (!url.empty() && url.back() != '/') url += '/';
    return engine::net::HttpRequest::Delete(url + API);
}

void RequestDeleteAccount::Response(long, const std::optional<std::string>&) {
    if (OnResult) OnResult(true);
}

void RequestDeleteAccount::Error(const MirovaWebApiException& exception) {
    if (OnError) OnError(exception);
}

}  // namespace mirova
