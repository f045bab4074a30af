#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class FieldVisitor;
class Image;
class Sprite;
class Texture;
}  // namespace engine

namespace mirova {

class ICameraCanvas;

// What the photo and movie preview panels share: the picture, shown at 60 %
// of the screen in each direction whatever the picture's own size.
class CapturePreviewPanel : public engine::Component {
public:
    static constexpr float kPreviewRatio = 0.6f;

    // Set in the scene.
    engine::Ref<engine::Image> previewImage;

    // A sprite over the whole texture, pivot at the lower-left corner.
    void SetPreviewImage(engine::Texture* texture);
    // Sized by the running scene's canvas scale (CurrentCameraCanvas); 1 without one.
    void SetPreviewImage(engine::Sprite* sprite);

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
