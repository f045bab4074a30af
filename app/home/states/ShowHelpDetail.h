#pragma once

#include <memory>

#include "app/ui/help/HelpSubContentData.h"
#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"
#include "engine/fsm/StateSlot.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// Shows the chosen help row in the information dialogue (its name, text and picture, "閉じる",
// text top left) and follows `close` when that button is pressed. The subscription lasts while the
// state is current.
class ShowHelpDetail : public engine::State {
public:
    engine::StateLink close{this, "close"};
    engine::InputSlot<std::shared_ptr<HelpSubContentData>> targetData{this, "targetData"};

    void OnStateBegin() override;
    void OnStateEnd() override;

    const std::shared_ptr<HelpSubContentData>& ContentData() const { return contentData; }

private:
    std::shared_ptr<HelpSubContentData> contentData;
    engine::Disposable closeSubscription;
};

}  // namespace mirova
