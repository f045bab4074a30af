#pragma once

#include <memory>

#include "app/frame/SingleStateBehaviour.h"
#include "app/frame/api/News.h"
#include "engine/fsm/StateSlot.h"

namespace mirova {

// Fills the news detail panel from `selectedNews` (the news the list listener picked), then shows
// it ("NewsDetail") and moves on. The waited-for close-button panel stays as it was.
class ShowNewsDetail : public SingleStateBehaviour {
public:
    engine::InputSlot<std::shared_ptr<News>> selectedNews{this, "selectedNews"};

    void OnStateBegin() override;
};

}  // namespace mirova
