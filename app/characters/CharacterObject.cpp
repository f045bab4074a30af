/*
 * Collects a costume model's animator, face meshes, physics parts and outline materials, corrects
 * its materials once, and then keeps the hair outline in step with the model's scale. A model that
 * already has its animator is corrected in Awake; a plain one goes through SetUpModel, which fills
 * in the parts first and calls ApplyModelCorrections last. Both paths meet at the corrected flag,
 * so the work is done one time per component. The corrections write to shared materials, and
 * Update later writes the outline width of the hair material alone.
 */
#include "app/characters/CharacterObject.h"

#include <cmath>
#include <string_view>

#include "app/characters/EyeBlinker.h"
#include "app/characters/LookAtEye.h"
#include "engine/anim/Animator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/vrm/SoftBone.h"
#include "engine/vrm/VrmInstance.h"
#include "engine/vrm/VrmSpringBone.h"
#include "engine/vrm/VrmSpringBoneCollider.h"
#include "engine/vrm/VrmSpringBoneColliderGroup.h"

namespace mirova {

namespace {
// Resolved once, shared by every model.
int OffsetZ() {
    static const int id = engine::Shader::PropertyToID("_Offset_Z");
    return id;
}
int OutlineWidth() {
    static const int id = engine::Shader::PropertyToID("_Outline_Width");
    return id;
}
int RimLightInsideMask() {
    static const int id = engine::Shader::PropertyToID("_RimLight_InsideMask");
    return id;
}
}  // namespace

// baseHairOutlineWidth, currentCollectionScale, modelData and corrected are left out: they are
// runtime values, filled in after the component exists.
void CharacterObject::VisitFields(engine::FieldVisitor& v) {
    v.Field("animator", animator);
    v.Field("faceSkinnedMeshRenderers", faceSkinnedMeshRenderers);
    v.Field("vrmSpringBones", vrmSpringBones);
    v.Field("vrmSpringBoneColliderGroups", vrmSpringBoneColliderGroups);
    v.Field("softBones", softBones);
    v.Field("colliders", colliders);
    v.Field("outlineFaceMat", outlineFaceMat);
    v.Field("outlineHairPonyMat", outlineHairPonyMat);
    v.Field("outlineHairMat", outlineHairMat);
    v.Field("threshold", threshold);
}

void CharacterObject::SetAnimator(engine::Animator* value) { animator = engine::Ref<engine::Animator>(value); }

void CharacterObject::AddFaceSkinnedMeshRenderer(engine::SkinnedMeshRenderer* renderer) {
    faceSkinnedMeshRenderers.emplace_back(renderer);
}
void CharacterObject::SetVRMSpringBones(engine::VrmSpringBone* bone) { vrmSpringBones.emplace_back(bone); }
void CharacterObject::SetVRMSpringBoneColliderGroup(engine::VrmSpringBoneColliderGroup* group) {
    vrmSpringBoneColliderGroups.emplace_back(group);
}
void CharacterObject::SetSoftBones(engine::SoftBone* bone) { softBones.emplace_back(bone); }
void CharacterObject::SetColliders(engine::VrmSpringBoneCollider* collider) { colliders.emplace_back(collider); }

void CharacterObject::Awake() {
    // A model set up in its template arrives with its animator; a plain model
    // is corrected by SetUpModel once its parts are filled in.
    if (animator) ApplyModelCorrections();
}

void CharacterObject::ApplyModelCorrections() {
    // A second pass would register both handlers again and turn the sign of "_Offset_Z" back, so
    // the flag is set before any work starts.
    if (corrected) return;
    corrected = true;
    // With the offset at 0, CollectionShaderOffsetZ passes over these two materials later, as 0
    // lies within its 0.0001 limit.
    for (auto* m : {outlineFaceMat.Get(), outlineHairPonyMat.Get()}) {
        if (m && m->HasProperty(OffsetZ())) m->SetFloat(OffsetZ(), 0);
    }
    // The authored width has to be read before Update first writes to this material, because
    // Update multiplies this base by the scale. Without the property the base stays 0.
    if (auto* hair = outlineHairMat.Get(); hair && hair->HasProperty(OutlineWidth()))
        baseHairOutlineWidth = hair->GetFloat(OutlineWidth());
    // Both handlers must be in the list before CollectionShaderParameters runs, since it calls
    // what it finds there for each material.
    MaterialUpdateEvent.emplace_back(&CharacterObject::CollectionShaderOffsetZ);
    MaterialUpdateEvent.emplace_back(&CharacterObject::CollectionRimLightInsideMask);
    CollectionShaderParameters();
    CollectionSkinMeshRendererSettings();
}

void CharacterObject::CollectionShaderParameters() {
    // Shared materials: the change lands on the material asset, once for
    // every renderer that uses it.
    for (auto* renderer : GetGameObject()->GetComponentsInChildren<engine::Renderer>(false)) {
        for (const auto& material : renderer->SharedMaterials()) {
            auto* m = material.Get();
            // A renderer may have an empty material slot; the handlers are not called for it.
            if (!m) continue;
            for (const auto& handler : MaterialUpdateEvent) handler(m);
        }
    }
}

void CharacterObject::CollectionSkinMeshRendererSettings() {
    for (auto* mesh : GetGameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(false))
        mesh->SetUpdateWhenOffscreen(true);
}

void CharacterObject::CollectionShaderOffsetZ(engine::Material* material) {
    if (!material || !material->HasProperty(OffsetZ())) return;
    const float v = material->GetFloat(OffsetZ());
    // For example, 0.5 becomes -0.5, while 0.00005 counts as zero and is not written.
    if (std::abs(v) > 0.0001f) material->SetFloat(OffsetZ(), -v);
}

void CharacterObject::CollectionRimLightInsideMask(engine::Material* material) {
    if (!material || !material->HasProperty(RimLightInsideMask())) return;
    const float v = material->GetFloat(RimLightInsideMask());
    // A mask of 1.0 becomes 0.999 and is then below the limit, so a later call leaves it alone;
    // 0.8 is never touched.
    if (v >= 1.0f) material->SetFloat(RimLightInsideMask(), v - 0.001f);
}

void CharacterObject::Update() {
    auto* hair = outlineHairMat.Get();
    if (!hair) return;
    // This is the scale in the world, so scaling a parent of the model changes the outline as
    // well.
    const float y = GetTransform()->LossyScale().y;
    // The remembered scale moves only when a width is written, so slow growth adds up until it
    // passes the threshold. With the default 0.001 and a remembered 1.0, a scale of 1.0005 is
    // ignored and 1.002 is applied. The remembered scale starts at 0, so a model of ordinary size
    // gets its width on the first update: a base of 0.2 at scale 1.5 gives 0.3.
    if (std::abs(currentCollectionScale - y) > threshold) {
        currentCollectionScale = y;
        hair->SetFloat(OutlineWidth(), y * baseHairOutlineWidth);
    }
}

namespace {
// Searches inactive objects too and returns the first material with exactly this name. With no
// match the caller's Ref stays empty, and the steps that use that outline material skip it.
engine::Material* FindMaterial(engine::GameObject* model, std::string_view name) {
    for (auto* renderer : model->GetComponentsInChildren<engine::Renderer>(true)) {
        for (const auto& m : renderer->SharedMaterials())
            if (m && m->Name() == name) return m.Get();
    }
    return nullptr;
}

// A missing renderer or mesh gives -1, which callers treat like a shape that was not found.
int ShapeIndex(engine::SkinnedMeshRenderer* r, std::string_view name) {
    auto* mesh = r ? r->SharedMesh() : nullptr;
    return mesh ? mesh->GetBlendShapeIndex(name) : -1;
}

// The face mesh that carries a shape of this name.
engine::SkinnedMeshRenderer* MeshWithShape(const std::vector<engine::SkinnedMeshRenderer*>& meshes,
                                           std::string_view name) {
    for (auto* r : meshes)
        if (ShapeIndex(r, name) >= 0) return r;
    return nullptr;
}

// Names without a shape are dropped, so the result can be shorter than the list of names and a
// position in it does not tell which name it came from.
std::vector<int> Indices(engine::SkinnedMeshRenderer* r, std::initializer_list<std::string_view> names) {
    std::vector<int> out;
    for (auto n : names)
        if (int i = ShapeIndex(r, n); i >= 0) out.push_back(i);
    return out;
}
}  // namespace

CharacterObject* CharacterObject::SetUpModel(engine::GameObject* model) {
    if (!model) return nullptr;
    // Calling this again on the same model returns the first component and adds no second set of
    // parts.
    if (auto* existing = model->GetComponent<CharacterObject>()) return existing;
    auto* object = model->AddComponent<CharacterObject>();
    object->SetAnimator(model->GetComponent<engine::Animator>());

    std::vector<engine::SkinnedMeshRenderer*> faces;
    for (auto* r : model->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
        // Skinned meshes without blend shapes, such as a body with none, cannot show an expression
        // and are not kept as faces.
        if (r->SharedMesh() && r->SharedMesh()->BlendShapeCount() > 0) {
            faces.push_back(r);
            object->AddFaceSkinnedMeshRenderer(r);
        }
    }
    if (auto* instance = model->GetComponent<engine::VrmInstance>()) {
        for (const auto& s : instance->springBones)
            if (s) object->SetVRMSpringBones(s.Get());
        for (const auto& g : instance->colliderGroups)
            if (g) object->SetVRMSpringBoneColliderGroup(g.Get());
    }
    for (auto* s : model->GetComponentsInChildren<engine::SoftBone>(true)) object->SetSoftBones(s);
    for (auto* c : model->GetComponentsInChildren<engine::VrmSpringBoneCollider>(true)) object->SetColliders(c);
    object->outlineFaceMat = engine::Ref<engine::Material>(FindMaterial(model, "Face"));
    object->outlineHairPonyMat = engine::Ref<engine::Material>(FindMaterial(model, "HairPony"));
    object->outlineHairMat = engine::Ref<engine::Material>(FindMaterial(model, "Hair"));

    // Eyes: the blink and look shapes of the VRM expression set.
    EyeBlinker* blinker = nullptr;
    // The first mesh with a "blink" shape supplies all the blinker's indices; expression shapes on
    // another mesh are not looked up. Without such a mesh no EyeBlinker is added and blinker stays
    // null.
    if (auto* face = MeshWithShape(faces, "blink")) {
        blinker = model->AddComponent<EyeBlinker>();
        blinker->faceSkinnedMeshRenderer = engine::Ref<engine::SkinnedMeshRenderer>(face);
        blinker->eyeBlinkBlendShapeIndexList = Indices(face, {"blink"});
        blinker->eyeBlendShapeIndexList = Indices(face, {"happy", "angry", "sad", "relaxed", "surprised"});
        // A wink already closes an eye: no blink over it.
        blinker->closeEyeBlendShapeIndexList = Indices(face, {"blinkLeft", "blinkRight"});
    }
    // "lookUp" alone decides whether a LookAtEye is added. A direction this mesh lacks gets the
    // index -1, and eyeBlinker is empty when there was no blink shape.
    if (auto* face = MeshWithShape(faces, "lookUp")) {
        auto* look = model->AddComponent<LookAtEye>();
        auto* animator = object->GetAnimator();
        look->head = engine::Ref<engine::Transform>(animator ? animator->GetBoneTransform(engine::HumanBodyBones::Head)
                                                             : nullptr);
        look->faceSkinnedMeshRenderer = engine::Ref<engine::SkinnedMeshRenderer>(face);
        look->up.blendShapeIndex = ShapeIndex(face, "lookUp");
        look->down.blendShapeIndex = ShapeIndex(face, "lookDown");
        look->left.blendShapeIndex = ShapeIndex(face, "lookLeft");
        look->right.blendShapeIndex = ShapeIndex(face, "lookRight");
        look->eyeBlinker = engine::Ref<EyeBlinker>(blinker);
    }
    // This has to come last: the corrections read the outline materials assigned above.
    object->ApplyModelCorrections();
    return object;
}

}  // namespace mirova
