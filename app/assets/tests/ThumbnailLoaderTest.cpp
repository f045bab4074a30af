/*
 * Drives the package states and the background and thumbnail loaders through whole runs: manifest,
 * bundles, a restart over cached files, and failures injected by path. The package step has to
 * come before a preload, because the labels to load are read from the manifest. Outcomes are read
 * from the state a graph stands in, the error target with its queued message, and the server's
 * request log. Event pictures take another route: they are plain files on the server and need no
 * package step.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/assets/BackGroundLoader.h"
#include "app/assets/ThumbnailLoader.h"
#include "app/assets/tests/SamplePackageFixture.h"
#include "app/frame/ErrorMessage.h"

using namespace mirova;
using Tumbra::Encrypter::EncrypterCore;

namespace {

constexpr const char* kNetworkErrorText =
    "通信に失敗しました。\n通信環境をご確認のうえ、再度お試しください。\nステータスコード:1001";

class PackageLoadersTest : public assets_test::SamplePackageFixture {
protected:
    // Asks the store, not the disk, so a file that is merely cached does not count as loaded.
    static bool Loaded(const std::string& label) {
        return EncrypterCore::GetBundleState(label) == Tumbra::Encrypter::EncrypterRequestState::Completed;
    }
    // Takes the message out of the queue, so a second call does not return the same one again.
    ErrorMessage NextMessage() {
        return CommonDataProvider::Instance().ErrorMessageQueue().DequeueOrDefaultErrorMessage();
    }
    // Thumbnail bundle requests in the order the server received them.
    std::vector<std::string> ThumbnailRequestOrder() const {
        // Keeps repeated requests and skips paths that are not thumbnails, such as the manifest,
        // so the result can be compared directly with the manifest's label list.
        std::vector<std::string> order;
        for (const auto& r : server->Requests())
            for (const auto& name : thumbnails)
                if (r.path == ServerPath(name)) order.push_back(name);
        return order;
    }
    // A later run of the app: a fresh store over the same device folder.
    void RestartStore() {
        // Fetched before the reset, so that the same key data can be handed to the fresh store.
        auto* keyData = EncrypterCore::KeyData.Get();
        EncrypterCore::StaticReset();
        ThumbnailLoader::StaticReset();
        EncrypterCore::currentCultureName = [] { return std::string("en-US"); };
        EncrypterCore::SetKeyData(keyData);
        AssetLoader::SetupStorePath();
        // Counts after a restart then cover just the new run.
        server->ClearRequests();
    }
    // Waiting for "Next" is itself the check, since a state whose work failed stays in "Under"
    // until the wait times out.
    void RunPackageStep(const char* state, const std::string& name) {
        auto& m = OneState(state, name);
        ASSERT_TRUE(RunUntil([&] { return m.CurrentStateName() == "Next"; })) << state;
    }
};

TEST_F(PackageLoadersTest, PackageStatesFetchAManifestOnlyWhenTheStoreHasNotReadIt) {
    struct Case {
        const char* state;
        const char* package;
    };
    for (const Case& c : {Case{"LoadBackGroundAssetPackageFile", "BackGround"},
                          Case{"LoadThumbnailAssetPackageFile", "Thumbnail"}}) {
        SCOPED_TRACE(c.state);
        EXPECT_FALSE(EncrypterCore::CheckAdditionalBundleLoaded(c.package));
        RunPackageStep(c.state, std::string(c.state) + "1");
        EXPECT_TRUE(EncrypterCore::CheckAdditionalBundleLoaded(c.package));
        EXPECT_FALSE(EncrypterCore::GetAdditionalDataLabel(c.package).empty());
        EXPECT_EQ(Requests(c.package), 1);
        // Once read, no download: the state moves on all the same.
        RunPackageStep(c.state, std::string(c.state) + "2");
        // The count covers both steps, so a value still at 1 means the second step made no
        // request.
        EXPECT_EQ(Requests(c.package), 1);
        EXPECT_TRUE(app->Logs().Contains(std::string("package「") + c.package + "」is already loaded"));
    }
    // One manifest for each of the two packages, and no bundle.
    EXPECT_EQ(AssetRequests(), 2);
    EXPECT_FALSE(ErrorSent());
}

TEST_F(PackageLoadersTest, PackageStatesShowAFailedDownloadByItsCodeAndStay) {
    struct Case {
        const char* state;
        const char* package;
        const char* loader;
        // Whether the loader's game object can still be found after the failure: expected for the
        // background loader, but not for the thumbnail loader.
        bool loaderStays;
    };
    for (const Case& c : {Case{"LoadBackGroundAssetPackageFile", "BackGround", "BackGroundLoader", true},
                          Case{"LoadThumbnailAssetPackageFile", "Thumbnail", "ThumbnailLoader", false}}) {
        SCOPED_TRACE(c.state);
        Fail(c.package, 404);
        auto& m = OneState(c.state, std::string("Failing") + c.state);
        ASSERT_TRUE(RunUntil([&] { return ErrorSent(); }));
        // The error may be seen before the tested state has finished reacting, so a little time
        // passes before checking that it stayed.
        Settle();
        EXPECT_EQ(m.CurrentStateName(), "Under");
        const ErrorMessage message = NextMessage();
        EXPECT_EQ(message.GetErrorCode(), ErrorCode::WebRequestNetworkError);
        EXPECT_EQ(message.GetMessage(), kNetworkErrorText);
        EXPECT_FALSE(EncrypterCore::CheckAdditionalBundleLoaded(c.package));
        // A failed download must leave no file behind under the package's cache name.
        EXPECT_FALSE(std::filesystem::exists(device / Hash(c.package)));
        EXPECT_EQ(engine::GameObject::Find(c.loader) != nullptr, c.loaderStays);
        // A fresh error target for the next case.
        server->Faults().ClearAll();
        // The old graph remains in "Errored". If it were kept, ErrorSent would be true at the
        // start of the next round, and the wait would end before that round's failure arrived.
        errorMachine = &Machine({{"states",
                                  {{{"id", 1}, {"name", "Idle"}, {"class", "SampleIdle"}},
                                   {{"id", 2}, {"name", "Errored"}, {"class", "SampleIdle"}}}},
                                 {"triggers", {{"error", 2}}}},
                                std::string("ErrorFSM") + c.package);
        ErrorStateSender::Instance().SetTargetStateMachine(errorMachine);
        app->StepFrames(1);
    }
}

TEST_F(PackageLoadersTest, PreloadLoadsEveryThumbnailBundleInManifestOrderAndCachedFilesCostNoRequest) {
    // With fewer than three pictures, the comparison of the request order would say little.
    ASSERT_GE(thumbnails.size(), 3u);
    RunPackageStep("LoadThumbnailAssetPackageFile", "Package");
    const auto labels = EncrypterCore::GetAdditionalDataLabel("Thumbnail");
    ASSERT_EQ(labels.size(), thumbnails.size());
    RunPackageStep("LoadThumbnailToMemory", "Preload");
    for (const auto& label : labels) {
        EXPECT_TRUE(Loaded(label)) << label;
        EXPECT_EQ(Requests(label), 1) << label;
    }
    // Equal lists show the order and also that no bundle was requested twice.
    EXPECT_EQ(ThumbnailRequestOrder(), labels);
    // A preloaded bundle gives its picture.
    auto* texture = EncrypterCore::LoadAsset<engine::Texture>(labels.front(), labels.front());
    ASSERT_NE(texture, nullptr);
    EXPECT_GT(texture->Width(), 1);

    // The next run: every cached file matches its hash, so only the manifest is fetched,
    // and every bundle is loaded again.
    RestartStore();
    RunPackageStep("LoadThumbnailAssetPackageFile", "Package2");
    RunPackageStep("LoadThumbnailToMemory", "Preload2");
    for (const auto& label : labels) EXPECT_TRUE(Loaded(label)) << label;
    // Every request for an asset is counted here, so 1 leaves room for the manifest alone and
    // shows that the bundles came from the device folder.
    EXPECT_EQ(AssetRequests(), 1);
    EXPECT_EQ(Requests("Thumbnail"), 1);
    EXPECT_FALSE(ErrorSent());
}

TEST_F(PackageLoadersTest, PreloadEndsAtTheFirstThumbnailThatCannotBeFetched) {
    RunPackageStep("LoadThumbnailAssetPackageFile", "Package");
    const auto labels = EncrypterCore::GetAdditionalDataLabel("Thumbnail");
    ASSERT_GE(labels.size(), 3u);
    // Failing the second label splits the list: label 0 is loaded, label 1 gets status 500, and
    // labels from 2 on must not be requested at all.
    Fail(labels[1], 500);
    auto& m = OneState("LoadThumbnailToMemory", "Preload");
    ASSERT_TRUE(RunUntil([&] { return ErrorSent(); }));
    Settle();
    EXPECT_EQ(m.CurrentStateName(), "Under");
    EXPECT_EQ(NextMessage().GetMessage(), kNetworkErrorText);
    EXPECT_TRUE(Loaded(labels[0]));
    EXPECT_FALSE(Loaded(labels[1]));
    // Zero requests also shows that the preload fetches one bundle after another; if it sent them
    // together, these would be in the log.
    for (std::size_t i = 2; i < labels.size(); ++i) EXPECT_EQ(Requests(labels[i]), 0) << labels[i];
    // The preload's loader is gone; the package step's one stays with the scene.
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<ThumbnailLoader>().size(), 1u);
}

TEST_F(PackageLoadersTest, PreloadBeforeThePackageStepEndsWithoutCallingBack) {
    int results = 0, errors = 0;
    // The returned task is kept because the failure shows up there and not in the error callback.
    auto preload = ThumbnailLoader::LoadMemoryAll([&](bool) { ++results; }, [&](ErrorCode) { ++errors; });
    Settle();
    EXPECT_TRUE(preload.IsFaulted());  // the store's failure for an unread package
    EXPECT_EQ(results + errors, 0);
    auto& m = OneState("LoadThumbnailToMemory", "Preload");
    // Neither a transition nor an error is expected, so there is no condition to wait for; the
    // state just gets time to do something wrong.
    Settle();
    EXPECT_EQ(m.CurrentStateName(), "Under");
    EXPECT_FALSE(ErrorSent());
    // The preload stops before it reaches the network.
    EXPECT_EQ(AssetRequests(), 0);
    EXPECT_TRUE(app->Logs().Contains("the thumbnails were not preloaded"));
}

TEST_F(PackageLoadersTest, BackgroundLoaderLoadsOneBundleAndItsPicture) {
    RunPackageStep("LoadBackGroundAssetPackageFile", "Package");
    engine::Texture* loaded = nullptr;
    int errors = 0;
    // The callbacks refer to local variables of the test, so the test has to wait for one of them
    // before it returns.
    BackGroundLoader::Load(
        "background_40006", [&](engine::Object* o) { loaded = dynamic_cast<engine::Texture*>(o); },
        [&](ErrorCode) { ++errors; });
    // Waiting for either outcome lets an error end the wait at once, instead of running into the
    // timeout.
    ASSERT_TRUE(RunUntil([&] { return loaded || errors; }));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Width(), 320);

    // Ok stands for "no error yet", which works because a failure reports another code.
    ErrorCode failed = ErrorCode::Ok;
    // Uses a different picture from the one above, whose file has already been downloaded and
    // might need no request.
    Fail("background_40005", 404);
    BackGroundLoader::Load(
        "background_40005", [&](engine::Object*) { ADD_FAILURE() << "loaded"; },
        [&](ErrorCode code) { failed = code; });
    ASSERT_TRUE(RunUntil([&] { return failed != ErrorCode::Ok; }));
    EXPECT_EQ(failed, ErrorCode::WebRequestNetworkError);
}

class EmptyThumbnailPackageTest : public PackageLoadersTest {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the flag is in place when Pack
    // reads it.
    EmptyThumbnailPackageTest() { emptyThumbnailPackage = true; }
};

TEST_F(EmptyThumbnailPackageTest, APackageWithoutBundlesIsPreloadedAtOnce) {
    RunPackageStep("LoadThumbnailAssetPackageFile", "Package");
    int results = 0;
    // Adds 1 for true and 100 for false, so a sum of 1 proves a single call with true: two such
    // calls would give 2, and one with false 100.
    auto preload = ThumbnailLoader::LoadMemoryAll([&](bool done) { results += done ? 1 : 100; },
                                                  [](ErrorCode) { ADD_FAILURE() << "error"; });
    // No frame has run since the call, so the preload finished within it.
    EXPECT_TRUE(preload.IsCompleted());
    EXPECT_EQ(results, 1);
    RunPackageStep("LoadThumbnailToMemory", "Preload");
    EXPECT_EQ(AssetRequests(), 1);  // the manifest only
}

class EventImageTest : public PackageLoadersTest {
protected:
    void SetUp() override {
        PackageLoadersTest::SetUp();
        // A fatal assertion in the base SetUp returns from that method alone. Without this check
        // the code below would go on with folders and an app that may not exist.
        if (HasFatalFailure()) return;
        std::filesystem::create_directories(tree / "Event");
        std::filesystem::copy_file(assets_test::SampleContentDir() / "Events" / "event_2.png",
                                   tree / "Event" / "event_2.png");
        // Needs the app that the base SetUp creates. The test destroys this object itself to see
        // what happens to a load whose owner goes away.
        owner = engine::GameObject::Create("Banner");
    }
    engine::GameObject* owner = nullptr;
};

TEST_F(EventImageTest, EventImagesArriveAsTexturesAndEndQuietlyWithTheirOwner) {
    engine::Texture* texture = nullptr;
    ThumbnailLoader::Load(
        "event_2", [&](engine::Object* o) { texture = dynamic_cast<engine::Texture*>(o); },
        [](ErrorCode) { ADD_FAILURE() << "error"; }, owner);
    ASSERT_TRUE(RunUntil([&] { return texture != nullptr; }));
    EXPECT_EQ(texture->Width(), 256);
    EXPECT_EQ(texture->Height(), 128);
    // Gives the finished loader a frame to disappear before the search.
    app->StepFrames(1);
    EXPECT_TRUE(engine::GameObject::FindObjectsOfType<ThumbnailLoader>().empty());

    ErrorCode failed = ErrorCode::Ok;
    // No event_9 picture was copied to the server, so the request fails there.
    ThumbnailLoader::Load(
        "event_9", [](engine::Object*) { ADD_FAILURE() << "loaded"; }, [&](ErrorCode code) { failed = code; },
        owner);
    ASSERT_TRUE(RunUntil([&] { return failed != ErrorCode::Ok; }));
    EXPECT_EQ(failed, ErrorCode::WebRequestNetworkError);

    // The owner goes before the picture arrives: no callback, and the loader goes too.
    sandbox::Fault slow;
    // Holds the answer back for 300 ms, so that the owner can be destroyed while the request is
    // still open.
    slow.delayMs = 300;
    server->Faults().Set("/assets/Event/event_2.png", slow);
    int calls = 0;
    ThumbnailLoader::Load(
        "event_2", [&](engine::Object*) { ++calls; }, [&](ErrorCode) { ++calls; }, owner);
    app->StepFrames(1);
    engine::Destroy(owner);
    // Destroy takes effect in later frames, not at the call, so frames must run before the loader
    // can be expected to be gone.
    app->StepFrames(2);
    EXPECT_TRUE(engine::GameObject::FindObjectsOfType<ThumbnailLoader>().empty());
    // 500 ms is longer than the 300 ms delay, so the answer would have arrived by now and a wrong
    // callback would have been counted.
    app->RunUntilRealtime([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(calls, 0);
}

}  // namespace
