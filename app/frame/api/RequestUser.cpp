/*
 * Turns the account operations on the "user" endpoint into HTTP requests and applies their replies
 * to the identity kept by MirovaWebApi. A factory wraps an inner request in a RequestUser, which
 * forwards building, reply and error to it. On a reply the inner request first changes the stored
 * identity and then runs the caller's result action, so the action already sees the new state. A
 * link or anonymous reply without both a login id and a token leaves Response() as an exception,
 * before anything is stored.
 */
#include "app/frame/api/RequestUser.h"

#include <nlohmann/json.hpp>

#include "app/frame/api/ApiReply.h"
#include "app/frame/api/MirovaWebApi.h"

namespace mirova {
namespace {

// Refuses the pair before InitializeAccount sees it: that call ignores an empty id or token
// silently, so without the throw the result action would still report a link. The session is not
// checked and is passed on as it came.
void StoreRegisteredIdentity(const RequestUser::CreateUserRequest::UserInfo& info) {
    if (info.login_id.empty() || info.login_token.empty()) {
        throw ApiReply::Error("the reply has no login_id or login_token");
    }
    MirovaWebApi::InitializeAccount(info.login_id, info.login_token, info.session);
}

}  // namespace

// --- CreateUserRequest -------------------------------------------------------------------

RequestUser::CreateUserRequest::UserInfo RequestUser::CreateUserRequest::UserInfo::FromJson(
    const nlohmann::json& j) {
    // The values follow the order of UserInfo's fields, token before id, while InitializeAccount
    // takes the id first. All four are strings, so a swap would compile and store the id as the
    // token.
    return {ApiReply::String(j, "message"), ApiReply::String(j, "login_token"),
            ApiReply::String(j, "login_id"), ApiReply::String(j, "session")};
}

RequestUser::CreateUserRequest::CreateUserRequest(std::string birthdate, ResultAction resultAction,
                                                  ErrorAction errorAction)
    : birthdate(std::move(birthdate)),
      resultAction(std::move(resultAction)),
      errorAction(std::move(errorAction)) {}

engine::net::HttpRequest RequestUser::CreateUserRequest::GenerateWebRequest(const std::string& baseURL) {
    engine::net::MultipartForm form;
    form.AddField("birthdate", birthdate);
    return engine::net::HttpRequest::Post(MirovaWebApi::JoinUrl(baseURL, API), std::move(form));
}

void RequestUser::CreateUserRequest::Response(long, const std::optional<std::string>& text) {
    // Parsing and storing can both throw, and then the result action is not reached.
    // ImplConnectUserRequest inherits this method, so linking an account stores its identity here
    // too.
    const UserInfo info = UserInfo::FromJson(ApiReply::ParseObject(text));
    StoreRegisteredIdentity(info);
    ApiReply::Invoke("user creation's result action", resultAction, info);
}

void RequestUser::CreateUserRequest::Error(const MirovaWebApiException& exception) {
    ApiReply::Invoke("user creation's error action", errorAction, exception);
}

// Asked anew at each call, not fixed at construction: the same object answers true before a login
// id is stored and false after.
bool RequestUser::CreateUserRequest::IsAnonymousRequest() const {
    return !MirovaWebApi::IsLogin();
}

RequestUser::ImplConnectUserRequest::ImplConnectUserRequest(std::string id_token, std::string jwks,
                                                            std::string user_info, ResultAction resultAction,
                                                            ErrorAction errorAction)
    : CreateUserRequest("1900-01", std::move(resultAction), std::move(errorAction)),
      id_token(std::move(id_token)),
      jwks(std::move(jwks)),
      user_info(std::move(user_info)) {}

// Replaces the base class's form rather than adding to it, so the birth date has to be put in
// again. The form is built from const members, so a second call gives the same fields.
engine::net::HttpRequest RequestUser::ImplConnectUserRequest::GenerateWebRequest(const std::string& baseURL) {
    engine::net::MultipartForm form;
    form.AddField("birthdate", birthdate)
        .AddField("id_token", id_token)
        .AddField("jwks", jwks)
        .AddField("user_info", user_info);
    return engine::net::HttpRequest::Post(MirovaWebApi::JoinUrl(baseURL, API), std::move(form));
}

// --- GetAnonymousUserRequest --------------------------------------------------------------

RequestUser::GetAnonymousUserRequest::UserInfo RequestUser::GetAnonymousUserRequest::UserInfo::FromJson(
    const nlohmann::json& j) {
    return {ApiReply::String(j, "message"), ApiReply::String(j, "login_token"),
            ApiReply::String(j, "login_id")};
}

RequestUser::GetAnonymousUserRequest::GetAnonymousUserRequest(ResultAction resultAction,
                                                              ErrorAction errorAction)
    : resultAction(std::move(resultAction)), errorAction(std::move(errorAction)) {}

engine::net::HttpRequest RequestUser::GetAnonymousUserRequest::GenerateWebRequest(
    const std::string& baseURL) {
    return engine::net::HttpRequest::Get(MirovaWebApi::JoinUrl(baseURL, API));
}

void RequestUser::GetAnonymousUserRequest::Response(long, const std::optional<std::string>& text) {
    const UserInfo info = UserInfo::FromJson(ApiReply::ParseObject(text));
    // A reply without an identity must not erase the one the device has.
    if (info.login_id.empty() || info.login_token.empty()) {
        throw ApiReply::Error("the anonymous user reply has no login_id or login_token");
    }
    // The anonymous pair is replaced even when a registered user asked, since nothing here looks
    // at IsLogin().
    MirovaWebApi::InitializeAnonymousAccount(info.login_id, info.login_token);
    ApiReply::Invoke("anonymous user's result action", resultAction, info);
}

// The action takes no arguments, so the exception's code and text end here.
void RequestUser::GetAnonymousUserRequest::Error(const MirovaWebApiException&) {
    ApiReply::Invoke("anonymous user's error action", errorAction);
}

bool RequestUser::GetAnonymousUserRequest::IsAnonymousRequest() const {
    return !MirovaWebApi::IsLogin();
}

// --- DeleteUserRequest --------------------------------------------------------------------

RequestUser::DeleteUserRequest::DeleteUserRequest(ResultAction resultAction, ErrorAction errorAction)
    : resultAction(std::move(resultAction)), errorAction(std::move(errorAction)) {}

engine::net::HttpRequest RequestUser::DeleteUserRequest::GenerateWebRequest(const std::string& baseURL) {
    return engine::net::HttpRequest::Delete(MirovaWebApi::JoinUrl(baseURL, API));
}

void RequestUser::DeleteUserRequest::Response(long, const std::optional<std::string>&) {
    // The body is not read: reaching Response() is itself taken as success. The identity is
    // dropped before the action runs, so a request started from the action already goes out as
    // anonymous.
    MirovaWebApi::Deauthorization();
    ApiReply::Invoke("account deletion's result action", resultAction);
}

void RequestUser::DeleteUserRequest::Error(const MirovaWebApiException&) {
    ApiReply::Invoke("account deletion's error action", errorAction);
}

bool RequestUser::DeleteUserRequest::IsAnonymousRequest() const {
    return !MirovaWebApi::IsLogin();
}

// --- RequestUser --------------------------------------------------------------------------

RequestUser::RequestUser(ConnectAnotation, std::shared_ptr<ImplConnectUserRequest> request)
    : indirectRequest(std::move(request)) {}
RequestUser::RequestUser(DeleteAnotation, std::shared_ptr<DeleteUserRequest> request)
    : indirectRequest(std::move(request)) {}
RequestUser::RequestUser(std::shared_ptr<GetAnonymousUserRequest> request)
    : indirectRequest(std::move(request)) {}

std::shared_ptr<RequestUser> RequestUser::ConnectVellAccount(std::string id_token, std::string jwks,
                                                             std::string user_info,
                                                             CreateUserRequest::ResultAction resultAction,
                                                             CreateUserRequest::ErrorAction errorAction) {
    return std::make_shared<RequestUser>(
        ConnectAnotation{},
        std::make_shared<ImplConnectUserRequest>(std::move(id_token), std::move(jwks), std::move(user_info),
                                                 std::move(resultAction), std::move(errorAction)));
}

std::shared_ptr<RequestUser> RequestUser::DeleteUser(DeleteUserRequest::ResultAction resultAction,
                                                     DeleteUserRequest::ErrorAction errorAction) {
    return std::make_shared<RequestUser>(
        DeleteAnotation{},
        std::make_shared<DeleteUserRequest>(std::move(resultAction), std::move(errorAction)));
}

std::shared_ptr<RequestUser> RequestUser::GetAnonymousUser(GetAnonymousUserRequest::ResultAction resultAction,
                                                           GetAnonymousUserRequest::ErrorAction errorAction) {
    return std::make_shared<RequestUser>(
        std::make_shared<GetAnonymousUserRequest>(std::move(resultAction), std::move(errorAction)));
}

engine::net::HttpRequest RequestUser::GenerateWebRequest(const std::string& baseURL) {
    // The constructors accept a null pointer, though the factories always pass a real request.
    // With no inner request there is no HttpRequest to return, so this throws, while Response()
    // and Error() do nothing.
    if (!indirectRequest) throw MirovaWebApiException(0, "no request to send");
    return indirectRequest->GenerateWebRequest(baseURL);
}

void RequestUser::Response(long responseCode, const std::optional<std::string>& text) {
    if (indirectRequest) indirectRequest->Response(responseCode, text);
}

void RequestUser::Error(const MirovaWebApiException& exception) {
    if (indirectRequest) indirectRequest->Error(exception);
}

// Does not ask the inner request. The inner classes answer with the same expression, so both
// levels agree; an inner request with a rule of its own would need forwarding here.
bool RequestUser::IsAnonymousRequest() const {
    return !MirovaWebApi::IsLogin();
}

}  // namespace mirova
