/*
 * Fills the costume or background list from the player's obtained assets and keeps the select
 * button's label in step with the displayed character. PrepareContent follows the toggle,
 * UpdateBackground refreshes the backgrounds whatever side is chosen, and the label runs on its
 * own per-frame watch once it has been set up.
 */
#include "app/home/views/HomeViewCharacters.h"

#include "app/assets/BackGroundPushThumbnailButtonDataList.h"
#include "app/assets/CharacterAssets.h"
#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/characters/ClothPushThumbnailButtonDataList.h"
#include "app/home/views/BindClick.h"
#include "app/ui/select/BackGroundContentList.h"
#include "app/ui/select/ClothContentListForPushThumbnail.h"
#include "app/ui/select/ContentToggle.h"
#include "engine/core/FieldVisitor.h"
#include "engine/rx/EveryValueChanged.h"
#include "engine/ui/Text.h"

namespace mirova {

void HomeViewCharacters::PrepareContent(const PlayerObtainedCharacterAssetForListViews& owned) {
    const auto* toggle = clothAndBgToggle.Get();
    // With no toggle set the panel falls back to the left side, so costumes are generated.
    const ToggleType side = toggle ? toggle->GetToggleType() : ToggleType::Left;
    if (side == ToggleType::Left) {
        if (auto* list = clothContentList.Get())
            list->Generate(*ClothPushThumbnailButtonDataList::Instance(owned));
    } else {
        if (auto* list = backGroundContentList.Get())
            list->Generate(BackGroundPushThumbnailButtonDataList::Instance(owned));
    }
}

// Updates the existing background list through UpdateList instead of generating it again from
// button data.
void HomeViewCharacters::UpdateBackground(const PlayerObtainedCharacterAssetForListViews& owned) {
    if (auto* list = backGroundContentList.Get()) list->UpdateList(owned);
}

void HomeViewCharacters::PrepareCharacterVrmReactiveProperty(const CharacterAssetsProperty& property) {
    engine::Ref<HomeViewCharacters> self(this);
    // The watch keeps this bare address and reads through it later, which is why the property has
    // to outlive the panel.
    const CharacterAssetsProperty* source = &property;
    engine::ObserveEveryValueChanged([source] { return source->Value(); }, this)
        .Subscribe([self](const std::shared_ptr<CharacterAssets>& value) {
            auto* v = self.Get();
            // The panel and the label are looked up on each change, not captured once, so either
            // may be missing by then.
            if (!v) return;
            auto* label = v->showSelectCharacterButtonText.Get();
            if (!label) return;
            // Both the assets and their character may be null. The label is then emptied, so the
            // previous character's name does not linger.
            label->SetText(value && value->GetCharacter() ? value->GetCharacter()->Name() : std::string());
        })
        .AddTo(this);
}

void HomeViewCharacters::Awake() {
    // A click reaches PushSelectCharacterButton, which emits; opening the select panel is left to
    // the subscriber.
    BindClick(selectCharacterButton, this, &HomeViewCharacters::PushSelectCharacterButton);
}

void HomeViewCharacters::VisitFields(engine::FieldVisitor& v) {
    v.Field("clothAndBgToggle", clothAndBgToggle);
    v.Field("clothContentList", clothContentList);
    v.Field("backGroundContentList", backGroundContentList);
    v.Field("showSelectCharacterButtonText", showSelectCharacterButtonText);
    v.Field("selectCharacterButton", selectCharacterButton);
}

}  // namespace mirova
