#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "app/shooting/ar/BlackOutUi.h"
#include "app/shooting/ar/CheckDotAngleForTransformPosition.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace mirova {

class FadeUiController;

// The camera scene's black-out: only the check of a camera too low against
// the character's hips and legs, for models that give its limits; for any
// other model the view switches itself off.
class CameraBlackOut : public BlackOutUi {
public:
    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<engine::Image> fadeImage;
    engine::Ref<engine::Text> warningText;
    engine::Ref<engine::CanvasGroup> warningTextGroup;
    std::string limitHeightText = "モデルよりカメラ位置が低すぎます\nカメラ位置を高くしてください";
    glm::vec4 blcakOutColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Ref<FadeUiController> fadeUiController;
    std::unique_ptr<CheckDotAngleForTransformPosition> checkDotAngleForTransformPosition;

    void SetCharacterVrm(CharacterVrm* characterVrm) override;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;

private:
    void UpdateAlpha(float value);
};

}  // namespace mirova
