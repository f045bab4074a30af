#pragma once

#include <memory>

#include "app/frame/api/News.h"
#include "app/home/display/HomeIdleListenerBase.h"
#include "engine/fsm/StateLink.h"
#include "engine/fsm/StateSlot.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// The news list's idle state. A tapped news becomes the output `selectedMarketItem`, is marked
// read (saved at once) and the shared news list is replaced, so every view bound to it redraws;
// then it follows `newsSelected`. The list's close button follows `closeSelected`. Subscriptions
// last while the state is current.
class NewsListIdleEventListener : public HomeIdleListenerBase {
public:
    engine::StateLink newsSelected{this, "newsSelected"};
    engine::StateLink closeSelected{this, "closeSelected"};
    engine::OutputSlot<std::shared_ptr<News>> selectedMarketItem{this, "selectedMarketItem"};

    void OnStateBegin() override;
    void OnStateEnd() override;
    void ReadNews(const News& news);

private:
    engine::CompositeDisposable subscriptions;
};

}  // namespace mirova
