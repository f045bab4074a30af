/*
 * Checks the rotation helpers and the Transform hierarchy built on them. The MathTest cases call
 * free functions and need no app, while the TransformTest cases create GameObjects and so keep a
 * HeadlessApp alive. Results are compared with tolerances through Near and SameRotation, since
 * they come from floating-point rotation. Angles are in degrees.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine;

namespace {

// Compares each component on its own against an absolute tolerance, so one component that is off
// fails the whole vector.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}
// Compares by the angle between the two rotations, not by quaternion components.
bool SameRotation(const glm::quat& a, const glm::quat& b, float degrees = 0.05f) {
    return AngleBetween(a, b) < degrees;
}

TEST(MathTest, EulerRoundTripsInZXYOrder) {
    const glm::vec3 cases[] = {{0, 0, 0},      {30, 0, 0},    {0, 45, 0},     {0, 0, 60},  {10, 20, 30},
                               {-10, 200, 5},  {80, 170, 300}, {359, 1, 181},  {45, 90, 45}};
    for (auto& e : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>{e.x, e.y, e.z}));
        glm::quat q = QuaternionFromEuler(e);
        glm::vec3 back = EulerFromQuaternion(q);
        for (int i = 0; i < 3; ++i) {
            // The result range is [0, 360), so the -10 among the cases cannot come back unchanged.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The angles may differ (several triples name one rotation), the rotation may not.
        EXPECT_TRUE(SameRotation(QuaternionFromEuler(back), q));
    }
}

// Right angles make a wrong order plain: with y before x, (0,0,1) would go to (1,0,0) and x would
// leave it there.
TEST(MathTest, EulerOrderIsZThenXThenY) {
    // Rotating (0,0,1) by z then x then y: z leaves it, x=90 sends it to (0,-1,0), y leaves that.
    glm::vec3 v = QuaternionFromEuler({90, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_TRUE(Near(v, {0, -1, 0}));
    // (1,0,0): z=90 sends it to (0,1,0); x=90 then to (0,0,1); y=90 to (1,0,0).
    glm::vec3 w = QuaternionFromEuler({90, 90, 90}) * glm::vec3(1, 0, 0);
    EXPECT_TRUE(Near(w, {1, 0, 0}));
    // Simple angles come back as they went in.
    EXPECT_TRUE(Near(EulerFromQuaternion(QuaternionFromEuler({10, 20, 30})), {10, 20, 30}));
    // -10 and 350 name the same angle; the one in [0, 360) is returned.
    EXPECT_TRUE(Near(EulerFromQuaternion(QuaternionFromEuler({-10, 0, 0})), {350, 0, 0}));
}

// The cases are a zero forward, a forward along up, a forward against up, and a zero up. In each
// the cross product of the two is zero, so normalising it unguarded would divide by zero and give
// NaN.
TEST(MathTest, LookRotationIsFiniteForDegenerateInput) {
    struct Case {
        glm::vec3 forward, up;
    } cases[] = {{{0, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 1, 0}}, {{0, -1, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 0}}};
    for (auto& c : cases) {
        glm::quat q = LookRotation(c.forward, c.up);
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(q[i]));
        EXPECT_NEAR(glm::length(glm::vec4(q.x, q.y, q.z, q.w)), 1.0f, 1e-4f);
        glm::vec3 f = SafeNormalize(c.forward);
        // A zero forward has no direction to compare, so only the finite and unit-length checks
        // apply to it.
        if (f != glm::vec3(0)) {
            EXPECT_TRUE(Near(q * glm::vec3(0, 0, 1), f));
        }
    }
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity.
    EXPECT_TRUE(SameRotation(LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0)));
    glm::quat q = LookRotation({1, 0, 0});
    EXPECT_TRUE(Near(q * glm::vec3(0, 0, 1), {1, 0, 0}));
    EXPECT_TRUE(Near(q * glm::vec3(0, 1, 0), {0, 1, 0}));
}

TEST(MathTest, NormalisationGuardsZeroLength) {
    // Exact comparison is meant here: the guarded cases give fixed values, zero for a vector and
    // the identity for a quaternion.
    EXPECT_EQ(SafeNormalize(glm::vec3(0)), glm::vec3(0));
    glm::quat q = SafeNormalize(glm::quat(0, 0, 0, 0));
    EXPECT_EQ(q, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(Near(SafeNormalize(glm::vec3(0, 3, 4)), {0, 0.6f, 0.8f}));
}

class TransformTest : public ::testing::Test {
protected:
    engine::testing::HeadlessApp app;
};

TEST_F(TransformTest, WorldFollowsParentChain) {
    auto* parent = GameObject::Create("P")->GetTransform();
    auto* child = GameObject::Create("C", parent)->GetTransform();
    parent->SetLocalPosition({1, 2, 3});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});
    // Child sits 1 forward of the parent, scaled by 2, turned 90 degrees about y: +x.
    EXPECT_TRUE(Near(child->Position(), {3, 2, 3}));
    EXPECT_TRUE(Near(child->LossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(child->Forward(), {1, 0, 0}));
    // TransformPoint takes (1,2,3) to (9,6,1) in world space, and the inverse must bring it back.
    EXPECT_TRUE(Near(child->InverseTransformPoint(child->TransformPoint({1, 2, 3})), {1, 2, 3}));
    // Changing the parent later moves the cached child too.
    parent->SetLocalPosition({0, 0, 0});
    EXPECT_TRUE(Near(child->Position(), {2, 0, 0}));
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
    auto* parent = GameObject::Create("P")->GetTransform();
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 180, 0});
    auto* a = GameObject::Create("A")->GetTransform();
    a->SetPosition({1, 1, 1});
    a->SetParent(parent, true);
    EXPECT_TRUE(Near(a->Position(), {1, 1, 1}));
    // The world offset from the parent is (-9,1,1); undoing the half turn about y flips x and z,
    // giving (9,1,-1).
    EXPECT_TRUE(Near(a->LocalPosition(), {9, 1, -1}));

    auto* b = GameObject::Create("B")->GetTransform();
    b->SetPosition({1, 1, 1});
    b->SetParent(parent, false);
    EXPECT_TRUE(Near(b->LocalPosition(), {1, 1, 1}));
    // Here the local values are kept instead: (1,1,1) turned by 180 is (-1,1,-1), and adding
    // (10,0,0) gives (9,1,-1).
    EXPECT_TRUE(Near(b->Position(), {9, 1, -1}));

    // Detaching with true keeps the world position, so it becomes the local one as well.
    b->SetParent(nullptr, true);
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_TRUE(Near(b->Position(), {9, 1, -1}));
}

TEST_F(TransformTest, SiblingOrder) {
    auto* p = GameObject::Create("P")->GetTransform();
    auto* a = GameObject::Create("A", p)->GetTransform();
    auto* b = GameObject::Create("B", p)->GetTransform();
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    // The order goes from A, B to B, A here, and back to A, B when A is set to index 0.
    b->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), b);
    a->SetSiblingIndex(0);
    EXPECT_EQ(p->GetChild(0), a);
    EXPECT_EQ(p->Find("B"), b);
}

}  // namespace
