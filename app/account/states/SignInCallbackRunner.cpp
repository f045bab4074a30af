/*
 * Awaits the sign-in for one link, lets its callbacks fill shared holders, and reports only after
 * it has ended.
 */
#include "app/account/states/SignInCallbackRunner.h"

#include "app/account/signin/FlowVellAccountLogin.h"
#include "app/frame/title/DeeplinkManager.h"
#include "engine/core/Log.h"

namespace mirova {

engine::Task<> SignInCallbackRunner::Run(std::string url, engine::Ref<engine::Object> owner,
                                         Success onSuccess, Failure onFailure) {
    DeeplinkManager::Clear();
    // Shared with the callbacks, so the holders stay valid for as long as a callback exists.
    auto data = std::make_shared<std::optional<VellAccountData>>();
    auto failed = std::make_shared<bool>(false);
    auto connect = [data](const VellAccountData& d) { *data = d; };
    auto error = [failed](int) { *failed = true; };
    try {
        auto pending = FlowVellAccountLogin::OnDeepLinkActivated(std::move(url), connect, error);
        co_await pending;
    } catch (const std::exception& e) {
        engine::Log::Warning("sign-in: the return could not be processed: {}", e.what());
        *failed = true;
    }
    // An owner that is gone by now gets neither callback.
    if (!owner.Get()) co_return;
    // A failure wins: if data arrived and an error followed, onFailure is called.
    if (*data && !*failed) {
        if (onSuccess) onSuccess(**data);
    } else if (onFailure) {
        onFailure();
    }
}

}  // namespace mirova
