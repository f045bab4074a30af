/*
 * Connects the character list, the costume list, the group toggle and the labels of the selected
 * item in the camera's select menu. Prepare stores the data and fills both lists; after that,
 * selections are observed, and a newly selected character refills the costume list and updates the
 * labels. A group change rebuilds both lists from the stored data, so the data has to be kept for
 * as long as the panel is in use. Child components may be absent, and each step skips those that
 * are.
 */
#include "app/shooting/select/CharacterSelectMenuPanel.h"

#include "app/assets/MakeCharacterIdByPrefs.h"
#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/ICameraCanvas.h"
#include "app/frame/title/ButtonBinding.h"
#include "app/shooting/CameraViewCharacterSelectMenu.h"
#include "app/shooting/select/SelectingItem.h"
#include "app/ui/select/CharacterContentList.h"
#include "app/ui/select/ClothContentList.h"
#include "app/ui/select/GroupToggle.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/rx/EveryValueChanged.h"

namespace mirova {

// Finds the panel through the canvas's select menu and includes inactive objects, so a closed menu
// still gives its panel. Null comes back when the canvas, the menu or the panel is missing.
CharacterSelectMenuPanel* CharacterSelectMenuPanel::Of(ICameraCanvas* canvas) {
    if (!canvas) return nullptr;
    CameraViewCharacterSelectMenu* menu = canvas->GetCameraViewCharacterSelectMenu();
    if (!menu) return nullptr;
    return menu->GetGameObject()->GetComponentInChildren<CharacterSelectMenuPanel>(true);
}

void CharacterSelectMenuPanel::VisitFields(engine::FieldVisitor& v) {
    v.Field("characterContentList", characterContentList);
    v.Field("clothContentList", clothContentList);
    v.Field("groupToggle", groupToggle);
    v.Field("selectingItem", selectingItem);
    v.Field("closeButton", closeButton);
    v.Field("submitButton", submitButton);
    v.Field("selectClothButton", selectClothButton);
    v.Field("selectCharacterButton", selectCharacterButton);
    v.Field("selectMenu", selectMenu);
}

void CharacterSelectMenuPanel::Awake() {
    // Unless the scene names it, the select menu is the one of the canvas the panel was placed in.
    if (!selectMenu)
        selectMenu = engine::Ref<CameraViewCharacterSelectMenu>(
            GetTransform()->Root()->GetGameObject()->GetComponentInChildren<CameraViewCharacterSelectMenu>(
                true));
    if (auto* menu = selectMenu.Get()) {
        engine::Transform* menuTransform = menu->GetGameObject()->GetTransform();
        // The panel has to sit below the menu for Of to find it, since Of searches the menu's
        // children. Passing false keeps the local placement instead of the world position.
        if (GetTransform()->Parent() != menuTransform) GetTransform()->SetParent(menuTransform, false);
    }
    // The handlers hold a reference that is checked on use instead of a bare `this`, so a click
    // after the panel is destroyed does nothing.
    engine::Ref<CharacterSelectMenuPanel> self(this);
    BindButton(closeButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushCloseButton();
    });
    BindButton(submitButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushSubmitButton();
    });
    BindButton(selectClothButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushSelectClothButton();
    });
    BindButton(selectCharacterButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushSelectCharacterButton();
    });
}

void CharacterSelectMenuPanel::Start() {
    auto* toggle = groupToggle.Get();
    if (!toggle) return;
    engine::Ref<CharacterSelectMenuPanel> self(this);
    // The subscription is tied to this component, so it ends with the panel.
    toggle->OnToggleTypeChanged()
        .Subscribe([self](const GroupType& group) {
            if (auto* s = self.Get()) s->OnGroupTypeToggledAction(group);
        })
        .AddTo(this);
}

GroupType CharacterSelectMenuPanel::CurrentGroup() const {
    if (auto* toggle = groupToggle.Get()) return toggle->GetCurrentGroupType();
    return GroupType::InstanceDefault();
}

void CharacterSelectMenuPanel::Prepare(std::shared_ptr<CharacterSelectThumbnailButtonDataList> characterData,
                                       std::shared_ptr<ClothSelectThumbnailButtonDataList> clothData,
                                       const GroupType& group) {
    // The data is stored before the toggle is set at the end. If setting the group raises a
    // change, OnGroupTypeToggledAction already rebuilds from the new data. A null argument clears
    // the stored data but leaves the buttons already shown as they are.
    characterSelectThumbnailButtonDataList = std::move(characterData);
    clothSelectThumbnailButtonDataList = std::move(clothData);
    if (auto* list = characterContentList.Get(); list && characterSelectThumbnailButtonDataList)
        list->GenerateCharactersButton(*characterSelectThumbnailButtonDataList, group, false);
    if (auto* list = clothContentList.Get(); list && clothSelectThumbnailButtonDataList)
        list->Generate(*clothSelectThumbnailButtonDataList, group, false);
    PrepareSelectingItemSubscribe();
    if (auto* toggle = groupToggle.Get()) toggle->SetGroupType(group);
}

