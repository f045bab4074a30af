#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// Waits on the support page for back, the inquiry page or clearing the cache.
class TitleSupportEventListener : public engine::State {
public:
    engine::StateLink BackButtonChanged{this, "BackButtonChanged"};
    engine::StateLink InquireButtonChanged{this, "InquireButtonChanged"};
    engine::StateLink DeleteCacheButtonChanged{this, "DeleteCacheButtonChanged"};

    void OnStateBegin() override;

private:
    bool subscribed_ = false;
};

}  // namespace mirova
