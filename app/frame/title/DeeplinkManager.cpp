/*
 * Filters the links that reach the app by their path and records and publishes the accepted ones.
 * Links that arrive while it runs, the launch link and emulated ones all go through
 * onDeeplinkActivated. The static functions reach the state through the single instance, creating
 * it if needed.
 */
#include "app/frame/title/DeeplinkManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeepLinks.h"
#include "engine/platform/Url.h"

namespace mirova {

namespace {
// The platform's own limit for links routed to the app.
constexpr std::size_t kMaxUrlLength = 8192;
}  // namespace

void DeeplinkManager::Awake() {
    SingletonComponent::Awake();
    // Instance(false) only looks the instance up, without creating one.
    if (Instance(false) != this) return;  // a copy that removed itself
    engine::Ref<DeeplinkManager> self(this);
    engine::DeepLinks::Activated()
        .Subscribe([self](const std::string& link) {
            if (auto* s = self.Get()) s->onDeeplinkActivated(link);
        })
        .AddTo(GetGameObject());
}

void DeeplinkManager::Start() {
    // Keeps a second copy from handling the launch link again.
    if (Instance(false) != this) return;
    const std::string& launch = engine::DeepLinks::LaunchUrl();
    if (!launch.empty()) onDeeplinkActivated(launch);
}

DeeplinkManager& DeeplinkManager::One() {
    return *Instance(true);
}

bool DeeplinkManager::isLaunchDeeplink() {
    return One()._isLaunchDeeplink;
}
DeeplinkManager::LaunchType DeeplinkManager::launchType() {
    return One()._launchType;
}
std::string DeeplinkManager::url() {
    return One()._url;
}

const engine::BehaviorSubject<std::string>& DeeplinkManager::activatedVellAccountBehaviorSubject() {
    return One().VellAccountBehavior();
}
const engine::Subject<std::string>& DeeplinkManager::activatedVellAccountSubject() {
    return One().VellAccount();
}
const engine::BehaviorSubject<std::string>& DeeplinkManager::activatedQrCodeSubject() {
    return One().QrCode();
}

// Built on first use, so it does not matter whether a subscriber or a link comes first. The empty
// start value stands for no link yet.
engine::BehaviorSubject<std::string>& DeeplinkManager::VellAccountBehavior() {
    if (!_activatedVellAccountBehaviorSubject) _activatedVellAccountBehaviorSubject.emplace("");
    return *_activatedVellAccountBehaviorSubject;
}

engine::Subject<std::string>& DeeplinkManager::VellAccount() {
    if (!_activatedVellAccountSubject) _activatedVellAccountSubject.emplace();
    return *_activatedVellAccountSubject;
}

engine::BehaviorSubject<std::string>& DeeplinkManager::QrCode() {
    if (!_activatedQrCodeSubject) _activatedQrCodeSubject.emplace("");
    return *_activatedQrCodeSubject;
}

void DeeplinkManager::DeeplinkEmulated(const std::string& link) {
    One().onDeeplinkActivated(link);
}

// Resets the record but publishes nothing, so the replaying stream keeps its last link. Readers
// check isLaunchDeeplink first, as CheckDeeplinkLaunch does.
void DeeplinkManager::Clear() {
    auto& one = One();
    one._launchType = LaunchType::None;
    one._url.clear();
    one._isLaunchDeeplink = false;
}

DeeplinkManager::LinkType DeeplinkManager::checkUrl(const std::string& link) const {
    // A link that cannot be parsed is treated as Invalid, and so is one with an unknown path.
    const auto parsed = engine::Url::Parse(link, kMaxUrlLength);
    if (!parsed) return LinkType::Invalid;
    if (parsed->Path() == IgnoreURLPath) return LinkType::Ignore;
    if (parsed->Path() == AcceptURLPath) return LinkType::Accept;
    return LinkType::Invalid;
}

void DeeplinkManager::onDeeplinkActivated(const std::string& link) {
    const LinkType type = checkUrl(link);
    if (type == LinkType::Invalid || type == LinkType::Ignore) {
        // The link may carry a sign-in code: it is not written to the log.
        engine::Log::Info("DeeplinkManager: a link that is not the sign-in return was dropped");
        return;
    }
    // The record is updated before publishing, so a subscriber that calls url() or
    // isLaunchDeeplink() from its handler sees the new link.
    _launchType = LaunchType::VellAccount;
    _url = link;
    _isLaunchDeeplink = true;
    VellAccountBehavior().OnNext(link);
    VellAccount().OnNext(link);
}

}  // namespace mirova
