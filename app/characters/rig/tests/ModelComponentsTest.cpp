/*
 * Tests four components by setting their fields, stepping whole frames on a headless app and
 * reading the scene back. They are the sleeve's blend shape, the rotation that takes a share of
 * its target's, the steady mover and the look-at. The first test loads a sample model and needs
 * the sample content to be built; the others make their own objects.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "app/characters/rig/InterlookingRotation.h"
#include "app/characters/rig/LookAtFollowTarget.h"
#include "app/characters/rig/Movement.h"
#include "app/characters/rig/Sode_Gravity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/vrm/VrmImporter.h"

using namespace mirova;

namespace {

class ModelComponentsTest : public ::testing::Test {
protected:
    engine::Transform* Make(const char* name, glm::vec3 p = {0, 0, 0}) {
        auto* t = engine::GameObject::Create(name)->GetTransform();
        t->SetPosition(p);
        return t;
    }
    engine::testing::HeadlessApp app{0.25};
};

// The sleeve shape of a sample model's face mesh follows the distance of two
// bones: 100 up to the minimum, falling linearly to 0 at the maximum.
TEST_F(ModelComponentsTest, TheSleeveShapeFollowsTheBoneDistance) {
    engine::RegisterVrmResourceLoaders();
    engine::Resources::AddRoot(MIROVA_SAMPLE_CONTENT_DIR);
    auto* model = engine::Resources::Load<engine::VrmModelAsset>("Characters/vrm_0002_01.vrm");
    ASSERT_NE(model, nullptr) << "build the samplecontent target";
    engine::GameObject* body = engine::VrmImporter::Build(model->data);
    engine::SkinnedMeshRenderer* face = nullptr;
    // There is no break, so if several meshes have the shape the last one is taken.
    for (auto* r : body->GetComponentsInChildren<engine::SkinnedMeshRenderer>())
        if (r->SharedMesh() && r->SharedMesh()->GetBlendShapeIndex("cheek") >= 0) face = r;
    ASSERT_NE(face, nullptr);
    const int index = face->SharedMesh()->GetBlendShapeIndex("cheek");
    engine::Transform* bone1 = Make("Bone1");
    engine::Transform* bone2 = Make("Bone2");

    auto* holder = engine::GameObject::Create("Sleeve");
    holder->SetActive(false);  // fields first, then its creation step
    auto* sleeve = holder->AddComponent<Sode_Gravity>();
    sleeve->m_SkinnedMeshRenderer = face;
    sleeve->m_BlendShapeKey = "cheek";
    sleeve->m_Bone1 = bone1;
    sleeve->m_Bone2 = bone2;
    sleeve->m_Min = 0.1f;
    sleeve->m_Max = 0.3f;
    // Activation runs Awake, which by now finds the renderer and both bones. With any of them
    // empty it would destroy the component.
    holder->SetActive(true);
    EXPECT_EQ(sleeve->BlendShapeIndex(), index);
    // With limits 0.1 and 0.3, the distance 0.05 is held to 0.1 and gives 100, 0.2 lies half way
    // and gives 50, and 0.4 is held to 0.3 and gives 0. The last pair returns to the minimum to
    // show that the weight rises again.
    for (auto [distance, weight] : {std::pair{0.05f, 100.0f}, {0.2f, 50.0f}, {0.4f, 0.0f}, {0.1f, 100.0f}}) {
        bone2->SetPosition({0, 0, distance});
        app.StepFrames(1);
        EXPECT_NEAR(face->GetBlendShapeWeight(index), weight, 1e-3f) << distance;
    }
    // The limits can change after Awake because each update reads them. At 0.7 the bones are far
    // beyond the maximum, so a full weight can only come from the equal-limits case.
    sleeve->m_Max = 0.1f;
    bone2->SetPosition({0, 0, 0.7f});
    app.StepFrames(1);
    EXPECT_NEAR(face->GetBlendShapeWeight(index), 100.0f, 1e-3f) << "minimum equal to maximum: always full";
}

TEST_F(ModelComponentsTest, ASleeveWithoutItsPartsRemovesItselfAndAnUnknownShapeWritesNothing) {
    auto* alone = engine::GameObject::Create("Alone");
    // The object is active, so Awake runs with empty fields and asks for its own removal. The
    // frame stepped next gives that time to take effect.
    alone->AddComponent<Sode_Gravity>();
    app.StepFrames(1);
    EXPECT_EQ(alone->GetComponent<Sode_Gravity>(), nullptr);

    auto* go = engine::GameObject::Create("Unknown");
    go->SetActive(false);
    auto* renderer = go->AddComponent<engine::SkinnedMeshRenderer>();
    // The world takes ownership of the mesh. It has no blend shapes, so the key is not found and
    // the index stays -1.
    auto* mesh = static_cast<engine::Mesh*>(engine::World::Current().AdoptAsset(std::make_unique<engine::Mesh>()));
    renderer->SetSharedMesh(mesh);
    auto* sleeve = go->AddComponent<Sode_Gravity>();
    sleeve->m_SkinnedMeshRenderer = renderer;
    sleeve->m_BlendShapeKey = "none";
    sleeve->m_Bone1 = Make("A");
    sleeve->m_Bone2 = Make("B", {0, 0, 1});
    go->SetActive(true);
    app.StepFrames(1);
    EXPECT_EQ(sleeve->BlendShapeIndex(), -1);
    EXPECT_NE(go->GetComponent<Sode_Gravity>(), nullptr);
    // Either an empty list or a zero will do, as both mean that no weight was written.
    EXPECT_TRUE(renderer->BlendShapeWeights().empty() || renderer->BlendShapeWeights()[0] == 0);
    EXPECT_FALSE(app.Logs().Contains("index")) << "no write to a shape the mesh lacks";
}

TEST_F(ModelComponentsTest, InterlookingRotationFollowsAShareOfItsTarget) {
    engine::Transform* target = Make("Target");
    target->SetLocalRotation(glm::angleAxis(glm::radians(80.0f), glm::vec3(0, 0, 1)));
    auto* follower = engine::GameObject::Create("Follower")->AddComponent<InterlookingRotation>();
    follower->m_Target = target;
    struct Case {
        float ratio;
        float degrees;
    };
    // The target is turned 80 degrees, so a ratio of 0.5 gives 40. Ratios beyond plus or minus 1
    // count as 1 or -1: 2 gives 80 and -3 gives -80.
    for (const Case& c : {Case{0.5f, 40}, Case{-0.5f, -40}, Case{2, 80}, Case{-3, -80}, Case{0, 0}}) {
        follower->m_Ratio = c.ratio;
        app.StepFrames(1);
        EXPECT_LT(engine::AngleBetween(follower->GetTransform()->LocalRotation(),
                                       glm::angleAxis(glm::radians(c.degrees), glm::vec3(0, 0, 1))),
                  0.05f)
            << c.ratio;
    }
}

TEST_F(ModelComponentsTest, MovementAndLookAt) {
    auto* mover = engine::GameObject::Create("Mover")->AddComponent<Movement>();
    // Units per second: after half a second the mover is at (1, 0, -0.5).
    mover->movementVector = {2, 0, -1};
    auto* looker = engine::GameObject::Create("Looker")->AddComponent<LookAtFollowTarget>();
    looker->GetTransform()->SetPosition({0, 1, 10});
    looker->targetTransform = mover->GetTransform();
    app.StepFrames(2);  // two frames of a quarter second
    EXPECT_LT(glm::length(mover->GetTransform()->Position() - glm::vec3(1, 0, -0.5f)), 1e-5f);
    // The point looked at has the looker's own height of 1, not the mover's 0, so the looker stays
    // level. It also uses the mover's position after the second frame, so a looker lagging one
    // frame behind would fail.
    glm::vec3 expected = glm::normalize(glm::vec3(1, 1, -0.5f) - glm::vec3(0, 1, 10));
    EXPECT_LT(glm::length(looker->GetTransform()->Forward() - expected), 1e-4f);
    looker->targetTransform = nullptr;
    app.StepFrames(1);
    EXPECT_LT(glm::length(looker->GetTransform()->Forward() - expected), 1e-4f) << "no target: it stays";
}

}  // namespace
