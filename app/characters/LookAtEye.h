#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

namespace mirova {

class EyeBlinker;

// Turns the eyes towards a target with four directional blend shapes (up,
// down, left, right), and asks for a blink whenever the target changes.
class LookAtEye : public engine::Component {
public:
    struct EyeSetting {
        int blendShapeIndex = -1;
        // Degrees at which the direction reaches its full weight.
        float range = 30;
        // angle / range, clamped to 0..1, times 100; 0 for a negative angle.
        void UpdateBlendShape(engine::SkinnedMeshRenderer* mesh, float angle) const;
    };

    engine::Ref<engine::Transform> head;
    engine::Ref<engine::SkinnedMeshRenderer> faceSkinnedMeshRenderer;
    EyeSetting up, down, left, right;
    engine::Ref<EyeBlinker> eyeBlinker;

    engine::Transform* GetHead() const { return head.Get(); }
    engine::Transform* GetTarget() const { return target.Get(); }
    const glm::vec3& GetLocalPosition() const { return localPosition; }
    // The eyes follow this transform; none puts them back to neutral.
    void SetTarget(engine::Transform* newTarget);
    // Yaw and pitch in degrees of `t` seen through the columns of `m`.
    static void CalcYawPitch(const glm::mat4& m, const glm::vec3& t, float& yaw, float& pitch);
    void UpdateEye(float yaw, float pitch);

    void VisitFields(engine::FieldVisitor& v) override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> target;
    glm::vec3 localPosition{0.0f};
};

}  // namespace mirova
