/*
 * Sends the app's API requests under the user's identity and routes what comes back.
 * SendRequestAsync takes the HTTP request from the endpoint object, adds the headers, awaits the
 * client and hands a usable reply to Response. Other outcomes, except a cancelled send, go to
 * HandleFailure, which deals with 401, 501 and 502 for the whole app and passes the rest to the
 * request's Error. The identity is cached in one process-wide record: ids are backed by the
 * preferences, tokens by the credential store, and the session by memory alone.
 */
#include "app/frame/api/MirovaWebApi.h"

#include "app/account/CredentialManager.h"
#include "app/frame/ApplicationConfigs.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorMessage.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/api/ApiReply.h"
#include "app/ui/DialogueButtonData.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/storage/Preferences.h"

namespace mirova {
namespace {

// For ids and tokens an unset field means not read yet, while "" means read and found empty. The
// readers rely on that difference to ask the storage only once.
struct Identity {
    std::optional<std::string> session;
    std::optional<std::string> loginId;
    std::optional<std::string> loginToken;
    std::optional<std::string> anonymousUserId;
    std::optional<std::string> anonymousUserToken;
};

Identity& Cache() {
    static Identity identity;
    return identity;
}

// The owner of the request whose reply is being handled right now; OwnerScope fills it and
// CurrentOwner reads it.
engine::Ref<engine::Object>& OwnerSlot() {
    static engine::Ref<engine::Object> owner;
    return owner;
}

// Sets the owner being handled for the scope; restores the previous one after.
class OwnerScope {
public:
    // The old owner is saved before the slot is overwritten, so nested scopes unwind in order:
    // with A set, a scope for B makes the slot B and its end brings back A.
    explicit OwnerScope(engine::Ref<engine::Object> owner) : previous_(OwnerSlot()) {
        OwnerSlot() = std::move(owner);
    }
    ~OwnerScope() { OwnerSlot() = previous_; }
    // A copy would restore the slot a second time, at the wrong moment.
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;

private:
    engine::Ref<engine::Object> previous_;
};

std::chrono::milliseconds& TimeoutSlot() {
    static std::chrono::milliseconds timeout = MirovaWebApi::REQUEST_TIMEOUT;
    return timeout;
}

// Not owned: whoever sets a client must keep it alive until it is replaced. With nullptr, Client
// falls back to the default one.
engine::net::HttpClient*& ClientSlot() {
    static engine::net::HttpClient* client = nullptr;
    return client;
}

// Where a token lives in the credential store; the preference key names it.
std::string SecretKey(const char* preferenceKey) {
    // For the package "a.b" and the key "k" the entry is "a.b-k".
    return engine::DeviceProfile::Current().packageId + "-" + preferenceKey;
}

// The reference points into the cache and shows later writes; the public getters return copies.
const std::string& ReadPreference(std::optional<std::string>& field, const char* key) {
    if (!field) field = engine::Preferences::GetString(key, "");
    return *field;
}

void WritePreference(std::optional<std::string>& field, const char* key, std::string_view value) {
    MirovaWebApi::SavePrefs(key, value);
    // The cache is updated along with the storage, or later reads would still return the old
    // value.
    field = std::string(value);
}

// Reads a token, moving one left under its old preference key into the credential store.
const std::string& ReadToken(std::optional<std::string>& field, const char* key) {
    if (field) return *field;
    std::optional<std::string> stored;
    try {
        stored = CredentialManager::Instance().Get(SecretKey(key));
    } catch (const std::exception& e) {
        // Not cached: the next request asks the store again.
        engine::Log::Warning("api: the credential store could not be read ({}); sending no {}", e.what(),
                             key);
        // Static because the function returns a reference, and a local string would be gone by
        // then.
        static const std::string empty;
        return empty;
    }
    // Whether the store already had a token decides the case: without one the old preference is
    // moved, with one the store's value wins and the old key is just removed.
    if (engine::Preferences::HasKey(key)) {
        if (!stored) {
            const std::string old = engine::Preferences::GetString(key, "");
            try {
                // The store is written before the key is deleted, so a stop in between leaves the
                // token in both places and never in neither.
                if (!old.empty()) CredentialManager::Instance().Put(SecretKey(key), old);
                engine::Preferences::DeleteKey(key);
                engine::Preferences::Save();
                engine::Log::Info("api: moved {} from the preferences to the credential store", key);
            } catch (const std::exception& e) {
                // Kept where it was, so it is not lost; the move is tried again next run.
                engine::Log::Warning("api: could not move {} to the credential store ({})", key, e.what());
            }
            // Used even when the move failed, so this run still sends the token.
            stored = old;
        } else {
            // The move happened but the old key survived (the app stopped in between).
            engine::Preferences::DeleteKey(key);
            engine::Preferences::Save();
        }
    }
    // Having no token at all is cached as "", so the store is not asked again for it.
    field = stored.value_or("");
    return *field;
}

// An empty value removes the entry instead of storing an empty secret.
void WriteToken(std::optional<std::string>& field, const char* key, std::string_view value) {
    try {
        if (value.empty()) {
            CredentialManager::Instance().Delete(SecretKey(key));
        } else {
            CredentialManager::Instance().Put(SecretKey(key), value);
        }
    } catch (const std::exception& e) {
        // The token still serves this run from memory; it is never put in the preferences.
        engine::Log::Error("api: could not store {} in the credential store ({})", key, e.what());
    }
    field = std::string(value);
}

std::string ConfiguredProvisioningUrl() {
    auto* configs = CommonDataProvider::Instance().ApplicationConfigs();
    return configs ? configs->GetMyApplicationProvisioningUrl() : std::string();
}

// The message goes in first, so that the error target finds it when the signal arrives.
void EnqueueAndSendError(ErrorMessage message) {
    CommonDataProvider::Instance().ErrorMessageQueue().EnqueueErrorMessage(std::move(message));
    ErrorStateSender::Instance().SendMessageError();
}

// A message that is not a string is shown as its JSON text, so {"message": 5} gives "5". Bad JSON,
// a missing message or null gives the fixed text.
std::string MaintenanceText(const std::string& body) {
    const auto j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_object()) {
        const auto it = j.find("message");
        if (it != j.end() && !it->is_null()) return it->is_string() ? it->get<std::string>() : it->dump();
    }
    return "メンテナンス中";
}

}  // namespace

