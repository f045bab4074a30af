/*
 * Turns input on the characters panel into transitions, two of which carry a picked asset. Begin
 * clears old subscriptions, then finds the panel and subscribes; the toggle and the two lists are
 * optional, so a panel without one of them still serves the rest. A tap in a list goes through
 * PickCloth or PickBackground, which write the output slots first and follow their link last.
 */
#include "app/home/states/HomeCharactersIdleEventListener.h"

#include "app/assets/BackGroundPushThumbnailButtonData.h"
#include "app/assets/CharacterAssets.h"
#include "app/characters/ClothPushThumbnailButtonData.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/FollowLink.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewCharacters.h"
#include "app/ui/select/BackGroundContentList.h"
#include "app/ui/select/ClothContentListForPushThumbnail.h"
#include "app/ui/select/ContentToggle.h"
#include "engine/core/Log.h"

namespace mirova {

void HomeCharactersIdleEventListener::OnStateBegin() {
    HomeIdleListenerBase::OnStateBegin();
    subscriptions.Clear();
    auto* canvas = HomeCanvas::Instance(false);
    auto* panel = canvas ? canvas->GetHomeViewCharacters() : nullptr;
    if (!panel) {
        engine::Log::Warning("{}: the characters panel is missing", Label());
        return;
    }
    using L = HomeCharactersIdleEventListener;
    engine::Ref<L> self(this);
    subscriptions.Add(
        panel->OnSelectCharacterButtonPushed().Subscribe(FollowLink(this, &L::showSelectCharacters)));
    if (auto* toggle = panel->GetClothAndBgToggle())
        subscriptions.Add(
            toggle->OnToggleTypeChanged().Subscribe(FollowLink(this, &L::pushBgAndCharacterToggle)));
    // An entry without data is dropped in the handler and one with a null asset in PickCloth, so
    // neither leaves the state.
    if (auto* cloths = panel->GetClothContentList())
        subscriptions.Add(cloths->OnClothButtonPushed().Subscribe(
            [self](const std::shared_ptr<ClothPushThumbnailButtonData>& d) {
                if (auto* s = self.Get(); s && d) s->PickCloth(d->GetAsset());
            }));
    if (auto* backgrounds = panel->GetBackGroundContentList())
        subscriptions.Add(backgrounds->OnBackGroundButtonPushed().Subscribe(
            [self](const std::shared_ptr<BackGroundPushThumbnailButtonData>& d) {
                if (auto* s = self.Get(); s && d) s->PickBackground(d->GetAsset());
            }));
}

void HomeCharactersIdleEventListener::OnStateEnd() {
    subscriptions.Clear();
}

void HomeCharactersIdleEventListener::PickCloth(const AssetPtr& costume) {
    if (!costume) return;
    const auto& shown = CommonDataProvider::Instance().DisplayCharacterAssets();
    selectedAsset.Set(costume);
    // With no character on display the slot is set to null, not left alone, so a character from an
    // earlier tap is not paired with this costume. The transition still happens.
    selectedCharacter.Set(shown ? shown->GetCharacter() : nullptr);
    Transition(clothSelected);
}

void HomeCharactersIdleEventListener::PickBackground(const AssetPtr& background) {
    if (!background) return;
    // Only the asset is written: selectedCharacter keeps its former value and says nothing about a
    // background pick.
    selectedAsset.Set(background);
    Transition(bgSelected);
}

}  // namespace mirova
