#include "LoaderFixture.h"

#include <nlohmann/json.hpp>

#include "app/assets/EncrypterCoreQueue.h"
#include "app/assets/FileDownloadCoordinator.h"
#include "app/assets/LoaderListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace mirova;
using assets_test::LoaderFixture;
using Tumbra::Encrypter::EncrypterCore;
using Tumbra::Encrypter::EncrypterRequest;
namespace fs = std::filesystem;

namespace {

class AssetLoaderTest : public LoaderFixture {
protected:
    // Flips every byte of a file, keeping its length.
    static void Spoil(const fs::path& file) {
        std::string bytes = assets_test::ReadBytes(file);
        for (char& c : bytes) c = static_cast<char>(~c);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    void SetFault(const std::string& name, sandbox::Fault fault) {
        server->Faults().Set(ServerPath(name), fault);
    }
};

}  // namespace

TEST_F(AssetLoaderTest, FirstLoadDownloadsManifestAndBundleAndTheSecondDownloadsNothing) {
    auto first = LoadAndWait(Pose("pose_0001"));
    EXPECT_EQ(first->results, 1);
    EXPECT_EQ(first->errors, 0);
    EXPECT_EQ(first->text, "pose one v1");
    EXPECT_EQ(Requests("Pose"), 1);
    EXPECT_EQ(Requests("pose_0001"), 1);
    EXPECT_EQ(assets_test::ReadBytes(CacheFile("pose_0001")),
              assets_test::ReadBytes(ServerFile("pose_0001")));
    // The loader's object goes once the load has ended.
    EXPECT_EQ(engine::GameObject::Find("AssetLoader"), nullptr);
    EXPECT_FALSE(LoaderListener::Instance().HasActiveLoader());

    // Same run, bundle unloaded: the manifest is known and the cached file matches.
    EncrypterCore::Unload("pose_0001", true);
    auto second = LoadAndWait(Pose("pose_0001"));
    EXPECT_EQ(second->results, 1);
    EXPECT_EQ(second->text, "pose one v1");
    // A bundle still loaded goes straight to the asset load.
    auto third = LoadAndWait(Pose("pose_0001"));
    EXPECT_EQ(third->results, 1);

    // A new run (store reset): the manifest is fetched again, the bundle is not.
    ResetStore();
    auto nextRun = LoadAndWait(Pose("pose_0001"));
    EXPECT_EQ(nextRun->results, 1);
    EXPECT_EQ(Requests("Pose"), 2);
    EXPECT_EQ(Requests("pose_0001"), 1);
    // No temporary file is left behind.
    for (const auto& e : fs::directory_iterator(device)) {
        EXPECT_EQ(e.path().filename().string().front() == '.', false) << e.path();
    }
}

TEST_F(AssetLoaderTest, CachedBundleWithAnotherHashIsDownloadedAgain) {
    ASSERT_EQ(LoadAndWait(Pose("pose_0001"))->results, 1);
    EncrypterCore::Unload("pose_0001", true);
    Spoil(CacheFile("pose_0001"));

    auto again = LoadAndWait(Pose("pose_0001"));
    EXPECT_EQ(again->results, 1);
    EXPECT_EQ(again->text, "pose one v1");
    EXPECT_EQ(Requests("pose_0001"), 2);
    EXPECT_EQ(engine::crypto::Sha1FileHex(CacheFile("pose_0001")),
              EncrypterCore::GetManifestHash("pose_0001"));
}

TEST_F(AssetLoaderTest, OverrideHashEqualToTheCachedFileSkipsTheDownload) {
    // The device holds a newer build of the bundle than the manifest names;
    // the server's override hash names that file.
    WriteContent("v2");
    const auto v2 = Pack(root / "v2");
    fs::create_directories(device);
    fs::copy_file(v2.files.at("pose_0001"), CacheFile("pose_0001"));
    const std::string cached = engine::crypto::Sha1FileHex(CacheFile("pose_0001"));

    auto record = LoadAndWait(Pose("pose_0001", cached));
    EXPECT_EQ(record->results, 1);
    EXPECT_EQ(record->text, "pose one v2");
    EXPECT_NE(EncrypterCore::GetManifestHash("pose_0001"), cached);
    EXPECT_EQ(Requests("Pose"), 1);
    EXPECT_EQ(Requests("pose_0001"), 0);
}

TEST_F(AssetLoaderTest, MissingBundleEndsInOneErrorWithCode1001AndNoRetry) {
    fs::remove(ServerFile("pose_0001"));
    auto record = LoadAndWait(Pose("pose_0001"));
    EXPECT_EQ(record->results, 0);
    EXPECT_EQ(record->errors, 1);
    EXPECT_EQ(record->code, ErrorCode::WebRequestNetworkError);
    EXPECT_EQ(Requests("pose_0001"), 1);

    // So does a missing manifest.
    fs::remove(ServerFile("Model"));
    auto model =
        LoadAndWait(Asset::InstanceByMinimum(1, "model_0001", "", "", std::nullopt, 1, 1, "", "", 0));
    EXPECT_EQ(model->errors, 1);
    EXPECT_EQ(model->code, ErrorCode::WebRequestNetworkError);
    EXPECT_EQ(Requests("model_0001"), 0);
}

TEST_F(AssetLoaderTest, DamagedBundleIsTriedFourTimesAndNeverReplacesTheCachedFile) {
    // The device has an older, good file; the server's newer one arrives
    // damaged every time.
    fs::create_directories(device);
    WriteContent("v0");
    const auto v0 = Pack(root / "v0");
    fs::copy_file(v0.files.at("pose_0001"), CacheFile("pose_0001"));
    const std::string good = assets_test::ReadBytes(CacheFile("pose_0001"));

    struct Case {
        const char* what;
        std::function<void()> damage;
        std::function<void()> undo;
    } cases[] = {
        {"cut short in transfer",
         [&] {
             sandbox::Fault f;
             f.truncate = true;
             SetFault("pose_0001", f);
         },
         [&] { server->Faults().ClearAll(); }},
        {"whole but with other bytes", [&] { Spoil(ServerFile("pose_0001")); },
         [&] { Spoil(ServerFile("pose_0001")); }},
    };
    int before = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetStore();
        c.damage();
        auto record = LoadAndWait(Pose("pose_0001"));
        EXPECT_EQ(record->results, 0);
        EXPECT_EQ(record->errors, 1);
        EXPECT_EQ(record->code, ErrorCode::WebRequestNetworkError);
        EXPECT_EQ(Requests("pose_0001") - before, 4);
        EXPECT_EQ(assets_test::ReadBytes(CacheFile("pose_0001")), good);
        before = Requests("pose_0001");
        c.undo();
    }
    // Once the server is mended the next load replaces the file.
    ResetStore();
    auto mended = LoadAndWait(Pose("pose_0001"));
    EXPECT_EQ(mended->text, "pose one v1");
}

