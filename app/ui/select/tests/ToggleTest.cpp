/*
 * Checks the sliding two-way toggle and the group toggle built on it. The fixture assembles a
 * toggle by hand from a track, a knob and two labels, and records the sides it emits. Tests then
 * force a side or push the toggle, step frames of 1/60 s and compare knob position, label opacity
 * and emitted values. Forced moves must stay silent, while pushes must emit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SelectFixture.h"
#include "app/ui/select/ContentToggle.h"
#include "app/ui/select/GroupToggle.h"
#include "app/ui/select/SelectTextImage.h"
#include "engine/ui/Image.h"

using namespace mirova;
using selecttest::SelectTest;

namespace {

// A track 400 wide with a knob 160 wide (so the right edge is at 240), and two labels.
class ToggleTest : public SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        auto* go = engine::GameObject::Create("Toggle");
        track = go->AddComponent<engine::RectTransform>();
        track->SetSizeDelta(glm::vec2(400, 80));
        auto* knobObject = engine::GameObject::Create("Knob", go->GetTransform());
        knob = knobObject->AddComponent<engine::RectTransform>();
        // Anchor and pivot both sit at the left edge, so the knob's x is its distance from the
        // track's left side: 0 at left, 400 - 160 = 240 at right.
        knob->SetAnchors(glm::vec2(0, 0.5f), glm::vec2(0, 0.5f));
        knob->SetPivot(glm::vec2(0, 0.5f));
        knob->SetSizeDelta(glm::vec2(160, 80));
        left = MakeLabel("Left", go);
        right = MakeLabel("Right", go);
        toggle = go->AddComponent<ContentToggle>();
        toggle->toggleParent = engine::Ref<engine::RectTransform>(track);
        toggle->toggleImage = engine::Ref<engine::RectTransform>(knob);
        toggle->leftTextImage = engine::Ref<SelectTextImage>(left);
        toggle->rightTextImage = engine::Ref<SelectTextImage>(right);
        // Subscribed before the first frame, so an emission during start-up would also be recorded
        // and fail the checks for an empty list.
        toggle->OnToggleTypeChanged().Subscribe([this](const ToggleType& t) { emitted.push_back(t); });
        app->StepFrames(1);  // started: left picked, right not, at the end of the fade
        // Thirty frames are half a second, enough for the starting fade to finish.
        app->StepFrames(30);
    }
    static SelectTextImage* MakeLabel(const std::string& name, engine::GameObject* parent) {
        auto* go = engine::GameObject::Create(name, parent->GetTransform());
        auto* label = go->AddComponent<SelectTextImage>();
        auto* on = engine::GameObject::Create("On", go->GetTransform())->AddComponent<engine::Image>();
        auto* off = engine::GameObject::Create("Off", go->GetTransform())->AddComponent<engine::Image>();
        label->selected = engine::Ref<engine::Graphic>(on);
        label->unselected = engine::Ref<engine::Graphic>(off);
        return label;
    }
    // The opacity of the selected graphic serves as the measure: 1 when the label is fully picked,
    // 0 when it is not.
    static float Picked(SelectTextImage* label) { return label->selected->GetColor().a; }

    engine::RectTransform *track = nullptr, *knob = nullptr;
    SelectTextImage *left = nullptr, *right = nullptr;
    ContentToggle* toggle = nullptr;
    std::vector<ToggleType> emitted;
};

TEST_F(ToggleTest, AForcedMoveJumpsTheKnobFadesTheLabelsAndEmitsNothing) {
    EXPECT_FLOAT_EQ(Picked(left), 1);
    EXPECT_FLOAT_EQ(Picked(right), 0);
    toggle->ForceToRight();
    EXPECT_EQ(toggle->GetToggleType(), ToggleType::Right);
    // Checked without stepping a frame, so the knob has to jump rather than slide.
    EXPECT_EQ(knob->AnchoredPosition(), glm::vec2(240, 0));
    app->StepFrames(15);  // a quarter second: the labels are on their way
    EXPECT_GT(Picked(right), 0.05f);
    EXPECT_LT(Picked(right), 0.95f);
    // The labels cross-fade in step: the left one's unselected graphic gains opacity at the rate
    // the right one's selected graphic does.
    EXPECT_NEAR(left->unselected->GetColor().a, Picked(right), 1e-4);
    app->StepFrames(15);
    EXPECT_FLOAT_EQ(Picked(right), 1);
    EXPECT_FLOAT_EQ(Picked(left), 0);
    EXPECT_TRUE(emitted.empty());

    // A push slides back over half a second with the quartic ease-out, and says Left.
    toggle->PushButton();
    EXPECT_EQ(emitted, (std::vector<ToggleType>{ToggleType::Left}));
    app->StepFrames(15);
    // Fifteen frames are half the slide, so the remainder is 0.5 to the fourth power, 0.0625, and
    // the knob should be near 240 * 0.0625 = 15.
    const float eased = 1 - 0.5f * 0.5f * 0.5f * 0.5f;
    EXPECT_NEAR(knob->AnchoredPosition().x, 240 * (1 - eased), 0.5f);
    app->StepFrames(15);
    EXPECT_EQ(knob->AnchoredPosition(), glm::vec2(0, 0));
    EXPECT_FLOAT_EQ(Picked(left), 1);
    EXPECT_EQ(ContentToggle::GetChangedToggleType(ToggleType::Left), ToggleType::Right);
}

TEST_F(ToggleTest, AToggleWithoutOneOfItsLabelsIgnoresPushesAndForcedMoves) {
    // An empty reference stands for a label that was not assigned; the toggle then has to leave
    // knob, labels and stream alone.
    toggle->rightTextImage = {};
    toggle->PushButton();
    toggle->ForceToRight();
    app->StepFrames(30);
    EXPECT_EQ(knob->AnchoredPosition(), glm::vec2(0, 0));
    EXPECT_TRUE(emitted.empty());
    EXPECT_FLOAT_EQ(Picked(left), 1);
}

TEST_F(ToggleTest, TheGroupToggleMapsSidesToGroups) {
    auto* group = toggle->GetGameObject()->AddComponent<GroupToggle>();
    group->groupToggle = engine::Ref<ContentToggle>(toggle);
    std::vector<int> groups;
    group->OnToggleTypeChanged().Subscribe([&](const GroupType& g) { groups.push_back(g.GetValue()); });
    // A frame passes so that the new component has started before it is used.
    app->StepFrames(1);

    group->SetGroupType(GroupType::InstanceBrightune());
    EXPECT_EQ(knob->AnchoredPosition(), glm::vec2(240, 0));
    group->SetGroupType(GroupType::InstanceDefault());  // the default group goes left, like the family
    EXPECT_EQ(knob->AnchoredPosition(), glm::vec2(0, 0));
    // Setting a group moves the knob through the silent path, so neither call above reaches
    // subscribers.
    EXPECT_TRUE(groups.empty());

    toggle->PushButton();
    // The toggle stood at left, so the first push goes right and gives group 2; the next one
    // returns to group 1.
    EXPECT_EQ(groups, (std::vector<int>{2}));
    EXPECT_TRUE(group->GetCurrentGroupType().IsBrightune());
    toggle->PushButton();
    EXPECT_EQ(groups, (std::vector<int>{2, 1}));
}

}  // namespace
