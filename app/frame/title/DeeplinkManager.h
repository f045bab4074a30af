#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/frame/SingletonComponent.h"
#include "engine/rx/Subject.h"

namespace mirova {

// Receives the links that open the app and keeps the external account's sign-in return
// ("/v1/auth/callback", whatever the scheme, host or query) for the sign-in flow: whether one has
// arrived, which, and two streams that publish each accepted link (one replays the latest).
// The sign-out return ("/v1/signout/callback") and every other link are dropped. It lives across
// scene loads; a second copy brought by a later scene removes itself and never listens.
class DeeplinkManager : public SingletonComponent<DeeplinkManager> {
public:
    enum class LinkType : std::int32_t { Invalid = 0, Ignore = 1, Accept = 2, QR = 3 };
    enum class LaunchType : std::int32_t { None = 0, VellAccount = 1, QRCode = 2, Other = 3 };

    std::string AcceptURLPath = "/v1/auth/callback";
    std::string IgnoreURLPath = "/v1/signout/callback";

    void Awake() override;
    void Start() override;

    // Through the one instance (made on first use when none is placed).
    static bool isLaunchDeeplink();
    static LaunchType launchType();
    static std::string url();
    static const engine::BehaviorSubject<std::string>& activatedVellAccountBehaviorSubject();
    static const engine::Subject<std::string>& activatedVellAccountSubject();
    static const engine::BehaviorSubject<std::string>& activatedQrCodeSubject();

    // Handles `url` as if the platform had delivered it.
    static void DeeplinkEmulated(const std::string& url);
    // Forgets the accepted link (the sign-in flow calls it when it has used the link).
    static void Clear();

    LinkType checkUrl(const std::string& url) const;
    void onDeeplinkActivated(const std::string& url);

private:
    static DeeplinkManager& One();
    engine::BehaviorSubject<std::string>& VellAccountBehavior();
    engine::Subject<std::string>& VellAccount();
    engine::BehaviorSubject<std::string>& QrCode();

    bool _isLaunchDeeplink = false;
    LaunchType _launchType = LaunchType::None;
    std::string _url;
    std::optional<engine::BehaviorSubject<std::string>> _activatedVellAccountBehaviorSubject;
    std::optional<engine::Subject<std::string>> _activatedVellAccountSubject;
    std::optional<engine::BehaviorSubject<std::string>> _activatedQrCodeSubject;
};

}  // namespace mirova
