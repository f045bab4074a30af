/*
 * Runs the external sign-in from opening the page to handing over the result. Opening leaves a
 * verifier, state and nonce in the object, and the return link is handled against them: the state
 * is checked and used up, the code exchanged, the ID token checked, the credential stored and the
 * profile fetched. Settings come from authInfo, which keeps its choice in chosen_, where
 * CheckToken reads it. The component can be destroyed while a task waits, so tasks hold a Ref and
 * test it before touching members again.
 */
#include "app/account/signin/FlowVellAccountLogin.h"

#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/account/CredentialManager.h"
#include "app/account/HttpRequestException.h"
#include "app/account/HttpUtility.h"
#include "app/account/IDToken.h"
#include "app/account/JsonWebKeySetRequest.h"
#include "app/account/ProfileRequest.h"
#include "app/account/WebBrowser.h"
#include "app/account/signin/AppTokenRequest.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/title/DeeplinkManager.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Resources.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Guid.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/platform/Url.h"

namespace mirova {
namespace {

constexpr std::size_t kMaxReturnLink = 8192;

// "{sandbox}" in a settings value is the loopback sandbox (MIROVA_SANDBOX_URL), as in the app's
// other development settings.
std::string SandboxUrl() {
    const char* env = std::getenv("MIROVA_SANDBOX_URL");
    // An unset variable and an empty one both give the default.
    std::string url = (env && *env) ? env : "http://127.0.0.1:8780";
    while (!url.empty() && url.back() == '/') url.pop_back();
    // Trailing slashes are gone by now, so "{sandbox}/token" expands with a single slash even when
    // the variable ends in "//".
    return url;
}

// Works on its own copy of the settings. Only strings at the top level are expanded; nested
// objects, lists and numbers pass through unchanged.
nlohmann::json Expand(nlohmann::json j) {
    static constexpr std::string_view kPlaceholder = "{sandbox}";
    const std::string sandbox = SandboxUrl();
    for (auto& [key, value] : j.items()) {
        if (!value.is_string()) continue;
        std::string text = value.get<std::string>();
        // The search resumes behind the inserted text, so a URL that itself held the placeholder
        // could not keep the loop running. With a 21-character URL, a match at 0 is replaced and
        // the search goes on at 21.
        for (auto at = text.find(kPlaceholder); at != std::string::npos;
             at = text.find(kPlaceholder, at + sandbox.size())) {
            text.replace(at, kPlaceholder.size(), sandbox);
        }
        value = text;
    }
    return j;
}

}  // namespace

FlowVellAccountLogin::FlowVellAccountLogin() {
    dontDestroyOnLoad = true;  // resident: the sign-in outlives the scene that started it
}

void FlowVellAccountLogin::VisitFields(engine::FieldVisitor& v) {
    v.Field("productAuthInfo", productAuthInfo);
    v.Field("reviewAuthInfo", reviewAuthInfo);
    v.Field("stagingAuthInfo", stagingAuthInfo);
    v.Field("developAuthInfo", developAuthInfo);
}

void FlowVellAccountLogin::Awake() {
    dontDestroyOnLoad = true;
    SingletonComponent::Awake();
    // This test stands before the subscription, so a copy that is not the instance never
    // subscribes.
    if (Instance() != this) return;  // a later copy is on its way out
    // The callback holds a Ref instead of this, so a notification after the component's
    // destruction finds null and does nothing.
    engine::Ref<FlowVellAccountLogin> self(this);
    // The settings are chosen as soon as the environment is known.
    provisioningSubscription_ =
        CommonDataProvider::Instance().OnProvisioningComplete().Subscribe([self](const Provisioning&) {
            // The result is dropped; the call is made to fill chosen_ early.
            if (auto* flow = self.Get()) flow->authInfo();
        });
}

void FlowVellAccountLogin::OnDestroy() {
    provisioningSubscription_.Dispose();
}

FlowVellAccountLogin* FlowVellAccountLogin::Instance() {
    return SingletonComponent::Instance(false);
}

void FlowVellAccountLogin::SetAuthInfo(ProvisioningType type, VellAccount::AuthInfo info) {
    // Replaces earlier settings for the same environment but leaves chosen_ alone, so it takes
    // effect only if called before authInfo has made its choice.
    given_[type] = std::move(info);
}

// Looks in order at the choice already made, the settings given in code, and the environment's
// file. A complete result is kept in chosen_ and reused by later calls; a failure is not kept.
std::optional<VellAccount::AuthInfo> FlowVellAccountLogin::authInfo() {
    const auto& provisioning = CommonDataProvider::Instance().Provisioning();
    if (!provisioning) return std::nullopt;
    if (chosen_) return chosen_;
    const ProvisioningType type = provisioning->GetProvisioningType();
    if (auto it = given_.find(type); it != given_.end()) {
        if (it->second.IsComplete()) chosen_ = it->second;
        // Still empty when the given settings are incomplete: an entry in given_ shuts out the
        // file even then.
        return chosen_;
    }
    const std::string* path = nullptr;
    switch (type) {
        case ProvisioningType::Develop:
            path = &developAuthInfo;
            break;
        case ProvisioningType::Review:
            path = &reviewAuthInfo;
            break;
        case ProvisioningType::Staging:
            path = &stagingAuthInfo;
            break;
        case ProvisioningType::Production:
            path = &productAuthInfo;
            break;
    }
    // The path is null when the type matches none of the cases above, and empty when the scene
    // data clears the field.
    if (!path || path->empty()) return std::nullopt;
    auto* asset = engine::Resources::Load<engine::TextAsset>(*path);
    if (!asset) {
        engine::Log::Warning("FlowVellAccountLogin: the account settings \"{}\" are missing", *path);
        return std::nullopt;
    }
    try {
        auto info = VellAccount::AuthInfo::FromJson(Expand(asset->Json()));
        if (!info.IsComplete()) {
            engine::Log::Warning("FlowVellAccountLogin: the account settings \"{}\" are incomplete", *path);
            return std::nullopt;
        }
        chosen_ = std::move(info);
    } catch (const std::exception& e) {
        engine::Log::Warning("FlowVellAccountLogin: the account settings \"{}\" cannot be read: {}", *path,
                             e.what());
    }
    // After a caught exception chosen_ is still empty, so this returns nullopt then too.
    return chosen_;
}

// Sends the value from a posted main-thread call, because the caller can subscribe only after it
// has been handed the stream. The subject must be a member of this component: just its address is
// kept, and the self test is what shows that the address still holds.
void FlowVellAccountLogin::PublishLater(const engine::Subject<bool>& subject, bool value) {
    engine::Ref<FlowVellAccountLogin> self(this);
    const engine::Subject<bool>* target = &subject;
    engine::MainThread::Post([self, target, value] {
        if (self.Get()) target->OnNext(value);
    });
}

const engine::Subject<bool>* FlowVellAccountLogin::OpenAuthWebBrowser() {
    auto* flow = Instance();
    if (!flow) return nullptr;
    if (!flow->openAuthWebBrowser()) flow->PublishLater(flow->onCloseBrowser_, false);
    return &flow->onCloseBrowser_;
}

bool FlowVellAccountLogin::openAuthWebBrowser() {
    const auto info = authInfo();
    if (!info) return false;
    // Verifier, state and nonce are replaced together on each attempt, so a return link from an
    // earlier attempt no longer matches.
    authCode_ = std::make_unique<VellAccount::AuthCode>();
    loginState_ = engine::crypto::Guid::NewGuid().ToString();
    // This exact text, in its Base64 form, is what onDeepLinkActivated compares with the payload's
    // nonce.
    loginNonce_ = engine::crypto::Base64Encode(engine::crypto::RandomBytes(8));
    // The URL carries only the challenge; getAuthToken later sends the verifier from the same
    // authCode_, so that object must outlive the visit to the browser.
    const std::string verifier = authCode_->Verifier();
    const std::string url = info->AuthorizationEndpoint(loginState_, authCode_->Challenge(verifier),
                                                        {"openid", "profile"}, loginNonce_);
    // Set before the call, so a close or resume report that arrives while the page opens already
    // finds it; a throw takes it back.
    isOpenBrowser = true;
    try {
        VellAccount::WebBrowser::OpenURL(url);
    } catch (const std::exception& e) {
        isOpenBrowser = false;
        engine::Log::Warning("FlowVellAccountLogin: the sign-in page did not open: {}", e.what());
        return false;
    }
    return true;
}

void FlowVellAccountLogin::SignoutVellAccount() {
    const auto info = authInfo();
    if (!info) return;
    isOpenBrowser = true;
    try {
        VellAccount::WebBrowser::OpenURL(info->SignoutEndpoint());
    } catch (const std::exception& e) {
        // The credential goes all the same: signing out on the device does not wait for the page.
        engine::Log::Warning("FlowVellAccountLogin: the sign-out page did not open: {}", e.what());
    }
    CredentialManager::Delete();
    // Cleared at once, unlike after opening the sign-in page, so a later resume is not reported as
    // a sign-in the user gave up.
    isOpenBrowser = false;
}

void FlowVellAccountLogin::OnBrowserClosed() {
    if (!isOpenBrowser) return;
    // A waiting return link means the sign-in is still going on, so nothing is published for it;
    // the flag is cleared either way and a second report is ignored.
    if (!DeeplinkManager::isLaunchDeeplink()) onCloseBrowser_.OnNext(true);
    isOpenBrowser = false;
}

void FlowVellAccountLogin::OnApplicationPause(bool paused) {
    if (paused || !isOpenBrowser) return;
    // The flag stays set here, so another resume without a link publishes true again, until the
    // return link or OnBrowserClosed clears it.
    if (!DeeplinkManager::isLaunchDeeplink()) onCloseBrowser_.OnNext(true);
}

engine::Task<> FlowVellAccountLogin::OnDeepLinkActivated(
    std::string url, std::function<void(const VellAccountData&)> requiredConnect,
    std::function<void(int)> errorAction) {
    auto* flow = Instance();
    if (!flow) throw std::logic_error("FlowVellAccountLogin: no resident sign-in component");
    auto pending =
        flow->onDeepLinkActivated(std::move(url), std::move(requiredConnect), std::move(errorAction));
    co_await pending;
}

// Gives nullopt when there are no settings, when no sign-in has made an authCode_, and when the
// exchange throws HttpRequestException. Other exceptions pass on to onDeepLinkActivated, which
// awaits this outside its try block.
engine::Task<std::optional<VellAccount::AuthToken>> FlowVellAccountLogin::getAuthToken(std::string code) {
    const auto info = authInfo();
    if (!info || !authCode_) co_return std::nullopt;
    try {
        AppTokenRequest request(*info);
        auto pending = request.GetAuthToken(code, authCode_->Verifier());
        co_return co_await pending;
    } catch (const VellAccount::HttpRequestException& e) {
        engine::Log::Warning("FlowVellAccountLogin: the code exchange failed: {}", e.what());
        co_return std::nullopt;
    }
}

bool FlowVellAccountLogin::CheckToken(const std::string& credential,
                                      const VellAccount::JsonWebKeySet& jwks) const {
    // Being const, this cannot call authInfo itself; a caller must have done so successfully, or
    // each credential is refused.
    if (!chosen_) return false;
    const auto token = VellAccount::AuthToken::FromJson(credential);
    const VellAccount::IDToken idToken(token.id_token);
    const auto header = idToken.Header();
    // The kid comes from the token itself, but it can only select a key out of the given set.
    const auto* key = jwks.GetFromKid(header.kid);
    // The algorithm is fixed: a token that names another is refused, whatever its key.
    const bool rs256 = header.alg == "RS256";
    const bool signature = idToken.VerifySignature(key);
    const auto payload = idToken.Payload();
    const bool fresh = !payload.VerifyExpired();
    const bool client = payload.VerifyClientId(*chosen_);
    // The issuer must equal providerUrl here, not BaseUrl() as in Payload::Verify.
    const bool issuer = payload.VerifyProviderUrl(*chosen_);
    return rs256 && signature && fresh && client && issuer;
}

engine::Task<bool> FlowVellAccountLogin::checkLoggedIn(std::string credential,
                                                       VellAccount::JsonWebKeySet jwks) {
    // Called for its effect as well: it fills chosen_, without which CheckToken returns false.
    if (!authInfo()) co_return false;
    co_return CheckToken(credential, jwks);
}

engine::Task<> FlowVellAccountLogin::onDeepLinkActivated(
    std::string url, std::function<void(const VellAccountData&)> requiredConnect,
    std::function<void(int)> errorAction) {
    engine::Ref<FlowVellAccountLogin> self(this);
    // The action runs first and may destroy the component, so self is tested again before
    // completeAuth_ is used. With publish false only the action hears of the failure. Capturing by
    // reference works because the lambda is used only inside this coroutine, whose frame holds the
    // captured locals.
    auto fail = [&](int number, bool publish) {
        if (errorAction) errorAction(number);
        if (publish && self.Get()) completeAuth_.OnNext(false);
    };
    // The link ends the wait for the browser even if it proves unusable, so a resume from here on
    // is not taken for a return without a result.
    isOpenBrowser = false;
    const auto info = authInfo();
    if (!info) {
        fail(ERROR_NO_TOKEN, true);
        co_return;
    }

    const auto parsed = engine::Url::Parse(url, kMaxReturnLink);
    // A malformed link throws to the awaiting caller and does not go through fail, so neither
    // errorAction nor completeAuth_ reports it.
    if (!parsed) throw std::invalid_argument("the sign-in return is not a URL");
    const auto query = VellAccount::HttpUtility::ParseQueryString(parsed->Query());
    const auto state = query.Get("state");
    // The empty case is tested on its own because a link with an empty state would otherwise match
    // when no sign-in is open.
    if (loginState_.empty() || !state || *state != loginState_) {
        // The open sign-in is left as it was: while state A is awaited, a link with state B gives
        // ERROR_STATE, and the link with A is still accepted afterwards. That is why no completion
        // is published.
        fail(ERROR_STATE, false);
        co_return;
    }
    // One return per sign-in: the same link again fails the state check.
    loginState_.clear();
    const auto codeValue = query.Get("code");
    // The state is already used up, so a return without a code, such as one carrying
    // error=access_denied, ends this sign-in and a new one has to be started.
    if (!codeValue || codeValue->empty()) throw std::invalid_argument("the sign-in return carries no code");
    const std::string code = VellAccount::HttpUtility::UrlDecode(*codeValue);

    auto exchange = getAuthToken(code);
    const auto token = co_await exchange;
    // Past a wait, this may no longer exist; no member may be touched before this test.
    if (!self.Get()) co_return;
    if (!token) {
        fail(ERROR_NO_TOKEN, true);
        co_return;
    }
    const VellAccount::IDToken idToken(token->id_token);
    const auto payload = idToken.Payload();
    // The payload is read before its signature has been checked, so passing this test alone
    // settles nothing; CheckToken below must still accept the token before it is stored.
    if (!token->VerifyAtHash(payload.at_hash)) {
        fail(ERROR_AT_HASH, true);
        co_return;
    }

    // From here a failure of a transfer or of the store ends the sign-in without an answer; a token
    // that fails its checks is refused.
    try {
        VellAccount::JsonWebKeySetRequest keysRequest(info->JwksEndpoint());
        auto keysPending = keysRequest.Get();
        const VellAccount::JsonWebKeySet jwks = co_await keysPending;
        if (!self.Get()) co_return;

        bool valid = false;
        // The inner try makes a throw during the check count as a refusal with ERROR_ID_TOKEN; the
        // outer catch would only log it.
        try {
            // The nonce is compared here and not in CheckToken, which also judges stored
            // credentials long after their sign-in. If another sign-in was opened during the
            // waits, loginNonce_ has changed and this token is refused.
            valid = CheckToken(token->ToJson(), jwks) && payload.nonce == loginNonce_;
        } catch (const std::exception& e) {
            engine::Log::Warning("FlowVellAccountLogin: the ID token cannot be checked: {}", e.what());
        }
        if (!valid) {
            engine::Log::Warning("FlowVellAccountLogin: the ID token was refused");
            fail(ERROR_ID_TOKEN, true);
            co_return;
        }

        CredentialManager::Put(token->ToJson());
        // A credential manager may drop a Put without throwing, as KeychainService does, so
        // reading the value back is what shows whether it was kept.
        const auto stored = CredentialManager::Get();
        if (!stored || stored->empty()) {
            engine::Log::Warning("FlowVellAccountLogin: the credential could not be stored");
            co_return;
        }

        VellAccount::ProfileRequest profileRequest(*info);
        auto profilePending = profileRequest.Get(token->access_token);
        // The credential is already stored during this wait and stays so if the transfer throws;
        // only the subject mismatch below removes it again.
        const VellAccount::ProfileData profile = co_await profilePending;
        if (!self.Get()) co_return;
        if (profile.sub != payload.sub) {
            // The profile must be of the user the ID token names (OpenID Connect userinfo rule).
            engine::Log::Warning("FlowVellAccountLogin: the profile is of another subject than the ID token");
            CredentialManager::Delete();
            fail(ERROR_ID_TOKEN, true);
            co_return;
        }
        // Filled by position, so the order must follow the members of VellAccountData: ID token,
        // key set, profile.
        VellAccountData data{token->id_token, jwks.ToJson(), profile.ToJson()};
        // Success is reported through this callback alone; completeAuth_ publishes nothing on this
        // path.
        if (requiredConnect) requiredConnect(data);
    } catch (const std::exception& e) {
        engine::Log::Warning("FlowVellAccountLogin: the sign-in ended early: {}", e.what());
    }
}

engine::Task<> FlowVellAccountLogin::refreshToken(std::string credential) {
    const auto info = authInfo();
    if (!info) co_return;
    engine::Ref<FlowVellAccountLogin> self(this);
    // The stored record is the base for the new one. A parse error or a failed transfer throws to
    // the awaiting caller before Put, which leaves the stored credential as it was.
    auto token = VellAccount::AuthToken::FromJson(credential);
    AppTokenRequest request(*info);
    auto pending = request.RefreshAuthToken(token);
    const VellAccount::AuthToken reply = co_await pending;
    if (!self.Get()) co_return;
    token.token_type = reply.token_type;
    token.expires_in = reply.expires_in;
    token.access_token = reply.access_token;
    token.id_token = reply.id_token;
    token.scope = reply.scope;
    // The refresh token stays the one the sign-in gave.
    CredentialManager::Put(token.ToJson());
    completeAuth_.OnNext(true);
}

// Publishes true at once when the stored credential passes CheckToken, and otherwise tries one
// refresh, which publishes true itself.
engine::Task<> FlowVellAccountLogin::refreshCredentialIfNeeded() {
    const auto info = authInfo();
    if (!info) co_return;
    const auto credential = CredentialManager::Get();
    if (!credential || credential->empty()) co_return;
    engine::Ref<FlowVellAccountLogin> self(this);
    bool holds = false;
    try {
        VellAccount::JsonWebKeySetRequest keysRequest(info->JwksEndpoint());
        auto keysPending = keysRequest.Get();
        const VellAccount::JsonWebKeySet jwks = co_await keysPending;
        if (!self.Get()) co_return;
        holds = CheckToken(*credential, jwks);
    } catch (const std::exception& e) {
        engine::Log::Warning("FlowVellAccountLogin: the stored credential cannot be checked: {}", e.what());
        // Failing to get the keys or to read the token is not a refusal: the credential stays
        // stored and a later call can check it again.
        co_return;
    }
    if (holds) {
        completeAuth_.OnNext(true);
        co_return;
    }
    bool refreshed = false;
    try {
        auto pending = refreshToken(*credential);
        co_await pending;
        // Also reached when refreshToken returns early without a result; only a throw leaves this
        // false.
        refreshed = true;
    } catch (const std::exception& e) {
        engine::Log::Warning("FlowVellAccountLogin: the refresh failed: {}", e.what());
    }
    // A refused credential that could not be renewed is removed, so the next call returns at the
    // empty-credential test. completeAuth_ gets no false for it.
    if (!refreshed && self.Get()) CredentialManager::Delete();
}

}  // namespace mirova
