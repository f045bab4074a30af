/*
 * Turns presses of one button into navigation between the opened drawer and the main screen, and
 * keeps a flag telling which of the two holds. With a mover, a press only asks the navigator; the
 * flag changes when Follow sees a sent event that the mover's lists name. Awake connects both the
 * button and the events.
 */
#include "app/shooting/DrawerMenuSwitch.h"

#include <algorithm>
#include <vector>

#include "app/frame/CommonDataProvider.h"
#include "app/frame/ICameraUiNavigator.h"
#include "app/frame/title/ButtonBinding.h"
#include "app/home/HomeMenuMover.h"
#include "engine/core/FieldVisitor.h"
#include "engine/uinav/UiNavigator.h"

namespace mirova {

void DrawerMenuSwitch::VisitFields(engine::FieldVisitor& v) {
    v.Field("button", button);
    v.Field("drawerMenuMover", drawerMenuMover);
}

void DrawerMenuSwitch::Awake() {
    // The callbacks capture a Ref and look it up on each call, so one that outlives the switch
    // does nothing.
    engine::Ref<DrawerMenuSwitch> self(this);
    BindButton(button, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushSwitchDrawerButton();
    });
    engine::UiNavigator::Current()
        .OnEventSent()
        .Subscribe([self](const std::string& event) {
            if (auto* s = self.Get()) s->Follow(event);
        })
        .AddTo(GetGameObject());
}

void DrawerMenuSwitch::PushSwitchDrawerButton() {
    // With a mover, a second press before its event arrives asks for the same target again, as the
    // flag has not changed yet.
    const bool open = !isDrawerMenuOpen_;
    // Without a mover no event tells the switch what happened, so it keeps its own account.
    if (!drawerMenuMover) isDrawerMenuOpen_ = open;
    SwitchDrawerMenu(open);
}

void DrawerMenuSwitch::SwitchDrawerMenu(bool isDrawerMenuOpen) {
    const auto& navigator = CommonDataProvider::Instance().CurrentCameraUiNavigator;
    if (!navigator) return;
    if (isDrawerMenuOpen) {
        navigator->GotoOpenedDrawerMenu();
    } else {
        navigator->GotoMain();
    }
}

void DrawerMenuSwitch::Follow(const std::string& event) {
    auto* mover = drawerMenuMover.Get();
    if (!mover) return;
    auto names = [&](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), event) != list.end();
    };
    // An event in both lists ends as closed, since the second test runs last; one in neither
    // leaves the flag alone.
    if (names(mover->moveInEvents)) isDrawerMenuOpen_ = true;
    if (names(mover->moveOutEvents)) isDrawerMenuOpen_ = false;
}

}  // namespace mirova