TEST_F(AssetLoaderTest, BundleThatFailsToLoadIsRetriedThenEndsInOneError) {
    // A file the server has but no manifest lists: nothing is known about its
    // hash, it downloads fine and the store refuses it each time.
    assets_test::WriteText(ServerFile("pose_0099"), "not a bundle");
    auto record = LoadAndWait(Pose("pose_0099"));
    EXPECT_EQ(record->results, 0);
    EXPECT_EQ(record->errors, 1);
    EXPECT_EQ(record->code, ErrorCode::Unknown);
    EXPECT_EQ(Requests("pose_0099"), 4);
    // The queue is free for the next load.
    EXPECT_FALSE(EncrypterCoreQueue::Get().IsRunning());
    EXPECT_EQ(LoadAndWait(Pose("pose_0002"))->text, "pose two v1");
}

TEST_F(AssetLoaderTest, FailuresInsideAStepEndInOneError) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        AssetPtr asset;
        const char* message;
    } cases[] = {
        {"invalid platform",
         [] { CommonDataProvider::Instance().MyPlatformType() = MyPlatformType(PlatformType::PcAndOther); },
         Pose("pose_0001"), "Invalid PlatformType"},
        {"unreadable manifest", [&] { assets_test::WriteText(ServerFile("Pose"), "garbage"); },
         Pose("pose_0001"), ""},
        {"mixed-case name", [] {}, Pose("Pose_0001"), "lower-case"},
        {"no asset", [] {}, nullptr, "no asset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int requests = AssetRequests();
        c.arrange();
        auto record = LoadAndWait(c.asset);
        EXPECT_EQ(record->results, 0);
        EXPECT_EQ(record->errors, 1);
        EXPECT_EQ(record->code, ErrorCode::Unknown);
        EXPECT_NE(record->message.find(c.message), std::string::npos) << record->message;
        if (std::string(c.what) != "unreadable manifest") {
            EXPECT_EQ(AssetRequests(), requests);
        }
        CommonDataProvider::Instance().MyPlatformType() = MyPlatformType(PlatformType::Android);
    }
    // A mixed-case name never reaches a file of its own.
    EXPECT_FALSE(fs::exists(CacheFile("Pose_0001")));
}

