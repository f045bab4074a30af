/*
 * Plays the selected entry on the shown character, either waiting for its completion callback
 * before moving on or, for a performance, moving on at once.
 */
#include "app/shooting/camera/PlayStates.h"

#include "app/characters/FacePlayer.h"
#include "app/shooting/camera/ShootingStateAccess.h"
#include "engine/core/Log.h"

namespace mirova {

void PlayCharacterAssetState::PlayAndWait() {
    CharacterVrm* vrm = CurrentCharacterVrm();
    if (!vrm) {
        engine::Log::Warning("{}: no character is shown", Label());
        // No callback will come without a character, so the state stays here.
        return;
    }
    const PlayerObtainedCharacterAssetForListView entry = selectedAsset.Get();
    // The callback may arrive after this state is destroyed; the Ref then yields null and nothing
    // happens.
    engine::Ref<PlayCharacterAssetState> self(this);
    vrm->PlayByCharacterAsset(entry, [self] {
        if (auto* s = self.Get()) s->TransitionNextState();
    });
}

void PlayFacialForCamera::OnStateBegin() {
    CharacterVrm* vrm = CurrentCharacterVrm();
    FacePlayer* face = vrm ? vrm->GetFacePlayer() : nullptr;
    // A face that cannot play now is skipped, so the graph does not wait on it.
    if (face && !face->CanPlay()) {
        TransitionNextState();
        return;
    }
    PlayAndWait();
}

void PlaySpecialForCamera::OnStateBegin() {
    if (CharacterVrm* vrm = CurrentCharacterVrm()) {
        vrm->PlayByCharacterAsset(selectedAsset.Get(), nullptr);
    } else {
        engine::Log::Warning("{}: no character is shown", Label());
    }
    TransitionNextState();
}

}  // namespace mirova
