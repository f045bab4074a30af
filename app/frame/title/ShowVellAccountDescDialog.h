#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// Explains the external account in the modal dialogue (no buttons; it closes by itself after
// three seconds) and follows `nextToState` when it closes.
class ShowVellAccountDescDialog : public engine::State {
public:
    static constexpr const char* TITLE = "ヴェルキャストアカウント連携";
    static constexpr float AUTO_CLOSE_SECONDS = 3.0f;

    engine::StateLink nextToState{this, "nextToState"};

    void OnStateBegin() override;
};

}  // namespace mirova
