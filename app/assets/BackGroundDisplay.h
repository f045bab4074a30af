#pragma once

#include <functional>

#include "app/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Texture.h"

namespace mirova {

// The background picture behind the character, on the lower canvas. It loads a
// background asset (a texture in its bundle) through AssetLoader and shows it
// on its image; where and how large it sits are the image's own settings.
class BackGroundDisplay : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Image> image;

    // Loads and shows the asset; `completedAction` (when given) runs once it is
    // shown. A failed load sends "error" to the error target and does not call it.
    void MakeByAsset(AssetPtr asset, std::function<void()> completedAction);
    // Shows the whole texture in opaque white.
    void SetTexture(engine::Texture* texture);
    // Sizes the rectangle to the texture's pixels.
    void SetRectTransformSize(engine::Texture* texture);

    // The lower canvas's display: its slot, else the one placed under it; nullptr
    // (with an error logged) when neither is there.
    static BackGroundDisplay* OfLowerCanvas();

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
