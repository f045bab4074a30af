/*
 * Funnels menu presses from the footer and the scene selector into one handler, which stores the
 * new menu and triggers the outermost state graph. The first begin step on an owner makes the
 * subscriptions, and later ones on the same owner return early.
 */
#include "app/home/display/HomeIdleListenerBase.h"

#include "app/home/HomeDataProvider.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeComponentHomeMenu.h"
#include "app/home/views/HomeViewFooter.h"
#include "app/home/views/HomeViewSelectScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fsm/StateGraph.h"

namespace mirova {

namespace {
// The object whose graph holds the scene-wide subscriptions; empty once it is
// destroyed, so the next scene makes them again.
engine::Ref<engine::GameObject> subscribedOwner;
}  // namespace

engine::StateGraph& HomeIdleListenerBase::FindParentNode(engine::StateGraph& graph) {
    engine::StateGraph* node = &graph;
    while (node->Parent()) node = node->Parent();
    return *node;
}

void HomeIdleListenerBase::PushedHomeMenuButtonTypeAction(const HomeMenuType& type) {
    auto& data = HomeDataProvider::Instance();
    if (data.HomeMenuType().IsSame(type)) return;
    // Stored before the trigger is sent, so a state entered because of it already reads the new
    // menu.
    data.SetHomeMenuType(type);
    FindParentNode(Graph()).SendTrigger(PUSH_HOME_MENU_TRIGGER);
}

void HomeIdleListenerBase::OnStateBegin() {
    auto* owner = GetGameObject();
    if (!owner || subscribedOwner.Get() == owner) return;
    auto* canvas = HomeCanvas::Instance(false);
    if (!canvas) {
        engine::Log::Warning("{}: the home canvas is missing, so the footer is not listened to", Label());
        return;
    }
    // Recorded only once the canvas is found; after a missing canvas the next begin step tries
    // again.
    subscribedOwner = engine::Ref<engine::GameObject>(owner);
    // Presses run on whichever listener subscribed first, even while another state is current.
    // That works because the handler climbs from that listener's graph to the outermost one.
    engine::Ref<HomeIdleListenerBase> self(this);
    auto push = [self](const HomeMenuType& type) {
        if (auto* s = self.Get()) s->PushedHomeMenuButtonTypeAction(type);
    };
    if (auto* footer = canvas->GetHomeViewFooter())
        if (auto* menu = footer->GetHomeComponentHomeMenu())
            menu->OnHomeMenuButtonChanged().Subscribe(push).AddTo(owner);
    if (auto* selector = canvas->GetHomeViewSelectScene()) {
        // The selector's bool is ignored; a press simply counts as choosing the matching menu
        // type.
        selector->OnArButtonPushed()
            .Subscribe([push](const bool&) { push(HomeMenuType::InstanceForArScene()); })
            .AddTo(owner);
        selector->OnCameraButtonPushed()
            .Subscribe([push](const bool&) { push(HomeMenuType::InstanceForCameraScene()); })
            .AddTo(owner);
    }
}

}  // namespace mirova
