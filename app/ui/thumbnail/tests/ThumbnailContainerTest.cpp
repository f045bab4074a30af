/*
 * Runs the thumbnail container against a real HTTP server on loopback and checks caching,
 * queueing, failure, subjects, resources and teardown. The fixture writes pictures with different
 * widths, so a test can tell by Width() which file a texture came from. Ask files a request and
 * returns a Received record that the callback fills in; RunUntil then steps the app until the
 * records show what the test waits for. The server's request log shows how many loads really went
 * out, and Delay holds answers back to keep loads in flight.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/assets/GenerateAssetUrl.h"
#include "app/frame/CommonDataProvider.h"
#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/net/HttpClient.h"
#include "engine/render/PngCodec.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/RegisterUi.h"
#include "tools/sandbox/SandboxServer.h"

using namespace mirova;
namespace fs = std::filesystem;

namespace {

// Writes an opaque PNG whose width tells the pictures apart.
void WritePng(const fs::path& file, int width, int height) {
    fs::create_directories(file.parent_path());
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width * height * 4), 180);
    const auto bytes = engine::PngCodec::Encode(width, height, 4, pixels);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What one caller received.
struct Received {
    int calls = 0;
    engine::Ref<engine::Texture> texture;
    // Kept apart from the texture because that Ref also turns empty when the texture is destroyed
    // later, while this flag says that the callback itself was given null.
    bool gotNone = false;
};

// Real pictures under a static tree served by the sandbox on loopback, and a
// content folder with pictures of the app's own resources.
class ThumbnailContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree = temp.Path() / "server";
        content = temp.Path() / "content";
        WritePng(tree / "Thumbnail" / "chara_0001.png", 11, 4);
        WritePng(tree / "Thumbnail" / "chara_0002.png", 12, 4);
        WritePng(tree / "Thumbnail" / "late_costume.png", 13, 4);
        WritePng(tree / "Thumbnail" / "late.png", 14, 4);
        // The slow pictures get widths 21 to 26, so slow_1 is recognised by 21.
        for (int i = 1; i <= 6; ++i)
            WritePng(tree / "Thumbnail" / ("slow_" + std::to_string(i) + ".png"), 20 + i, 4);
        WritePng(tree / "Event" / "banner_01.png", 31, 4);
        // The server can deliver this file, but its bytes do not decode; it tests a failure other
        // than a missing file.
        std::ofstream(tree / "Thumbnail" / "broken.png") << "not a picture";
        WritePng(content / "Images" / "Local" / "star.png", 41, 4);
        std::ofstream(content / "Images" / "Local" / "notes.txt") << "text";
        fs::copy(fs::path(MIROVA_CONTENT_DIR) / "Config", content / "Config", fs::copy_options::recursive);

        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, content);
        engine::RegisterUiResourceLoaders();
        engine::Preferences::Open(temp.Path() / "prefs.sqlite");

        sandbox::SandboxOptions options;
        options.assetsDir = tree;
        options.logRequests = false;
        server = std::make_unique<sandbox::SandboxServer>(options);
        // Started before its BaseUrl goes into the provisioning below, from which the asset URLs
        // are to be built.
        server->Start();
        http = std::make_unique<engine::net::HttpClient>();
        ThumbnailContainer::client = http.get();

        CommonDataProvider::ResetInstanceForTests();
        CommonDataProvider::Instance().SetProvisioning(
            Provisioning(ProvisioningType::Develop, server->BaseUrl() + "/api", server->BaseUrl() + "/assets",
                         server->BaseUrl() + "/form"));
        // Fetched last, when the client, the loaders and the provisioning it loads through are in
        // place.
        container = ThumbnailContainer::Instance(true);
        ASSERT_NE(container, nullptr);
    }
    void TearDown() override {
        // The client is a static that outlives the fixture, so it is cleared before the object it
        // points to is deleted.
        ThumbnailContainer::client = nullptr;
        // The container goes while its HTTP client still exists, because loads may be in flight on
        // that client. Asked for with false and tested for null, since some tests destroy the
        // container themselves.
        if (auto* c = ThumbnailContainer::Instance(false)) engine::DestroyImmediate(c->GetGameObject());
        http.reset();
        server.reset();
        CommonDataProvider::ResetInstanceForTests();
        app.reset();
        engine::Preferences::Close();
    }

    // A callback that records what it got into `into`.
    static ThumbnailContainer::CallBack Record(std::shared_ptr<Received> into,
                                               std::vector<std::string>* order = nullptr,
                                               std::string label = {}) {
        // The record is held by shared pointer, so a callback that is still filed when the test
        // body ends does not point into a dead stack frame. The order list is a plain pointer and
        // must outlive the load.
        return [into, order, label](engine::Texture* texture) {
            ++into->calls;
            into->texture = engine::Ref<engine::Texture>(texture);
            into->gotNone = texture == nullptr;
            if (order) order->push_back(label);
        };
    }
    std::shared_ptr<Received> Ask(const std::string& name, bool isCache = true, bool isResources = false) {
        auto received = std::make_shared<Received>();
        container->GetThumbnailTexture(name, Record(received), isCache, isResources);
        return received;
    }
    bool RunUntil(const std::function<bool()>& done) {
        // The limit is ten seconds of real time and not a number of frames, because the answers
        // come over a socket and do not keep step with simulated frames.
        return app->RunUntilRealtime(done, std::chrono::seconds(10));
    }
    int Requests(const std::string& path) const {
        const auto all = server->Requests();
        // Counts in the whole log of this test's server, so the numbers are totals since SetUp and
        // not since the last check.
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const sandbox::ReceivedRequest& r) {
            return r.method == "GET" && r.path == path;
        }));
    }
    static std::string ThumbPath(const std::string& name) { return "/assets/Thumbnail/" + name + ".png"; }
    void Delay(const std::string& name, int ms) {
        sandbox::Fault fault;
        fault.delayMs = ms;
        // Set by request path, so the delay holds for that one picture and must be in place before
        // it is asked for.
        server->Faults().Set(ThumbPath(name), fault);
    }

    engine::testing::TempDir temp;
    fs::path tree, content;
    std::unique_ptr<engine::testing::HeadlessApp> app;
    std::unique_ptr<sandbox::SandboxServer> server;
    std::unique_ptr<engine::net::HttpClient> http;
    ThumbnailContainer* container = nullptr;
};

TEST_F(ThumbnailContainerTest, ACachedNameIsAnsweredOnTheCallersStackWithoutAnotherLoad) {
    auto first = Ask("chara_0001");
    EXPECT_EQ(first->calls, 0);  // a load, not an answer
    // The callback has to be waited for, as the picture comes from the server.
    ASSERT_TRUE(RunUntil([&] { return first->calls > 0; }));
    ASSERT_TRUE(first->texture);
    EXPECT_EQ(first->texture->Width(), 11);
    // The single entry left the queue at once, so the loop ended without waiting for the load it
    // had started.
    EXPECT_FALSE(container->IsRunningTask());

    auto second = Ask("chara_0001");
    // No frame has been stepped since the request, so the answer can only have come from inside
    // the call.
    EXPECT_EQ(second->calls, 1);
    EXPECT_EQ(second->texture.Get(), first->texture.Get());

    // The subject form already holds the cached texture when it is returned.
    auto subject = container->GetThumbnailTexture("chara_0001", true, false);
    EXPECT_EQ(subject.Value().Get(), first->texture.Get());
    engine::Texture* cached = nullptr;
    EXPECT_TRUE(container->GetCacheTexture("chara_0001", cached));
    EXPECT_EQ(cached, first->texture.Get());
    // Three lookups after the first load added no request.
    EXPECT_EQ(Requests(ThumbPath("chara_0001")), 1);
    EXPECT_FALSE(container->IsRunningTask());
}

TEST_F(ThumbnailContainerTest, SixLoadsRunAtOnceAndWaitingNamesShareOneLoad) {
    // The first load answers after a short while, the other five only when the test ends.
    Delay("slow_1", 600);
    // Twenty seconds is longer than RunUntil's limit of ten, so these five keep their slots
    // through the whole test.
    for (int i = 2; i <= 6; ++i) Delay("slow_" + std::to_string(i), 20000);
    std::vector<std::shared_ptr<Received>> slow;
    // Six requests fill every slot, and the names asked for below must wait in the queue.
    for (int i = 1; i <= 6; ++i) slow.push_back(Ask("slow_" + std::to_string(i)));

    std::vector<std::string> order;
    std::vector<std::shared_ptr<Received>> shared;
    for (const char* label : {"a", "b", "c"}) {
        shared.push_back(std::make_shared<Received>());
        // The waiting entry keeps the flags of the first request.
        container->GetTexture("late_costume", Record(shared.back(), &order, label), label[0] == 'a', false,
                              nullptr);
    }
    auto part = Ask("late");  // a part of a waiting name is a name of its own

    // Waits until the server has seen all six, so the counts below describe loads that are truly
    // under way.
    ASSERT_TRUE(RunUntil([&] {
        int n = 0;
        for (int i = 1; i <= 6; ++i) n += Requests(ThumbPath("slow_" + std::to_string(i)));
        return n == 6;
    }));
    app->StepFrames(10);  // the loop checks once a frame; no slot is free yet
    EXPECT_EQ(container->LoadCount(), 6);
    // Four requests were made but two entries wait: one for the three sharing late_costume and one
    // for late.
    EXPECT_EQ(container->QueueCount(), 2u);
    EXPECT_TRUE(container->IsRunningTask());
    EXPECT_TRUE(container->ContainsQueue("late_costume"));
    EXPECT_TRUE(container->ContainsQueue("late"));
    // The beginning of a waiting name does not count; names are compared whole.
    EXPECT_FALSE(container->ContainsQueue("late_c"));
    EXPECT_EQ(Requests(ThumbPath("late_costume")), 0);

    // When the first one ends, the waiting entries take its slot and the next.
    ASSERT_TRUE(RunUntil([&] { return order.size() == 3 && part->calls == 1; }));
    EXPECT_EQ(slow[0]->calls, 1);
    ASSERT_TRUE(slow[0]->texture);
    EXPECT_EQ(slow[0]->texture->Width(), 21);
    // The callbacks of one name run in the order in which they were asked for.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_TRUE(shared[0]->texture);
    EXPECT_EQ(shared[0]->texture->Width(), 13);
    for (auto& r : shared) {
        EXPECT_EQ(r->calls, 1);
        EXPECT_EQ(r->texture.Get(), shared[0]->texture.Get());
    }
    EXPECT_EQ(part->texture->Width(), 14);
    EXPECT_EQ(Requests(ThumbPath("late_costume")), 1);
    EXPECT_EQ(Requests(ThumbPath("late")), 1);
    // These are slow_2 to slow_6, still held back by their delay.
    EXPECT_EQ(container->LoadCount(), 5);
    app->StepFrames(2);
    EXPECT_FALSE(container->IsRunningTask());  // the queue emptied: the loop ended

    // Going away stops the loads still in flight; their callers are not called, cached textures go.
    engine::Ref<engine::Texture> cachedTexture = shared[0]->texture;
    engine::Destroy(container->GetGameObject());
    app->StepFrames(3);
    // The texture was cached through the first request's flag, so OnDestroy destroys it and this
    // Ref turns empty.
    EXPECT_FALSE(cachedTexture);
    // Index 0 is slow_1, which was answered earlier. The others return without a callback once
    // their container is gone.
    for (int i = 1; i < 6; ++i) EXPECT_EQ(slow[static_cast<size_t>(i)]->calls, 0);
}

TEST_F(ThumbnailContainerTest, ANameInFlightIsLoadedAgainAndTheFirstLoadCallsEveryCaller) {
    auto first = Ask("chara_0002");
    // The loop runs inside the request until it has to wait, so the entry is gone before Ask
    // returns.
    EXPECT_FALSE(container->ContainsQueue("chara_0002"));  // already taken out and loading
    auto second = Ask("chara_0002");
    ASSERT_TRUE(RunUntil([&] { return first->calls > 0 && second->calls > 0; }));
    // The first load has already answered both callers; this waits for the second one, which finds
    // no callbacks left but still stores its texture.
    ASSERT_TRUE(RunUntil([&] { return container->LoadCount() == 0; }));
    app->StepFrames(3);
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 1);
    // Both were given the first load's texture, although two requests went out.
    EXPECT_EQ(first->texture.Get(), second->texture.Get());
    EXPECT_EQ(Requests(ThumbPath("chara_0002")), 2);
    // The second load's texture took the cache entry.
    engine::Texture* cached = nullptr;
    ASSERT_TRUE(container->GetCacheTexture("chara_0002", cached));
    EXPECT_EQ(cached->Width(), 12);
}

TEST_F(ThumbnailContainerTest, AFailedLoadCallsBackWithNoTextureCachesNothingAndIsTriedAgain) {
    // The first has no file on the server, the second has one that is no picture.
    const struct { const char* name; } cases[] = {{"missing"}, {"broken"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto failed = Ask(c.name);
        // In the second round this name is already cached and is answered at once; only in the
        // first round does it share the loop with the failing load.
        auto other = Ask("chara_0001");
        ASSERT_TRUE(RunUntil([&] { return failed->calls > 0 && other->calls > 0; }));
        EXPECT_TRUE(failed->gotNone);
        EXPECT_TRUE(other->texture);  // the loop went on
        engine::Texture* cached = nullptr;
        EXPECT_FALSE(container->GetCacheTexture(c.name, cached));

        auto again = Ask(c.name);
        // A failure is not remembered, so asking again starts a new load and gives no answer on
        // the spot.
        EXPECT_EQ(again->calls, 0);
        ASSERT_TRUE(RunUntil([&] { return again->calls > 0; }));
        EXPECT_TRUE(again->gotNone);
        EXPECT_EQ(Requests(ThumbPath(c.name)), 2);
    }
    // The error that ends a failed load's task stays inside that task and leaves no line in the
    // log.
    EXPECT_FALSE(app->Logs().Contains("Thumbnail texture is null"));
}

TEST_F(ThumbnailContainerTest, ATextureLoadedWithoutCachingIsLoadedAgainNextTime) {
    auto first = Ask("chara_0001", false);
    ASSERT_TRUE(RunUntil([&] { return first->calls > 0; }));
    ASSERT_TRUE(first->texture);
    engine::Texture* cached = nullptr;
    EXPECT_FALSE(container->GetCacheTexture("chara_0001", cached));
    auto second = Ask("chara_0001", false);
    EXPECT_EQ(second->calls, 0);
    ASSERT_TRUE(RunUntil([&] { return second->calls > 0; }));
    // Comparing addresses is sound because the first texture is still alive, so its address cannot
    // have been used again.
    EXPECT_NE(second->texture.Get(), first->texture.Get());
    EXPECT_EQ(Requests(ThumbPath("chara_0001")), 2);
    // The caller owns it: the container going away leaves it alone.
    engine::Destroy(container->GetGameObject());
    app->StepFrames(2);
    EXPECT_TRUE(first->texture);
}

TEST_F(ThumbnailContainerTest, ADestroyedCachedTextureCountsAsAbsentAndIsReplaced) {
    auto first = Ask("chara_0001");
    ASSERT_TRUE(RunUntil([&] { return first->calls > 0; }));
    engine::Destroy(first->texture.Get());
    // One frame lets the destruction take effect before the cache is asked.
    app->StepFrames(1);
    engine::Texture* cached = nullptr;
    EXPECT_FALSE(container->GetCacheTexture("chara_0001", cached));
    auto second = Ask("chara_0001");
    EXPECT_EQ(second->calls, 0);
    ASSERT_TRUE(RunUntil([&] { return second->calls > 0; }));
    ASSERT_TRUE(second->texture);
    // The stale entry was still in the map, so the load replaced its value and did not add a new
    // one.
    ASSERT_TRUE(container->GetCacheTexture("chara_0001", cached));
    EXPECT_EQ(cached, second->texture.Get());
}

TEST_F(ThumbnailContainerTest, SubjectsGiveTheEmptyValueFirstAndThenTheTexture) {
    std::vector<int> widths;  // 0 for the empty value
    auto subject = container->GetThumbnailTexture("chara_0002", true, false);
    // A new subscriber is given the current value at once, which is the empty one here because the
    // load has not finished.
    subject.Subscribe([&](const engine::Ref<engine::Texture>& t) { widths.push_back(t ? t->Width() : 0); });
    auto banner = container->GetEventTexture("banner_01", false, false);
    std::vector<int> bannerWidths;
    banner.Subscribe(
        [&](const engine::Ref<engine::Texture>& t) { bannerWidths.push_back(t ? t->Width() : 0); });
    // A failed load sends an empty value as well, so this subscriber sees two: the one it starts
    // with and the result.
    auto failing = container->GetThumbnailTexture("missing", true, false);
    std::vector<int> failingWidths;
    failing.Subscribe(
        [&](const engine::Ref<engine::Texture>& t) { failingWidths.push_back(t ? t->Width() : 0); });

    ASSERT_TRUE(RunUntil(
        [&] { return widths.size() == 2 && bannerWidths.size() == 2 && failingWidths.size() == 2; }));
    EXPECT_EQ(widths, (std::vector<int>{0, 12}));
    EXPECT_EQ(bannerWidths, (std::vector<int>{0, 31}));
    EXPECT_EQ(failingWidths, (std::vector<int>{0, 0}));
    EXPECT_EQ(Requests("/assets/Event/banner_01.png"), 1);
}

TEST_F(ThumbnailContainerTest, ResourcePicturesLoadInALaterFrameAndOnlyAsTextures) {
    // Asked for without an extension; the lookup tries the picture extensions and finds star.png.
    auto star = Ask("Images/Local/star", true, true);
    // This file exists, but .txt is not among the picture extensions, so the caller gets no
    // texture, just as for the name below that has no file.
    auto notes = Ask("Images/Local/notes.txt", true, true);
    auto none = Ask("Images/Local/nothing", true, true);
    EXPECT_EQ(star->calls, 0);
    // Resource loads wait for the next Update phase and need no server, so stepping frames is
    // enough.
    app->StepFrames(2);
    ASSERT_EQ(star->calls, 1);
    ASSERT_TRUE(star->texture);
    EXPECT_EQ(star->texture->Width(), 41);
    EXPECT_TRUE(notes->gotNone);
    EXPECT_TRUE(none->gotNone);
    // Resource names never turn into requests, not even when nothing is found under them.
    EXPECT_EQ(server->Requests().size(), 0u);
    EXPECT_EQ(app->Logs().Count(engine::LogLevel::Error, ""), 0);
    auto again = Ask("Images/Local/star", true, true);
    // Resource pictures go into the same cache as server ones and are then answered on the
    // caller's stack.
    EXPECT_EQ(again->calls, 1);
}

TEST_F(ThumbnailContainerTest, TheContainerIsOneObjectNamedForIt) {
    // The object is given its name in Start, which needs a frame to run.
    app->StepFrames(1);
    EXPECT_EQ(container->GetGameObject()->Name(), ThumbnailContainer::OBJECT_NAME);
    EXPECT_EQ(ThumbnailContainer::Instance(true), container);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<ThumbnailContainer>().size(), 1u);
}

}  // namespace
