/*
 * Checks how parameters move an Animator through a four-state controller built from JSON. Each
 * state's clip sets the active flag and the scale of the child object "Light", and the scale
 * differs from state to state, so the light shows which state, or which blend of two, is applied.
 * The fixture attaches the controller in SetUp; a test then sets parameters and steps frames of
 * 0.1 s to let the state machine act on them.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine;

namespace {

// Only Off keeps the light inactive. Red can be entered only from On, so Color has an effect once
// Lit has led there. Flash is left only while Lit is false, which lets a test hold that state by
// keeping Lit on.
nlohmann::json Controller() {
    // A single key at time 0 makes each curve constant, so a value read by a test does not depend
    // on how far the looping clip has run.
    auto flat = [](double active, double scale) {
        return nlohmann::json{
            {"wrapMode", "loop"},
            {"curves",
             {{{"path", "Light"}, {"property", "active"}, {"times", {0}}, {"values", {active}}},
              {{"path", "Light"},
               {"property", "localScale"},
               {"times", {0}},
               {"values", {{scale, scale, scale}}}}}}};
    };
    return {{"parameters",
             {{{"name", "Lit"}, {"type", "bool"}},
              {{"name", "Color"}, {"type", "int"}, {"default", 0}},
              {{"name", "Flash"}, {"type", "trigger"}}}},
            {"defaultState", "Off"},
            {"states",
             {{{"name", "Off"}, {"clip", flat(0, 1)}},
              {{"name", "On"}, {"clip", flat(1, 2)}},
              {{"name", "Red"}, {"clip", flat(1, 3)}},
              {{"name", "Flash"}, {"clip", flat(1, 5)}}}},
            {"transitions",
             {{{"from", "Off"},
               {"to", "On"},
               {"duration", 0.4},
               {"conditions", {{{"parameter", "Lit"}, {"mode", "if"}}}}},
              {{"from", "On"},
               {"to", "Red"},
               {"duration", 0},
               {"conditions", {{{"parameter", "Color"}, {"mode", "equals"}, {"threshold", 2}}}}},
              {{"from", "any"},
               {"to", "Flash"},
               {"duration", 0},
               {"conditions", {{{"parameter", "Flash"}, {"mode", "if"}}}}},
              {{"from", "Flash"},
               {"to", "Off"},
               {"duration", 0},
               {"conditions", {{{"parameter", "Lit"}, {"mode", "ifNot"}}}}}}}};
}

class AnimatorParams : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the app exists before the objects
    // below are created.
    engine::testing::HeadlessApp app{0.1};
    // The animator is given a raw pointer, so the fixture keeps the controller alive.
    std::unique_ptr<AnimatorController> controller = AnimatorController::FromJson(Controller(), nullptr);
    GameObject* prop = GameObject::Create("Prop");
    GameObject* light = GameObject::Create("Light", prop->GetTransform());
    Animator* animator = nullptr;
    void SetUp() override {
        animator = prop->AddComponent<Animator>();
        animator->SetController(controller.get());
    }
    float Scale() const { return light->GetTransform()->LocalScale().x; }
};

TEST_F(AnimatorParams, BoolsAndIntsDriveTheStatesWithCrossFades) {
    app.StepFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Off");
    EXPECT_FALSE(light->ActiveSelf());
    animator->SetBool("Lit", true);
    app.StepFrames(1);  // the transition begins
    EXPECT_TRUE(animator->IsInTransition());
    app.StepFrames(1);  // 0.1 s of 0.4: a quarter of the way to scale 2
    EXPECT_NEAR(Scale(), 1.25f, 1e-4f);
    // Together with the 0.1 s already faded this makes 0.4 s, the whole duration.
    app.StepFrames(3);
    EXPECT_EQ(animator->CurrentStateName(), "On");
    EXPECT_TRUE(light->ActiveSelf());
    EXPECT_NEAR(Scale(), 2.0f, 1e-5f);
    // The transition to Red has duration 0, so a single frame is enough to arrive.
    animator->SetInteger("Color", 2);
    app.StepFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Red");
    EXPECT_EQ(animator->GetInteger("Color"), 2);
}

TEST_F(AnimatorParams, TriggersAreUsedUpOnce) {
    animator->SetBool("Lit", true);
    // Two transitions out of Off are now open, to On by Lit and to Flash by the trigger; the one
    // from "any" must win.
    animator->SetTrigger("Flash");
    app.StepFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Flash");
    // A trigger can be read like a bool, and it is false again once a transition has used it.
    EXPECT_FALSE(animator->GetBool("Flash"));
    animator->SetBool("Lit", false);
    // The first frame can leave Flash; the second would flash again if the trigger were still set.
    app.StepFrames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Off") << "no second flash without a new trigger";
}

TEST_F(AnimatorParams, UnknownOrMistypedParametersAreIgnoredWithAWarning) {
    animator->SetBool("Missing", true);
    // Lit is declared as a bool, so the integer 3 must not turn it on.
    animator->SetInteger("Lit", 3);
    EXPECT_TRUE(app.Logs().Contains("no parameter \"Missing\""));
    EXPECT_FALSE(animator->GetBool("Lit"));
    // The transition names no source state, and its target "B" is not in the list of states.
    EXPECT_ANY_THROW(AnimatorController::FromJson(
        {{"states", {{{"name", "A"}}}}, {"transitions", {{{"to", "B"}}}}}, nullptr));
}

}  // namespace
