#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/assets/Asset.h"
#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Texture;
class Transform;
}  // namespace engine

namespace mirova {

// One item of a drawer list: the thumbnail of an owned asset, a mark when the
// character plays it, and its press. Made from the template
// "Common/UI/DrawerMenuCharacterAsset".
//
// Thumbnails common to all characters (poses, motions, the built-in
// backgrounds) stay in the thumbnail cache and are shared; any other
// thumbnail is loaded for the item alone and goes with it.
class DrawerMenuCharacterAsset : public engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Common/UI/DrawerMenuCharacterAsset";

    engine::Ref<engine::Image> thumbnail;
    engine::Ref<engine::GameObject> selectedObject;
    // The template's button, bound to OnClick.
    engine::Ref<engine::Button> button;

    // A new item under `parent` showing the entry (Prepare has run); nullptr
    // (with an error) when the template cannot be made.
    static DrawerMenuCharacterAsset* Create(const PlayerObtainedCharacterAssetForListView& entry,
                                            engine::Transform* parent);
    // Whether a thumbnail is common to all characters (kept by the cache).
    static bool IsCommonAsset(std::string_view name);

    // Asks for the thumbnail and unmarks the item.
    void Prepare();
    void CreateThumbnailSprite(engine::Texture* texture);
    // Marked when the character plays this item: a background by asset id,
    // anything else by item id.
    void UpdateSelected(const Asset& asset);
    void ToSelected();
    void ToUnSelected();
    // A press of an unmarked item publishes its entry.
    void OnClick();
    // Releases the item's own thumbnail and destroys the item's object.
    void Destroy();

    const engine::Subject<PlayerObtainedCharacterAssetForListView>& OnCharacterAssetChanged();
    const PlayerObtainedCharacterAssetForListView& GetCharacterAsset() const { return characterAsset; }
    bool IsSelected() const { return isSelected; }

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    bool OwnsThumbnail() const;

    PlayerObtainedCharacterAssetForListView characterAsset =
        PlayerObtainedCharacterAssetForListView::InstanceEmpty();
    std::optional<engine::Subject<PlayerObtainedCharacterAssetForListView>> pushCharacterAssetSubject;
    bool isSelected = false;
    engine::Ref<engine::Object> madeSprite;
};

}  // namespace mirova
