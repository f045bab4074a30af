/*
 * Chooses the background to show from the displayed character's assets, stores it in the hub, and
 * asks the lower canvas to draw it. The move to the next state is made in ResultAction, which the
 * display's callback calls. With no character assets the choice stays null and is still passed on.
 */
#include "app/assets/PrepareBackground.h"

#include "app/assets/BackGroundDisplay.h"
#include "app/assets/CharacterAssets.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorStateSender.h"
#include "engine/core/Log.h"

namespace mirova {

void PrepareBackground::OnStateBegin() {
    auto& hub = CommonDataProvider::Instance();
    AssetPtr background;
    if (const auto& shown = hub.DisplayCharacterAssets(); shown && shown->GetAssets()) {
        auto& stored = hub.PrefsDataProvider().DisplayBackground().BackGroundAssetId();
        background = shown->GetAssets()->FindByPrefsAssetId(stored);
        if (!background) {
            // The stored one is not (or no longer) this character's: its first background instead.
            for (const auto& asset : shown->GetAssets()->GetList()) {
                if (asset && asset->GetAssetType().IsBackGround()) {
                    background = asset;
                    break;
                }
            }
            engine::Log::Warning("the stored background {} is not among the character's assets; showing {}",
                                 stored.GetValue(), background ? background->GetAssetId() : -1);
        }
    }
    hub.SetCurrentBackgroundAsset(background);
    BackGroundDisplay* display = BackGroundDisplay::OfLowerCanvas();
    if (!display) {
        // Without a display there is no callback to wait for, so the error is sent and
        // ResultAction is not reached; the hub already holds the choice.
        ErrorStateSender::Instance().SendMessageError();
        return;
    }
    // The callback may run after this method has returned, so it goes through a Ref and does
    // nothing once that gives null.
    engine::Ref<PrepareBackground> self(this);
    display->MakeByAsset(background, [self] {
        if (auto* s = self.Get()) s->ResultAction();
    });
}

void PrepareBackground::ResultAction() {
    TransitionNextState();
}

}  // namespace mirova
