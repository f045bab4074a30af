/*
 * Builds the DELETE that unlinks the external account and hands the outcome to the caller's
 * actions, leaving the identity stored on the device as it is, so the user stays registered.
 */
#include "app/frame/api/RequestVellAccount.h"

#include "app/frame/api/ApiReply.h"
#include "app/frame/api/MirovaWebApi.h"

namespace mirova {

RequestVellAccount::RequestVellAccount(RequestType requestType, ResultAction resultAction,
                                       ErrorAction errorAction)
    : requestType(requestType), resultAction(std::move(resultAction)), errorAction(std::move(errorAction)) {}

std::shared_ptr<RequestVellAccount> RequestVellAccount::Disconnect(ResultAction resultAction,
                                                                   ErrorAction errorAction) {
    return std::make_shared<RequestVellAccount>(RequestType::DISCONNECT, std::move(resultAction),
                                                std::move(errorAction));
}

engine::net::HttpRequest RequestVellAccount::GenerateWebRequest(const std::string& baseURL) {
    // Checked when the request is built, not in the constructor, because the login can change in
    // between. IsAnonymousRequest() is fixed to false, so there is no falling back to the
    // anonymous identity.
    if (!MirovaWebApi::IsLogin()) throw MirovaWebApiException(401, "Unauthorized.");
    return engine::net::HttpRequest::Delete(MirovaWebApi::JoinUrl(baseURL, API));
}

void RequestVellAccount::Response(long, const std::optional<std::string>&) {
    ApiReply::Invoke("unlinking's result action", resultAction);
}

void RequestVellAccount::Error(const MirovaWebApiException& exception) {
    ApiReply::Invoke("unlinking's error action", errorAction, exception);
}

}  // namespace mirova
