/*
 * Checks that scenes and templates build the right objects and that references between them point
 * where they should. The fixture's app reads its content from the test data directory, and SetUp
 * registers the two component classes by name before a test loads anything. Pointer carries the
 * references and plain values under test, while Survivor marks its object to outlive a scene
 * switch. Loading, instantiating and copying are then judged by following Pointer's references and
 * looking up objects by name or path.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine;

namespace {

// Covers four kinds of field: a reference to an object, a reference to a component, a string and a
// list. The tests read these members directly after a load or a copy.
class Pointer : public Component {
public:
    Ref<GameObject> target;
    Ref<Pointer> targetComponent;
    std::string label;
    std::vector<float> weights;
    // A field left out here is not offered to the visitor. The name strings are separate from the
    // member names, so renaming a member does not change them.
    void VisitFields(FieldVisitor& v) override {
        v.Field("target", target);
        v.Field("targetComponent", targetComponent);
        v.Field("label", label);
        v.Field("weights", weights);
    }
};

class Survivor : public Component {
public:
    // Runs on the object's own Awake, so the mark is set before a later scene switch decides what
    // to destroy.
    void Awake() override { DontDestroyOnLoad(GetGameObject()); }
};

const std::string kContent = std::string(MIROVA_TEST_DATA_DIR) + "/content";

class SceneTest : public ::testing::Test {
protected:
    // Runs before every test, so the same names are registered again each time within one process.
    void SetUp() override {
        ComponentRegistry::Register<Pointer>("Pointer");
        ComponentRegistry::Register<Survivor>("Survivor");
    }
    engine::testing::HeadlessApp app{1.0 / 60.0, kContent};
};

TEST_F(SceneTest, LoadsObjectsReferencesAndExtraData) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    auto* level = GameObject::Find("Level");
    ASSERT_NE(level, nullptr);
    auto* p = level->GetComponent<Pointer>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->label, "first");
    ASSERT_TRUE(p->target);
    EXPECT_EQ(p->target->Name(), "Box");
    EXPECT_EQ(p->target->Layer(), 3);
    EXPECT_EQ(p->target->Tag(), "Prop");
    // Scene data beyond the objects stays readable through Data().
    EXPECT_EQ(SceneManager::ActiveScene().Data()["navigation"]["note"], "extra data for modules");
}

TEST_F(SceneTest, SceneSwitchKeepsSurvivorsAndDestroysTheRest) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    // Refs are used here because the switch may destroy the objects: a Ref can then be tested for
    // being empty, which a raw pointer cannot.
    Ref<GameObject> keeper(GameObject::Find("Keeper"));
    Ref<GameObject> level(GameObject::Find("Level"));
    int loaded = 0;
    SceneManager::AddSceneLoadedListener([&](Scene& s) {
        EXPECT_EQ(s.Name(), "Second");
        ++loaded;
    });
    // Only asks for the switch, unlike LoadSceneNow. The old level is still alive on the next
    // line, and the one stepped frame carries the switch out and calls the listener once.
    SceneManager::LoadScene("Second");
    EXPECT_TRUE(level) << "the switch waits for the end of the frame";
    app.StepFrames(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(level);
    EXPECT_NE(GameObject::Find("Fresh"), nullptr);
}

// A scene that fails to load must leave the active one whole, so both failures return false while
// the level's Ref and the active name stay as they were.
TEST_F(SceneTest, BadSceneIsRefusedAndTheRunningSceneStays) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    Ref<GameObject> level(GameObject::Find("Level"));
    EXPECT_FALSE(SceneManager::LoadSceneNow("Broken"));
    EXPECT_FALSE(SceneManager::LoadSceneNow("Missing"));
    EXPECT_TRUE(level);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
    // The counts of exactly one also catch an error that is logged twice.
    EXPECT_EQ(app.Logs().Count(LogLevel::Error, "unknown component class \"NoSuchComponent\""), 1);
    EXPECT_EQ(app.Logs().Count(LogLevel::Error, "scenes/Broken.json: X"), 1);
}

// Two copies are needed: with one, a reference into a shared object could not be told from a
// reference into the copy itself.
TEST_F(SceneTest, TemplateInstantiatedTwiceHasReferencesInsideEachCopy) {
    auto* tmpl = Resources::Load<Template>("templates/Card");
    ASSERT_NE(tmpl, nullptr);
    auto* a = Instantiate(*tmpl);
    auto* b = Instantiate(*tmpl);
    ASSERT_NE(a, b);
    for (auto* copy : {a, b}) {
        auto* p = copy->GetComponent<Pointer>();
        auto* body = copy->FindByPath("Body");
        auto* icon = copy->FindByPath("Body/Icon");
        ASSERT_TRUE(p && body && icon);
        EXPECT_EQ(p->target.Get(), icon);
        EXPECT_EQ(p->targetComponent.Get(), body->GetComponent<Pointer>());
        EXPECT_EQ(body->GetComponent<Pointer>()->target.Get(), copy) << "a reference back to the root";
        EXPECT_EQ(p->weights, (std::vector<float>{1.5f, 2.5f}));
        // The icon is inactive, yet FindByPath above found it.
        EXPECT_FALSE(icon->ActiveSelf());
        EXPECT_NEAR(copy->GetTransform()->Position().y, 2.0f, 1e-5f);
        EXPECT_NEAR(copy->GetTransform()->LocalEulerAngles().y, 90.0f, 1e-3f);
    }
}

TEST_F(SceneTest, CopyOfLiveObjectPointsInsideTheCopy) {
    auto* tmpl = Resources::Load<Template>("templates/Card");
    auto* original = Instantiate(*tmpl);
    auto* outside = GameObject::Create("Outside");
    // Body's target led back to the root; it now leads out of the tree. The copy thus holds both
    // kinds of reference: the root's target must move to the new icon, and Body's must stay on the
    // outside object.
    original->FindByPath("Body")->GetComponent<Pointer>()->target = outside;
    auto* copy = Instantiate(*original);
    auto* p = copy->GetComponent<Pointer>();
    EXPECT_EQ(p->target.Get(), copy->FindByPath("Body/Icon"));
    EXPECT_NE(p->target.Get(), original->FindByPath("Body/Icon"));
    EXPECT_EQ(copy->FindByPath("Body")->GetComponent<Pointer>()->target.Get(), outside)
        << "references outside the copied tree stay as they were";
    EXPECT_EQ(p->label, "card");
}

TEST_F(SceneTest, NestedTemplatesAndErrors) {
    auto* outer = Instantiate(*Resources::Load<Template>("templates/Outer"));
    auto* inner = outer->FindByPath("Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetComponent<Pointer>()->target.Get(), inner->FindByPath("Body/Icon"));
    // The outer template's own reference reaches into the nested one, so the inner objects must
    // exist by the time it is resolved.
    EXPECT_EQ(outer->GetComponent<Pointer>()->target.Get(), inner->FindByPath("Body"));

    // The expression covers both load and instantiation, so the test does not say which of the two
    // throws.
    EXPECT_THROW(Instantiate(*Resources::Load<Template>("templates/BadRef")), FieldError);
    EXPECT_THROW(Instantiate(*Resources::Load<Template>("templates/SelfNest")), FieldError);
}

}  // namespace
