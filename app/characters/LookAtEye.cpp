/*
 * Steers the eyes by weighting four directional blend shapes. LateUpdate takes the target's
 * position into head space, CalcYawPitch turns it into angles, and UpdateEye hands each angle to
 * one shape of an opposing pair and zero to the other. SetTarget changes what is followed and asks
 * the blinker for a blink, which that component may ignore.
 */
#include "app/characters/LookAtEye.h"

#include <algorithm>
#include <cmath>

#include "app/characters/EyeBlinker.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
template <>
struct FieldCodec<mirova::LookAtEye::EyeSetting> {
    static void Read(const nlohmann::json& j, mirova::LookAtEye::EyeSetting& s, FieldVisitor&) {
        // A missing key keeps the value the setting already has.
        if (j.contains("blendShapeIndex")) s.blendShapeIndex = j.at("blendShapeIndex").get<int>();
        if (j.contains("range")) s.range = j.at("range").get<float>();
    }
    static nlohmann::json Write(const mirova::LookAtEye::EyeSetting& s, FieldVisitor&) {
        return {{"blendShapeIndex", s.blendShapeIndex}, {"range", s.range}};
    }
};
}  // namespace engine

namespace mirova {

void LookAtEye::EyeSetting::UpdateBlendShape(engine::SkinnedMeshRenderer* mesh, float angle) const {
    if (!mesh) return;
    float weight = 0;
    // With range 30, an angle of 15 gives 50 and one of 45 is capped at 100.
    if (angle >= 0) weight = (range > 0 ? std::clamp(angle / range, 0.0f, 1.0f) : 1.0f) * 100.0f;
    mesh->SetBlendShapeWeight(blendShapeIndex, weight);
}

void LookAtEye::VisitFields(engine::FieldVisitor& v) {
    v.Field("head", head);
    v.Field("faceSkinnedMeshRenderer", faceSkinnedMeshRenderer);
    v.Field("up", up);
    v.Field("down", down);
    v.Field("left", left);
    v.Field("right", right);
    v.Field("eyeBlinker", eyeBlinker);
}

void LookAtEye::SetTarget(engine::Transform* newTarget) {
    // A destroyed target reads as none, as it does everywhere else.
    if (newTarget == target.Get()) return;
    target = engine::Ref<engine::Transform>(newTarget);
    // LateUpdate does nothing without a target, so neutral has to be set here.
    if (!newTarget) UpdateEye(0, 0);
    if (auto* blinker = eyeBlinker.Get()) blinker->SetRequest(true);
}

void LookAtEye::CalcYawPitch(const glm::mat4& m, const glm::vec3& t, float& yaw, float& pitch) {
    constexpr float kRadToDeg = 57.29578f;
    const glm::vec3 a(m[0]), b(m[1]), c(m[2]);
    // The dot products express t along the columns of m. With the identity, t = (1, 0, 1) gives
    // yaw 45 and pitch 0.
    const float x = glm::dot(a, t), y = glm::dot(b, t), z = glm::dot(c, t);
    yaw = std::atan2(x, z) * kRadToDeg;
    pitch = std::atan2(y, std::sqrt(z * z + x * x)) * kRadToDeg;
}

void LookAtEye::UpdateEye(float yaw, float pitch) {
    auto* mesh = faceSkinnedMeshRenderer.Get();
    if (pitch > 0) {
        up.UpdateBlendShape(mesh, pitch);
        // The opposite shape is zeroed too, or it would keep its weight when the eyes cross the
        // middle.
        down.UpdateBlendShape(mesh, 0);
    } else {
        up.UpdateBlendShape(mesh, 0);
        down.UpdateBlendShape(mesh, -pitch);
    }
    if (yaw > 0) {
        left.UpdateBlendShape(mesh, 0);
        right.UpdateBlendShape(mesh, yaw);
    } else {
        left.UpdateBlendShape(mesh, -yaw);
        right.UpdateBlendShape(mesh, 0);
    }
}

void LookAtEye::LateUpdate() {
    auto* t = target.Get();
    auto* h = head.Get();
    if (!t || !h) return;
    localPosition = h->InverseTransformPoint(t->Position());
    float yaw = 0, pitch = 0;
    // The point is already in head space, so the identity adds no further rotation.
    CalcYawPitch(glm::mat4(1.0f), localPosition, yaw, pitch);
    UpdateEye(yaw, pitch);
}

}  // namespace mirova
