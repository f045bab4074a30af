/*
 * Builds the list models for the displayed character when the state begins. The preferred costume
 * is picked from the stored choice, the models are put into the data hub and then checked, and the
 * state moves on whatever the check says.
 */
#include "app/assets/GeneratePlayerObtainedCharacterAsset.h"

#include <memory>

#include "app/assets/CharacterAssets.h"
#include "app/assets/CharactersVrmList.h"
#include "app/assets/MakeCharacterIdByPrefs.h"
#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorStateSender.h"
#include "engine/core/Log.h"

namespace mirova {

AssetPtr GeneratePlayerObtainedCharacterAsset::PreferredCostume(DisplayCharacter& prefs,
                                                                const CharactersVrmList* vrmList) {
    if (!vrmList) return nullptr;
    const MakeCharacterIdByPrefs ids = MakeCharacterIdByPrefs::Instance(prefs);
    // The costumes are looked up by character first, so a stored costume id belonging to another
    // character is not found and the fallback below applies.
    const auto costumes = vrmList->GetCharacterVrmListByCharacterId(ids.GetCharacterId());
    if (!costumes || costumes->GetList().empty()) return nullptr;
    for (const auto& costume : costumes->GetList()) {
        if (costume && costume->GetAssetId() == ids.GetCharacterVrmId()) return costume;
    }
    // The list is not empty here, but its first entry may be null, as the loop allows for.
    return costumes->GetList().front();
}

void GeneratePlayerObtainedCharacterAsset::OnStateBegin() {
    auto& hub = CommonDataProvider::Instance();
    auto& display = hub.PrefsDataProvider().DisplayCharacter();
    const AssetPtr costume = PreferredCostume(display, hub.CharactersVrmList.get());
    // Without the displayed character's assets the models are empty and fail their check below.
    const std::shared_ptr<CharacterAssets> shown =
        hub.DisplayCharacterAssets() ? hub.DisplayCharacterAssets() : CharacterAssets::InstanceDefault();
    auto models = std::make_shared<PlayerObtainedCharacterAssetForListViews>(
        *shown, hub.CurrentBackgroundAsset(), costume);
    // Published before the check, so later states find these models in the hub even when the check
    // fails.
    hub.PlayerObtainedCharacterAssetForListViews = models;
    if (!models->VerifyList()) {
        engine::Log::Warning(
            "the displayed character has no facial expression or no pose; its choice is reset");
        display.SetInitialValue(true);
        ErrorStateSender::Instance().SendMessageError();
    }
    TransitionNextState();
}

}  // namespace mirova
