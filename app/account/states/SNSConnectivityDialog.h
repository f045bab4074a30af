#pragma once

#include "engine/core/Resources.h"
#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// Asks in the modal dialogue whether to link the external account: "いいえ" follows cancelState,
// "連携する" nextState (each once).
class SNSConnectivityDialog : public engine::State {
public:
    static constexpr const char* TITLE = "ヴェルキャストアカウント連携";
    static constexpr const char* NO_LABEL = "いいえ";
    static constexpr const char* CONNECT_LABEL = "連携する";

    engine::StateLink nextState{this, "nextState"};
    engine::StateLink cancelState{this, "cancelState"};
    engine::Ref<engine::Template> accountConnectDialogContentTemplate;

    void VisitFields(engine::FieldVisitor& v) override;
    void OnStateBegin() override;
};

}  // namespace mirova
