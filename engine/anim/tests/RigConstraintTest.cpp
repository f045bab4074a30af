/*
 * Checks three constraints that a RigBuilder on the same object runs each frame. Each test places
 * plain transforms, fills in the constraint's data, adds the builder and steps a frame, which also
 * binds the constraint to the current layout. Sources moved after that are followed relative to
 * the bound state, and changed weights or axis masks take effect in the next frame without binding
 * again.
 */
#include <gtest/gtest.h>

#include "engine/anim/BlendConstraint.h"
#include "engine/anim/MultiParentConstraint.h"
#include "engine/anim/RigBuilder.h"
#include "engine/anim/TwistCorrection.h"
#include "engine/core/Math.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine;

namespace {

class Rigs : public ::testing::Test {
protected:
    engine::testing::HeadlessApp app;
    GameObject* root = GameObject::Create("Rig");
    // The position is set after parenting and is in world space. Without a parent the object goes
    // under the rig root.
    Transform* Make(const char* name, glm::vec3 p, Transform* parent = nullptr) {
        auto* go = GameObject::Create(name, parent ? parent : root->GetTransform());
        go->GetTransform()->SetPosition(p);
        return go->GetTransform();
    }
};

TEST_F(Rigs, BlendFollowsTwoSourcesAndClampsItsWeight) {
    auto* a = Make("A", {0, 0, 0});
    auto* b = Make("B", {2, 0, 0});
    auto* d = Make("D", {5, 5, 5});
    auto* c = root->AddComponent<BlendConstraint>();
    // The values are matched to the struct's fields by position, so reordering those fields
    // changes what this line means.
    c->data = {d, a, b, true, false, 1.5f, 0.5f, false, false};
    auto* rig = root->AddComponent<RigBuilder>();
    app.StepFrames(1);
    EXPECT_NEAR(glm::length(d->Position() - glm::vec3(2, 0, 0)), 0.0f, 1e-5f);  // weight 1.5 acts as 1
    // A quarter of the way from A at x = 0 to B at x = 2 is 0.5.
    c->data.positionWeight = 0.25f;
    app.StepFrames(1);
    EXPECT_NEAR(d->Position().x, 0.5f, 1e-5f);
    rig->weight = 0;
    // With the rig still active this move would take D to -10 + 0.25 * 12 = -7.
    a->SetPosition({-10, 0, 0});
    app.StepFrames(1);
    EXPECT_NEAR(d->Position().x, 0.5f, 1e-5f) << "rig weight 0 leaves the bone alone";
}

TEST_F(Rigs, MultiParentAveragesItsSourcesAndMasksAxes) {
    auto* s1 = Make("S1", {0, 0, 0});
    auto* s2 = Make("S2", {0, 0, 0});
    auto* parent = Make("P", {0, 0, 0});
    auto* d = Make("D", {0, 1, 0}, parent);
    auto* c = root->AddComponent<MultiParentConstraint>();
    c->data.constrainedObject = d;
    c->data.sourceObjects = {{s1, 1}, {s2, 1}};
    root->AddComponent<RigBuilder>();
    app.StepFrames(1);  // binds: offsets (0, 1, 0) from both
    s1->SetPosition({2, 0, 0});
    s2->SetPosition({4, 0, 0});
    // S1 asks for (2, 1, 0) and S2 for (4, 1, 0); equal weights give the mean (3, 1, 0).
    app.StepFrames(1);
    EXPECT_NEAR(glm::length(d->Position() - glm::vec3(3, 1, 0)), 0.0f, 1e-5f);
    c->data.constrainedPositionYAxis = false;
    // If y were still constrained, the mean of 8 and 1 would lift D to 4.5.
    s1->SetPosition({2, 7, 0});
    app.StepFrames(1);
    EXPECT_NEAR(d->LocalPosition().y, 1.0f, 1e-5f) << "y is not constrained";
    // With a total weight of 0 there is no mean to take, so D has to stay where it is even when S2
    // jumps away.
    c->data.sourceObjects[0].weight = 0;
    c->data.sourceObjects[1].weight = 0;
    glm::vec3 before = d->Position();
    s2->SetPosition({40, 0, 0});
    app.StepFrames(1);
    EXPECT_NEAR(glm::length(d->Position() - before), 0.0f, 1e-6f) << "all weights 0: no change";
}

TEST_F(Rigs, TwistTakesAShareOfTheSourceTwist) {
    auto* src = Make("Src", {0, 0, 0});
    auto* n1 = Make("N1", {1, 0, 0});
    auto* n2 = Make("N2", {2, 0, 0});
    auto* c = root->AddComponent<TwistCorrection>();
    c->data.sourceObject = src;
    c->data.twistAxis = TwistAxis::X;
    c->data.twistNodes = {{n1, 0.5f}, {n2, -2.0f}};
    root->AddComponent<RigBuilder>();
    // This frame binds while the source is unturned, so the rotation set below counts in full as a
    // change from rest.
    app.StepFrames(1);
    // 80 degrees of twist about x plus a swing about y that must not pass on.
    src->SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)) *
                          glm::angleAxis(glm::radians(80.0f), glm::vec3(1, 0, 0)));
    app.StepFrames(1);
    glm::vec3 e1 = n1->LocalRotation() * glm::vec3(0, 0, 1);
    // A part of the swing that got through would show up in the y component.
    EXPECT_NEAR(std::fabs(n1->LocalRotation().y), 0.0f, 1e-5f);
    // Half of 80 degrees is 40; the limits rule out both no twist and the full twist.
    EXPECT_GT(AngleBetween(n1->LocalRotation(), glm::quat(1, 0, 0, 0)), 25.0f);
    EXPECT_LT(AngleBetween(n1->LocalRotation(), glm::quat(1, 0, 0, 0)), 55.0f);
    // A positive turn about x takes +z towards -y, so the sign of y gives the sense of the twist.
    EXPECT_LT(e1.y, 0) << "half the twist, same sense as the source";
    glm::vec3 e2 = n2->LocalRotation() * glm::vec3(0, 0, 1);
    EXPECT_GT(e2.y, 0) << "a negative weight twists the other way, at most fully";
}

}  // namespace