TEST_F(AssetLoaderTest, TwoAssetsRunTheirStoreActionsOneAtATime) {
    // Every store request that starts is recorded with the frame it started in.
    struct Start {
        std::shared_ptr<EncrypterRequest> request;
        std::int64_t frame;
        int stillRunning;
    };
    std::vector<Start> starts;
    auto observe = std::make_shared<std::function<void(const std::shared_ptr<EncrypterRequest>&)>>(
        [&](const std::shared_ptr<EncrypterRequest>& r) {
            int running = 0;
            for (const auto& s : starts) running += s.request->isDone() ? 0 : 1;
            starts.push_back({r, engine::Time::FrameCount(), running});
        });
    EncrypterCore::SetBundleLoadStartAsyncAction(observe);
    EncrypterCore::SetAssetLoadStartAsyncAction(observe);

    auto a = StartLoad(Pose("pose_0001"));
    auto b = StartLoad(Pose("pose_0002"));
    auto c = StartLoad(Asset::InstanceByMinimum(1, "model_0001", "", "", std::nullopt, 1, 1, "", "", 0));
    ASSERT_TRUE(RunUntil([&] { return a->Ended() && b->Ended() && c->Ended(); }));
    EXPECT_EQ(a->text, "pose one v1");
    EXPECT_EQ(b->text, "pose two v1");
    EXPECT_EQ(c->text, "model v1");
    ASSERT_EQ(starts.size(), 6u);  // a bundle and an asset load for each
    for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(starts[i].stillRunning, 0) << "store action " << i << " started while another ran";
        if (i > 0) {
            EXPECT_GT(starts[i].frame, starts[i - 1].frame) << "two store actions started in one frame";
        }
    }
    // The manifest was fetched once although two poses asked for it at once.
    EXPECT_EQ(Requests("Pose"), 1);
}

TEST_F(AssetLoaderTest, TwoLoadersOfOneFileShareOneDownload) {
    auto a = StartLoad(Pose("pose_0001"));
    auto b = StartLoad(Pose("pose_0001"));
    ASSERT_TRUE(RunUntil([&] { return a->Ended() && b->Ended(); }));
    EXPECT_EQ(a->text, "pose one v1");
    EXPECT_EQ(b->text, "pose one v1");
    EXPECT_EQ(Requests("pose_0001"), 1);
    EXPECT_EQ(FileDownloadCoordinator::InFlightCount(), 0u);
}

TEST_F(AssetLoaderTest, DestroyedLoaderEndsWithoutCallbackAndTheQueueGoesOn) {
    AssetLoader* loader = nullptr;
    auto gone = StartLoad(Pose("pose_0001"), &loader);
    engine::DestroyImmediate(loader->GetGameObject());
    auto next = StartLoad(Pose("pose_0002"));
    ASSERT_TRUE(RunUntil([&] { return next->Ended(); }));
    app->StepFrames(30);
    EXPECT_FALSE(gone->Ended());
    EXPECT_EQ(next->text, "pose two v1");
    EXPECT_FALSE(EncrypterCoreQueue::Get().IsRunning());
    EXPECT_EQ(EncrypterCoreQueue::Get().Count(), 0u);
}

TEST_F(AssetLoaderTest, QueueSkipsActionsOfDestroyedLoadersAndStartsTheNextOnALaterFrame) {
    // Load the bundles first so the queued actions are plain asset loads.
    ASSERT_EQ(LoadAndWait(Pose("pose_0001"))->results, 1);
    ASSERT_EQ(LoadAndWait(Pose("pose_0002"))->results, 1);

    auto& queue = EncrypterCoreQueue::Get();
    auto* dropped = engine::GameObject::Create("dropped");
    auto* kept = engine::GameObject::Create("kept");
    int droppedCalls = 0;
    std::string keptText;
    queue.LoadAssetAsync(
        "pose_0001", [&](engine::Object*) { ++droppedCalls; }, dropped,
        [&](const std::string&) { ++droppedCalls; });
    queue.LoadAssetAsync(
        "pose_0002", [&](engine::Object* o) { keptText = assets_test::Text(o); }, kept,
        [&](const std::string& m) { keptText = "error: " + m; });
    engine::DestroyImmediate(dropped);
    app->StepFrames(1);  // the dropped action takes this frame
    EXPECT_EQ(queue.Count(), 1u);
    EXPECT_TRUE(keptText.empty());
    ASSERT_TRUE(RunUntil([&] { return !keptText.empty(); }));
    EXPECT_EQ(keptText, "pose two v1");
    EXPECT_EQ(droppedCalls, 0);

    // A store failure when an action starts ends it through its error action.
    std::string error;
    queue.LoadAssetAsync(
        "pose_0404", [&](engine::Object*) { error = "loaded?"; }, kept,
        [&](const std::string& m) { error = m; });
    ASSERT_TRUE(RunUntil([&] { return !error.empty(); }));
    EXPECT_NE(error.find("[Encrypter]"), std::string::npos) << error;
    EXPECT_FALSE(queue.IsRunning());
}
