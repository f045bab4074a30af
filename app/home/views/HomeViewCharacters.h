#pragma once

#include <memory>

#include "app/home/views/LazySubject.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace mirova {

class BackGroundContentList;
class CharacterAssets;
class ClothContentListForPushThumbnail;
class ContentToggle;
class PlayerObtainedCharacterAssetForListViews;

// The characters panel: the displayed character's costumes or backgrounds
// (by the toggle's side) and the button that opens the character select panel.
class HomeViewCharacters : public engine::Component {
public:
    using CharacterAssetsProperty = engine::ReactiveProperty<std::shared_ptr<CharacterAssets>>;

    engine::Ref<ContentToggle> clothAndBgToggle;
    engine::Ref<ClothContentListForPushThumbnail> clothContentList;
    engine::Ref<BackGroundContentList> backGroundContentList;
    engine::Ref<engine::Text> showSelectCharacterButtonText;
    engine::Ref<engine::Button> selectCharacterButton;

    const engine::Subject<bool>& OnSelectCharacterButtonPushed() {
        return pushSelectCharacterButtonSubject.Get();
    }
    void PushSelectCharacterButton() { pushSelectCharacterButtonSubject.Emit(true); }

    // Rebuilds only the list of the toggle's current side (left costumes, right backgrounds).
    void PrepareContent(const PlayerObtainedCharacterAssetForListViews& playerObtainedAsset);
    void UpdateBackground(const PlayerObtainedCharacterAssetForListViews& playerObtainedAsset);
    // The select button's label follows the displayed character (checked once
    // a frame; the property must outlive the panel).
    void PrepareCharacterVrmReactiveProperty(
        const CharacterAssetsProperty& displayCharacterAssetsReactiveProperty);

    ContentToggle* GetClothAndBgToggle() const { return clothAndBgToggle.Get(); }
    ClothContentListForPushThumbnail* GetClothContentList() const { return clothContentList.Get(); }
    BackGroundContentList* GetBackGroundContentList() const { return backGroundContentList.Get(); }

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    LazySubject<bool> pushSelectCharacterButtonSubject;
};

}  // namespace mirova
