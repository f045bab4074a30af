/*
 * Turns the distance between two bones into a blend shape weight each frame. Awake looks up the
 * shape's index once, so the fields have to be filled in before it runs, while the two limits are
 * read afresh in each update.
 */
#include "app/characters/rig/Sode_Gravity.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"

namespace mirova {

void Sode_Gravity::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_SkinnedMeshRenderer", m_SkinnedMeshRenderer);
    v.Field("m_BlendShapeKey", m_BlendShapeKey);
    v.Field("m_Bone1", m_Bone1);
    v.Field("m_Bone2", m_Bone2);
    v.Field("m_Min", m_Min);
    v.Field("m_Max", m_Max);
}

void Sode_Gravity::Awake() {
    if (!m_SkinnedMeshRenderer || !m_Bone1 || !m_Bone2) {
        engine::Destroy(this);
        return;
    }
    engine::Mesh* mesh = m_SkinnedMeshRenderer->SharedMesh();
    m_BlendShapeIndex = mesh ? mesh->GetBlendShapeIndex(m_BlendShapeKey) : -1;
}

float Sode_Gravity::WeightForDistance(float d) const {
    // Equal limits would divide by zero below.
    if (m_Min == m_Max) return 100;
    const float c = d < m_Min ? m_Min : (d > m_Max ? m_Max : d);
    // With limits 0.1 and 0.3, a distance of 0.2 gives t = 0.5 and a weight of 50.
    const float t = (c - m_Min) / (m_Max - m_Min);
    return t < 0 ? 100 : 100 * (1 - std::min(t, 1.0f));
}

void Sode_Gravity::Update() {
    engine::SkinnedMeshRenderer* mesh = m_SkinnedMeshRenderer.Get();
    engine::Transform *a = m_Bone1.Get(), *b = m_Bone2.Get();
    // A shape the mesh lacks is left alone.
    if (!mesh || !a || !b || m_BlendShapeIndex < 0) return;
    mesh->SetBlendShapeWeight(m_BlendShapeIndex, WeightForDistance(glm::distance(a->Position(), b->Position())));
}

}  // namespace mirova
