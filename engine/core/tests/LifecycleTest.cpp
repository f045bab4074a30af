/*
 * Checks lifecycle calls, Refs and hierarchy rules by running real objects in a headless app.
 * Recorder components append to g_events as the World calls them; a test builds objects, steps
 * whole frames and compares the list, where order counts as much as content. The list is global
 * and outlives a test, so it is cleared wherever earlier calls should not count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine;

namespace {

std::vector<std::string> g_events;

// Records every lifecycle call as "<object>.<callback>".
class Recorder : public Component {
public:
    enum class Action { None, DestroyInAwake, DestroyInStart, DestroyImmediateInAwake, DestroyImmediateInStart };
    Action action = Action::None;

    void Log(const char* what) { g_events.push_back(GetGameObject()->Name() + "." + what); }
    void Awake() override {
        Log("Awake");
        if (action == Action::DestroyInAwake) Destroy(GetGameObject());
        if (action == Action::DestroyImmediateInAwake) DestroyImmediate(GetGameObject());
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override {
        Log("Start");
        if (action == Action::DestroyInStart) Destroy(GetGameObject());
        if (action == Action::DestroyImmediateInStart) DestroyImmediate(GetGameObject());
    }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    engine::testing::HeadlessApp app;
};

// `expected` must match the calls made by setup and by all stepped frames together, exactly and in
// order.
struct LifecycleCase {
    const char* name;
    std::function<void()> setup;  // builds objects
    int frames;
    std::vector<std::string> expected;
};

TEST_F(LifecycleTest, TableOfObjects) {
    std::vector<LifecycleCase> cases = {
        {"created active",
         [] { GameObject::Create("A")->AddComponent<Recorder>(); },
         2,
         {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.Update", "A.LateUpdate"}},
        {"created inactive",
         [] {
             auto* go = GameObject::Create("A");
             // Off before the component is added; otherwise Awake and OnEnable would run inside
             // AddComponent.
             go->SetActive(false);
             go->AddComponent<Recorder>();
         },
         2,
         {}},
        {"under an inactive parent, activated later",
         [] {
             auto* parent = GameObject::Create("P");
             parent->SetActive(false);
             auto* child = GameObject::Create("C", parent->GetTransform());
             child->AddComponent<Recorder>();
             // Nothing yet: the child waits for its parent.
             EXPECT_TRUE(g_events.empty());
             // Activation passes down to C, which wakes here during setup; Start and the updates
             // come from the one frame stepped afterwards.
             parent->SetActive(true);
         },
         1,
         {"C.Awake", "C.OnEnable", "C.Start", "C.Update", "C.LateUpdate"}},
        {"destroyed inside Awake (deferred)",
         [] {
             // Set the action before the object wakes up.
             auto* go = GameObject::Create("A");
             go->SetActive(false);
             // Destroy only flags and queues, so OnEnable still follows Awake. The flag then keeps
             // the object out of Start and Update until the first frame's flush sends OnDisable
             // and OnDestroy.
             go->AddComponent<Recorder>()->action = Recorder::Action::DestroyInAwake;
             go->SetActive(true);
         },
         2,
         {"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy"}},
        {"destroyed inside Awake (immediate)",
         [] {
             // Set the action before the object wakes up.
             auto* go = GameObject::Create("A");
             go->SetActive(false);
             // The component is torn down before OnEnable, so there is no OnDisable to match;
             // OnDestroy still comes because it already counts as awoken.
             go->AddComponent<Recorder>()->action = Recorder::Action::DestroyImmediateInAwake;
             go->SetActive(true);
         },
         2,
         {"A.Awake", "A.OnDestroy"}},
        {"destroyed inside Start (deferred)",
         [] {
             auto* go = GameObject::Create("A");
             // Setting the action after AddComponent is early enough here, as Start waits for the
             // first frame. Update is missing from the result because the pending flag already
             // excludes the object.
             go->AddComponent<Recorder>()->action = Recorder::Action::DestroyInStart;
         },
         2,
         {"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "A.OnDestroy"}},
        {"destroyed inside Start (immediate)",
         [] {
             auto* go = GameObject::Create("A");
             go->AddComponent<Recorder>()->action = Recorder::Action::DestroyImmediateInStart;
         },
         2,
         {"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "A.OnDestroy"}},
        {"hierarchy order among objects",
         [] {
             auto* a = GameObject::Create("A");
             auto* b = GameObject::Create("B");
             // Components are added in the order A1, B, A, but a frame walks a root and its
             // children before the next root, giving A, A1, B.
             GameObject::Create("A1", a->GetTransform())->AddComponent<Recorder>();
             b->AddComponent<Recorder>();
             a->AddComponent<Recorder>();
             g_events.clear();  // creation order differs from hierarchy order; frames follow hierarchy
         },
         1,
         {"A.Start", "A1.Start", "B.Start", "A.Update", "A1.Update", "B.Update", "A.LateUpdate", "A1.LateUpdate",
          "B.LateUpdate"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_events.clear();
        c.setup();
        app.StepFrames(c.frames);
        EXPECT_EQ(g_events, c.expected);
        // Clean up between cases.
        std::vector<GameObject*> roots;
        // Copied to plain pointers first, since DestroyImmediate removes entries from the list
        // being walked. The extra frame then frees the parked objects, and the next case clears
        // the events this causes.
        for (auto& r : app.GetWorld().ActiveScene().Roots()) roots.push_back(r.get());
        for (auto* r : roots) DestroyImmediate(r);
        app.StepFrames(1);
    }
}

TEST_F(LifecycleTest, DisableAndEnableComponentAndObject) {
    auto* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    app.StepFrames(1);
    g_events.clear();
    // The two frames stepped from here on run while the component is disabled or its object
    // inactive, so no Update appears. Start ran in the uncounted first frame and is not repeated.
    r->SetEnabled(false);
    app.StepFrames(1);
    r->SetEnabled(true);
    go->SetActive(false);
    app.StepFrames(1);
    go->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.OnDisable", "A.OnEnable", "A.OnDisable", "A.OnEnable"}));
}

TEST_F(LifecycleTest, RefEmptyAfterDeferredDestroyAtEndOfFrame) {
    auto* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    Ref<Recorder> comp(go->AddComponent<Recorder>());
    Destroy(go);
    EXPECT_TRUE(ref) << "a deferred destroy keeps the object until the end of the frame";
    EXPECT_TRUE(ref->DestroyPending());
    app.StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_TRUE(ref.Expired());
    EXPECT_THROW(ref->Name(), MissingReferenceError);
}

TEST_F(LifecycleTest, RefEmptyAfterImmediateDestroy) {
    auto* go = GameObject::Create("A");
    auto* child = GameObject::Create("B", go->GetTransform());
    Ref<GameObject> ref(go), childRef(child);
    // No frame is stepped: the Refs are empty at once, even though the memory is kept until the
    // next flush.
    DestroyImmediate(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(ref.Get(), nullptr);
}

// A component that uses a reference after its target is gone: the main loop
// logs the error and the other components keep running.
class UsesMissingRef : public Component {
public:
    Ref<GameObject> target;
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the test can see that Update is called again after failing.
        ++updates;
        target->SetTag("boom");  // throws MissingReferenceError once target is gone
    }
};

TEST_F(LifecycleTest, MissingReferenceIsCaughtAndLogged) {
    auto* target = GameObject::Create("Target");
    auto* user = GameObject::Create("User")->AddComponent<UsesMissingRef>();
    user->target = target;
    auto* other = GameObject::Create("Other")->AddComponent<Recorder>();
    (void)other;
    // Gone before the first frame, so both frames throw: two updates, two logged errors. Other
    // comes after User in the hierarchy, so its two updates show that the phase went on past the
    // failure.
    DestroyImmediate(target);
    g_events.clear();
    app.StepFrames(2);
    EXPECT_EQ(user->updates, 2);
    EXPECT_EQ(app.Logs().Count(LogLevel::Error, "missing reference"), 2);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "Other.Update"), 2);
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    auto* inactive = GameObject::Create("Off");
    inactive->SetActive(false);
    auto* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    app.StepFrames(1);
    g_events.clear();
    // The move alone turns the object inactive, which brings OnDisable and nothing else; the
    // component is not destroyed.
    go->GetTransform()->SetParent(inactive->GetTransform());
    EXPECT_FALSE(go->ActiveInHierarchy());
    EXPECT_EQ(g_events, std::vector<std::string>{"A.OnDisable"});
}

TEST_F(LifecycleTest, ParentCannotGoUnderItsOwnChild) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a->GetTransform());
    a->GetTransform()->SetParent(b->GetTransform());
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(app.Logs().Count(LogLevel::Error, "own descendant"), 1);
}

TEST_F(LifecycleTest, FindComponentsAcrossObjects) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a->GetTransform());
    auto* rb = b->AddComponent<Recorder>();
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), rb);
    // The upward search starts at the object itself, so B's own Transform is found before A's.
    EXPECT_EQ(b->GetComponentInParent<Transform>(), b->GetTransform());
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), rb);
    // From here B is skipped by default searches; passing true or giving an explicit path still
    // reaches it.
    b->SetActive(false);
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(true), rb);
    EXPECT_EQ(GameObject::Find("B"), nullptr) << "Find sees active objects only";
    EXPECT_EQ(a->FindByPath("B"), b);
}

}  // namespace
