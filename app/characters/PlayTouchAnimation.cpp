/*
 * Starts the touch clip without waiting for it to end; with no viewport or character the state
 * still moves on at once.
 */
#include "app/characters/PlayTouchAnimation.h"

#include "app/characters/CharacterVrm.h"
#include "app/characters/ICharacterVrmDisplay.h"
#include "app/frame/CommonDataProvider.h"

namespace mirova {

void PlayTouchAnimation::OnStateBegin() {
    if (auto* viewport = CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Get()) {
        if (auto* character = viewport->GetCharacterVrm()) character->PlayTouchAnimation();
    }
    TransitionNextState();
}

}  // namespace mirova
