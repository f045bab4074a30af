/*
 * Sends pointer events by pointer id to the current EventSystem and checks which component reacts:
 * buttons, toggles, links, a scroll list or a recorder of drags. The fixture makes the screen as
 * large as the canvas reference, so a canvas unit is one pixel and the helpers need only shift the
 * origin. The tests step a frame after building their objects, so that layout is done before
 * anything is hit, and another after sending events, before the outcome is read. Within a test the
 * click counts run on, so an unchanged number means that the last tap was not received.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinkClickHandler.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;

namespace {

// Writes down every drag event it gets.
class DragRecorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Holds copies of the values, so a record stays as it was when the handler ran even if the
    // event data is reused.
    struct Event {
        std::string kind;
        glm::vec2 position, pressPosition, delta;
        int pointerId;
    };
    std::vector<Event> events;
    void OnBeginDrag(PointerEventData& e) override { Record("begin", e); }
    void OnDrag(PointerEventData& e) override { Record("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Record("end", e); }

private:
    void Record(const char* kind, PointerEventData& e) {
        events.push_back({kind, e.position, e.pressPosition, e.delta, e.pointerId});
    }
};

// Gives null when the component sits on an object with a plain transform; the callers here pass
// objects made by MakeBox.
RectTransform* RectOf(Component* c) {
    return dynamic_cast<RectTransform*>(c->GetTransform());
}

class RoutingTest : public uitest::UiTest {
protected:
    RoutingTest() {
        // The size is set before the canvas is made. Screen here means the engine class although
        // the fixture has a function of that name, because name lookup before "::" ignores
        // functions.
        Screen::SetSize(1080, 1920);
        canvas_ = MakeCanvas("Canvas");
    }

    struct Counted {
        Button* button;
        // Shared with the click subscription, so the counter stays alive as long as either the
        // test or the button holds it.
        std::shared_ptr<int> clicks;
    };
    Counted MakeButton(const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size) {
        auto* rt = MakeBox(name, parent, pos, size);
        // The image gives the button a graphic for the pointer to hit.
        rt->GetGameObject()->AddComponent<Image>();
        auto* b = rt->GetGameObject()->AddComponent<Button>();
        auto clicks = std::make_shared<int>(0);
        // The pointer is captured by value: a reference would dangle once this function returns.
        b->OnClick().Subscribe([clicks](const Unit&) { ++*clicks; });
        return {b, clicks};
    }
    Image* MakePanel(const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size) {
        auto* rt = MakeBox(name, parent, pos, size);
        auto* img = rt->GetGameObject()->AddComponent<Image>();
        img->SetColor(Color::Clear());  // invisible, and still in the way
        return img;
    }
    // Canvas (0, 0) is the screen's centre here: positions below are screen pixels.
    static glm::vec2 Screen(glm::vec2 canvasPos) { return canvasPos + glm::vec2(540, 960); }

    // Press and release fall on the same point within one frame, so the tap cannot turn into a
    // drag. Stepping afterwards lets the callers read the result at once.
    void Tap(glm::vec2 canvasPos, int id = 0) {
        auto& es = EventSystem::Current();
        es.PointerDown(id, Screen(canvasPos));
        es.PointerUp(id, Screen(canvasPos));
        app_.StepFrames(1);
    }

    Canvas* canvas_;
};

TEST_F(RoutingTest, AClickReachesTheButtonUnderThePointer) {
    auto b = MakeButton("Button", canvas_->GetTransform(), {0, 0}, {200, 100});
    // Its label is hit first; the click goes up to the button.
    auto* label = MakeFill("Label", b.button->GetTransform())->GetGameObject()->AddComponent<Text>();
    label->SetText("OK");
    app_.StepFrames(1);
    Tap({0, 0});
    EXPECT_EQ(*b.clicks, 1);
    // The button reaches 100 across and 50 up from its centre, so (90, 40) is still inside, while
    // 110 across or 60 down is not.
    Tap({90, 40});
    EXPECT_EQ(*b.clicks, 2);
    Tap({110, 0});  // beside it
    Tap({0, -60});
    EXPECT_EQ(*b.clicks, 2);
    // A raycast reports the topmost graphic, here the label, and does not climb to the object that
    // handles the click.
    EXPECT_EQ(EventSystem::Current().Raycast(Screen({0, 0}))->gameObject.Get(), label->GetGameObject());
}

TEST_F(RoutingTest, AButtonUnderABlockingPanelGetsNoPress) {
    auto b = MakeButton("Button", canvas_->GetTransform(), {0, 0}, {200, 100});
    Image* panel = MakePanel("Panel", canvas_->GetTransform(), {0, 0}, {1080, 1920});  // later: on top
    app_.StepFrames(1);
    // The panel is fully transparent and has no click handler, yet it stops the tap: being hit
    // depends on neither.
    Tap({0, 0});
    EXPECT_EQ(*b.clicks, 0);
    EXPECT_FALSE(b.button->IsPressed());

    // A canvas group that does not block raycasts lets the pointer through its graphics.
    auto* group = panel->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    Tap({0, 0});
    EXPECT_EQ(*b.clicks, 1);

    // A blocking group on a parent of the panel stops it again.
    group->SetBlocksRaycasts(true);
    // The count stays at 1, as the group is blocking once more.
    Tap({0, 0});
    EXPECT_EQ(*b.clicks, 1);

    // Not a raycast target: no longer in the way.
    panel->SetRaycastTarget(false);
    // The group still blocks, but the graphic itself no longer takes part in raycasts, so the
    // button is reached.
    Tap({0, 0});
    EXPECT_EQ(*b.clicks, 2);
}

TEST_F(RoutingTest, CanvasSortOrderDecidesWhatIsOnTop) {
    auto b = MakeButton("Button", canvas_->GetTransform(), {0, 0}, {200, 100});
    // Order 10 puts it above the fixture's canvas, which has order 0.
    Canvas* overlay = MakeCanvas("Overlay", 10);
    MakePanel("Blocker", overlay->GetTransform(), {0, 0}, {400, 400});
    app_.StepFrames(1);
    Tap({0, 0});
    EXPECT_EQ(*b.clicks, 0) << "the overlay canvas is sorted above";
    // Sorted below: later in the hierarchy but under the button's canvas.
    overlay->SetSortingOrder(-1);
    // No frame is stepped between the new order and the tap, so the order has to count from the
    // next event on.
    Tap({0, 0});
    EXPECT_EQ(*b.clicks, 1);
    // Equal orders: the later canvas is on top.
    overlay->SetSortingOrder(0);
    Tap({0, 0});
    EXPECT_EQ(*b.clicks, 1);
    // An inactive overlay takes nothing.
    overlay->GetGameObject()->SetActive(false);
    Tap({0, 0});
    EXPECT_EQ(*b.clicks, 2);
}

TEST_F(RoutingTest, ANonInteractableButtonGetsNone) {
    auto b = MakeButton("Button", canvas_->GetTransform(), {0, 0}, {200, 100});
    app_.StepFrames(1);
    b.button->SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(*b.clicks, 0);
    EXPECT_FALSE(b.button->IsPressed());
    // The refusal shows too: the target graphic takes the disabled colour.
    EXPECT_EQ(b.button->TargetGraphic()->Tint(), b.button->Colors().disabled);

    b.button->SetInteractable(true);
    // Placed on the canvas object, two steps away from the button's own flag, which is on again by
    // now.
    auto* group = canvas_->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(*b.clicks, 0) << "a non-interactable canvas group above";
    // Combines the button's own flag with the groups above it, so it is false although the button
    // was set interactable.
    EXPECT_FALSE(b.button->IsInteractable());

    group->SetInteractable(true);
    Tap({0, 0});
    EXPECT_EQ(*b.clicks, 1);

    // Switches off the component but leaves the object and its image active, so the graphic may
    // still be hit.
    b.button->SetEnabled(false);
    Tap({0, 0});
    EXPECT_EQ(*b.clicks, 1) << "a disabled button";
}

TEST_F(RoutingTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    auto a = MakeButton("A", canvas_->GetTransform(), {-200, 0}, {200, 100});
    auto b = MakeButton("B", canvas_->GetTransform(), {200, 0}, {200, 100});
    app_.StepFrames(1);
    auto& es = EventSystem::Current();
    es.PointerDown(0, Screen({-200, 0}));
    app_.StepFrames(1);
    EXPECT_TRUE(a.button->IsPressed());
    // A covers x from -300 to -100 and B from 100 to 300, so the release is over B, which never
    // saw a press.
    es.PointerMove(0, Screen({200, 0}));
    es.PointerUp(0, Screen({200, 0}));
    app_.StepFrames(1);
    EXPECT_EQ(*a.clicks, 0);
    EXPECT_EQ(*b.clicks, 0);
    EXPECT_FALSE(a.button->IsPressed());

    // Moving off and back on before the release still clicks.
    es.PointerDown(0, Screen({-200, 0}));
    // This point is outside both buttons. What decides the click is where the release happens, not
    // the path to it.
    es.PointerMove(0, Screen({400, 400}));
    es.PointerMove(0, Screen({-210, 10}));
    es.PointerUp(0, Screen({-210, 10}));
    app_.StepFrames(1);
    EXPECT_EQ(*a.clicks, 1);

    // A cancelled touch clicks nothing.
    es.PointerDown(0, Screen({-200, 0}));
    // Forgets the press, so the release that follows with the same id has nothing to complete.
    es.PointerCancel(0);
    es.PointerUp(0, Screen({-200, 0}));
    app_.StepFrames(1);
    EXPECT_EQ(*a.clicks, 1);
}

TEST_F(RoutingTest, DragEventsCarryScreenPositions) {
    auto* rt = MakeBox("Pad", canvas_->GetTransform(), {0, 0}, {600, 600});
    rt->GetGameObject()->AddComponent<Image>();
    auto* rec = rt->GetGameObject()->AddComponent<DragRecorder>();
    app_.StepFrames(1);
    auto& es = EventSystem::Current();
    // An id other than 0 shows that it is passed through to the handlers.
    es.PointerDown(3, {500, 900});
    es.PointerMove(3, {504, 903});  // 5 pixels: below the threshold of 10
    app_.StepFrames(1);
    EXPECT_TRUE(rec->events.empty());
    // Now about 36 pixels from the press, so the drag begins. The delta is counted from the
    // previous move, 530 - 504 = 26 and 920 - 903 = 17, and not from the press.
    es.PointerMove(3, {530, 920});
    app_.StepFrames(1);
    es.PointerMove(3, {560, 950});
    // Released away from the last move, which brings one more drag event of (10, 0) before the
    // end.
    es.PointerUp(3, {570, 950});
    app_.StepFrames(1);
    // The move that crosses the threshold gives both a begin and a drag with the same delta, so
    // three positions make five events.
    struct Want {
        std::string kind;
        glm::vec2 position, delta;
    } want[] = {
        {"begin", {530, 920}, {26, 17}}, {"drag", {530, 920}, {26, 17}}, {"drag", {560, 950}, {30, 30}},
        {"drag", {570, 950}, {10, 0}},   {"end", {570, 950}, {10, 0}},
    };
    // The loop indexes both lists, so unequal lengths have to stop the test first.
    ASSERT_EQ(rec->events.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rec->events[i].kind, want[i].kind);
        EXPECT_EQ(rec->events[i].position, want[i].position);
        EXPECT_EQ(rec->events[i].delta, want[i].delta);
        // The press position stays fixed through the whole drag.
        EXPECT_EQ(rec->events[i].pressPosition, glm::vec2(500, 900));
        EXPECT_EQ(rec->events[i].pointerId, 3);
    }

    // Two fingers drag independently.
    rec->events.clear();
    // Both fingers are down before either moves, and their events are interleaved. Each moves 20
    // pixels on both axes, about 28 in all and well over the threshold.
    es.PointerDown(0, {400, 800});
    es.PointerDown(1, {700, 1100});
    es.PointerMove(0, {380, 780});
    es.PointerMove(1, {720, 1120});
    es.PointerUp(0, {380, 780});
    es.PointerUp(1, {720, 1120});
    app_.StepFrames(1);
    int ends = 0;
    for (auto& e : rec->events) {
        if (e.kind != "end") continue;
        ++ends;
        // Each end must carry the position of its own finger and not that of the one that moved
        // last.
        EXPECT_EQ(e.position, e.pointerId == 0 ? glm::vec2(380, 780) : glm::vec2(720, 1120));
    }
    EXPECT_EQ(ends, 2);
}

TEST_F(RoutingTest, DraggingAListCancelsThePressOfTheButtonInIt) {
    auto* view = MakeBox("View", canvas_->GetTransform(), {0, 0}, {400, 400});
    view->GetGameObject()->AddComponent<Image>();
    view->GetGameObject()->AddComponent<RectMask2D>();
    // The content is 1000 high in a view of 400, so it can scroll by 600.
    auto* content = MakeRect("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
    auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    auto b = MakeButton("Item", content, {0, 0}, {300, 100});
    // Anchors the item to the content's top, so that with the offset below it lies 10 to 110 units
    // under that edge and inside the view.
    RectOf(b.button)->SetAnchors({0.5f, 1}, {0.5f, 1});
    RectOf(b.button)->SetAnchoredPosition({0, -60});  // near the top of the view
    app_.StepFrames(1);
    // Taken before the drag, because the item moves along with the content.
    glm::vec2 onItem = RectOf(b.button)->ScreenRect().Center();

    auto& es = EventSystem::Current();
    es.PointerDown(0, onItem);
    app_.StepFrames(1);
    EXPECT_TRUE(b.button->IsPressed());
    // 50 pixels is past the drag threshold, so the list takes over the pointer and the button
    // loses its press.
    es.PointerMove(0, onItem + glm::vec2(0, 50));
    app_.StepFrames(1);
    EXPECT_FALSE(b.button->IsPressed()) << "the list took the drag";
    EXPECT_TRUE(scroll->IsDragging());
    // The content follows the finger from where the drag began.
    es.PointerMove(0, onItem + glm::vec2(0, 80));
    app_.StepFrames(1);
    // 80 - 50 = 30: the move that started the drag does not shift the content.
    EXPECT_NEAR(content->AnchoredPosition().y, 30, 0.01f);
    es.PointerUp(0, onItem + glm::vec2(0, 80));
    app_.StepFrames(1);
    EXPECT_EQ(*b.clicks, 0);
    EXPECT_GT(content->AnchoredPosition().y, 30) << "released moving: it carries on";

    // Scrolled out of the view, the item is clipped away from the pointer too.
    scroll->ScrollTo({0, 600});
    // The content now stands 600 up, its full range, which puts the item's centre 540 units above
    // the view's top.
    app_.StepFrames(1);
    glm::vec2 hidden = RectOf(b.button)->ScreenRect().Center();
    // The check below would prove nothing if the item were still inside the view.
    ASSERT_GT(hidden.y, view->ScreenRect().YMax());
    auto hit = EventSystem::Current().Raycast(hidden);
    // Either nothing is hit or something else is; what matters is that the clipped button is not.
    EXPECT_TRUE(!hit || hit->gameObject.Get() != b.button->GetGameObject());
}

TEST_F(RoutingTest, RotatedElementsAreHitWhereTheyAre) {
    auto b = MakeButton("Bar", canvas_->GetTransform(), {0, 0}, {400, 40});
    b.button->GetTransform()->SetLocalEulerAngles({0, 0, 90});  // now upright
    app_.StepFrames(1);
    // Turned upright, the bar is 40 wide and 400 high: 150 up is within its half height of 200,
    // while 150 across is far beyond its half width of 20. Unturned, the results would be the
    // other way round.
    Tap({0, 150});
    EXPECT_EQ(*b.clicks, 1);
    Tap({150, 0});
    EXPECT_EQ(*b.clicks, 1);
}

TEST_F(RoutingTest, TogglesFlipAndAGroupKeepsOneOn) {
    auto* groupGo = MakeFill("Group", canvas_->GetTransform())->GetGameObject();
    auto* group = groupGo->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<bool> seen;
    for (int i = 0; i < 3; ++i) {
        auto* rt =
            MakeBox("Toggle", groupGo->GetTransform(), {static_cast<float>(i) * 200 - 200, 0}, {150, 150});
        rt->GetGameObject()->AddComponent<Image>();
        auto* check = MakeFill("Check", rt)->GetGameObject()->AddComponent<Image>();
        // Leaves the pointer to the toggle's own image underneath.
        check->SetRaycastTarget(false);
        auto* t = rt->GetGameObject()->AddComponent<Toggle>();
        // The first toggle is switched on before it joins the group, so the group starts with one
        // on and no change is reported.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGraphic(check);
        t->SetGroup(group);
        // Watches the middle toggle only, which is switched both on and off in the course of the
        // test.
        if (i == 1) t->OnValueChanged().Subscribe([&seen](const bool& on) { seen.push_back(on); });
        toggles.push_back(t);
    }
    app_.StepFrames(1);
    Tap({0, 0});  // the middle one
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_FALSE(toggles[2]->IsOn());
    // The check mark is shown and hidden through the alpha of its tint, 1 for on and 0 for off.
    EXPECT_EQ(toggles[1]->GetGraphic()->Tint().a, 1);
    EXPECT_EQ(toggles[0]->GetGraphic()->Tint().a, 0);
    Tap({0, 0});  // on already, and the group does not allow all off
    EXPECT_TRUE(toggles[1]->IsOn());
    Tap({200, 0});
    EXPECT_FALSE(toggles[1]->IsOn());
    // The first tap reported true, and the group's choice of the third toggle reported false. The
    // second tap changed nothing and so reported nothing.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    group->SetAllowSwitchOff(true);
    // The third toggle is the one that is on; with switching off allowed, tapping it leaves the
    // group with none.
    Tap({200, 0});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(RoutingTest, AClickOnALinkReportsItsId) {
    auto* rt = MakeBox("Legal", canvas_->GetTransform(), {0, 0}, {1000, 100});
    auto* text = rt->GetGameObject()->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("詳しくは<link=\"privacy\">こちら</link>をご覧ください");
    auto* links = rt->GetGameObject()->AddComponent<LinkClickHandler>();
    std::vector<std::string> clicked;
    links->OnLinkClicked().Subscribe([&](const std::string& id) { clicked.push_back(id); });
    app_.StepFrames(1);
    auto rects = text->GetLinkScreenRects("privacy");
    // The text fits on one line, so the link has a single rectangle. The taps below index it,
    // hence the assert.
    ASSERT_EQ(rects.size(), 1u);
    auto& es = EventSystem::Current();
    es.PointerDown(0, rects[0].Center());
    es.PointerUp(0, rects[0].Center());
    // 100 pixels left of the link's centre is plain text before it. This click lands on the same
    // component but must report no id.
    es.PointerDown(0, rects[0].Center() - glm::vec2(100, 0));
    es.PointerUp(0, rects[0].Center() - glm::vec2(100, 0));
    app_.StepFrames(1);
    EXPECT_EQ(clicked, (std::vector<std::string>{"privacy"}));
}

}  // namespace
