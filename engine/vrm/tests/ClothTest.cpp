/*
 * Drives two bone simulations and a ground shadow frame by frame in a headless app and compares
 * world positions around a move. Both simulation tests start from the chain that MakeChain builds,
 * set fields on the component, then call Rebuild before stepping. Limits are loose where motion
 * has to develop and tight where a pose must come back.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/vrm/BoneCloth.h"
#include "engine/vrm/SoftBone.h"

using namespace engine;

namespace {

struct Chain {
    GameObject* root;
    std::vector<Transform*> bones;
};

// A root with a hanging-out chain of three bones along +z.
Chain MakeChain() {
    Chain c;
    c.root = GameObject::Create("Body");
    Transform* parent = c.root->GetTransform();
    for (int i = 0; i < 3; ++i) {
        auto* go = GameObject::Create("Bone" + std::to_string(i), parent);
        // With the root at the origin the bones start at (0, 1, 0), (0, 1, 0.1) and (0, 1, 0.2).
        go->GetTransform()->SetLocalPosition(i == 0 ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 0.1f));
        c.bones.push_back(go->GetTransform());
        parent = go->GetTransform();
    }
    return c;
}

TEST(BoneCloth, TeleportResetPutsTheClothBackAndSettles) {
    engine::testing::HeadlessApp app;
    auto c = MakeChain();
    auto* cloth = c.root->AddComponent<BoneCloth>();
    cloth->rootBones = {c.bones[0]};
    cloth->stiffness = 0;
    cloth->gravityPower = 2;
    cloth->Rebuild();
    EXPECT_EQ(cloth->joints.size(), 3u);
    // Taken before any frame runs, so it is the undisturbed pose that the reset has to restore.
    glm::vec3 restTip = c.bones[2]->Position();
    app.StepFrames(90);
    EXPECT_LT(c.bones[2]->Position().y, restTip.y - 0.05f) << "it hangs under gravity";
    c.root->GetTransform()->SetPosition({5, 0, 0});
    cloth->ResetCloth(ClothResetMode::Teleport, 1.0f);
    EXPECT_NEAR(glm::length(c.bones[2]->Position() - (restTip + glm::vec3(5, 0, 0))), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(cloth->StabilizationLeft(), 1.0f);
    // 30 frames bring the value from 1 to about 0.5; the 40 after them run past its end, where it
    // must stop at exactly 0.
    app.StepFrames(30);
    EXPECT_NEAR(cloth->StabilizationLeft(), 0.5f, 0.02f);
    app.StepFrames(40);
    EXPECT_EQ(cloth->StabilizationLeft(), 0.0f);
}

TEST(SoftBone, ItsSimulationSpaceCarriesItAlong) {
    engine::testing::HeadlessApp app;
    for (bool inSpace : {false, true}) {
        auto c = MakeChain();
        auto* soft = c.root->AddComponent<SoftBone>();
        soft->bones = {c.bones[0]};
        if (inSpace) soft->SetSimulateSpace(c.root->GetTransform());
        soft->Rebuild();
        app.StepFrames(120);
        // Measured from the root, so the root's own 3 m step cancels out and the chain's lag
        // remains.
        glm::vec3 before = c.bones[2]->Position() - c.root->GetTransform()->Position();
        c.root->GetTransform()->SetPosition(c.root->GetTransform()->Position() + glm::vec3(0, 0, 3));
        // Just one frame: with more, the free chain could catch up and hide the difference.
        app.StepFrames(1);
        glm::vec3 after = c.bones[2]->Position() - c.root->GetTransform()->Position();
        if (inSpace)
            EXPECT_NEAR(glm::length(after - before), 0.0f, 1e-3f);
        else
            EXPECT_GT(glm::length(after - before), 0.01f);
        DestroyImmediate(c.root);
    }
}

}  // namespace

#include "engine/render/MeshRenderer.h"
#include "engine/vrm/ProjectedShadow.h"

namespace {

TEST(ProjectedShadow, FollowsItsTargetOnTheGround) {
    engine::testing::HeadlessApp app;
    auto* ground = GameObject::Create("Ground");
    ground->GetTransform()->SetPosition({0, 0.5f, 0});
    auto* shadow = ground->AddComponent<ProjectedShadow>();
    auto* body = GameObject::Create("Body");
    body->GetTransform()->SetPosition({1, 2, 3});
    app.StepFrames(1);
    EXPECT_FALSE(shadow->Disc()->ActiveSelf()) << "no target, no shadow";
    shadow->SetTarget(body->GetTransform());
    app.StepFrames(1);
    ASSERT_TRUE(shadow->Disc()->ActiveSelf());
    glm::vec3 p = shadow->Disc()->GetTransform()->Position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    // The height comes from the ground object, 0.5 plus 0.001, not from the body at y = 2.
    EXPECT_NEAR(p.y, 0.501f, 1e-5f);
    EXPECT_NE(shadow->Disc()->GetComponent<MeshRenderer>(), nullptr);
    body->GetTransform()->SetPosition({-2, 2, 0});
    app.StepFrames(1);
    EXPECT_NEAR(shadow->Disc()->GetTransform()->Position().x, -2.0f, 1e-5f);
}

}  // namespace
