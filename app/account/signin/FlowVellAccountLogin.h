#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/account/AuthCode.h"
#include "app/account/AuthInfo.h"
#include "app/account/AuthToken.h"
#include "app/account/JsonWebKeySet.h"
#include "app/account/signin/VellAccountData.h"
#include "app/frame/Provisioning.h"
#include "app/frame/SingletonComponent.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"
#include "engine/tasks/Task.h"

namespace mirova {

// The resident external-account sign-in: opens the ID service's sign-in page with a fresh PKCE
// pair, state and nonce; takes the return link; exchanges the code; checks the ID token (its
// access-token hash, RS256 signature with the service's key, issuer, audience, expiry and the
// sign-in's nonce) before anything is stored; keeps the tokens in the credential store; fetches
// the profile and hands token, key set and profile to the caller, which links the account on the
// app's server. Also signs out at the service and refreshes the stored credential.
// Main thread only; nothing secret is ever logged.
class FlowVellAccountLogin : public SingletonComponent<FlowVellAccountLogin> {
public:
    // Error numbers given to the error action.
    static constexpr int ERROR_STATE = 1;     // the return's state is not the sign-in's, or none was started
    static constexpr int ERROR_NO_TOKEN = 2;  // no settings, or the code exchange failed
    static constexpr int ERROR_AT_HASH = 3;   // the access token does not match the ID token's at_hash
    static constexpr int ERROR_ID_TOKEN = 4;  // the ID token is not valid (signature, issuer, audience,
                                              // expiry, nonce) or the profile is of another subject

    // The settings files of the four environments (resource paths, set in the scene data).
    std::string productAuthInfo = "Account/AuthInfo.production";
    std::string reviewAuthInfo = "Account/AuthInfo.review";
    std::string stagingAuthInfo = "Account/AuthInfo.staging";
    std::string developAuthInfo = "Account/AuthInfo.develop";

    FlowVellAccountLogin();

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    // The resident instance, or nullptr.
    static FlowVellAccountLogin* Instance();
    // Starts a sign-in on the resident instance and returns its browser-closed stream; nullptr
    // without one. Without settings, or when no browser opens, false arrives on the stream in the
    // next frame (after the caller has subscribed).
    static const engine::Subject<bool>* OpenAuthWebBrowser();
    // Processes a sign-in return link on the resident instance (throws without one).
    static engine::Task<> OnDeepLinkActivated(std::string url,
                                              std::function<void(const VellAccountData&)> requiredConnect,
                                              std::function<void(int)> errorAction);

    // true: the browser came back without a result; false: no page could be opened.
    const engine::Subject<bool>& onCloseBrowserSubject() const { return onCloseBrowser_; }
    // false: the code exchange or a token check failed; true: a stored or refreshed credential holds.
    const engine::Subject<bool>& completeAuthSubject() const { return completeAuth_; }

    // Opens the service's sign-out page and forgets the stored credential.
    void SignoutVellAccount();
    // The platform's report that the browser view was closed.
    void OnBrowserClosed();
    // The app was paused (false: resumed). A resume while the sign-in page is open and no return
    // link is waiting means the user came back without signing in.
    void OnApplicationPause(bool paused);

    engine::Task<> refreshToken(std::string credential);
    engine::Task<> refreshCredentialIfNeeded();
    // The stored credential's ID token: RS256 signature with the key of its kid, not expired, for
    // this client, from this provider. Parse errors and a missing key throw.
    engine::Task<bool> checkLoggedIn(std::string credential, VellAccount::JsonWebKeySet jwks);
    bool CheckToken(const std::string& credential, const VellAccount::JsonWebKeySet& jwks) const;

    // The settings for the running environment; nullopt before provisioning or when the settings
    // of that environment are missing or incomplete (the next read tries again).
    std::optional<VellAccount::AuthInfo> authInfo();
    // Settings given in code for one environment, taking the place of its file (tests, tools).
    void SetAuthInfo(ProvisioningType type, VellAccount::AuthInfo info);

    bool isOpenBrowser = false;
    const std::string& loginState() const { return loginState_; }
    const std::string& loginNonce() const { return loginNonce_; }

private:
    bool openAuthWebBrowser();
    engine::Task<> onDeepLinkActivated(std::string url,
                                       std::function<void(const VellAccountData&)> requiredConnect,
                                       std::function<void(int)> errorAction);
    engine::Task<std::optional<VellAccount::AuthToken>> getAuthToken(std::string code);
    void PublishLater(const engine::Subject<bool>& subject, bool value);

    engine::Subject<bool> onCloseBrowser_;
    engine::Subject<bool> completeAuth_;
    std::optional<VellAccount::AuthInfo> chosen_;
    std::map<ProvisioningType, VellAccount::AuthInfo> given_;
    std::unique_ptr<VellAccount::AuthCode> authCode_;
    std::string loginState_;
    std::string loginNonce_;
    engine::Disposable provisioningSubscription_;
};

}  // namespace mirova
