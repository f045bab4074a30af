/*
 * Puts a loaded background texture on a UI image. MakeByAsset hands the asset to AssetLoader and
 * returns; the picture arrives later in a callback, which passes it to SetTexture. Changing the
 * rectangle's size is a separate step that the caller has to ask for through SetRectTransformSize.
 */
#include "app/assets/BackGroundDisplay.h"

#include "app/assets/AssetLoader.h"
#include "app/frame/ErrorStateSender.h"
#include "app/ui/CommonLowerLayerCanvas.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"

namespace mirova {

void BackGroundDisplay::VisitFields(engine::FieldVisitor& v) {
    v.Field("rectTransform", rectTransform);
    v.Field("image", image);
}

void BackGroundDisplay::Awake() {
    // Placed without its parts set: the image and rectangle of its own object.
    if (!image) image = engine::Ref<engine::Image>(GetGameObject()->GetComponent<engine::Image>());
    if (!rectTransform)
        rectTransform =
            engine::Ref<engine::RectTransform>(GetGameObject()->GetComponent<engine::RectTransform>());
}

BackGroundDisplay* BackGroundDisplay::OfLowerCanvas() {
    CommonLowerLayerCanvas* canvas = CommonLowerLayerCanvas::Instance(false);
    if (!canvas) {
        engine::Log::Error("there is no lower canvas to show the background on");
        return nullptr;
    }
    // The canvas's own slot wins; the search through its children is only the fallback for a
    // display that was placed but not assigned.
    if (BackGroundDisplay* display = canvas->GetBackGroundDisplay()) return display;
    if (auto* placed = canvas->GetGameObject()->GetComponentInChildren<BackGroundDisplay>()) return placed;
    engine::Log::Error("the lower canvas \"{}\" has no background display",
                       canvas->GetGameObject()->HierarchyPath());
    return nullptr;
}

void BackGroundDisplay::MakeByAsset(AssetPtr asset, std::function<void()> completedAction) {
    // The load may finish after this component is destroyed, so the callback holds a Ref it can
    // test instead of a bare this.
    engine::Ref<BackGroundDisplay> self(this);
    // Copied before the asset is moved into the loader, because the warning in the callback still
    // needs the name.
    const std::string name = asset ? asset->GetAssetName() : std::string();
    AssetLoader::Create()->Load(
        std::move(asset),
        [self, completedAction, name](engine::Object* loaded) {
            // A null object also ends up here as a null texture, so it takes the same error path
            // as an object of another type.
            auto* texture = dynamic_cast<engine::Texture*>(loaded);
            if (!texture) {
                engine::Log::Warning("background \"{}\" is not a picture", name);
                ErrorStateSender::Instance().SendMessageError();
                return;
            }
            if (!self) return;  // the display went with its scene
            self->SetTexture(texture);
            if (completedAction) completedAction();
        },
        [](const AssetLoadException&) { ErrorStateSender::Instance().SendMessageError(); });
}

void BackGroundDisplay::SetTexture(engine::Texture* texture) {
    if (!texture) return;
    engine::Image* target = image.Get();
    if (!target) {
        engine::Log::Warning("the background display on \"{}\" has no image",
                             GetGameObject()->HierarchyPath());
        return;
    }
    // The sprite covers the full texture: a 1920 by 1080 picture gives the rectangle 0, 0, 1920,
    // 1080.
    const engine::Rect whole{0, 0, static_cast<float>(texture->Width()),
                             static_cast<float>(texture->Height())};
    target->SetSprite(engine::Sprite::Create(texture, whole, glm::vec2(0, 0)));
    // Resets any tint or transparency left on the image, which would otherwise colour the new
    // picture.
    target->SetColor(engine::Color{1, 1, 1, 1});
}

void BackGroundDisplay::SetRectTransformSize(engine::Texture* texture) {
    if (!texture || !rectTransform) return;
    rectTransform->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                             static_cast<float>(texture->Width()));
    rectTransform->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                             static_cast<float>(texture->Height()));
}

}  // namespace mirova
