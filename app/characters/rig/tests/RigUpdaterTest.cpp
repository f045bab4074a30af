/*
 * Tests the rig updater and the three constraint kinds it evaluates, first on bare transforms
 * below one rig object, then on a sample model playing a pose. The order of the set-up matters:
 * bones and constraint data come first, because adding the updater runs Awake, which fixes both
 * the list of constraints and the bind pose. Whatever moves after that stands for animation, and
 * the next stepped frame applies the constraints to it.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "app/characters/rig/RigUpdater.h"
#include "app/characters/rig/RigUpdaterFactory.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimResources.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationClipPlayable.h"
#include "engine/anim/Animator.h"
#include "engine/anim/BlendConstraint.h"
#include "engine/anim/MultiParentConstraint.h"
#include "engine/anim/PlayableGraph.h"
#include "engine/anim/TwistCorrection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/vrm/VrmImporter.h"

using namespace mirova;
using engine::Transform;

namespace {

glm::quat AboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
glm::quat AboutY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// The same rotation (either sign of the quaternion).
::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b, float degrees = 0.05f) {
    float angle = engine::AngleBetween(a, b);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}
::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    if (glm::length(a - b) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

// A constraint kind the updaters do not know.
class OtherConstraint : public engine::RigConstraint {
public:
    void Bind() override {}
    void Evaluate(float) override {}
};

class RigUpdaterTest : public ::testing::Test {
protected:
    // The position and rotation are in world space, whatever the parent; without a parent the
    // object goes directly below the rig.
    Transform* Make(const char* name, glm::vec3 p, Transform* parent = nullptr, glm::quat r = {1, 0, 0, 0}) {
        auto* go = engine::GameObject::Create(name, parent ? parent : rig->GetTransform());
        go->GetTransform()->SetPosition(p);
        go->GetTransform()->SetRotation(r);
        return go->GetTransform();
    }
    template <class C>
    C* Constraint() {
        // Placed on the rig object itself, which the updater's search covers as well as the
        // children.
        return rig->AddComponent<C>();
    }
    RigUpdater* Updater(float weight = 1) {
        auto* u = rig->AddComponent<RigUpdater>();
        // Awake has already run at this point. Setting the weight now still works, because the
        // updaters ask their parent for it on each update instead of keeping a copy.
        u->SetWeight(weight);
        return u;
    }

    engine::testing::HeadlessApp app;
    // Declared after the app because members are initialised in order, and this initialiser
    // already creates an object.
    engine::GameObject* rig = engine::GameObject::Create("Rig");
};

TEST_F(RigUpdaterTest, TheFactoryKnowsThreeKindsAndTheRigTakesActiveOnesOnce) {
    // Made while the rig has no constraints, so its own list stays empty and it drives nothing.
    auto* parentOnly = Updater();  // a parent for the factory calls below
    EXPECT_EQ(RigUpdaterFactory::Create(nullptr, parentOnly), nullptr);
    EXPECT_NE(RigUpdaterFactory::Create(Constraint<engine::BlendConstraint>(), parentOnly), nullptr);
    EXPECT_NE(RigUpdaterFactory::Create(Constraint<engine::TwistCorrection>(), parentOnly), nullptr);
    EXPECT_NE(RigUpdaterFactory::Create(Constraint<engine::MultiParentConstraint>(), parentOnly), nullptr);
    EXPECT_EQ(RigUpdaterFactory::Create(Constraint<OtherConstraint>(), parentOnly), nullptr);

    auto* child = engine::GameObject::Create("Child", rig->GetTransform());
    child->AddComponent<engine::BlendConstraint>();
    auto* off = engine::GameObject::Create("Off", rig->GetTransform());
    off->AddComponent<engine::TwistCorrection>();
    off->SetActive(false);
    // Disabled before the updater below is added, since the enabled state is only looked at in
    // Awake.
    child->AddComponent<engine::MultiParentConstraint>()->SetEnabled(false);
    auto* u = Updater();
    EXPECT_EQ(u->UpdaterCount(), 4u) << "three on the rig and the child's blend; the other kind, the inactive "
                                        "and the disabled ones are left out";
    // A list built afresh would now hold 6: the four from before, the reactivated twist correction
    // and the new blend.
    off->SetActive(true);
    rig->AddComponent<engine::BlendConstraint>();
    app.StepFrames(2);
    EXPECT_EQ(u->UpdaterCount(), 4u) << "the list is made once";
}

// The blend's weight acts as 1 above 1; without blend position the position stays.
TEST_F(RigUpdaterTest, BlendFollowsTwoSources) {
    auto* a = Make("A", {0, 0, 0}, nullptr, AboutY(0));
    auto* b = Make("B", {2, 0, 0}, nullptr, AboutY(90));
    auto* d = Make("D", {5, 5, 5});
    auto* c = Constraint<engine::BlendConstraint>();
    // In order: the driven bone, sources A and B, the switches for blending position and rotation,
    // the position and rotation weights, and the two switches for keeping offsets.
    c->data = {d, a, b, true, true, 1.5f, 0.5f, false, false};
    c->weight = 0;  // the constraint's own weight is not read
    auto* u = Updater();
    app.StepFrames(1);
    // The position weight of 1.5 counts as 1, so D lands on B at x = 2 and not beyond it at 3. The
    // rotation weight of 0.5 gives half of B's 90 degrees.
    EXPECT_TRUE(Near(d->Position(), {2, 0, 0}));
    EXPECT_TRUE(SameRotation(d->Rotation(), AboutY(45)));
    c->data.blendPosition = false;
    c->data.rotationWeight = 1;
    // Moved away from the blend's result, so that a position still being written would be noticed.
    d->SetPosition({7, 7, 7});
    app.StepFrames(1);
    EXPECT_TRUE(Near(d->Position(), {7, 7, 7}));
    EXPECT_TRUE(SameRotation(d->Rotation(), AboutY(90)));
    u->SetWeight(0);
    // Source and driven bone are both turned, so an update that still ran would pull D away from
    // its 30 degrees about x.
    b->SetRotation(AboutY(10));
    d->SetRotation(AboutX(30));
    app.StepFrames(1);
    EXPECT_TRUE(SameRotation(d->Rotation(), AboutX(30))) << "a rig weight of 0 leaves the bone alone";
    u->SetWeight(0.5f);
    c->data.blendPosition = true;
    // A position weight of 0 picks A at the origin, so D ends at 4 + (0 - 4) * 0.5 = 2.
    c->data.positionWeight = 0;
    d->SetPosition({4, 0, 0});
    app.StepFrames(1);
    EXPECT_TRUE(Near(d->Position(), {2, 0, 0})) << "half way from its own pose to the blend";
}

// Kept offsets: the driven bone keeps its bind distance and turn to each source.
TEST_F(RigUpdaterTest, BlendKeepsItsBindOffsets) {
    auto* a = Make("A", {0, 0, 0});
    auto* b = Make("B", {2, 0, 0});
    auto* d = Make("D", {1, 1, 0}, nullptr, AboutX(20));
    auto* c = Constraint<engine::BlendConstraint>();
    c->data = {d, a, b, true, true, 0.5f, 0.5f, true, true};
    Updater();
    // At bind D is 1 to the right of A and 1 to the left of B. With equal weights these offsets
    // cancel, which leaves D midway at x = 1, at its bind height of 1 and at the sources' new z of
    // 1.
    a->SetPosition({0, 0, 1});
    b->SetPosition({2, 0, 1});
    a->SetRotation(AboutY(30));
    b->SetRotation(AboutY(30));
    app.StepFrames(1);
    EXPECT_TRUE(Near(d->Position(), {1, 1, 1}));
    // The sources' turn since bind goes in front of the bone's own bind turn; the other way round
    // would be a different rotation.
    EXPECT_TRUE(SameRotation(d->Rotation(), AboutY(30) * AboutX(20)));
}

TEST_F(RigUpdaterTest, MultiParentWithTwoFullSourcesIgnoresTheBonesOwnPose) {
    auto* s1 = Make("S1", {0, 0, 0});
    auto* s2 = Make("S2", {0, 0, 0});
    auto* parent = Make("P", {0, 0, 0});
    // Bound 1 above both sources, which gives an offset of (0, 1, 0) to each.
    auto* d = Make("D", {0, 1, 0}, parent);
    auto* c = Constraint<engine::MultiParentConstraint>();
    c->data.constrainedObject = d;
    c->data.sourceObjects = {{s1, 1}, {s2, 1}};
    Updater();
    // With the offset the two sources ask for (2, 1, 0) and (4, 1, 0). Their weights add up to 2
    // and are evened out to a half each, so D goes to (3, 1, 0).
    s1->SetPosition({2, 0, 0});
    s2->SetPosition({4, 0, 0});
    d->SetLocalPosition({9, 9, 9});  // what the animation left
    app.StepFrames(1);
    EXPECT_TRUE(Near(d->Position(), {3, 1, 0}));
    // Moving the parent must not move the bone in the world, so its local z has to become 0 - 5 =
    // -5.
    parent->SetPosition({0, 0, 5});
    app.StepFrames(1);
    EXPECT_TRUE(Near(d->Position(), {3, 1, 0})) << "the result is written in the parent's space";
    EXPECT_TRUE(Near(d->LocalPosition(), {3, 1, -5}));
}

// One source of weight 0.5: half the source (with its offset), half the bone's own pose.
TEST_F(RigUpdaterTest, MultiParentWithAHalfSourceMixesWithTheBonesPose) {
    auto* s = Make("S", {0, 0, 0});
    auto* d = Make("D", {0, 0, 0});
    auto* c = Constraint<engine::MultiParentConstraint>();
    c->data.constrainedObject = d;
    c->data.sourceObjects = {{s, 0.5f}};
    // Without offsets the source's plain pose counts: x is 0.5 * 2 + 0.5 * 0 = 1, and the turn is
    // half of 90 degrees.
    c->data.maintainPositionOffset = false;
    c->data.maintainRotationOffset = false;
    Updater();
    s->SetPosition({2, 0, 0});
    s->SetRotation(AboutY(90));
    app.StepFrames(1);
    EXPECT_TRUE(Near(d->Position(), {1, 0, 0}));
    EXPECT_TRUE(SameRotation(d->Rotation(), AboutY(45)));
}

TEST_F(RigUpdaterTest, MultiParentWithoutWeightChangesNothing) {
    auto* s1 = Make("S1", {0, 0, 0});
    auto* s2 = Make("S2", {0, 0, 0});
    auto* d = Make("D", {1, 2, 3}, nullptr, AboutX(10));
    auto* c = Constraint<engine::MultiParentConstraint>();
    c->data.constrainedObject = d;
    c->data.sourceObjects = {{s1, 0}, {s2, 0}};
    Updater();
    // Moved after binding, so that a source with any real weight would drag D along.
    s1->SetPosition({5, 5, 5});
    // First no weight at all, then weights so small that their sum of 8e-6 has to leave the bone
    // in place too.
    for (auto weights : {std::pair{0.0f, 0.0f}, std::pair{4e-6f, 4e-6f}}) {
        c->data.sourceObjects[0].weight = weights.first;
        c->data.sourceObjects[1].weight = weights.second;
        app.StepFrames(1);
        EXPECT_TRUE(Near(d->Position(), {1, 2, 3}));
        EXPECT_TRUE(SameRotation(d->Rotation(), AboutX(10), 1e-3f));
    }
}

TEST_F(RigUpdaterTest, MultiParentAxisMasksKeepTheUnconstrainedAxes) {
    auto* s = Make("S", {0, 0, 0});
    auto* d = Make("D", {0, 1, 0});
    auto* c = Constraint<engine::MultiParentConstraint>();
    c->data.constrainedObject = d;
    c->data.sourceObjects = {{s, 1}};
    c->data.maintainPositionOffset = false;
    c->data.maintainRotationOffset = false;
    // Position may follow in x and z only, rotation about y only. The source's height of 7 and its
    // 25 degrees about x must therefore not reach the bone.
    c->data.constrainedPositionYAxis = false;
    c->data.constrainedRotationXAxis = false;
    c->data.constrainedRotationZAxis = false;
    Updater();
    s->SetPosition({3, 7, 4});
    s->SetRotation(AboutY(40) * AboutX(25));
    // Set after binding, so the kept x angle is shown to be the bone's present one and not the one
    // it was bound with.
    d->SetLocalRotation(AboutX(10));
    app.StepFrames(1);
    EXPECT_TRUE(Near(d->LocalPosition(), {3, 1, 4})) << "y is kept";
    const glm::vec3 euler = engine::EulerFromQuaternion(d->LocalRotation());
    EXPECT_NEAR(euler.x, 10, 0.05f) << "x is kept";
    EXPECT_NEAR(euler.y, 40, 0.05f) << "y follows the source";
    // Wraps the angle to lie around zero, so that a z just below a full turn passes: 359.99
    // becomes fmod(539.99, 360) - 180 = -0.01.
    EXPECT_NEAR(std::fmod(euler.z + 180.0f, 360.0f) - 180.0f, 0, 0.05f);
}

// Twist nodes take their share of the source's twist about the axis, from the
// bind pose; beyond plus or minus 1 counts as 1; a node's own bind turn is
// replaced, not kept.
TEST_F(RigUpdaterTest, TwistNodesTakeTheirShare) {
    // Bound with a turn of its own, so the test fails if the twist is measured from zero and not
    // from the bind rotation.
    auto* source = Make("Source", {0, 0, 0}, nullptr, AboutY(15));
    struct Node {
        float weight;
        float expectedDegrees;
    };
    // Each angle is 60 degrees times the weight held to [-1, 1]: 0.5 gives 30, and -2 counts as -1
    // and gives -60.
    const std::vector<Node> nodes = {{0.5f, 30}, {-0.5f, -30}, {1.5f, 60}, {-2, -60}, {0, 0}, {1, 60}};
    auto* c = Constraint<engine::TwistCorrection>();
    c->data.sourceObject = source;
    c->data.twistAxis = engine::TwistAxis::X;
    for (size_t i = 0; i < nodes.size(); ++i)
        c->data.twistNodes.push_back({Make("Node", {0, 0, 0}, nullptr, AboutY(33)), nodes[i].weight});
    Updater();
    // Taking off the bind turn of 15 degrees leaves exactly 60 about x.
    source->SetLocalRotation(AboutY(15) * AboutX(60));
    app.StepFrames(1);
    for (size_t i = 0; i < nodes.size(); ++i)
        EXPECT_TRUE(SameRotation(c->data.twistNodes[i].transform->LocalRotation(),
                                 AboutX(nodes[i].expectedDegrees)))
            << "node " << i << " with weight " << nodes[i].weight;
    // A swing about y on top: full-weight nodes still take only the twist.
    source->SetLocalRotation(AboutY(15) * AboutY(25) * AboutX(60));
    app.StepFrames(1);
    // Starts at 2 to leave out the two half-weight nodes. With a swing the extracted twist is
    // shorter than unit length, so blending half way from identity gives slightly less than half
    // the angle, about 29.6 degrees where 30 would be expected. At full weight the length no
    // longer matters, because the result is normalised.
    for (size_t i = 2; i < nodes.size(); ++i)
        EXPECT_TRUE(SameRotation(c->data.twistNodes[i].transform->LocalRotation(),
                                 AboutX(nodes[i].expectedDegrees)))
            << "node " << i << " with weight " << nodes[i].weight << " and a swing";
}

TEST_F(RigUpdaterTest, TwistWithAHalfRigWeightMixesWithTheBindRotation) {
    auto* source = Make("Source", {0, 0, 0});
    // Bound with a turn about another axis than the twist, so both halves of the mix can be told
    // apart in the result.
    auto* node = Make("Node", {0, 0, 0}, nullptr, AboutX(-20));
    auto* c = Constraint<engine::TwistCorrection>();
    c->data.sourceObject = source;
    c->data.twistAxis = engine::TwistAxis::Z;
    c->data.twistNodes = {{node, 1}};
    auto* u = Updater(0.5f);
    // The source was bound without any turn, so its whole 40 degrees about z count as twist.
    source->SetLocalRotation(glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 0, 1)));
    app.StepFrames(1);
    EXPECT_TRUE(SameRotation(node->LocalRotation(),
                             engine::Nlerp(AboutX(-20), glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 0, 1)),
                                           0.5f)));
    u->SetWeight(-1);
    // Set by hand after the last update: if the updater still wrote to the node, these 5 degrees
    // would be lost.
    node->SetLocalRotation(AboutX(5));
    app.StepFrames(1);
    EXPECT_TRUE(SameRotation(node->LocalRotation(), AboutX(5))) << "a negative rig weight changes nothing";
}

// On a sample model playing a pose: a holder follows the right hand rigidly,
// a pad sits half way between the upper and the lower arm, frame after frame.
TEST(RigUpdaterOnModel, ConstraintsFollowAPose) {
    engine::testing::HeadlessApp app(1.0 / 30.0);
    engine::RegisterAnimResourceLoaders();
    engine::RegisterVrmResourceLoaders();
    engine::Resources::AddRoot(MIROVA_SAMPLE_CONTENT_DIR);
    auto* model = engine::Resources::Load<engine::VrmModelAsset>("Characters/vrm_0005_01.vrm");
    auto* clip = engine::Resources::Load<engine::AnimationClip>("Poses/pose_20002.vrma");
    ASSERT_TRUE(model && clip) << "build the samplecontent target";
    engine::GameObject* body = engine::VrmImporter::Build(model->data);
    auto* animator = body->GetComponent<engine::Animator>();
    Transform* hand = animator->GetBoneTransform(engine::HumanBodyBones::RightHand);
    Transform* upper = animator->GetBoneTransform(engine::HumanBodyBones::LeftUpperArm);
    Transform* lower = animator->GetBoneTransform(engine::HumanBodyBones::LeftLowerArm);

    // The holder hangs below the body and not below the hand, so only the constraint can make it
    // follow the hand.
    auto* holder = engine::GameObject::Create("Holder", body->GetTransform())->GetTransform();
    holder->SetPosition(hand->Position() + glm::vec3(0, 0, 0.1f));
    const engine::Transform* h = hand;
    // The holder's offset in the hand's own frame, worked out here independently of the updater.
    // It has to be read before the pose starts to play.
    const glm::vec3 bindLocal = glm::inverse(h->Rotation()) * (holder->Position() - h->Position());
    const glm::quat bindTurn = glm::inverse(h->Rotation()) * holder->Rotation();
    auto* pad = engine::GameObject::Create("Pad", body->GetTransform())->GetTransform();
    // Both constraints sit on the objects they drive, below the body, where the updater added to
    // the body finds them.
    auto* multi = holder->GetGameObject()->AddComponent<engine::MultiParentConstraint>();
    multi->data.constrainedObject = holder;
    multi->data.sourceObjects = {{hand, 1}};
    auto* blend = pad->GetGameObject()->AddComponent<engine::BlendConstraint>();
    // Only the position is blended, at a half, so the pad should come to the midpoint of the two
    // joints.
    blend->data = {pad, upper, lower, true, false, 0.5f, 0.5f, false, false};
    // Added before the graph plays, so the model's rest pose becomes the bind pose.
    body->AddComponent<RigUpdater>();

    engine::PlayableGraph graph;
    graph.CreateOutput("pose", animator).source = graph.Create<engine::AnimationClipPlayable>(clip);
    graph.Play();
    const glm::vec3 handAtRest = hand->Position();
    app.StepFrames(10);
    // Without this a clip that did not move the hand would let the checks below pass with no
    // constraint at work.
    EXPECT_GT(glm::length(hand->Position() - handAtRest), 0.05f) << "the pose moves the hand";
    // The offset turns with the hand, as it would for an object held rigidly.
    EXPECT_TRUE(Near(holder->Position(), hand->Position() + hand->Rotation() * bindLocal, 1e-4f));
    EXPECT_TRUE(SameRotation(holder->Rotation(), hand->Rotation() * bindTurn, 0.05f));
    EXPECT_TRUE(Near(pad->Position(), (upper->Position() + lower->Position()) * 0.5f, 1e-4f));
}

}  // namespace