// Until a Provisioning has been shared, requests go to the configured address; after that its
// ApiUrl is used.
std::string MirovaWebApi::BaseURL() {
    const auto& provisioning = CommonDataProvider::Instance().Provisioning();
    if (provisioning) return provisioning->ApiUrl();
    return ConfiguredProvisioningUrl();
}

// Ignores a Provisioning that is already held, unlike BaseURL.
std::string MirovaWebApi::GetBaseUrlForGetProvisioning() {
    return ConfiguredProvisioningUrl();
}

std::string MirovaWebApi::LoginId() {
    return ReadPreference(Cache().loginId, LOGIN_ID_KEY);
}
void MirovaWebApi::SetLoginId(std::string_view value) {
    WritePreference(Cache().loginId, LOGIN_ID_KEY, value);
}
std::string MirovaWebApi::LoginToken() {
    return ReadToken(Cache().loginToken, LOGIN_TOKEN_KEY);
}
void MirovaWebApi::SetLoginToken(std::string_view value) {
    WriteToken(Cache().loginToken, LOGIN_TOKEN_KEY, value);
}
std::string MirovaWebApi::AnonymousUserId() {
    return ReadPreference(Cache().anonymousUserId, ANONYMOUS_USER_ID_KEY);
}
void MirovaWebApi::SetAnonymousUserId(std::string_view value) {
    WritePreference(Cache().anonymousUserId, ANONYMOUS_USER_ID_KEY, value);
}
std::string MirovaWebApi::AnonymousUserToken() {
    return ReadToken(Cache().anonymousUserToken, ANONYMOUS_USER_TOKEN_KEY);
}
void MirovaWebApi::SetAnonymousUserToken(std::string_view value) {
    WriteToken(Cache().anonymousUserToken, ANONYMOUS_USER_TOKEN_KEY, value);
}
std::string MirovaWebApi::Session() {
    return Cache().session.value_or("");
}

std::string MirovaWebApi::SavePrefs(std::string_view key, std::string_view value) {
    engine::Preferences::SetString(key, value);
    engine::Preferences::Save();
    return std::string(value);
}

bool MirovaWebApi::IsLogin() {
    return !LoginId().empty();
}
// Holding either id is enough to be known, so a user with just an anonymous id is not unknown.
bool MirovaWebApi::IsUnknownUser() {
    return AnonymousUserId().empty() && LoginId().empty();
}
// Asks the credential manager's own entry and not the cached identity, so the answer can differ
// from IsLogin.
bool MirovaWebApi::IsVellAccountLogin() {
    return !CredentialManager::Get().value_or("").empty();
}

