#pragma once

#include <memory>

#include "app/assets/CharacterAssets.h"
#include "app/assets/GroupType.h"
#include "app/characters/CharacterSelectThumbnailButtonDataList.h"
#include "app/characters/ClothSelectThumbnailButtonDataList.h"
#include "app/frame/title/PushStream.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"

namespace engine {
class Button;
}

namespace mirova {

class CameraViewCharacterSelectMenu;
class CharacterContentList;
class ClothContentList;
class GroupToggle;
class ICameraCanvas;
class SelectingItem;

// What the shooting screens' character select menu shows: the character list of one group (with the
// group toggle and the favourites strip) and the picked character's costume list, taking turns, the
// names of both picks, and the close, submit and list-switch buttons. It lives under the canvas's
// select menu object (the scene may place it anywhere and name that object in `selectMenu`; it moves
// there when it wakes), so the menu's navigation shows and hides it, and the states find it through
// the running canvas.
class CharacterSelectMenuPanel : public engine::Component {
public:
    engine::Ref<CharacterContentList> characterContentList;
    engine::Ref<ClothContentList> clothContentList;
    engine::Ref<GroupToggle> groupToggle;
    engine::Ref<SelectingItem> selectingItem;
    // The layout's buttons, bound to the push operations below.
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> submitButton;
    engine::Ref<engine::Button> selectClothButton;
    engine::Ref<engine::Button> selectCharacterButton;
    // The canvas's select menu object this panel belongs under; unset, the one of its canvas.
    engine::Ref<CameraViewCharacterSelectMenu> selectMenu;

    // The panel of the running shooting scene's canvas (nullptr without one).
    static CharacterSelectMenuPanel* Of(ICameraCanvas* canvas);

    const engine::Subject<bool>& OnCloseButtonChanged() { return pushCloseButtonSubject.Get(); }
    const engine::Subject<bool>& OnSubmitButtonChanged() { return pushSubmitButtonSubject.Get(); }
    const engine::Subject<bool>& OnSelectClothButtonChanged() { return pushSelectClothButtonSubject.Get(); }
    const engine::Subject<bool>& OnSelectCharacterButtonChanged() {
        return pushSelectCharacterButtonSubject.Get();
    }
    void PushCloseButton() { pushCloseButtonSubject.Push(); }
    void PushSubmitButton() { pushSubmitButtonSubject.Push(); }
    void PushSelectClothButton() { pushSelectClothButtonSubject.Push(); }
    void PushSelectCharacterButton() { pushSelectCharacterButtonSubject.Push(); }

    // Fills both lists for the group, makes the labels and the costume list follow the picks, and
    // moves the toggle to the group without raising its change.
    void Prepare(std::shared_ptr<CharacterSelectThumbnailButtonDataList> characterData,
                 std::shared_ptr<ClothSelectThumbnailButtonDataList> clothData, const GroupType& group);
    // Replaces the earlier pair of pick observations by a new one.
    void PrepareSelectingItemSubscribe();
    // Rebuilds the costume list for that character, marking the stored costume of the preferred group
    // when the character has it (else its first costume).
    void PrepareClothContentList(const std::shared_ptr<CharacterAssets>& characterAssets);
    void PrepareOnlyCloth(std::shared_ptr<ClothSelectThumbnailButtonDataList> clothData);
    // Both lists again for the new group; the list that was shown stays shown.
    void OnGroupTypeToggledAction(const GroupType& group);
    void ShowCharacterContent();
    void ShowClothContent();

    CharacterContentList* GetCharacterContentList() const { return characterContentList.Get(); }
    ClothContentList* GetClothContentList() const { return clothContentList.Get(); }
    const std::shared_ptr<CharacterSelectThumbnailButtonDataList>& GetCharacterSelectThumbnailButtonDataList()
        const {
        return characterSelectThumbnailButtonDataList;
    }
    const std::shared_ptr<ClothSelectThumbnailButtonDataList>& GetClothSelectThumbnailButtonDataList() const {
        return clothSelectThumbnailButtonDataList;
    }

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

private:
    GroupType CurrentGroup() const;

    PushStream pushCloseButtonSubject;
    PushStream pushSubmitButtonSubject;
    PushStream pushSelectClothButtonSubject;
    PushStream pushSelectCharacterButtonSubject;
    std::shared_ptr<CharacterSelectThumbnailButtonDataList> characterSelectThumbnailButtonDataList;
    std::shared_ptr<ClothSelectThumbnailButtonDataList> clothSelectThumbnailButtonDataList;
    engine::CompositeDisposable pickSubscriptions;
};

}  // namespace mirova