void CharacterSelectMenuPanel::PrepareSelectingItemSubscribe() {
    // Earlier observers are dropped first; otherwise each further Prepare would add another pair,
    // and one selection would be handled several times.
    pickSubscriptions.Clear();
    engine::Ref<CharacterSelectMenuPanel> self(this);
    if (auto* list = characterContentList.Get()) {
        engine::Ref<CharacterContentList> source(list);
        // The selection is polled through a checked reference to the list, so a list that has been
        // destroyed reads as no selection.
        auto pick = [source]() -> CharacterContentList::DataPtr {
            auto* l = source.Get();
            return l ? l->GetSelectedCharacterForListView() : nullptr;
        };
        pickSubscriptions.Add(
            engine::ObserveEveryValueChanged(pick, list)
                .Subscribe([self](const CharacterContentList::DataPtr& datum) {
                    auto* s = self.Get();
                    // With nothing selected, the labels and the costumes keep their last content.
                    if (!s || !datum) return;
                    if (auto* labels = s->selectingItem.Get()) labels->UpdateByCharacterData(*datum);
                    const auto& vrmList = CommonDataProvider::Instance().CharactersVrmList;
                    if (!vrmList) return;
                    // Selecting a character leads straight to its costumes: its assets are picked
                    // from the shared list and turned into new costume buttons.
                    s->PrepareClothContentList(
                        CharacterAssets::InstanceByCharacterAndAssetList(datum->GetCharacter(), *vrmList));
                }));
    }
    if (auto* list = clothContentList.Get()) {
        engine::Ref<ClothContentList> source(list);
        auto pick = [source]() -> ClothContentList::DataPtr {
            auto* l = source.Get();
            return l ? l->GetSelectedClothSelectThumbnailButtonData() : nullptr;
        };
        pickSubscriptions.Add(engine::ObserveEveryValueChanged(pick, list)
                                  .Subscribe([self](const ClothContentList::DataPtr& datum) {
                                      auto* s = self.Get();
                                      if (!s || !datum) return;
                                      if (auto* labels = s->selectingItem.Get())
                                          labels->UpdateByClothData(*datum);
                                  }));
    }
}

void CharacterSelectMenuPanel::PrepareClothContentList(
    const std::shared_ptr<CharacterAssets>& characterAssets) {
    auto& hub = CommonDataProvider::Instance();
    // The displayed character's id comes from the stored preferences, not from the selection in
    // this panel, and its costume id is handed to the new button data.
    const auto snapshot = MakeCharacterIdByPrefs::Instance(hub.PrefsDataProvider().DisplayCharacter());
    const auto models =
        PlayerObtainedCharacterAssetForListViews::CreateInstanceForCurrentData(characterAssets);
    auto data = ClothSelectThumbnailButtonDataList::Instance(*models, snapshot.GetCharacterVrmId());
    // A character without costumes gets an empty list rather than keeping another character's.
    if (!data)
        data = std::make_shared<ClothSelectThumbnailButtonDataList>(
            models->GetCharacter(), ClothSelectThumbnailButtonDataList::List{});
    // The costumes go to the panel of the current camera canvas, which may be another instance
    // than this one. This panel is used only when that canvas has none.
    CharacterSelectMenuPanel* target = Of(hub.CurrentCameraCanvas.Get());
    (target ? target : this)->PrepareOnlyCloth(std::move(data));
}

void CharacterSelectMenuPanel::PrepareOnlyCloth(
    std::shared_ptr<ClothSelectThumbnailButtonDataList> clothData) {
    clothSelectThumbnailButtonDataList = std::move(clothData);
    // The current group is applied again, so a change of character keeps the chosen filter. The
    // observers stay valid because they watch the list component and not its data.
    if (auto* list = clothContentList.Get(); list && clothSelectThumbnailButtonDataList)
        list->Generate(*clothSelectThumbnailButtonDataList, CurrentGroup(), false);
}

void CharacterSelectMenuPanel::OnGroupTypeToggledAction(const GroupType& group) {
    // Both lists are rebuilt, including the hidden one, so switching between characters and
    // costumes later shows the right group without another rebuild.
    if (auto* list = characterContentList.Get(); list && characterSelectThumbnailButtonDataList)
        list->GenerateCharactersButton(*characterSelectThumbnailButtonDataList, group, true);
    if (auto* list = clothContentList.Get(); list && clothSelectThumbnailButtonDataList)
        list->Generate(*clothSelectThumbnailButtonDataList, group, true);
    auto* characters = characterContentList.Get();
    // The list that was visible stays visible. When the character list is missing or inactive, the
    // costumes are shown.
    if (characters && characters->IsActive()) {
        ShowCharacterContent();
    } else {
        ShowClothContent();
    }
}

void CharacterSelectMenuPanel::ShowCharacterContent() {
    // Exactly one of the two lists is meant to be visible, so showing one always goes with hiding
    // the other.
    if (auto* l = characterContentList.Get()) l->Show();
    if (auto* l = clothContentList.Get()) l->Hide();
}

void CharacterSelectMenuPanel::ShowClothContent() {
    if (auto* l = characterContentList.Get()) l->Hide();
    if (auto* l = clothContentList.Get()) l->Show();
}

}  // namespace mirova
