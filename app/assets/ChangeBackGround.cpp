/*
 * Moves the graph on as soon as the state begins, then hands the picked entry's asset to the lower
 * canvas display.
 */
#include "app/assets/ChangeBackGround.h"

#include "app/assets/BackGroundDisplay.h"
#include "app/frame/ErrorStateSender.h"

namespace mirova {

void ChangeBackGround::OnStateBegin() {
    // Copied before the transition, so the steps after it don't read the slot again.
    const PlayerObtainedCharacterAssetForListView entry = selectedAsset.Get();
    TransitionNextState();
    if (BackGroundDisplay* display = BackGroundDisplay::OfLowerCanvas()) {
        display->MakeByAsset(entry.GetAsset(), nullptr);
    } else {
        ErrorStateSender::Instance().SendMessageError();
    }
}

void ChangeBackGround::ResultAction(const PlayerObtainedCharacterAssetForListView&) {
    TransitionNextState();
}

}  // namespace mirova
