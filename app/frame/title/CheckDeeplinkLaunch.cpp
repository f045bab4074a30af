/*
 * Picks the launch path on entry: without a recorded sign-in return it leaves at once, otherwise
 * it listens for a non-empty link.
 */
#include "app/frame/title/CheckDeeplinkLaunch.h"

#include <memory>

#include "app/frame/title/DeeplinkManager.h"

namespace mirova {

void CheckDeeplinkLaunch::OnStateBegin() {
    if (!DeeplinkManager::isLaunchDeeplink()) {
        Transition(normalLaunch);
        return;
    }
    // Drops a subscription that an earlier visit may have left.
    _disposable.Clear();
    engine::Ref<CheckDeeplinkLaunch> self(this);
    // Shared with the handler so that only the first link causes a transition, and so the code
    // after Subscribe can tell that the handler has already run.
    auto taken = std::make_shared<bool>(false);
    auto subscription = DeeplinkManager::activatedVellAccountBehaviorSubject()
                            .Where([](const std::string& link) { return !link.empty(); })
                            .Subscribe([self, taken](const std::string&) {
                                auto* s = self.Get();
                                if (!s || *taken) return;
                                *taken = true;
                                s->_disposable.Clear();
                                s->Transition(s->launchDeeplink);
                            });
    // The replayed link is usually delivered inside Subscribe: then nothing is left to listen for.
    if (*taken) {
        subscription.Dispose();
    } else {
        _disposable.Add(subscription);
    }
}

void CheckDeeplinkLaunch::OnStateEnd() {
    _disposable.Clear();
}

}  // namespace mirova
