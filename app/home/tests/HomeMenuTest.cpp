/*
 * Checks the home menu kinds, the shared provider that holds the current and previous menu, and
 * the mover that slides a drawer panel in and out. The provider is a single shared instance, so
 * its fixture destroys it around each test to stop state carrying over. The mover tests build a
 * small scene in a headless app and advance it by fixed frames, so a panel's position can be
 * compared with the easing curve at known times. The last tests cover the curve alone and slides
 * started by named navigation events.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/home/HomeDataProvider.h"
#include "app/home/HomeMenuMover.h"
#include "app/home/HomeMenuType.h"
#include "engine/core/GameObject.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/RectTransform.h"
#include "engine/uinav/UiNavigator.h"

using namespace mirova;

namespace {

class HomeDataProviderTest : public ::testing::Test {
protected:
    // Destroying here as well as in TearDown also discards a provider left behind by a test
    // outside this fixture.
    void SetUp() override { HomeDataProvider::Destroy(); }
    void TearDown() override { HomeDataProvider::Destroy(); }
};

TEST(HomeMenuTypeTest, FactoriesAndPredicatesAgreeOnEveryKind) {
    struct Case {
        HomeMenuType type;
        EHomeMenuType value;
    };
    // The default factory is expected to give Home, so Home appears twice in the table.
    const std::vector<Case> cases = {
        {HomeMenuType::InstanceForDefault(), EHomeMenuType::Home},
        {HomeMenuType::InstanceForHome(), EHomeMenuType::Home},
        {HomeMenuType::InstanceForCharacter(), EHomeMenuType::Character},
        {HomeMenuType::InstanceForVideo(), EHomeMenuType::Video},
        {HomeMenuType::InstanceForShop(), EHomeMenuType::Shop},
        {HomeMenuType::InstanceForMenu(), EHomeMenuType::Menu},
        {HomeMenuType::InstanceForArScene(), EHomeMenuType::ArScene},
        {HomeMenuType::InstanceForCameraScene(), EHomeMenuType::CameraScene},
    };
    for (const auto& c : cases) {
        const auto& t = c.type;
        SCOPED_TRACE(static_cast<int>(c.value));
        EXPECT_EQ(t.ToEnum(), c.value);
        // The bools add up as 0 or 1, so a sum of 1 means exactly one predicate holds for this
        // kind.
        const int truths = t.IsHome() + t.IsCharacter() + t.IsVideo() + t.IsShop() + t.IsMenu() +
                           t.IsArScene() + t.IsCameraScene();
        EXPECT_EQ(truths, 1);
        EXPECT_EQ(t.IsHome(), c.value == EHomeMenuType::Home);
        EXPECT_EQ(t.IsCharacter(), c.value == EHomeMenuType::Character);
        EXPECT_EQ(t.IsVideo(), c.value == EHomeMenuType::Video);
        EXPECT_EQ(t.IsShop(), c.value == EHomeMenuType::Shop);
        EXPECT_EQ(t.IsMenu(), c.value == EHomeMenuType::Menu);
        EXPECT_EQ(t.IsArScene(), c.value == EHomeMenuType::ArScene);
        EXPECT_EQ(t.IsCameraScene(), c.value == EHomeMenuType::CameraScene);
        EXPECT_TRUE(t.IsSame(HomeMenuType(c.value)));
        // The comparison needs a kind that differs from the current one: Shop is compared with
        // Menu, and the others with Shop.
        EXPECT_FALSE(t.IsSame(
            HomeMenuType(c.value == EHomeMenuType::Shop ? EHomeMenuType::Menu : EHomeMenuType::Shop)));
    }
    // These pin the numeric values, so reordering the enumerators or inserting one before them
    // fails here.
    EXPECT_EQ(static_cast<int>(EHomeMenuType::CameraScene), 6);
    EXPECT_EQ(static_cast<int>(EHomeMenuType::ArScene), 5);
}

TEST_F(HomeDataProviderTest, ANewProviderStartsOnHomeWithHomeBefore) {
    auto& p = HomeDataProvider::Instance();
    EXPECT_EQ(&p, &HomeDataProvider::Instance());
    // Moves the provider off its starting state first; otherwise the checks below would pass even
    // if Destroy kept the old instance.
    p.SetHomeMenuType(HomeMenuType::InstanceForShop());
    HomeDataProvider::Destroy();
    auto& fresh = HomeDataProvider::Instance();
    EXPECT_TRUE(fresh.HomeMenuType().IsHome());
    EXPECT_TRUE(fresh.PreviousHomeMenuType().IsHome());
}

TEST_F(HomeDataProviderTest, ThePreviousMenuFollowsChangesAndReturnMenuSwapsBack) {
    auto& p = HomeDataProvider::Instance();
    // From Home/Home, storing Character gives Character with Home before it, and storing Home then
    // gives Home with Character before it. ReturnMenu exchanges the two, so calling it twice
    // restores the pair.
    p.SetHomeMenuType(HomeMenuType::InstanceForCharacter());
    p.SetHomeMenuType(HomeMenuType::InstanceForHome());
    EXPECT_TRUE(p.HomeMenuType().IsHome());
    EXPECT_TRUE(p.PreviousHomeMenuType().IsCharacter());

    p.ReturnMenu();
    EXPECT_TRUE(p.HomeMenuType().IsCharacter());
    EXPECT_TRUE(p.PreviousHomeMenuType().IsHome());
    p.ReturnMenu();
    EXPECT_TRUE(p.HomeMenuType().IsHome());
    EXPECT_TRUE(p.PreviousHomeMenuType().IsCharacter());
}

TEST_F(HomeDataProviderTest, StoringTheSameKindAgainStillNotifies) {
    auto& p = HomeDataProvider::Instance();
    std::vector<EHomeMenuType> seen;
    // Subscribing delivers the current value at once, which is why the expected list opens with
    // Home before either store.
    auto sub = p.HomeMenuTypeReactiveProperty().Subscribe(
        [&](const std::shared_ptr<const HomeMenuType>& t) { seen.push_back(t->ToEnum()); });
    const auto a = HomeMenuType::InstanceForMenu();
    const auto b = HomeMenuType::InstanceForMenu();
    EXPECT_TRUE(a.IsSame(b));
    p.SetHomeMenuType(a);
    p.SetHomeMenuType(b);
    // The callback holds a reference to the local vector, so the subscription ends before that
    // vector goes out of scope.
    sub.Dispose();
    EXPECT_EQ(seen,
              (std::vector<EHomeMenuType>{EHomeMenuType::Home, EHomeMenuType::Menu, EHomeMenuType::Menu}));
    // The second store of the same kind leaves that kind as the previous one.
    EXPECT_TRUE(p.PreviousHomeMenuType().IsMenu());
}

// A drawer panel under a 1080 x 1920 parent, with a height rectangle of 300.
class HomeMenuMoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* root = engine::GameObject::Create("Root");
        auto* rootRect = root->AddComponent<engine::RectTransform>();
        rootRect->SetSizeDelta({1080, 1920});
        auto* heightGo = engine::GameObject::Create("DrawerHeight", rootRect);
        heightRect = heightGo->AddComponent<engine::RectTransform>();
        heightRect->SetSizeDelta({1080, 300});
        auto* panelGo = engine::GameObject::Create("Drawer", rootRect);
        panel = panelGo->AddComponent<engine::RectTransform>();
        panel->SetSizeDelta({1080, 300});
        // The x of 12 is deliberately not zero, so a move that overwrote x as well as y would show
        // up.
        panel->SetAnchoredPosition({12, 0});
        mover = panelGo->AddComponent<HomeMenuMover>();
        // The slide distance comes from this separate rectangle, not from the panel's own size.
        mover->drawerMenuTransform = engine::Ref<engine::RectTransform>(heightRect);
        app.StepFrames(1);
    }
    // Each stepped frame lasts 0.1 s, so a half-second slide takes five frames.
    engine::testing::HeadlessApp app{0.1};
    engine::RectTransform* heightRect = nullptr;
    engine::RectTransform* panel = nullptr;
    HomeMenuMover* mover = nullptr;
};

TEST_F(HomeMenuMoverTest, TheDefaultPositionIsMinusTheDrawerHeightAtOnceKeepingX) {
    // No frame is stepped before the checks, so the position has to change within the call itself.
    mover->SetDefaultPosition();
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, -300.0f);
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().x, 12.0f);
    EXPECT_EQ(mover->MyRectTransform(), panel);
}

TEST_F(HomeMenuMoverTest, MovingInAndOutEasesOverHalfASecond) {
    mover->SetDefaultPosition();
    mover->MoveInDrawerMenu();
    std::vector<float> ys;
    for (int i = 0; i < 5; ++i) {
        // The frame runs before the sample is taken, so the first entry is the position at 0.1 s,
        // not the start. There 0.2 of the time has passed and 0.8^4 = 0.4096 of the distance is
        // left, giving -122.88.
        app.StepFrames(1);
        ys.push_back(panel->AnchoredPosition().y);
    }
    // 0.1 s frames: out-quart after 0.1, 0.2, ... 0.5 s of 0.5.
    const float expected[] = {-300.0f * 0.4096f, -300.0f * 0.1296f, -300.0f * 0.0256f, -300.0f * 0.0016f,
                              0.0f};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(ys[static_cast<size_t>(i)], expected[i], 0.01f) << i;
    EXPECT_FALSE(mover->IsMoving());
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().x, 12.0f);

    // Out again: the distance follows the height rectangle as it is now.
    heightRect->SetSizeDelta({1080, 400});
    mover->MoveOutDrawerMenu();
    // One frame covers 1 - 0.4096 = 0.5904 of the way from 0 to -400, which is -236.16. The panel
    // itself is still 300 high, so this also shows which rectangle is measured.
    app.StepFrames(1);
    EXPECT_NEAR(panel->AnchoredPosition().y, -400.0f * (1 - 0.4096f), 0.01f);
    // Ten frames run well past the remaining 0.4 s, showing that the panel stops on its target
    // without overshooting.
    app.StepFrames(10);
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, -400.0f);
}

TEST_F(HomeMenuMoverTest, ANewSlideOrTheDefaultPositionReplacesOneUnderWay) {
    mover->SetDefaultPosition();
    mover->MoveInDrawerMenu();
    app.StepFrames(1);
    mover->SetDefaultPosition();
    app.StepFrames(3);
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, -300.0f);  // the old slide does not pull it back in

    mover->MoveInDrawerMenu();
    // After two frames 0.6^4 = 0.1296 of the distance is left, so the panel is at about -38.88
    // when the direction changes.
    app.StepFrames(2);
    const float mid = panel->AnchoredPosition().y;
    mover->MoveOutDrawerMenu();  // from where it is now
    app.StepFrames(1);
    EXPECT_LT(panel->AnchoredPosition().y, mid);
    app.StepFrames(10);
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, -300.0f);
}

TEST_F(HomeMenuMoverTest, APanelHiddenMidSlideEndsWhereTheSlideWasGoing) {
    mover->SetDefaultPosition();
    mover->MoveInDrawerMenu();
    app.StepFrames(1);
    // The slide has only reached -122.88 here. No frame follows, so hiding the panel must itself
    // complete the move to 0.
    panel->GetGameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, 0.0f);
    mover->MoveOutDrawerMenu();  // while hidden: placed at once
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, -300.0f);
    panel->GetGameObject()->SetActive(true);
    // These frames would reveal a slide that was left pending and resumed once the panel was shown
    // again.
    app.StepFrames(3);
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, -300.0f);
}

// Out-quart is 1 - (1 - t)^4, so 0.5 gives 1 - 0.0625 = 0.9375. Without clamping, 2 would give 0
// and -1 would give -15.
TEST(HomeMenuMoverEaseTest, OutQuartRunsFromZeroToOneAndIsClamped) {
    EXPECT_FLOAT_EQ(HomeMenuMover::Evaluate(HomeMenuMover::MOVE_EASE, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(HomeMenuMover::Evaluate(HomeMenuMover::MOVE_EASE, 0.5f), 0.9375f);
    EXPECT_FLOAT_EQ(HomeMenuMover::Evaluate(HomeMenuMover::MOVE_EASE, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(HomeMenuMover::Evaluate(HomeMenuMover::MOVE_EASE, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(HomeMenuMover::Evaluate(HomeMenuMover::MOVE_EASE, -1.0f), 0.0f);
}

}  // namespace

namespace {

TEST_F(HomeMenuMoverTest, NamedNavigationEventsSlideTheDrawer) {
    auto* go = engine::GameObject::Create("BoundDrawer", panel->ParentRect());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({1080, 300});
    go->SetActive(false);  // fields are set before the object wakes, as a scene file does
    auto* bound = go->AddComponent<HomeMenuMover>();
    bound->drawerMenuTransform = engine::Ref<engine::RectTransform>(heightRect);
    // Each direction has its own list of event names, and one matching name is enough to start the
    // slide.
    bound->moveInEvents = {"OpenDrawerMenu"};
    bound->moveOutEvents = {"ToMain", "CloseDrawer"};
    go->SetActive(true);
    bound->SetDefaultPosition();

    engine::UiNavigator::Send("SomethingElse");
    // Six frames are 0.6 s, longer than a full slide, so a wrongly started move would have
    // finished and be visible in the check.
    app.StepFrames(6);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -300.0f);
    engine::UiNavigator::Send("OpenDrawerMenu");
    app.StepFrames(6);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 0.0f);
    engine::UiNavigator::Send("CloseDrawer");
    app.StepFrames(6);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -300.0f);

    // Nothing is asserted after this point; the test passes if sending the event and running a
    // frame complete without reaching the destroyed mover.
    engine::DestroyImmediate(go);
    engine::UiNavigator::Send("OpenDrawerMenu");  // a destroyed mover hears nothing
    app.StepFrames(1);
}

}  // namespace
