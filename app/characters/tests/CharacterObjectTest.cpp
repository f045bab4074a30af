/*
 * Checks what CharacterObject does to a model's materials and lists. The static corrections are
 * tried on bare materials; the other tests import a sample model and find its Hair, Face and
 * Costume materials by name. Material values are written before SetUpModel, because that call
 * reads and corrects them. The outline test then steps frames, since the outline follows the scale
 * during updates.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/characters/CharacterObject.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/vrm/VrmImporter.h"

using namespace mirova;
namespace fs = std::filesystem;

namespace {

// Returns the first match, or null if no renderer uses that name; empty material slots are
// skipped. The result is the shared material itself, so a value set through it is what
// CharacterObject later reads.
engine::Material* Named(engine::GameObject* model, const std::string& name) {
    for (auto* r : model->GetComponentsInChildren<engine::Renderer>(true))
        for (const auto& m : r->SharedMaterials())
            if (m && m->Name() == name) return m.Get();
    return nullptr;
}

class CharacterObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        model = engine::VrmImporter::LoadFile(fs::path(MIROVA_SAMPLE_CONTENT_DIR) / "Characters" / "vrm_0002_01.vrm");
        hair = Named(model, "Hair");
        face = Named(model, "Face");
        costume = Named(model, "Costume");
        ASSERT_TRUE(hair && face && costume);
    }
    // As a member it is constructed before SetUp runs, so the engine exists when the importer
    // creates the model.
    engine::testing::HeadlessApp app;
    engine::GameObject* model = nullptr;
    engine::Material *hair = nullptr, *face = nullptr, *costume = nullptr;
};

}  // namespace

TEST(CharacterObjectCorrections, OffsetZFlipsBeyondATenThousandthAndRimMaskDropsBelowOne) {
    engine::testing::HeadlessApp app;
    struct Case {
        float offsetZ, offsetAfter, rim, rimAfter;
    };
    // The offset's sign flips only when its magnitude exceeds 0.0001: 0.2 becomes -0.2 and -0.3
    // becomes 0.3, while 0.00005 stays. A rim mask of 1 or more loses 0.001, so 1.5 gives 1.499
    // and exactly 1 gives 0.999.
    for (const Case& k : {Case{0.2f, -0.2f, 1.5f, 1.499f}, Case{-0.3f, 0.3f, 1.0f, 0.999f},
                          Case{0.00005f, 0.00005f, 0.999f, 0.999f}}) {
        engine::Material m;
        m.SetFloat("_Offset_Z", k.offsetZ);
        m.SetFloat("_RimLight_InsideMask", k.rim);
        CharacterObject::CollectionShaderOffsetZ(&m);
        CharacterObject::CollectionRimLightInsideMask(&m);
        EXPECT_FLOAT_EQ(m.GetFloat("_Offset_Z"), k.offsetAfter);
        EXPECT_FLOAT_EQ(m.GetFloat("_RimLight_InsideMask"), k.rimAfter);
    }
    // Without the properties (an unlit material) nothing is written.
    engine::Material plain;
    CharacterObject::CollectionShaderOffsetZ(&plain);
    CharacterObject::CollectionRimLightInsideMask(&plain);
    // Null has no result to check; the call only has to return.
    CharacterObject::CollectionShaderOffsetZ(nullptr);
    EXPECT_FALSE(plain.HasProperty("_Offset_Z"));
    EXPECT_FALSE(plain.HasProperty("_RimLight_InsideMask"));
}

TEST_F(CharacterObjectTest, ModelCorrectionsRunOnceOverTheSharedMaterials) {
    face->SetFloat("_Offset_Z", 0.3f);
    costume->SetFloat("_Offset_Z", 0.2f);
    costume->SetFloat("_RimLight_InsideMask", 1.5f);
    hair->SetFloat("_Outline_Width", 0.4f);
    auto* object = CharacterObject::SetUpModel(model);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->outlineFaceMat.Get(), face);
    EXPECT_EQ(object->outlineHairMat.Get(), hair);
    // The sample model has no such material, and setup must succeed with the slot left null.
    EXPECT_EQ(object->outlineHairPonyMat.Get(), nullptr);
    // The face's offset is zeroed first, so it stays 0.
    EXPECT_FLOAT_EQ(face->GetFloat("_Offset_Z"), 0.0f);
    EXPECT_FLOAT_EQ(costume->GetFloat("_Offset_Z"), -0.2f);
    EXPECT_FLOAT_EQ(costume->GetFloat("_RimLight_InsideMask"), 1.499f);
    EXPECT_FLOAT_EQ(object->baseHairOutlineWidth, 0.4f);
    for (auto* r : model->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        EXPECT_TRUE(r->UpdateWhenOffscreen());
    // Once per model: setting it up again changes nothing.
    EXPECT_EQ(CharacterObject::SetUpModel(model), object);
    // A second pass would turn -0.2 back into 0.2, so the unchanged value shows that the
    // corrections were skipped.
    object->ApplyModelCorrections();
    EXPECT_FLOAT_EQ(costume->GetFloat("_Offset_Z"), -0.2f);
}

TEST_F(CharacterObjectTest, HairOutlineFollowsTheWorldScaleBeyondTheThreshold) {
    // Has to be set before SetUpModel, which stores it as the base width that later scales
    // multiply.
    hair->SetFloat("_Outline_Width", 0.4f);
    auto* object = CharacterObject::SetUpModel(model);
    app.StepFrames(1);
    EXPECT_FLOAT_EQ(hair->GetFloat("_Outline_Width"), 0.4f);
    auto* parent = engine::GameObject::Create("Viewport");
    // With false the model keeps its local transform, so the parent's scale carries through to its
    // world scale: 0.4 * 0.5 gives the 0.2 expected below.
    model->GetTransform()->SetParent(parent->GetTransform(), false);
    parent->GetTransform()->SetLocalScale(glm::vec3(0.5f));
    app.StepFrames(1);
    EXPECT_FLOAT_EQ(hair->GetFloat("_Outline_Width"), 0.2f);
    EXPECT_FLOAT_EQ(object->currentCollectionScale, 0.5f);
    // A change of 0.001 or less is left alone.
    hair->SetFloat("_Outline_Width", 0.123f);
    // The scale moves by only 0.0009, so the marker value 0.123 must survive the frame.
    parent->GetTransform()->SetLocalScale(glm::vec3(0.5009f));
    app.StepFrames(1);
    EXPECT_FLOAT_EQ(hair->GetFloat("_Outline_Width"), 0.123f);
    // The new width comes from the stored base, 0.4 * 0.6 = 0.24, and not from the 0.123 now in
    // the material.
    parent->GetTransform()->SetLocalScale(glm::vec3(0.6f));
    app.StepFrames(1);
    EXPECT_NEAR(hair->GetFloat("_Outline_Width"), 0.24f, 1e-6f);
}

TEST_F(CharacterObjectTest, ListsAppendOneAtATime) {
    auto* object = CharacterObject::SetUpModel(model);
    const size_t springs = object->GetVRMSpringBones().size();
    EXPECT_GT(springs, 0u);
    EXPECT_FALSE(object->GetVRMSpringBoneColliderGroups().empty());
    EXPECT_FALSE(object->GetColliders().empty());
    // The setter takes one bone and appends it. Duplicates aren't filtered: passing the first bone
    // again still makes the list one longer.
    object->SetVRMSpringBones(object->GetVRMSpringBones()[0].Get());
    EXPECT_EQ(object->GetVRMSpringBones().size(), springs + 1);
    EXPECT_EQ(object->GetAnimator(), model->GetComponent<engine::Animator>());
}
