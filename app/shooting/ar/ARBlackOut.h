#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "app/shooting/ar/BlackOutUi.h"
#include "app/shooting/ar/CheckAngleForTransform.h"
#include "app/shooting/ar/CheckDistance.h"
#include "app/shooting/ar/CheckDotAngleForTransformPosition.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace mirova {

class FadeUiController;
class PeopleOcclusionPostEffect;

// The AR scene's black-out: after every frame's updates it checks, in this
// order, a camera pointed too far up, a camera too near the character and a
// camera too low against its hips and legs; the first that fires shows its
// warning over a darkened picture and disallows capture.
class ARBlackOut : public BlackOutUi {
public:
    engine::Ref<engine::Image> fadeImage;
    engine::Ref<engine::Text> warningText;
    engine::Ref<engine::CanvasGroup> warningTextGroup;
    float limitAngle = 30.0f;
    std::string limitAngleText = "カメラが上向きすぎます\nカメラをもうすこし下に向けてください";
    float limitRange = 0.3f;
    std::string limitRangeText = "モデルに近づき過ぎています\n後ろにさがってください";
    std::string limitHeightText = "モデルよりカメラ位置が低すぎます\nカメラ位置を高くしてください";
    engine::Ref<engine::Transform> arCameraTransform;
    engine::Ref<PeopleOcclusionPostEffect> peopleOcclusionPostEffect;
    glm::vec4 blcakOutColor{0.0f, 0.0f, 0.0f, 0.98f};
    engine::Ref<FadeUiController> fadeUiController;
    std::unique_ptr<CheckAngleForTransform> checkAngleForTransform;
    std::unique_ptr<CheckDistance> checkDistance;
    std::unique_ptr<CheckDotAngleForTransformPosition> checkDotAngleForTransformPosition;
    bool isActive = true;

    void SetCharacterVrm(CharacterVrm* characterVrm) override;
    // Off: no checks, the overlay fades out, capture stays as last decided.
    void SetActive(bool flag);

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;

private:
    void UpdateAlpha(float value);
};

}  // namespace mirova
