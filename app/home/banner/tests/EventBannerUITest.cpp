/*
 * Tests the banner strip end to end: a real template, pictures fetched over HTTP from a local
 * sandbox server, and pointer events sent through the event system. SetUp builds that world and
 * leaves the strip inactive; most tests then call FillAndStart, which waits for the downloads in
 * real time and activates the strip. From there time advances in fixed frames, so the expected
 * moments follow from a hold of 7.5 s and a slide of 0.5 s, about 8 s per change. Results are read
 * from the index, the root's x and the width of each shown picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/CommonDataProvider.h"
#include "app/home/banner/EventBannerUI.h"
#include "app/home/banner/RegisterHomeBannerComponents.h"
#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/net/HttpClient.h"
#include "engine/render/PngCodec.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "tools/sandbox/SandboxServer.h"

using namespace mirova;
namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60.0;

void WritePng(const fs::path& file, int width, int height) {
    fs::create_directories(file.parent_path());
    // Four bytes per pixel, all alike; only the width carries meaning, since Shown identifies a
    // banner by it.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width * height * 4), 120);
    const auto bytes = engine::PngCodec::Encode(width, height, 4, pixels);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The strip's template on a screen-sized canvas, its pictures served by the sandbox on
// loopback (banner n is 10 + n pixels wide, so the images tell them apart).
class EventBannerUITest : public ::testing::Test {
protected:
    void SetUp() override {
        // The app reads its content from a temporary copy that holds just the banner template and
        // the configuration.
        content = temp.Path() / "content";
        fs::create_directories(content / "Home");
        fs::copy(fs::path(MIROVA_CONTENT_DIR) / "Home" / "Banner", content / "Home" / "Banner",
                 fs::copy_options::recursive);
        fs::copy(fs::path(MIROVA_CONTENT_DIR) / "Config", content / "Config", fs::copy_options::recursive);
        tree = temp.Path() / "server";
        for (int i = 0; i < 4; ++i)
            WritePng(tree / "Event" / ("event-banner0" + std::to_string(i) + ".png"), 10 + i, 4);

        app = std::make_unique<engine::testing::HeadlessApp>(kFrame, content);
        // Components and loaders are registered before the template is loaded below, which needs
        // them to build the strip.
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        RegisterHomeBannerComponents();
        // The drag tests depend on this width: a pull of 108 pixels is exactly 0.1 of 1080.
        engine::Screen::SetSize(1080, 1920);
        engine::Preferences::Open(temp.Path() / "prefs.sqlite");

        sandbox::SandboxOptions options;
        options.assetsDir = tree;
        options.logRequests = false;
        server = std::make_unique<sandbox::SandboxServer>(options);
        server->Start();
        http = std::make_unique<engine::net::HttpClient>();
        ThumbnailContainer::client = http.get();
        CommonDataProvider::ResetInstanceForTests();
        // Points asset addresses at the sandbox, which is why the tap test expects pages under
        // BaseUrl() + "/assets".
        CommonDataProvider::Instance().SetProvisioning(Provisioning(
            ProvisioningType::Develop, server->BaseUrl() + "/api", server->BaseUrl() + "/assets", ""));
        // BannerData only looks up an existing cache and never creates one, so without this call
        // the banners would stay empty.
        ASSERT_NE(ThumbnailContainer::Instance(true), nullptr);

        auto* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        canvasObject->AddComponent<engine::Canvas>();
        auto tmpl = engine::Resources::Load<engine::Template>("Home/Banner/EventBanner");
        ASSERT_NE(tmpl, nullptr);
        strip = engine::Instantiate(*tmpl, canvasObject->GetTransform());
        ASSERT_NE(strip, nullptr);
        // Held back until its pictures are in, so the tests count its time from a known frame.
        strip->SetActive(false);
        banner = strip->GetComponent<EventBannerUI>();
        ASSERT_NE(banner, nullptr);
    }

    // Order matters: the strip goes first because releasing its banners consults the thumbnail
    // cache, then the cache, and only then the HTTP client and server it downloads through.
    void TearDown() override {
        if (strip) engine::DestroyImmediate(strip);
        if (auto* c = ThumbnailContainer::Instance(false)) engine::DestroyImmediate(c->GetGameObject());
        ThumbnailContainer::client = nullptr;
        http.reset();
        server.reset();
        CommonDataProvider::ResetInstanceForTests();
        app.reset();
        engine::Preferences::Close();
        engine::Screen::SetSize(1080, 1920);
    }

    // Fills the strip the way the shop does, waits for the pictures, then lets it start.
    void FillAndStart(int count = 4) {
        banner->InitializeBanners();
        for (int i = 0; i < count; ++i) {
            banner->AddBannerData("event-banner0" + std::to_string(i), "event0" + std::to_string(i));
        }
        // Waits while the strip is still inactive, so download time does not count towards the 7.5
        // s hold.
        ASSERT_TRUE(AllReady());
        strip->SetActive(true);
        // These six frames count: tests calling this helper begin about 0.1 s into the first hold.
        StepSeconds(0.1);  // set-up shows the pictures
    }
    testing::AssertionResult AllReady() {
        // Downloads take real time, not simulated time, so this runs against the wall clock and
        // gives up after ten seconds.
        const bool ok = app->RunUntilRealtime(
            [&] {
                for (auto& b : *banner->BannerDatas())
                    if (!b->isReady()) return false;
                return true;
            },
            std::chrono::seconds(10));
        return ok ? testing::AssertionSuccess() : testing::AssertionFailure() << "pictures did not arrive";
    }
    // Rounds to whole frames, so a quotient falling just short of an integer does not lose a
    // frame: 7.2 s is 432 frames.
    void StepSeconds(double seconds) { app->StepFrames(static_cast<int>(std::lround(seconds / kFrame))); }

    engine::Image* Image(const char* name) const {
        return strip->GetTransform()
            ->Find(std::string("SwipeRoot/") + name)
            ->GetGameObject()
            ->GetComponent<engine::Image>();
    }
    // Which banner an image shows, by its picture's width; -1 for none.
    int Shown(const char* name) const {
        auto* sprite = Image(name)->GetSprite();
        // Undoes the 10 + n width from SetUp: a picture 13 pixels wide is banner 3.
        return sprite ? sprite->GetTexture()->Width() - 10 : -1;
    }
    float RootX() const {
        return strip->GetTransform()
            ->Find("SwipeRoot")
            ->GetGameObject()
            ->GetComponent<engine::RectTransform>()
            ->AnchoredPosition()
            .x;
    }
    glm::vec2 Centre() const {
        // Brings the layout up to date before the screen rectangle is read.
        engine::Canvas::ForceUpdateCanvases();
        return Image("Banner")->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
    // A finger drag through the UI's pointer routing: past the drag threshold by 12 pixels (where
    // the drag begins), then by `dx` more, held for a frame, released.
    void Drag(float dx, bool release = true) {
        auto& events = engine::EventSystem::Current();
        const glm::vec2 c = Centre();
        const float dir = dx >= 0 ? 1.0f : -1.0f;
        events.PointerDown(0, c);
        app->StepFrames(1);
        events.PointerMove(0, c + glm::vec2(12 * dir, 0));
        app->StepFrames(1);
        // Kept in a member so that a test passing release = false can lift the finger later at the
        // same point.
        lastEnd = c + glm::vec2(12 * dir + dx, 0);
        events.PointerMove(0, lastEnd);
        app->StepFrames(1);
        if (release) {
            events.PointerUp(0, lastEnd);
            app->StepFrames(1);
        }
    }
    void Tap() {
        auto& events = engine::EventSystem::Current();
        const glm::vec2 c = Centre();
        // Down and up at one point, with no movement between them, make a click and not a drag.
        events.PointerDown(0, c);
        events.PointerUp(0, c);
        app->StepFrames(1);
    }

    // Declared first and so destroyed last, after the members that work with files beneath it.
    engine::testing::TempDir temp;
    fs::path content, tree;
    std::unique_ptr<engine::testing::HeadlessApp> app;
    std::unique_ptr<sandbox::SandboxServer> server;
    std::unique_ptr<engine::net::HttpClient> http;
    engine::GameObject* strip = nullptr;
    EventBannerUI* banner = nullptr;
    glm::vec2 lastEnd{0};  // where the last drag's finger is
};

TEST_F(EventBannerUITest, ShowsThreePicturesAndRotatesOnTheClockWrappingAtTheEnd) {
    FillAndStart();
    EXPECT_EQ(Shown("Banner"), 0);
    EXPECT_EQ(Shown("BannerNext"), 1);
    // Banner 0 has the last of the four as its predecessor: (0 + 4 - 1) % 4 = 3.
    EXPECT_EQ(Shown("BannerPrev"), 3);
    EXPECT_EQ(Image("Banner")->GetColor().a, 1.0f);

    StepSeconds(7.2);  // 7.3 s since the start: not yet
    EXPECT_EQ(banner->CurrentIndex(), 0);
    EXPECT_FALSE(banner->IsSliding());
    // Now at about 7.8 s, some 0.3 s into a slide that lasts 0.5 s, so the root lies strictly
    // between its two ends.
    StepSeconds(0.5);  // the slide has begun: the root moves towards the previous image's place
    EXPECT_TRUE(banner->IsSliding());
    EXPECT_LT(RootX(), 0.0f);
    EXPECT_GT(RootX(), -1080.0f);
    // At about 8.3 s the slide is over and the root is back at rest with the new pictures.
    StepSeconds(0.5);
    EXPECT_EQ(banner->CurrentIndex(), 1);
    EXPECT_FLOAT_EQ(RootX(), 0.0f);
    EXPECT_EQ(Shown("Banner"), 1);
    EXPECT_EQ(Shown("BannerNext"), 2);
    EXPECT_EQ(Shown("BannerPrev"), 0);

    // Three more changes: 1 -> 2 -> 3 -> 0.
    StepSeconds(3 * 8.0 + 0.2);
    EXPECT_EQ(banner->CurrentIndex(), 0);
    EXPECT_EQ(Shown("Banner"), 0);
}

TEST_F(EventBannerUITest, PauseHoldsTheTimerAndResumingRunsOnFromWhereItStopped) {
    FillAndStart();
    StepSeconds(5.0);
    banner->setIsPause(true);
    // Four times the normal hold, so a timer that ignored the pause would certainly have caused a
    // change.
    StepSeconds(30.0);
    EXPECT_EQ(banner->CurrentIndex(), 0);
    EXPECT_FALSE(banner->IsSliding());
    banner->setIsPause(false);
    // 0.1 + 5.0 + 2.2 = 7.3 s counted, still short of 7.5. Had the pause discarded the count, the
    // change expected one second later would not come.
    StepSeconds(2.2);  // about 7.3 s of unpaused time
    EXPECT_EQ(banner->CurrentIndex(), 0);
    StepSeconds(1.0);
    EXPECT_EQ(banner->CurrentIndex(), 1);
}

TEST_F(EventBannerUITest, DragsThroughThePointerRouting) {
    FillAndStart();
    struct Case {
        const char* what;
        int startIndex;
        float dx;  // pixels after the drag has begun (screen width 1080)
        int endIndex;
    };
    // Fractions of the 1080 pixel width against the threshold of 0.1: 80 pixels is 0.074 and
    // springs back, 108 is exactly 0.1 and changes, 300 is 0.278. Moving left brings the next
    // banner, moving right the previous one, and both wrap.
    const Case cases[] = {
        {"a short drag to the left springs back", 0, -80, 0},  // 0.074 of the width
        {"a short drag to the right springs back", 2, 80, 2},
        {"a drag of exactly the threshold changes", 0, -108, 1},  // 0.1
        {"a long drag to the left brings the next one", 1, -300, 2},
        {"a drag to the right from banner 0 brings the last one", 0, 300, 3},
        {"a drag to the left from the last banner wraps to 0", 3, -300, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets only the index; the images keep their old pictures until the pull ends and applies
        // the new ones. The cases can share one strip because each drag also restarts the hold
        // timer.
        banner->SetCurrentIndex(c.startIndex);
        Drag(c.dx, false);
        EXPECT_TRUE(banner->IsDragging());
        // The root follows the finger: the fraction of the width times the spacing.
        EXPECT_NEAR(RootX(), c.dx, 1.0f);
        auto& events = engine::EventSystem::Current();
        events.PointerUp(0, lastEnd);
        app->StepFrames(1);
        EXPECT_TRUE(banner->IsSliding());
        // Covers the 0.5 s pull and the extra frame after which both flags are cleared.
        StepSeconds(0.6);
        EXPECT_FALSE(banner->IsSliding());
        EXPECT_FALSE(banner->IsDragging());
        EXPECT_EQ(banner->CurrentIndex(), c.endIndex);
        EXPECT_FLOAT_EQ(RootX(), 0.0f);
        EXPECT_EQ(Shown("Banner"), c.endIndex);
    }
}

TEST_F(EventBannerUITest, TheNextAutomaticChangeComesAFullDurationAfterADragEnds) {
    FillAndStart();
    // About 6.1 s are counted when the drag begins. If it did not reset the timer, the automatic
    // change would fall inside the 7.2 s stepped below.
    StepSeconds(6.0);
    Drag(-300);
    StepSeconds(0.6);  // the pull is over
    ASSERT_EQ(banner->CurrentIndex(), 1);
    StepSeconds(7.2);
    EXPECT_EQ(banner->CurrentIndex(), 1) << "the drag reset the timer";
    // Roughly 8.2 s after the pull, enough for a full hold and the slide that follows it.
    StepSeconds(1.0);
    EXPECT_EQ(banner->CurrentIndex(), 2);
}

TEST_F(EventBannerUITest, DragsAreRefusedWhileTheStripMoves) {
    FillAndStart();
    // About 7.7 s in: the slide began near 7.5 and lasts until about 8.0, so the whole drag falls
    // within it.
    StepSeconds(7.6);  // the automatic slide is under way
    ASSERT_TRUE(banner->IsSliding());
    Drag(-300, false);
    EXPECT_FALSE(banner->IsDragging());
    engine::EventSystem::Current().PointerUp(0, lastEnd);
    StepSeconds(0.6);
    // An accepted drag to the left would have advanced the strip a second time, to index 2.
    EXPECT_EQ(banner->CurrentIndex(), 1) << "only the automatic change happened";
}

TEST_F(EventBannerUITest, ATapPublishesTheShownBannersEventPage) {
    FillAndStart();
    std::vector<std::string> pages;
    auto sub = banner->OnClickBanner().Subscribe([&](const std::string& url) { pages.push_back(url); });
    Tap();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], server->BaseUrl() + "/assets/Event/event00.html");
    // The page is looked up from the index at the moment of the tap, so no slide is needed to
    // change the answer.
    banner->SetCurrentIndex(2);
    Tap();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1], server->BaseUrl() + "/assets/Event/event02.html");
    // The handler captures the local list by reference and the strip outlives this function, so
    // the subscription ends here.
    sub.Dispose();
}

TEST_F(EventBannerUITest, ABannerWhosePictureNeverArrivesStaysEmptyAndTapsPublishNothing) {
    // FillAndStart cannot be used, because its wait for every picture would fail on the first
    // banner.
    banner->InitializeBanners();
    banner->AddBannerData("no-such-banner", "event09");
    banner->AddBannerData("event-banner01", "event01");
    strip->SetActive(true);
    ASSERT_TRUE(app->RunUntilRealtime([&] { return (*banner->BannerDatas())[1]->isReady(); },
                                      std::chrono::seconds(10)));
    StepSeconds(0.5);  // the failed download has been answered too
    EXPECT_FALSE((*banner->BannerDatas())[0]->isReady());
    EXPECT_EQ(Image("Banner")->GetSprite(), nullptr);
    EXPECT_EQ(Image("Banner")->GetColor().a, 0.0f);
    std::vector<std::string> pages;
    auto sub = banner->OnClickBanner().Subscribe([&](const std::string& url) { pages.push_back(url); });
    // The tap reaches the button, but currentBannerIsReady is false, so nothing is published.
    Tap();
    EXPECT_TRUE(pages.empty());
    // More than two normal rounds; SetUp is still waiting for the current picture, so the
    // automatic loop has not even started.
    StepSeconds(20.0);
    EXPECT_EQ(banner->CurrentIndex(), 0) << "the strip waits at the banner without a picture";
    sub.Dispose();
}

TEST_F(EventBannerUITest, ASingleBannerFillsAllThreeImages) {
    FillAndStart(1);
    EXPECT_EQ(Shown("Banner"), 0);
    EXPECT_EQ(Shown("BannerNext"), 0);
    EXPECT_EQ(Shown("BannerPrev"), 0);
    // Past the first slide: the strip did move, but (0 + 1) % 1 brings it back to banner 0.
    StepSeconds(8.5);
    EXPECT_EQ(banner->CurrentIndex(), 0);
    EXPECT_EQ(Shown("Banner"), 0);
}

TEST_F(EventBannerUITest, AddingReleasingAndRefilling) {
    banner->InitializeBanners();
    banner->AddBannerData("", "event00");
    EXPECT_TRUE(banner->BannerDatas()->empty()) << "an empty picture name adds nothing";
    banner->AddBannerData("event-banner00", "event00");
    banner->AddBannerData("", "event01");
    banner->AddBannerData("event-banner02", "event02");
    ASSERT_EQ(banner->BannerDatas()->size(), 2u);
    // Ids count accepted banners only, so the skipped empty name between the two leaves no gap.
    EXPECT_EQ((*banner->BannerDatas())[0]->id, 0);
    EXPECT_EQ((*banner->BannerDatas())[1]->id, 1);
    ASSERT_TRUE(AllReady());
    strip->SetActive(true);
    StepSeconds(0.1);
    EXPECT_EQ(Shown("Banner"), 0);
    // This reference does not keep the sprite alive; it turns false once the sprite is destroyed,
    // as checked below.
    engine::Ref<engine::Sprite> oldSprite = (*banner->BannerDatas())[0]->bannerSprite;
    ASSERT_TRUE(oldSprite);

    // A refill while running: the old banners go at once and the index past the new end resets.
    banner->SetCurrentIndex(1);
    banner->InitializeBanners();
    EXPECT_EQ(Image("Banner")->GetSprite(), nullptr);
    EXPECT_EQ(Image("Banner")->GetColor().a, 0.0f);
    // Gives the engine a frame to carry out the destruction before the reference is checked.
    app->StepFrames(1);
    EXPECT_FALSE(oldSprite) << "a released banner's sprite is destroyed";
    banner->AddBannerData("event-banner03", "event03");
    ASSERT_TRUE(AllReady());
    // The loop shows the new pictures once its running timer and change are through.
    StepSeconds(8.5);
    EXPECT_EQ(banner->CurrentIndex(), 0);
    EXPECT_EQ(Shown("Banner"), 3);
    // The only banner is its own neighbour, so the next image shows picture 3 as well.
    EXPECT_EQ(Shown("BannerNext"), 3);
}

TEST_F(EventBannerUITest, DestroyingTheStripEndsItsLoopsAndReleasesTheBanners) {
    FillAndStart();
    engine::Ref<engine::Sprite> sprite = (*banner->BannerDatas())[0]->bannerSprite;
    StepSeconds(7.6);  // mid-slide
    engine::DestroyImmediate(strip);
    // Keeps TearDown from destroying the strip a second time.
    strip = nullptr;
    // Runs on well past the rest of the slide and another hold, so a coroutine that outlived the
    // strip would have frames in which to run.
    StepSeconds(10.0);
    EXPECT_FALSE(sprite);
}

}  // namespace
