#pragma once

#include "app/home/HomeMenuType.h"
#include "engine/fsm/State.h"

namespace engine {
class StateGraph;
}

namespace mirova {

// Base of every home idle listener. Its begin step makes sure the scene-wide
// subscriptions exist (the footer menu and the scene selector's AR and camera
// buttons), made once per scene and kept until the object that carries the
// scene's graph is destroyed, so each press is handled exactly once whichever
// home state is current. Derived listeners call this begin step first, then
// subscribe to their own panel.
class HomeIdleListenerBase : public engine::State {
public:
    static constexpr const char* PUSH_HOME_MENU_TRIGGER = "pushHomeMenu";

    void OnStateBegin() override;

    // A menu other than the current one becomes current and the outermost
    // graph gets "pushHomeMenu"; the current menu again does nothing.
    void PushedHomeMenuButtonTypeAction(const HomeMenuType& type);
    // The outermost graph around `graph`.
    static engine::StateGraph& FindParentNode(engine::StateGraph& graph);
};

}  // namespace mirova
