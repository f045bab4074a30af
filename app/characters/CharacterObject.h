#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/characters/ModelData.h"
#include "engine/core/Component.h"

namespace engine {
class Animator;
class Material;
class SkinnedMeshRenderer;
class SoftBone;
class VrmSpringBone;
class VrmSpringBoneCollider;
class VrmSpringBoneColliderGroup;
}  // namespace engine

namespace mirova {

// The component on the root of every costume model: its animator, its face
// meshes and physics parts, and the few material corrections made when the
// model is created.
class CharacterObject : public engine::Component {
public:
    using MaterialUpdateEventHandler = std::function<void(engine::Material*)>;

    engine::Animator* GetAnimator() const { return animator.Get(); }
    void SetAnimator(engine::Animator* value);
    const std::vector<engine::Ref<engine::SkinnedMeshRenderer>>& GetFaceSkinnedMeshRenderer() const {
        return faceSkinnedMeshRenderers;
    }
    void AddFaceSkinnedMeshRenderer(engine::SkinnedMeshRenderer* renderer);
    const std::vector<engine::Ref<engine::VrmSpringBone>>& GetVRMSpringBones() const { return vrmSpringBones; }
    const std::vector<engine::Ref<engine::VrmSpringBoneColliderGroup>>& GetVRMSpringBoneColliderGroups() const {
        return vrmSpringBoneColliderGroups;
    }
    const std::vector<engine::Ref<engine::SoftBone>>& GetSoftBones() const { return softBones; }
    const std::vector<engine::Ref<engine::VrmSpringBoneCollider>>& GetColliders() const { return colliders; }
    // Each appends one element.
    void SetVRMSpringBones(engine::VrmSpringBone* bone);
    void SetVRMSpringBoneColliderGroup(engine::VrmSpringBoneColliderGroup* group);
    void SetSoftBones(engine::SoftBone* bone);
    void SetColliders(engine::VrmSpringBoneCollider* collider);

    const std::shared_ptr<const ModelData>& GetModelData() const { return modelData; }
    void SetModelData(std::shared_ptr<const ModelData> value) { modelData = std::move(value); }

    // Raises MaterialUpdateEvent for every shared material of the renderers on
    // active objects of the model.
    void CollectionShaderParameters();
    // Skinned meshes on active objects keep updating their bounds off screen.
    void CollectionSkinMeshRendererSettings();
    // A "_Offset_Z" beyond 0.0001 either way changes sign.
    static void CollectionShaderOffsetZ(engine::Material* material);
    // A "_RimLight_InsideMask" of 1 or more is lowered by 0.001.
    static void CollectionRimLightInsideMask(engine::Material* material);

    // Fills a model that came without its own setup (a plain VRM file): the
    // animator, the face meshes (skinned meshes with blend shapes), the spring
    // bones, collider groups, soft bones and colliders, the outline materials
    // by name ("Face", "HairPony", "Hair"), an EyeBlinker and a LookAtEye.
    static CharacterObject* SetUpModel(engine::GameObject* model);
    // The corrections made once when the model is created (steps of Awake):
    // outline offsets, the hair's authored outline width, the material
    // handlers, then the shared materials and the skinned meshes.
    void ApplyModelCorrections();

    std::vector<MaterialUpdateEventHandler> MaterialUpdateEvent;

    engine::Ref<engine::Material> outlineFaceMat;
    engine::Ref<engine::Material> outlineHairPonyMat;
    engine::Ref<engine::Material> outlineHairMat;
    float baseHairOutlineWidth = 0;
    float currentCollectionScale = 0;
    float threshold = 0.001f;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> faceSkinnedMeshRenderers;
    std::vector<engine::Ref<engine::VrmSpringBone>> vrmSpringBones;
    std::vector<engine::Ref<engine::VrmSpringBoneColliderGroup>> vrmSpringBoneColliderGroups;
    std::vector<engine::Ref<engine::SoftBone>> softBones;
    std::vector<engine::Ref<engine::VrmSpringBoneCollider>> colliders;
    std::shared_ptr<const ModelData> modelData;
    bool corrected = false;
};

}  // namespace mirova
