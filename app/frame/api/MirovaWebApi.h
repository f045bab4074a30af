#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/frame/api/IMirovaWebRequest.h"
#include "engine/core/Object.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpHeaders.h"
#include "engine/tasks/Task.h"

namespace mirova {

// The app's one client of the server API: the device's two identities, the headers every
// request carries, sending, and the outcomes handled for the whole app (401, 501, 502).
// Main thread only.
//
// Identities: the login id and the anonymous user id are preferences ("loginId",
// "anonymousUserId"); the two tokens live in the platform's credential store (never in the
// preferences in clear text). A token still found under its old preference key ("loginToken",
// "anonymousUserToken") is moved to the credential store and the key deleted on first read.
// The session lives in memory only. Tokens and sessions are never written to the log.
class MirovaWebApi {
public:
    static constexpr const char* LOGIN_ID_KEY = "loginId";
    static constexpr const char* LOGIN_TOKEN_KEY = "loginToken";
    static constexpr const char* ANONYMOUS_USER_ID_KEY = "anonymousUserId";
    static constexpr const char* ANONYMOUS_USER_TOKEN_KEY = "anonymousUserToken";
    // Every request ends by this time at the latest (connecting included), unless changed.
    static constexpr std::chrono::milliseconds REQUEST_TIMEOUT{30000};
    static std::chrono::milliseconds RequestTimeout();
    static void SetRequestTimeout(std::chrono::milliseconds timeout);

    // The provisioning's API URL, or before provisioning the configured one of this build.
    static std::string BaseURL();
    static std::string GetBaseUrlForGetProvisioning();

    static std::string LoginId();
    static void SetLoginId(std::string_view value);
    static std::string LoginToken();
    static void SetLoginToken(std::string_view value);
    static std::string AnonymousUserId();
    static void SetAnonymousUserId(std::string_view value);
    static std::string AnonymousUserToken();
    static void SetAnonymousUserToken(std::string_view value);
    // The registered login's session; empty until a login or link reply brings one.
    static std::string Session();

    // Stores the preference (saved at once) and returns the value.
    static std::string SavePrefs(std::string_view key, std::string_view value);

    // A registered user is known on this device.
    static bool IsLogin();
    // The device has never been registered: no anonymous and no login id.
    static bool IsUnknownUser();
    // The external account's credential store holds a credential.
    static bool IsVellAccountLogin();

    // Does nothing when id or token is empty; otherwise stores both and sets the session.
    static void InitializeAccount(const std::string& id, const std::string& token,
                                  const std::string& session);
    static void InitializeAnonymousAccount(const std::string& id, const std::string& token);
    // Forgets the registered login (id, token, session); the anonymous identity stays.
    static void Deauthorization();

    // Sends one request; its outcome reaches the request object's Response or Error, or the app's
    // error flow (401, 502) or update flow (501), exactly once. With an owner, a request whose
    // owner is destroyed meanwhile ends without any of these.
    static engine::Task<> SendRequestAsync(std::shared_ptr<IMirovaWebRequest> request,
                                           engine::Ref<engine::Object> owner = {});

    // While a reply is being handled: the owner its request was sent with, so that a request
    // sending a follow-up call can bind that call to the same owner.
    static engine::Ref<engine::Object> CurrentOwner();

    // The identity, session, version and platform headers of an API request.
    static void DefaultHeader(const IMirovaWebRequest& request, engine::net::HttpRequest& httpRequest);
    // The headers of a page shown in the in-app web view: the registered pair when a login id is
    // stored, else the anonymous pair; version and platform; no session.
    static void SetDefaultHeader(engine::net::HttpHeaders& webViewHeaders);

    // "1" on iOS, "2" on Android, "0" elsewhere.
    static std::string PlatformType();
    static std::string PlatformPropertyName() { return "platform"; }

    // The base and a path joined as path parts: one "/" between them unless the base ends with
    // one (or is empty); a path beginning with "/" stands for itself and replaces the base.
    static std::string JoinUrl(std::string_view base, std::string_view path);

    // The client requests go through (the process-wide one unless replaced, for tests).
    static engine::net::HttpClient& Client();
    static void SetClient(engine::net::HttpClient* client);
    // Forgets the identities read so far, so the next reads go to the stores again (tests).
    static void ResetCacheForTests();

private:
    static void HandleFailure(IMirovaWebRequest& request, long status, const std::string& message,
                              const std::string& body, std::exception_ptr inner);
};

}  // namespace mirova
