/*
 * Exercises the prop commands against a test character, display and manager supplied by the
 * fixture. The tests create props through CreateProp, then check parent, placement, layer and list
 * entry, drive the animator, and remove props by id or all together. Destruction takes effect at
 * the end of a frame, so tests step a frame before they expect an object to be gone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <glm/gtc/quaternion.hpp>

#include "PropTestFixture.h"
#include "app/characters/props/CreateProp.h"
#include "app/characters/props/DestroyProp.h"
#include "app/characters/props/PlayAnimation.h"
#include "app/characters/props/PropObject.h"
#include "app/frame/Layer.h"
#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"

using namespace mirova;
using proptest::PropFixture;
using proptest::TestCharacter;

namespace {

// Defaults describe a light stick on bone 18, the right hand, with no offset or rotation and a
// scale of one, so a test spells out only what it is about.
PropData Stick(int id, int bone = 18, bool root = false, glm::vec3 position = {0, 0, 0},
               glm::vec3 rotation = {0, 0, 0}, glm::vec3 scale = {1, 1, 1}, std::string name = "Lightstick") {
    return PropData(id, std::move(name), bone, position.x, position.y, position.z, rotation.x, rotation.y,
                    rotation.z, scale.x, scale.y, scale.z, root);
}

class PropTest : public PropFixture {
protected:
    // AddProp appends, so after a successful Invoke the new prop is the last entry.
    PropObject* Show(const PropData& data) {
        CreateProp::Instance(data, display)->Invoke();
        return manager->GetList().empty() ? nullptr : manager->GetList().back().second.Get();
    }
    // Works on a reference, which turns null once the object is destroyed; a raw pointer could not
    // tell.
    static bool Exists(const engine::Ref<PropObject>& p) { return p.Get() != nullptr; }
};

TEST_F(PropTest, TheManagerRegistersItselfWhenMadeAndSurvivesSceneLoads) {
    EXPECT_EQ(CommonDataProvider::Instance().PropManager.Get(), manager);
    EXPECT_TRUE(manager->GetList().empty());
    std::filesystem::create_directories(temp / "scenes");
    // The next scene has no objects of its own, so whatever is found after the load must have
    // survived it.
    std::ofstream(temp / "scenes" / "Next.json") << R"({"name": "Next", "objects": []})";
    engine::Resources::AddRoot(temp.Path());
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Next"));
    EXPECT_EQ(engine::GameObject::FindObjectOfType<PropManager>(), manager);
    EXPECT_EQ(CommonDataProvider::Instance().PropManager.Get(), manager);
    // Shows that the load really cleared the old scene; without this check the manager's survival
    // would prove little.
    EXPECT_EQ(engine::GameObject::Find("CharacterVrm"), nullptr) << "the scene's own objects went";
}

// A show marker's prop hangs on its bone, placed by the marker, on the
// characters' layer with all its children, and is listed; the command's own
// object is gone by the next frame.
TEST_F(PropTest, APropHangsOnItsBonePlacedByTheMarker) {
    PropObject* prop = Show(Stick(1, 18, false, {0.01f, 0.02f, 0.03f}, {0, 0, 90}, {2, 2, 2}));
    ASSERT_NE(prop, nullptr);
    engine::Transform* t = prop->GetTransform();
    // Bone number 18 is the right hand in the humanoid enum.
    EXPECT_EQ(t->Parent(), Bone(character, engine::HumanBodyBones::RightHand));
    EXPECT_NEAR(glm::length(t->LocalPosition() - glm::vec3(0.01f, 0.02f, 0.03f)), 0.0f, 1e-6f);
    // 90 degrees about z turns x into y.
    EXPECT_NEAR(glm::length(t->LocalRotation() * glm::vec3(1, 0, 0) - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(t->LocalScale(), glm::vec3(2, 2, 2));
    int objects = 0;
    // The flag includes inactive objects; without them the unlit light would be missing from the
    // count of three.
    prop->GetGameObject()->VisitDepthFirst(true, [&](const engine::GameObject& go) {
        EXPECT_EQ(go.Layer(), Layer::LAYER_VRM_DISPLAY) << go.Name();
        ++objects;
        return true;
    });
    EXPECT_EQ(objects, 3) << "the stick, its handle and its (inactive) light";
    EXPECT_EQ(manager->GetProp(1), prop);
    // Still there straight after Invoke, because its destruction is only due at the end of the
    // frame.
    ASSERT_NE(engine::GameObject::Find("CreateProp"), nullptr);
    app.StepFrames(1);
    EXPECT_EQ(engine::GameObject::Find("CreateProp"), nullptr);

    // It goes with the hand.
    engine::Transform* hand = Bone(character, engine::HumanBodyBones::RightHand);
    // A copy taken before the hand moves; the prop's world position must shift by the same 0.5
    // upwards.
    glm::vec3 before = t->Position();
    hand->SetPosition(hand->Position() + glm::vec3(0, 0.5f, 0));
    EXPECT_NEAR(glm::length(t->Position() - before - glm::vec3(0, 0.5f, 0)), 0.0f, 1e-5f);
}

TEST_F(PropTest, FollowingTheRootIgnoresTheBoneAndDefaultScaleIsOne) {
    // Bone 18 is valid here, so only the root flag can explain the prop hanging on the character
    // itself.
    PropObject* prop = Show(Stick(2, 18, true));
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->GetTransform()->Parent(), character->GetTransform());
    EXPECT_EQ(prop->GetTransform()->LocalScale(), glm::vec3(1, 1, 1));
    // The glm constructor takes w first, so this is the identity rotation.
    EXPECT_EQ(prop->GetTransform()->LocalRotation(), glm::quat(1, 0, 0, 0));
}

// A placement block of the running performance for the prop's id wins over the
// marker's placement; a block for another id does not.
TEST_F(PropTest, APerformancePlacementBlockOverridesTheMarker) {
    // The holder sits on the character's root object, where CreateProp looks for it. Its only
    // block is for id 3.
    character->GetGameObject()->AddComponent<proptest::TestParamHolder>()->specialParam = SpecialParam(
        "Special/Performance_40001",
        ParamBlockList({std::make_shared<ParamBlockForPropPosition>(3, glm::vec3(0.1f, 0.2f, 0.3f),
                                                                    glm::vec3(0, 90, 0), glm::vec3(0.5f))}));
    // Marker and block differ in position, rotation and scale, so each check below shows which of
    // the two was used.
    PropObject* placed = Show(Stick(3, 17, false, {1, 1, 1}, {0, 0, 0}, {3, 3, 3}));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetTransform()->Parent(), Bone(character, engine::HumanBodyBones::LeftHand));
    EXPECT_NEAR(glm::length(placed->GetTransform()->LocalPosition() - glm::vec3(0.1f, 0.2f, 0.3f)), 0, 1e-6f);
    // The block's 90 degrees about y turn z into x; the marker's zero rotation would have left z
    // in place.
    EXPECT_NEAR(glm::length(placed->GetTransform()->LocalRotation() * glm::vec3(0, 0, 1) - glm::vec3(1, 0, 0)),
                0, 1e-5f);
    EXPECT_EQ(placed->GetTransform()->LocalScale(), glm::vec3(0.5f));
    // Id 4 has no block, so the marker's position and scale of 3 apply although the holder is
    // still there.
    PropObject* other = Show(Stick(4, 17, false, {1, 1, 1}, {0, 0, 0}, {3, 3, 3}));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetTransform()->LocalPosition(), glm::vec3(1, 1, 1));
    EXPECT_EQ(other->GetTransform()->LocalScale(), glm::vec3(3, 3, 3));
}

// The prop's animator takes the markers' parameters and its controller
// switches the light on.
TEST_F(PropTest, ParametersAnimateTheProp) {
    PropObject* prop = Show(Stick(1));
    ASSERT_NE(prop, nullptr);
    engine::GameObject* light = prop->GetGameObject()->FindChild("Light");
    ASSERT_NE(light, nullptr);
    // Gives the controller time to run with its starting parameters, so the light is seen to be
    // off before anything is set.
    app.StepFrames(2);
    EXPECT_FALSE(light->ActiveSelf());
    PlayAnimation::Instance(prop).Invoke("Lit", true);
    PlayAnimation::Instance(prop).Invoke("Color", 2);
    // The parameter reads back at once, while the light follows only when the controller's state
    // changes on a later frame.
    EXPECT_TRUE(prop->GetAnimator()->GetBool("Lit"));
    EXPECT_EQ(prop->GetAnimator()->GetInteger("Color"), 2);
    EXPECT_TRUE(app.RunUntil([&] { return light->ActiveSelf(); }, 30)) << "the light comes on";
    PlayAnimation::Instance(prop).Invoke("Lit", false);
    EXPECT_TRUE(app.RunUntil([&] { return !light->ActiveSelf(); }, 30)) << "and goes off again";
}

TEST_F(PropTest, TwoPropsWithOneIdReachTheFirstAndADeleteTakesBothOutOfTheList) {
    // The shared id 5 sits on different hands, and id 6 is there to show that other entries are
    // left alone.
    engine::Ref<PropObject> first = Show(Stick(5, 18));
    engine::Ref<PropObject> second = Show(Stick(5, 17));
    engine::Ref<PropObject> kept = Show(Stick(6, 10));
    ASSERT_TRUE(first && second && kept);
    EXPECT_EQ(manager->GetProp(5), first);
    DestroyProp::Instance(5).Invoke();
    EXPECT_EQ(manager->GetProp(5), nullptr);
    EXPECT_EQ(manager->GetProp(6), kept);
    // Both entries of id 5 have left the list, though only one object is due for destruction.
    ASSERT_EQ(manager->GetList().size(), 1u);
    app.StepFrames(1);
    EXPECT_FALSE(Exists(first));
    EXPECT_TRUE(Exists(second)) << "only the first one's object is destroyed";
    EXPECT_TRUE(Exists(kept));
    DestroyProp::Instance(42).Invoke();  // no such prop: nothing happens
    EXPECT_EQ(manager->GetList().size(), 1u);
}

TEST_F(PropTest, ClearDestroysEveryPropAndSkipsThoseAlreadyGone) {
    TestCharacter* other = MakeCharacter("Other");
    // Each prop hangs on the character shown when it is made, so switching the display puts this
    // one on the other character.
    display->shown = other;
    engine::Ref<PropObject> onOther = Show(Stick(1, 18));
    display->shown = character;
    engine::Ref<PropObject> a = Show(Stick(2, 17));
    engine::Ref<PropObject> b = Show(Stick(3, 10, true));
    ASSERT_TRUE(onOther && a && b);
    // The prop is a child of that character's hand. Its list entry remains with a dead reference,
    // which Clear has to skip.
    engine::DestroyImmediate(other->GetGameObject());  // its prop goes with it
    EXPECT_EQ(manager->GetProp(1), nullptr);
    manager->Clear();
    for (int id : {1, 2, 3}) EXPECT_EQ(manager->GetProp(id), nullptr) << id;
    EXPECT_TRUE(manager->GetList().empty());
    // Clear empties the list at once, but the objects need the end of the frame to go.
    app.StepFrames(1);
    EXPECT_FALSE(Exists(a));
    EXPECT_FALSE(Exists(b));
    PropObject* again = Show(Stick(2));
    EXPECT_EQ(manager->GetProp(2), again) << "the list takes new props after a clear";
}

// What cannot be made is not made: the command logs why and its object goes.
TEST_F(PropTest, PropsThatCannotBeMadeAreSkipped) {
    struct Case {
        PropData data;
        bool characterShown;
        std::string log;
    };
    // The cases stop Invoke at different points: the first two at the template, the bone numbers
    // 99 and -1 at the parent transform, and the last before either is looked up.
    const std::vector<Case> cases = {
        {Stick(1, 18, false, {}, {}, {1, 1, 1}, "NoSuchProp"), true, "no prop template"},
        {Stick(1, 18, false, {}, {}, {1, 1, 1}, "../../Characters/vrm_0002_01"), true, "is refused"},
        {Stick(1, 99), true, "has no bone 99"},
        {Stick(1, -1), true, "has no bone -1"},
        {Stick(1), false, "no character is shown"},
    };
    for (const auto& c : cases) {
        display->shown = c.characterShown ? character : nullptr;
        CreateProp::Instance(c.data, display)->Invoke();
        // No case gets as far as AddProp, so the list must stay empty through the whole loop.
        EXPECT_TRUE(manager->GetList().empty()) << c.log;
        EXPECT_TRUE(app.Logs().Contains(c.log)) << c.log;
        // One frame lets the command's own object go, which has to happen on the failing paths
        // too.
        app.StepFrames(1);
        EXPECT_EQ(engine::GameObject::Find("CreateProp"), nullptr) << c.log;
    }
    // Searches inactive objects as well, so a prop left hanging on the character without a list
    // entry would be found.
    EXPECT_TRUE(character->GetGameObject()->GetComponentsInChildren<PropObject>(true).empty());
}

}  // namespace