void MirovaWebApi::InitializeAccount(const std::string& id, const std::string& token,
                                     const std::string& session) {
    // Id and token count only as a pair; if one is empty, the present login stays untouched. The
    // session may be empty.
    if (id.empty() || token.empty()) return;
    SetLoginId(id);
    SetLoginToken(token);
    Cache().session = session;
}

// Writes both values as given, so empty ones clear the anonymous identity.
void MirovaWebApi::InitializeAnonymousAccount(const std::string& id, const std::string& token) {
    SetAnonymousUserId(id);
    SetAnonymousUserToken(token);
}

// Clears the registered login but not the anonymous one, so a user who has an anonymous id is
// still not an unknown user afterwards.
void MirovaWebApi::Deauthorization() {
    SetLoginId("");
    SetLoginToken("");
    Cache().session.reset();
}

void MirovaWebApi::DefaultHeader(const IMirovaWebRequest& request, engine::net::HttpRequest& httpRequest) {
    if (request.IsAnonymousRequest()) {
        httpRequest.SetHeader("X-mirova-login-id", AnonymousUserId());
        httpRequest.SetHeader("X-mirova-login-token", AnonymousUserToken());
    } else {
        httpRequest.SetHeader("X-mirova-login-id", LoginId());
        httpRequest.SetHeader("X-mirova-login-token", LoginToken());
    }
    // Tied to the login id and not to the kind of request, so an anonymous request carries the
    // session too while a login is held.
    if (!LoginId().empty() && !Session().empty()) httpRequest.SetHeader("X-mirova-session", Session());
    auto* configs = CommonDataProvider::Instance().ApplicationConfigs();
    httpRequest.SetHeader("X-mirova-version", configs ? configs->applicationVersion : std::string());
    httpRequest.SetHeader("X-mirova-platform", PlatformType());
}

// There is no request to ask which identity it wants, so a registered login is preferred and the
// anonymous one is the fallback. No session header is set here.
void MirovaWebApi::SetDefaultHeader(engine::net::HttpHeaders& webViewHeaders) {
    const bool registered = !LoginId().empty();
    webViewHeaders.Set("X-mirova-login-id", registered ? LoginId() : AnonymousUserId());
    webViewHeaders.Set("X-mirova-login-token", registered ? LoginToken() : AnonymousUserToken());
    auto* configs = CommonDataProvider::Instance().ApplicationConfigs();
    webViewHeaders.Set("X-mirova-version", configs ? configs->applicationVersion : std::string());
    webViewHeaders.Set("X-mirova-platform", PlatformType());
}

// The numbers agree with the shared platform type: iPhone is 1 and Android is 2.
std::string MirovaWebApi::PlatformType() {
    switch (engine::DeviceProfile::Current().platform) {
        case engine::PlatformKind::IOS:
            return "1";
        case engine::PlatformKind::Android:
            return "2";
        default:
            return "0";
    }
}

// Puts exactly one slash between the parts when the base ends with one or none: "h/v1" and "h/v1/"
// with "user" both give "h/v1/user". A path that starts with a slash is returned alone, without
// the base.
std::string MirovaWebApi::JoinUrl(std::string_view base, std::string_view path) {
    if (!path.empty() && path.front() == '/') return std::string(path);
    if (base.empty()) return std::string(path);
    if (path.empty()) return std::string(base);
    std::string url(base);
    if (url.back() != '/') url += '/';
    url += path;
    return url;
}

engine::net::HttpClient& MirovaWebApi::Client() {
    auto* client = ClientSlot();
    return client ? *client : engine::net::HttpClient::Default();
}

std::chrono::milliseconds MirovaWebApi::RequestTimeout() {
    return TimeoutSlot();
}
// Zero or a negative time restores REQUEST_TIMEOUT. Requests already sent keep the time they were
// given.
void MirovaWebApi::SetRequestTimeout(std::chrono::milliseconds timeout) {
    TimeoutSlot() = timeout > std::chrono::milliseconds(0) ? timeout : REQUEST_TIMEOUT;
}

// Filled while a request's Response runs, so a handler that wants to pass the owner on must read
// it before Response returns.
engine::Ref<engine::Object> MirovaWebApi::CurrentOwner() {
    return OwnerSlot();
}

void MirovaWebApi::SetClient(engine::net::HttpClient* client) {
    ClientSlot() = client;
}

// Only memory is cleared: ids and tokens are read from their storage again at the next use, while
// the session is lost.
void MirovaWebApi::ResetCacheForTests() {
    Cache() = Identity{};
}

