/*
 * Works out how a mesh is bent by bones and blend shapes, and the world box that results. Blend
 * shapes act first, in object space; the skin matrices then take the result straight to world
 * space. The weight list can be shorter or longer than the mesh's shape count, so the loops over
 * it stop at the smaller of the two. The weights version rises on a changed weight, a mesh
 * assignment or a load, which tells a holder of blended vertices that they are stale.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

namespace engine {

void SkinnedMeshRenderer::SetSharedMesh(Mesh* mesh) {
    mesh_ = Ref<Mesh>(mesh);
    // Blended vertices depend on the mesh as much as on the weights, so assigning a mesh counts as
    // a change. The weights themselves stay and apply by index to the new mesh.
    ++weightsVersion_;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
    bones_.clear();
    for (auto* b : bones) bones_.emplace_back(b);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    // The list may not reach every shape of the mesh yet; a weight past its end reads as 0.
    if (index < 0 || index >= static_cast<int>(weights_.size())) return 0.0f;
    return weights_[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    Mesh* mesh = mesh_.Get();
    int count = mesh ? mesh->BlendShapeCount() : 0;
    if (index < 0 || index >= count) {
        if (!warnedIndex_) {
            warnedIndex_ = true;
            Log::Warning("{}: blend shape index {} is not in its mesh ({} shapes)",
                         GetGameObject() ? GetGameObject()->Name() : std::string(), index, count);
        }
        return;
    }
    if (weights_.size() < static_cast<size_t>(count)) weights_.resize(static_cast<size_t>(count), 0.0f);
    float w = std::clamp(weight, 0.0f, 100.0f);
    // Compared after clamping, so setting 150 twice stores 100 once and the second call leaves the
    // version alone.
    if (weights_[static_cast<size_t>(index)] == w) return;
    weights_[static_cast<size_t>(index)] = w;
    ++weightsVersion_;
}

bool SkinnedMeshRenderer::IsSkinned() const {
    Mesh* mesh = mesh_.Get();
    return mesh && !mesh->BoneWeights().empty() && !mesh->BindPoses().empty();
}

void SkinnedMeshRenderer::ComputeSkinMatrices(std::vector<glm::mat4>& out) const {
    Mesh* mesh = mesh_.Get();
    out.clear();
    if (!mesh) return;
    const auto& bind = mesh->BindPoses();
    const glm::mat4& self = GetTransform()->LocalToWorldMatrix();
    out.resize(bind.size());
    for (size_t i = 0; i < bind.size(); ++i) {
        Transform* bone = i < bones_.size() ? bones_[i].Get() : nullptr;
        // The bind pose takes a vertex into the bone's space and the bone's matrix takes it to the
        // world. The fallback leaves the bind pose out because self already maps mesh space to the
        // world. Both results are world space, so a model matrix applied after them must be
        // identity.
        out[i] = bone ? bone->LocalToWorldMatrix() * bind[i] : self;
    }
}

bool SkinnedMeshRenderer::HasActiveBlendShapes() const {
    Mesh* mesh = mesh_.Get();
    if (!mesh) return false;
    size_t n = std::min(weights_.size(), static_cast<size_t>(mesh->BlendShapeCount()));
    for (size_t i = 0; i < n; ++i)
        if (weights_[i] != 0.0f) return true;
    return false;
}

void SkinnedMeshRenderer::ApplyBlendShapes(std::vector<glm::vec3>& positions,
                                           std::vector<glm::vec3>& normals) const {
    Mesh* mesh = mesh_.Get();
    positions.clear();
    normals.clear();
    if (!mesh) return;
    positions = mesh->Vertices();
    normals = mesh->Normals();
    // A mesh with missing normals gets upward ones, so both arrays end with the same length.
    normals.resize(positions.size(), glm::vec3(0, 1, 0));
    size_t n = std::min(weights_.size(), static_cast<size_t>(mesh->BlendShapeCount()));
    for (size_t s = 0; s < n; ++s) {
        // Weights are percentages: 25 adds a quarter of each delta. Shapes add up on the
        // undeformed mesh, so their order does not matter beyond rounding. Normals are not
        // renormalised here; kMeshVertex does that after skinning.
        float w = weights_[s] / 100.0f;
        if (w == 0.0f) continue;
        const BlendShape* shape = mesh->GetBlendShape(static_cast<int>(s));
        for (size_t v = 0; v < positions.size() && v < shape->deltaVertices.size(); ++v)
            positions[v] += shape->deltaVertices[v] * w;
        for (size_t v = 0; v < normals.size() && v < shape->deltaNormals.size(); ++v)
            normals[v] += shape->deltaNormals[v] * w;
    }
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    Mesh* mesh = mesh_.Get();
    if (!mesh) return {GetTransform()->Position(), glm::vec3(0.0f)};
    if (!IsSkinned()) return Renderer::WorldBounds();
    // The bind-pose box moved by every bone: loose, but it holds every pose
    // a vertex can take within its bones' reach.
    std::vector<glm::mat4> skin;
    ComputeSkinMatrices(skin);
    // Starts from a real box, since growing from an empty one at the origin would pull the origin
    // into the result.
    Bounds b = mesh->GetBounds().Transformed(skin.empty() ? GetTransform()->LocalToWorldMatrix() : skin[0]);
    for (auto& m : skin) {
        Bounds e = mesh->GetBounds().Transformed(m);
        b.Encapsulate(e.Min());
        b.Encapsulate(e.Max());
    }
    return b;
}

void SkinnedMeshRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("mesh", mesh_);
    v.Field("bones", bones_);
    v.Field("rootBone", rootBone_);
    v.Field("blendShapeWeights", weights_);
    v.Field("updateWhenOffscreen", updateWhenOffscreen_);
    // Loaded weights bypass SetBlendShapeWeight, so its range and version rules are applied here.
    if (v.Reading()) {
        for (auto& w : weights_) w = std::clamp(w, 0.0f, 100.0f);
        ++weightsVersion_;
    }
}

}  // namespace engine
