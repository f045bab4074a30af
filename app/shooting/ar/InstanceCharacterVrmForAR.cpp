/*
 * Starts loading the player's chosen character into the scene's viewport and waits for the load to
 * finish. OnStateBegin picks the costume, subscribes to the viewport and requests the load;
 * LoadCompleted then resets the character's position and moves to the next state.
 */
#include "app/shooting/ar/InstanceCharacterVrmForAR.h"

#include "app/assets/CharactersVrmList.h"
#include "app/characters/CharacterVrm.h"
#include "app/characters/CharacterVrmDisplayBase.h"
#include "app/characters/MakeCharacterByPrefs.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/core/Log.h"

namespace mirova {

void InstanceCharacterVrmForAR::OnStateBegin() {
    auto& hub = CommonDataProvider::Instance();
    auto* display = CharacterVrmDisplayBase::Instance(false);
    if (!display) {
        engine::Log::Error("InstanceCharacterVrmForAR: the scene has no character viewport");
        return;
    }
    AssetPtr costume;
    if (hub.CharactersVrmList)
        costume = MakeCharacterByPrefs::MakeCharacterVrmAsset(hub.PrefsDataProvider().DisplayCharacter(),
                                                              *hub.CharactersVrmList);
    // Subscribes once for each new viewport, because a second subscription on a later visit would
    // run LoadCompleted twice for one load. This comes before the load request, so a load that
    // finishes at once is not missed.
    if (subscribedDisplay_.Get() != display) {
        subscribedDisplay_ = engine::Ref<CharacterVrmDisplayBase>(display);
        engine::Ref<InstanceCharacterVrmForAR> self(this);
        display->OnLoadCompleted()
            .Subscribe([self](const bool&) {
                if (auto* s = self.Get()) s->LoadCompleted();
            })
            .AddTo(GetGameObject());
    }
    display->MakeCharacterVrmByDisplayCharacterVrm(hub.PlayerObtainedCharacterAssetForListViews, costume);
    hub.CurrentCharacterVrmDisplay.Set(display);
}

void InstanceCharacterVrmForAR::LoadCompleted() {
    // A load finished for another visit (or another flow) moves nothing.
    if (!IsInCurrentVisit()) return;
    // The state moves on even when the finished load left no character to place.
    if (auto* display = subscribedDisplay_.Get())
        if (auto* character = display->GetCharacterVrm()) character->InitializePosition();
    TransitionNextState();
}

}  // namespace mirova
