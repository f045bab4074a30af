#pragma once

#include <memory>
#include <optional>

#include "app/characters/ISelectThumbnailButtonData.h"
#include "app/ui/select/FavoriteButtonData.h"
#include "app/ui/select/FavoriteSwitchButton.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
class Texture;
class Transform;
}  // namespace engine

namespace mirova {

// A thumbnail button of the character and costume pickers, from the template
// "Common/UI/SelectThumbnailButton": name, thumbnail, selection and
// not-downloaded marks, the group's look, and the favourite switch.
class SelectThumbnailButton : public engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Common/UI/SelectThumbnailButton";

    engine::Ref<engine::Text> contentText;
    engine::Ref<engine::Text> contentTextForBrightune;
    engine::Ref<engine::Image> contentThumbnail;
    engine::Ref<engine::Image> selectedImage;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::GameObject> unDownloadImage;
    engine::Ref<engine::Sprite> backGroundSpriteForBrightune;
    engine::Ref<engine::Sprite> selectedSpriteForVellcast;
    engine::Ref<engine::Sprite> selectedSpriteForBrightune;
    engine::Ref<FavoriteSwitchButton> favoriteSwitchButton;
    engine::Ref<engine::Button> button;
    std::shared_ptr<ISelectThumbnailButtonData> data;

    // A new button under `container`, prepared, with its favourite switch
    // bound; null (with an error) without the template.
    static SelectThumbnailButton* Create(std::shared_ptr<ISelectThumbnailButtonData> datum,
                                         engine::Transform* container, bool needSelectedView);
    void Prepare(std::shared_ptr<ISelectThumbnailButtonData> datum, bool needSelectedView);
    void UpdateData(std::shared_ptr<ISelectThumbnailButtonData> datum) { Prepare(std::move(datum), true); }
    void PushButton();

    const std::shared_ptr<ISelectThumbnailButtonData>& GetData() const { return data; }
    FavoriteSwitchButton* GetFavoriteSwitchButton() const { return favoriteSwitchButton.Get(); }
    bool IsSelectedMarkShown() const;

    // Made on first read; pushes before that emit nothing.
    const engine::Subject<std::shared_ptr<ISelectThumbnailButtonData>>& OnButtonChanged();
    const engine::Subject<FavoriteButtonData>& OnFavoriteButtonChanged();

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void ShowThumbnail(engine::Texture* texture);

    std::optional<engine::Subject<std::shared_ptr<ISelectThumbnailButtonData>>> pushbuttonSubject;
    std::optional<engine::Subject<FavoriteButtonData>> pushFavoriteButtonSubject;
    engine::Ref<engine::Sprite> thumbnailSprite;  // made here from the cached texture
};

}  // namespace mirova
