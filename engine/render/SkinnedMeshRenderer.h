#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a mesh bent by bones and blend shapes. Each vertex follows up to four
// bones: bone i moves it by bones[i]'s world matrix times the mesh's bind pose
// i. A bone that is missing (never set, or destroyed) holds its vertices where
// the renderer's own transform puts them. Blend-shape weights run from 0 to
// 100 (full shape); they are kept per renderer, by the mesh's shape index.
// Without bone weights in the mesh the renderer's transform places it, as a
// MeshRenderer would.
class SkinnedMeshRenderer : public Renderer {
public:
    Mesh* SharedMesh() const { return mesh_.Get(); }
    void SetSharedMesh(Mesh* mesh);
    Mesh* DrawnMesh() const override { return mesh_.Get(); }

    const std::vector<Ref<Transform>>& Bones() const { return bones_; }
    void SetBones(const std::vector<Transform*>& bones);
    Transform* RootBone() const { return rootBone_.Get(); }
    void SetRootBone(Transform* t) { rootBone_ = Ref<Transform>(t); }

    // 0 for an index the mesh does not have.
    float GetBlendShapeWeight(int index) const;
    // Clamped to 0..100. An index the mesh does not have is ignored (and
    // logged once per renderer).
    void SetBlendShapeWeight(int index, float weight);
    // Bumped when a weight changes.
    std::uint64_t WeightsVersion() const { return weightsVersion_; }
    const std::vector<float>& BlendShapeWeights() const { return weights_; }

    // The renderer keeps skinning when off screen (it always does here; the
    // flag is kept for callers that set it).
    bool UpdateWhenOffscreen() const { return updateWhenOffscreen_; }
    void SetUpdateWhenOffscreen(bool on) { updateWhenOffscreen_ = on; }

    // The matrices the vertices are moved by (world space), one per bind pose.
    void ComputeSkinMatrices(std::vector<glm::mat4>& out) const;
    // Mesh has bone weights and bind poses: drawn with skinning.
    bool IsSkinned() const;
    // Positions and normals with the blend shapes applied (object space,
    // before skinning). Mesh vertices when no weight is set.
    void ApplyBlendShapes(std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals) const;
    bool HasActiveBlendShapes() const;

    Bounds WorldBounds() const override;
    void VisitFields(FieldVisitor& v) override;

private:
    Ref<Mesh> mesh_;
    std::vector<Ref<Transform>> bones_;
    Ref<Transform> rootBone_;
    std::vector<float> weights_;
    std::uint64_t weightsVersion_ = 1;
    bool updateWhenOffscreen_ = false;
    bool warnedIndex_ = false;
};

}  // namespace engine
