#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace mirova {

// Drives one blend shape of a skinned mesh (a sleeve's shape) from the
// distance between two bones: full when they touch, falling linearly to
// nothing at the maximum distance and beyond.
class Sode_Gravity : public engine::Component {
public:
    engine::Ref<engine::SkinnedMeshRenderer> m_SkinnedMeshRenderer;
    std::string m_BlendShapeKey;
    engine::Ref<engine::Transform> m_Bone1;
    engine::Ref<engine::Transform> m_Bone2;
    float m_Min = 0;
    float m_Max = 0.3f;

    int BlendShapeIndex() const { return m_BlendShapeIndex; }
    // The weight (0 to 100) for a distance between the bones.
    float WeightForDistance(float distance) const;

    void Awake() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    int m_BlendShapeIndex = -1;
};

}  // namespace mirova