// Both parameters are taken by value, so the coroutine itself keeps the request alive while it
// waits. A null request ends at once, with no callback.
engine::Task<> MirovaWebApi::SendRequestAsync(std::shared_ptr<IMirovaWebRequest> request,
                                              engine::Ref<engine::Object> owner) {
    if (!request) co_return;
    engine::net::HttpRequest http;
    try {
        http = request->GenerateWebRequest(BaseURL());
    } catch (const MirovaWebApiException& e) {
        // Nothing was sent; the request still ends, through the path of its code.
        HandleFailure(*request, static_cast<long>(e.responseCode()), e.what(), "", std::current_exception());
        co_return;
    } catch (const std::exception& e) {
        // Status 0 matches none of the app-wide cases, so the request's own Error receives this.
        HandleFailure(*request, 0, e.what(), "", std::current_exception());
        co_return;
    }
    DefaultHeader(*request, http);
    http.timeout = RequestTimeout();
    http.owner = owner;
    // These three are taken now because http is moved into the client below and must not be read
    // after that.
    const bool hasDownloadBuffer = http.method != engine::net::HttpMethod::Delete;
    const std::string method = engine::net::ToString(http.method);
    const std::string url = http.url;

    engine::net::HttpResponse response;
    try {
        // Named first: GCC 12 mishandles a temporary request inside a co_await expression.
        auto pending = Client().SendAsync(std::move(http));
        response = co_await pending;
    } catch (const engine::OperationCanceled&) {
        co_return;  // the owner is gone, and with it whoever waited for the answer
    }

    // HttpError counts as an answer, since the server did send a status; that status then decides
    // the route in HandleFailure.
    const bool answered = response.result == engine::net::HttpResultKind::Success ||
                          response.result == engine::net::HttpResultKind::HttpError;
    // A request that got no whole answer (no connection, a timeout, a body cut short) ends with 0.
    const long status = answered ? response.status : 0;
    std::string message;
    std::exception_ptr inner;
    if (answered && status >= 200 && status <= 399) {
        try {
            // The scope ends with this try block, so the previous owner is back in place before
            // HandleFailure runs.
            OwnerScope scope(owner);
            request->Response(status,
                              hasDownloadBuffer ? std::optional<std::string>(response.body) : std::nullopt);
            co_return;
        } catch (const std::exception& e) {
            // The status is kept as it came, so a reply of 200 that could not be read reaches the
            // request's Error with 200 and the original exception inside.
            message = e.what();
            inner = std::current_exception();
        }
        engine::Log::Warning("api: {} {}: the reply of status {} could not be used: {}", method, url, status,
                             message);
    } else {
        if (!answered) {
            message = response.error.empty() ? engine::net::ToString(response.result) : response.error;
        } else {
            // A 404 with the body "x" gives "404/x", which goes to the request's Error but not to
            // the log.
            message = std::to_string(status) + "/" + response.body;
        }
        // Only the status and the kind of failure: neither headers nor bodies are logged.
        engine::Log::Warning("api: {} {} failed: {} (status {})", method, url,
                             engine::net::ToString(response.result), status);
    }
    HandleFailure(*request, status, message, response.body, inner);
}

// The cases 401, 501 and 502 return early, so the request's Error is not called for them and the
// app-wide screen takes over. A request that must clean up after every failure cannot rely on
// Error alone.
void MirovaWebApi::HandleFailure(IMirovaWebRequest& request, long status, const std::string& message,
                                 const std::string& body, std::exception_ptr inner) {
    switch (status) {
        case 401:
            EnqueueAndSendError(ErrorMessage("エラー", "接続に失敗しました\nタイトルに戻ります。",
                                             ErrorCode::Unknown, ErrorSubCode::InstanceByString("401"),
                                             DialogueButtonData::InstanceForGeneralDialogueButton("閉じる")));
            return;
        case 501:
            ErrorStateSender::Instance().ToNeedUpdate();
            return;
        case 502:
            EnqueueAndSendError(ErrorMessage("メンテナンス", MaintenanceText(body), ErrorCode::Maintenance,
                                             ErrorSubCode::InstanceEmpty(),
                                             DialogueButtonData::InstanceForGeneralDialogueButton("閉じる")));
            return;
        default:
            break;
    }
    const MirovaWebApiException failure(status, message, inner);
    // Called through Invoke so that an exception from the handler is logged here and does not
    // escape into the coroutine.
    ApiReply::Invoke("request's error handling", [&] { request.Error(failure); });
}

}  // namespace mirova
