#pragma once

#include <memory>

#include "app/home/display/HomeIdleListenerBase.h"
#include "app/ui/help/HelpSubContentData.h"
#include "engine/fsm/StateLink.h"
#include "engine/fsm/StateSlot.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// Waits on the help panel: a pushed row becomes `selectedStoreItem` and follows `helpDetailSelected`;
// the close button of the panel being waited for follows `closeButtonChanged`. Subscriptions last
// while the state is current.
class HelpIdleListener : public HomeIdleListenerBase {
public:
    engine::StateLink helpDetailSelected{this, "helpDetailSelected"};
    engine::StateLink closeButtonChanged{this, "closeButtonChanged"};
    engine::OutputSlot<std::shared_ptr<HelpSubContentData>> selectedStoreItem{this, "selectedStoreItem"};

    void OnStateBegin() override;
    void OnStateEnd() override;

    void TransitionCloseButtonChanged();

private:
    engine::CompositeDisposable subscriptions;
};

}  // namespace mirova
