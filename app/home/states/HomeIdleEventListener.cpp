/*
 * Connects the main panel to one transition and one animation. Begin replaces old subscriptions
 * with new ones; the news button is optional, while a missing main panel ends the setup with a
 * warning. A touch leaves the state as it is and goes to TouchCharacter, which looks the displayed
 * character up at that moment.
 */
#include "app/home/states/HomeIdleEventListener.h"

#include "app/characters/CharacterVrm.h"
#include "app/characters/ICharacterVrmDisplay.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/FollowLink.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewMain.h"
#include "app/home/views/OpenNewsButton.h"
#include "engine/core/Log.h"

namespace mirova {

void HomeIdleEventListener::OnStateBegin() {
    HomeIdleListenerBase::OnStateBegin();
    subscriptions.Clear();
    auto* canvas = HomeCanvas::Instance(false);
    auto* main = canvas ? canvas->GetHomeViewMain() : nullptr;
    if (!main) {
        engine::Log::Warning("{}: the main panel is missing", Label());
        return;
    }
    if (auto* news = main->GetOpenNewsButton())
        subscriptions.Add(
            news->OnNewsButtonChanged().Subscribe(FollowLink(this, &HomeIdleEventListener::newsSelected)));
    subscriptions.Add(
        main->OnCharacterTouchButtonSelected().Subscribe([](const bool&) { TouchCharacter(); }));
}

void HomeIdleEventListener::OnStateEnd() {
    subscriptions.Clear();
}

// Static, so its subscription needs no Ref to the state. With no display, or no character in it,
// the touch does nothing.
void HomeIdleEventListener::TouchCharacter() {
    auto* display = CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Get();
    auto* character = display ? display->GetCharacterVrm() : nullptr;
    if (character && character->IsIdle()) character->PlayTouchAnimation();
}

}  // namespace mirova
