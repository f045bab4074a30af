#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/fsm/StateMachine.h"

namespace mirova {

// The app-wide error target: a resident component whose target graph (the
// start-up graph) receives the triggers "error", "needUpdate" and "toTitle".
class ErrorStateSender : public engine::Component {
public:
    // The resident sender, made on first use on its own object
    // ("ErrorStateSender"), which survives scene loads. A sender whose object
    // was destroyed is replaced by a fresh one (without a target graph).
    static ErrorStateSender& Instance();

    void SetTargetStateMachine(engine::StateMachine* graph) {
        targetStateMachine = engine::Ref<engine::StateMachine>(graph);
    }
    engine::StateMachine* GetTargetStateMachine() const { return targetStateMachine.Get(); }

    void SendMessageError() { Send("error"); }
    void ToTitle() { Send("toTitle"); }
    void ToNeedUpdate() { Send("needUpdate"); }

private:
    // A trigger with no target graph (before the start-up graph registered
    // itself, or after it was destroyed) is dropped with a warning.
    void Send(const char* trigger);

    engine::Ref<engine::StateMachine> targetStateMachine;
};

}  // namespace mirova
