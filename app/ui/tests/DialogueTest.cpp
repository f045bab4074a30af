/*
 * Checks the dialogue panels that hang on one shared dialogue canvas: general, scrolling,
 * information and modal. A test shows a panel through a generator or a data record, fetches the
 * buttons made for that showing, pushes them and compares the events recorded by its callbacks.
 * The main rules are that a panel hides before the caller's action runs, that bindings end with
 * their button or their owner, and that a new showing cancels what the previous one left behind.
 * NoCanvasTest covers the canvas itself: its absence, its creation on request and a duplicate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/GenerateGeneralDialogue.h"
#include "app/ui/GenerateInformationScrollDialogue.h"
#include "app/ui/GenerateScrollGeneralDialogue.h"
#include "app/ui/InformationScrollDialogueData.h"
#include "app/ui/ModalScreenDialogueData.h"
#include "app/ui/PrimaryDialogueButton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace mirova;
using uitest::UiTest;

namespace {

// Holds one canvas and an owner object for each test. The owner is passed to the generators to
// limit how long a callback lives, and callbacks append to events so that order can be checked as
// well as occurrence.
class DialogueTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = &DialogueCanvas();
        owner = engine::GameObject::Create("Owner");
    }
    CommonDialogueCanvasBehaviour* canvas = nullptr;
    engine::GameObject* owner = nullptr;
    std::vector<std::string> events;
};

DialogueButtonData General(const char* label) {
    return DialogueButtonData::InstanceForGeneralDialogueButton(label);
}
DialogueButtonData Primary(const char* label) {
    return DialogueButtonData::InstanceForPrimaryDialogueButton(label);
}

// Passing true includes inactive children in the search, so the label is found even when the
// button is hidden. A button without a text gives an empty string, which fails a comparison
// instead of crashing.
std::string Label(DialogButtonBase* button) {
    auto* text = button->GetGameObject()->GetComponentInChildren<engine::Text>(true);
    return text ? text->GetText() : "";
}

// The second callback records the panel's active state at the moment it runs, which is how the
// test proves that hiding comes first. The entry "first" belongs to button 1 and must not appear,
// since only button 2 is pushed.
TEST_F(DialogueTest, APushHidesThePanelThenRunsTheBindingsInTheOrderMade) {
    auto* panel = canvas->GetGeneralDialogue();
    ASSERT_FALSE(panel->GetGameObject()->ActiveSelf());  // inactive until shown
    GenerateGeneralDialogue::GenerateTwoButton(
        "確認", "よろしいですか？", General("いいえ"), Primary("はい"), [&] { events.push_back("first"); },
        [&] {
            events.push_back(std::string("second, shown=") +
                             (panel->GetGameObject()->ActiveSelf() ? "yes" : "no"));
        },
        owner);
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
    EXPECT_EQ(panel->dialogueTitleText->GetText(), "確認");
    EXPECT_EQ(panel->dialogueMainText->GetText(), "よろしいですか？");
    ASSERT_NE(panel->GetDialogButton1(), nullptr);
    ASSERT_NE(panel->GetDialogButton2(), nullptr);
    EXPECT_EQ(Label(panel->GetDialogButton1()), "いいえ");
    EXPECT_EQ(Label(panel->GetDialogButton2()), "はい");
    EXPECT_NE(dynamic_cast<PrimaryDialogueButton*>(panel->GetDialogButton2()), nullptr);
    // Button 1 stands first in the container.
    EXPECT_EQ(panel->GetDialogButton1()->GetTransform()->GetSiblingIndex(), 0);

    // This subscription is added after the generator's own, so it must be called after it. The
    // expected list checks exactly that order.
    panel->GetDialogButton2()->OnButtonPushed().Subscribe(
        [&](const bool&) { events.push_back("later binding"); });
    panel->GetDialogButton2()->PushButton();
    EXPECT_EQ(events, (std::vector<std::string>{"second, shown=no", "later binding"}));
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
}

TEST_F(DialogueTest, AReplacedDialoguesBindingsNeverRun) {
    auto* panel = canvas->GetGeneralDialogue();
    GenerateGeneralDialogue::GenerateTwoButton(
        "A", "first", General("a1"), General("a2"), [&] { events.push_back("A1"); },
        [&] { events.push_back("A2"); }, owner);
    // The old pointers are taken before the second showing, because afterwards the panel's getters
    // return the new button or null.
    DialogButtonBase* old1 = panel->GetDialogButton1();
    DialogButtonBase* old2 = panel->GetDialogButton2();
    GenerateGeneralDialogue::GenerateOneButton(
        "B", "second", General("b1"), [&] { events.push_back("B1"); }, owner);
    EXPECT_EQ(panel->GetDialogButton2(), nullptr);  // no button of the first showing is left in a slot
    // The old button is still alive here, so its address cannot have been reused and a different
    // pointer really means a different button.
    ASSERT_NE(panel->GetDialogButton1(), old1);

    // The replaced buttons still exist until the end of the frame, but their
    // pushes reach no one: neither the caller nor the panel's own hiding.
    old1->PushButton();
    old2->PushButton();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());

    // Removal of the old buttons is completed by the frame, so the container's child count is
    // exact only after this step. Counting earlier could still include them.
    app.StepFrames(1);
    EXPECT_EQ(panel->buttonParent->ChildCount(), 1);
    panel->GetDialogButton1()->PushButton();
    EXPECT_EQ(events, (std::vector<std::string>{"B1"}));
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
}

// Other tests call PushButton directly. This one enters through the Button component's click
// handler, to cover the link between the UI control and the push stream.
TEST_F(DialogueTest, AButtonClickReachesThePushStream) {
    GenerateGeneralDialogue::GenerateOneButton(
        "t", "m", General("OK"), [&] { events.push_back("clicked"); }, owner);
    auto* button =
        canvas->GetGeneralDialogue()->GetDialogButton1()->GetGameObject()->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    engine::PointerEventData e;
    button->OnPointerClick(e);
    EXPECT_EQ(events, (std::vector<std::string>{"clicked"}));
}

// The caller's binding is tied to the owner, while the panel's own hiding is not. A dialogue whose
// owner has gone can therefore still be closed, but it no longer calls into that owner's code.
TEST_F(DialogueTest, AfterTheOwnerIsDestroyedAPushOnlyHides) {
    GenerateGeneralDialogue::GenerateOneButton(
        "t", "m", General("OK"), [&] { events.push_back("ran"); }, owner);
    engine::DestroyImmediate(owner);
    auto* panel = canvas->GetGeneralDialogue();
    panel->GetDialogButton1()->PushButton();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
}

TEST_F(DialogueTest, InteractableAndButtonType) {
    GenerateGeneralDialogue::GenerateOneButton(
        "t", "m", General("OK"), [] {}, owner);
    auto* b = canvas->GetGeneralDialogue()->GetDialogButton1();
    auto* control = b->GetGameObject()->GetComponent<engine::Button>();
    // The state is read from the Button component and not from the dialogue button, which shows
    // that the setting is passed down to the control that receives clicks.
    b->SetInteractable(false);
    EXPECT_FALSE(control->Interactable());
    b->SetInteractable(true);
    EXPECT_TRUE(control->Interactable());
}

// One row of the auto-close table: whether the record has a button, the time asked for in seconds,
// and whether the modal is expected to close by itself.
struct ModalCase {
    const char* name;
    bool withButton;
    float autoCloseTime;
    bool closesItself;
};

// A button and a timer exclude each other: when a button is given, the record stores -1 in place
// of the requested 3 s. A time of 0 is kept as it is, but starts no timer.
TEST_F(DialogueTest, ModalClosesItselfOnlyWithoutButtonsAndAPositiveTime) {
    const std::vector<ModalCase> cases = {
        {"no button, 3 s", false, 3.0f, true},
        {"one button, 3 s", true, 3.0f, false},
        {"no button, 0 s", false, 0.0f, false},
    };
    auto* modal = canvas->GetModalScreenDialogue();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter belongs to one pass of the loop. The subscription holds a reference to it
        // and must be disposed before the pass ends, otherwise the next case would write to a
        // variable that no longer exists.
        int closes = 0;
        auto sub = modal->OnCloseSubject().Subscribe([&](const bool& v) { closes += v ? 1 : 0; });
        std::optional<DialogueButtonData> button;
        if (c.withButton) button = General("閉じる");
        auto data = ModalScreenDialogueData::InstanceForGeneralTextDialogueData(
            "お知らせ", "本文", button, std::nullopt, {}, c.autoCloseTime);
        EXPECT_EQ(data.GetAutoCloseTime(), c.withButton ? -1.0f : c.autoCloseTime);
        modal->Show(data);
        // Frames run at 60 per second, so 170 and then 190 frames bracket the 3 s limit at 2.83 s
        // and 3.17 s. The test does not depend on the exact frame in which the modal closes.
        app.StepFrames(170);  // 2.83 s
        EXPECT_TRUE(modal->GetGameObject()->ActiveSelf());
        app.StepFrames(20);  // 3.17 s
        EXPECT_EQ(modal->GetGameObject()->ActiveSelf(), !c.closesItself);
        EXPECT_EQ(closes, c.closesItself ? 1 : 0);
        app.StepFrames(200);
        EXPECT_EQ(closes, c.closesItself ? 1 : 0);  // once
        modal->Hide();
        sub.Dispose();
    }
}

// No time is passed, so the record's default applies. The frame counts rely on it being about 3 s:
// after 120 + 90 frames the first timer would have fired at 3.5 s, while the second showing is
// only 1.5 s old. Another 100 frames bring the second to 190 frames, or 3.17 s.
TEST_F(DialogueTest, AReplacedModalsTimerNeverClosesTheNewOne) {
    auto* modal = canvas->GetModalScreenDialogue();
    int closes = 0;
    modal->OnCloseSubject().Subscribe([&](const bool&) { ++closes; });
    modal->Show(ModalScreenDialogueData::InstanceForGeneralTextDialogueData("1", "first"));
    app.StepFrames(120);  // 2 s into the first timer
    modal->Show(ModalScreenDialogueData::InstanceForGeneralTextDialogueData("2", "second"));
    app.StepFrames(90);  // 3.5 s after the first showing, 1.5 s into the second
    EXPECT_TRUE(modal->GetGameObject()->ActiveSelf());
    EXPECT_EQ(closes, 0);
    app.StepFrames(100);  // 3.2 s into the second
    EXPECT_FALSE(modal->GetGameObject()->ActiveSelf());
    EXPECT_EQ(closes, 1);

    // Replaced by a record with a button: the earlier timer is dropped as well.
    modal->Show(ModalScreenDialogueData::InstanceForGeneralTextDialogueData("3", "third"));
    modal->Show(ModalScreenDialogueData::InstanceForGeneralTextDialogueData("4", "fourth", General("OK")));
    // 400 frames are about 6.7 s, well past the default time. The count staying at 1 also shows
    // that replacing a modal does not by itself send a close notice.
    app.StepFrames(400);
    EXPECT_TRUE(modal->GetGameObject()->ActiveSelf());
    EXPECT_EQ(closes, 1);
}

TEST_F(DialogueTest, ModalClosedByAButtonNotifiesCloseObserversBeforeTheCallersAction) {
    auto* modal = canvas->GetModalScreenDialogue();
    modal->OnCloseSubject().Subscribe([&](const bool&) { events.push_back("closed"); });
    modal->Show(ModalScreenDialogueData::InstanceForGeneralTextDialogueData("t", "x", General("OK")));
    // The action is bound after Show because the button comes from the record being shown. The
    // close observer was bound earlier, to the modal itself, and is told first.
    modal->GetDialogButton1()->OnButtonPushed().Subscribe([&](const bool&) { events.push_back("action"); });
    modal->GetDialogButton1()->PushButton();
    EXPECT_EQ(events, (std::vector<std::string>{"closed", "action"}));
    modal->Hide();  // already hidden: no second notice
    EXPECT_EQ(events.size(), 2u);
}

// Walks through the three kinds of body on the same modal: the default text, the default text
// object filled by a callback, and an object made from a template. The order matters, because each
// step checks what the one before left behind.
TEST_F(DialogueTest, ModalBodies) {
    auto* modal = canvas->GetModalScreenDialogue();
    auto* label = modal->defaultTextContent->GetComponentInChildren<engine::Text>(true);
    modal->Show(
        ModalScreenDialogueData::InstanceForGeneralTextDialogueData("t", "既定の本文", General("OK")));
    EXPECT_TRUE(modal->defaultTextContent->ActiveSelf());
    EXPECT_EQ(label->GetText(), "既定の本文");

    engine::GameObject* constructed = nullptr;
    // The callback here only stores the object it receives. The label therefore keeps the text of
    // the previous showing, which proves that the text passed in the record was not written.
    modal->Show(ModalScreenDialogueData::InstanceForGeneralTextDialogueData(
        "t", "使われない", General("OK"), std::nullopt,
        [&](engine::GameObject* body) { constructed = body; }));
    EXPECT_EQ(constructed, modal->defaultTextContent.Get());
    EXPECT_EQ(label->GetText(), "既定の本文");  // the constructor fills it, not the default text

    // The button template serves only as a ready-made object to instantiate; what it looks like
    // plays no part in the test.
    auto* body = engine::Resources::Load<engine::Template>("Common/UI/CommonButton");
    modal->Show(ModalScreenDialogueData::InstanceForGeneralTemplateDialogueData(
        "t", engine::Ref<engine::Template>(body), General("OK"), std::nullopt,
        [&](engine::GameObject* made) { constructed = made; }));
    ASSERT_NE(modal->ContentBody(), nullptr);
    EXPECT_EQ(constructed, modal->ContentBody());
    EXPECT_EQ(modal->ContentBody()->GetTransform()->Parent(), modal->contentArea.Get());
    EXPECT_FALSE(modal->defaultTextContent->ActiveSelf());
    // The pointer is kept because the next Show clears ContentBody. It may still be read
    // afterwards only because destruction is pending and no frame has been stepped.
    engine::GameObject* first = modal->ContentBody();
    modal->Show(ModalScreenDialogueData::InstanceForGeneralTextDialogueData("t", "x", General("OK")));
    EXPECT_EQ(modal->ContentBody(), nullptr);
    EXPECT_TRUE(first->DestroyPending());
}

TEST_F(DialogueTest, InformationDialoguesTextBoxGrowsWithTheText) {
    auto* info = canvas->GetInformationScrollDialogue();
    GenerateInformationScrollDialogue::GenerateButton(
        "利用規約", "短い文。", General("閉じる"), [&] { events.push_back("closed"); }, owner);
    auto* textRect = dynamic_cast<engine::RectTransform*>(info->dialogueMainText->GetTransform());
    // The height is copied as a number, since the same rectangle is resized by the second showing.
    const float shortHeight = textRect->Size().y;
    EXPECT_FLOAT_EQ(shortHeight, info->dialogueMainText->PreferredHeight());
    EXPECT_EQ(info->dialogueMainText->Alignment(), engine::TextAnchor::UpperCenter);
    EXPECT_FALSE(info->dialogueMainImage->GetGameObject()->ActiveSelf());  // no picture

    std::string longText;
    // Sixty lines against one short sentence leave a wide margin over the factor of 20 checked
    // below, so the test does not depend on exact font measurements.
    for (int i = 0; i < 60; ++i)
        longText += "第" + std::to_string(i + 1) + "条 本規約は利用者に適用されます。\n";
    // The view is scrolled to the bottom on purpose. Without this, a final position of 1 could
    // simply be the value it had before and would not show that a new showing returns to the top.
    info->scrollRect->SetVerticalNormalizedPosition(0.0f);
    GenerateInformationScrollDialogue::GenerateButton(
        "利用規約", longText, General("閉じる"), [] {}, owner);
    const float longHeight = textRect->Size().y;
    EXPECT_FLOAT_EQ(longHeight, info->dialogueMainText->PreferredHeight());
    EXPECT_GT(longHeight, shortHeight * 20);
    auto* viewport = info->scrollRect->Viewport();
    EXPECT_GT(longHeight, viewport->Size().y);                                // the text needs scrolling
    EXPECT_NEAR(info->scrollRect->VerticalNormalizedPosition(), 1.0f, 1e-4);  // starts at the top

    info->GetDialogButton()->PushButton();
    EXPECT_FALSE(info->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(events.empty());  // the first showing's binding went with its button
}

// A row type known only to this test. InstanceByHelp accepts it, so it must be a template, and the
// field names here have to match the ones it reads.
struct HelpRow {
    std::string name;
    std::string detailImageUrl;
    std::string detailText;
};

// The picture is fitted to the width of the scroll area with its shape kept: 1000 x 500 shown 800
// wide gives 800 * 500 / 1000 = 400 high. The path is given without the .png ending.
TEST_F(DialogueTest, InformationDialoguePictureFromTheResources) {
    uitest::WritePng(content.root / "Help" / "wide.png", 1000, 500);
    auto* info = canvas->GetInformationScrollDialogue();
    auto* scrollRect = dynamic_cast<engine::RectTransform*>(info->scrollRect->GetTransform());
    scrollRect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, 800);

    auto data = InformationScrollDialogueData::InstanceByHelp(HelpRow{"撮影", "Help/wide", "説明"});
    EXPECT_EQ(data.GetTitleText(), "撮影");
    EXPECT_EQ(data.GetTextAlignment(), engine::TextAnchor::UpperLeft);
    EXPECT_EQ(data.GetDialogueButton()->GetButtonName(), "閉じる");
    info->Show(data);
    auto* image = info->dialogueMainImage.Get();
    EXPECT_TRUE(image->GetGameObject()->ActiveSelf());
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_FLOAT_EQ(image->GetRectTransform()->Size().x, 800);
    EXPECT_FLOAT_EQ(image->GetRectTransform()->Size().y, 400);

    // A picture was on show just before, so these steps check that it is hidden again, first for
    // an empty path and then for one that leads to no file. Neither case may keep the dialogue
    // from opening.
    info->Show(InformationScrollDialogueData::InstanceByHelp(HelpRow{"撮影", "", "説明"}));
    EXPECT_FALSE(image->GetGameObject()->ActiveSelf());
    info->Show(InformationScrollDialogueData::InstanceByHelp(HelpRow{"撮影", "Help/missing", "説明"}));
    EXPECT_FALSE(image->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(info->GetGameObject()->ActiveSelf());  // shown all the same
}

TEST_F(DialogueTest, ScrollDialogueGenerator) {
    GenerateScrollGeneralDialogue::GenerateTwoButton(
        "t", "m", General("a"), General("b"), [&] { events.push_back("a"); }, [&] { events.push_back("b"); },
        owner);
    auto* panel = canvas->GetScrollGeneralDialogue();
    EXPECT_EQ(panel->dialogueMainText->Alignment(), ScrollGeneralDialogueData::DEFAULT_ALIGNMENT);
    // Only button 1 is pushed, so a single "a" shows that the two callbacks were not swapped or
    // both run.
    panel->GetDialogButton1()->PushButton();
    EXPECT_EQ(events, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
}

// Leaves out the canvas that DialogueTest fetches in its set-up, so each test starts with none and
// decides for itself how one comes about.
class NoCanvasTest : public UiTest {};

TEST_F(NoCanvasTest, WithoutADialogueCanvasNothingIsShownAndAnErrorIsLogged) {
    bool ran = false;
    GenerateGeneralDialogue::GenerateOneButton(
        "t", "m", General("OK"), [&] { ran = true; }, nullptr);
    EXPECT_FALSE(ran);
    // Exactly one error is expected, so a caller without a canvas gets one message for each
    // dialogue asked for and no crash. The checks after it show that the failed call did not
    // create a canvas as a side effect.
    EXPECT_EQ(app.Logs().Count(engine::LogLevel::Error, "no dialogue canvas is loaded"), 1);
    EXPECT_EQ(CommonDialogueCanvasBehaviour::Instance(false), nullptr);
    EXPECT_FALSE(CommonDialogueCanvasBehaviour::HasInstance());
}

TEST_F(NoCanvasTest, ACanvasAskedForWithCreationIsMadeWholeFromItsTemplate) {
    auto* canvas = CommonDialogueCanvasBehaviour::Instance(true);
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->GetGeneralDialogue(), nullptr);
    EXPECT_NE(canvas->GetInformationScrollDialogue(), nullptr);
    EXPECT_NE(canvas->GetModalScreenDialogue(), nullptr);
    EXPECT_NE(canvas->GetScrollGeneralDialogue(), nullptr);
    // A second request with creation returns the existing canvas, so asking with true repeatedly
    // is harmless. The canvas lives in the persistent scene and does not belong to whichever scene
    // was loaded when it was made.
    EXPECT_EQ(CommonDialogueCanvasBehaviour::Instance(true), canvas);
    EXPECT_EQ(canvas->GetGameObject()->GetScene(), &app.GetWorld().PersistentScene());
}

TEST_F(NoCanvasTest, ASecondCanvasRemovesItselfNamingTheFirst) {
    auto* first = Place(CommonDialogueCanvasBehaviour::TEMPLATE_PATH);
    // Both canvases come from the same template, so the first is renamed to let the log check tell
    // which of them the message names.
    first->SetName("FirstCanvas");
    EXPECT_TRUE(CommonDialogueCanvasBehaviour::HasInstance());
    auto* second = Place(CommonDialogueCanvasBehaviour::TEMPLATE_PATH);
    EXPECT_TRUE(second->DestroyPending());
    EXPECT_EQ(app.Logs().Count(engine::LogLevel::Error, "FirstCanvas"), 1);
    // The second canvas disappears during this frame. The last check makes sure that its removal
    // does not clear the registration held by the first.
    app.StepFrames(1);
    EXPECT_EQ(CommonDialogueCanvasBehaviour::Instance(false)->GetGameObject(), first);
}

}  // namespace
