// The app's own loaders against the sandbox serving the asset-server tree that the build made
// from the sample content, with the key data the build laid into the generated content root:
// every asset of the built-in master data loads, in the package its kind names, on both
// platforms; the background and thumbnail packages read and preload; the thumbnails and event
// pictures the lists fetch by URL are there, and so is the event catalogue.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/assets/Asset.h"
#include "app/assets/AssetBundleUrl.h"
#include "app/assets/AssetLoader.h"
#include "app/assets/BackGroundLoader.h"
#include "app/assets/Catalog.h"
#include "app/assets/FileDownloadCoordinator.h"
#include "app/assets/GenerateAssetUrl.h"
#include "app/assets/GeneratePackageName.h"
#include "app/assets/RegisterAssetsComponents.h"
#include "app/assets/TextureLoader.h"
#include "app/assets/ThumbnailLoader.h"
#include "app/assets/encrypter/EncrypterCore.h"
#include "app/assets/encrypter/EncrypterKeyData.h"
#include "app/assets/encrypter/NameHash.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/api/RequestGetCharacterAssets.h"
#include "app/frame/api/RequestGetCharacters.h"
#include "engine/anim/AnimResources.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/bundle/AssetTypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/Texture.h"
#include "engine/vrm/VrmAnimationImporter.h"
#include "engine/vrm/VrmImporter.h"
#include "tools/sandbox/SandboxServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Tumbra::Encrypter::EncrypterCore;

// The entry types the character subsystem registers for models and clips, over the same importers.
void RegisterModelTypes() {
    // The type string of a bundle entry picks the function that turns its bytes into an object.
    // Without these two registrations the test would have no importer of its own for model and
    // clip entries.
    engine::AssetTypeRegistry::Register(
        "vrm", [](const engine::AssetData& d) -> std::unique_ptr<engine::Object> {
            // The parsed model is wrapped in an asset object and given the entry's name; the
            // caller owns the result.
            auto model = std::make_unique<engine::VrmModelAsset>(engine::VrmParser::Parse(d.bytes));
            model->SetName(std::string(d.name));
            return model;
        });
    // Poses and motions share the type "vrma", so both come out as the clip this importer returns.
    engine::AssetTypeRegistry::Register("vrma",
                                        [](const engine::AssetData& d) -> std::unique_ptr<engine::Object> {
                                            auto clip = engine::VrmAnimationImporter::Parse(d.bytes);
                                            clip->SetName(std::string(d.name));
                                            return clip;
                                        });
}

// What the callbacks of one load reported. Counters are used instead of flags so that a callback
// running twice is noticed.
struct Outcome {
    int results = 0;
    int errors = 0;
    engine::Object* object = nullptr;
    std::string error;
};

// Runs each test once per platform against a sandbox server of its own. The fixture owns the app,
// the server and the HTTP client; the loaders reach them through static pointers and shared
// settings, which is why SetUp and TearDown have to set and clear so much global state in a fixed
// order.
class SampleServerLoadTest : public ::testing::TestWithParam<mirova::PlatformType> {
protected:
    // A fatal failure in here skips the test body but not TearDown, which therefore has to cope
    // with members that were never created.
    void SetUp() override {
        ASSERT_TRUE(fs::is_directory(fs::path(MIROVA_ASSET_SERVER_DIR)))
            << "no asset server tree at " << MIROVA_ASSET_SERVER_DIR << " (build the master_data target)";
        // The process id and the platform number keep runs that happen at the same time out of
        // each other's folders.
        root = fs::temp_directory_path() / ("mirova_sample_server_load_" + std::to_string(::getpid()) + "_" +
                                            std::to_string(static_cast<int>(GetParam())));
        fs::remove_all(root);
        device = root / "device";

        // As the app runs: content/ first, then what the build generated.
        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, fs::path(MIROVA_CONTENT_DIR));
        engine::Resources::SetRoot(MIROVA_CONTENT_DIR);
        engine::Resources::AddRoot(MIROVA_GENERATED_CONTENT_DIR);
        mirova::RegisterAssetsComponents();
        Tumbra::Encrypter::RegisterEncrypterComponents();
        RegisterModelTypes();
        // Preferences and downloads go below the temporary root, so a run starts empty and
        // TearDown can remove everything at once.
        engine::Preferences::Open(root / "prefs.sqlite");
        engine::DataFolders::SetPersistentDataPath(device);

        // These classes hold static state that would otherwise carry over from the previous test
        // in the same process.
        EncrypterCore::StaticReset();
        mirova::ThumbnailLoader::StaticReset();
        EncrypterCore::currentCultureName = [] { return std::string("en-US"); };
        // Found through the generated content root, so the roots have to be set and the encrypter
        // components registered before this line. A null here means that the build's key data is
        // absent or unreadable.
        auto* keyData =
            engine::Resources::Load<Tumbra::Encrypter::EncrypterKeyData>("Tumbra/Encrypter/EncrypterKeyData");
        ASSERT_NE(keyData, nullptr);
        EncrypterCore::SetKeyData(keyData);
        // Comes after the persistent data path is set; the load test later looks for the
        // downloaded files directly under that folder.
        mirova::AssetLoader::SetupStorePath();

        sandbox::SandboxOptions options;
        options.assetsDir = MIROVA_ASSET_SERVER_DIR;
        options.logRequests = false;
        server = std::make_unique<sandbox::SandboxServer>(options);
        server->Start();
        http = std::make_unique<engine::net::HttpClient>();
        // The three classes share one client and only borrow it, so the pointers have to be
        // cleared before the fixture destroys it.
        mirova::FileDownloadCoordinator::client = http.get();
        mirova::TextureLoader::client = http.get();
        mirova::Catalog::client = http.get();

        mirova::CommonDataProvider::ResetInstanceForTests();
        auto& hub = mirova::CommonDataProvider::Instance();
        // The platform under test decides which folder of the server tree the bundle addresses
        // point into.
        hub.MyPlatformType() = mirova::MyPlatformType(GetParam());
        // All three addresses are built from the sandbox's base URL, so the server has to exist by
        // now.
        hub.SetProvisioning(mirova::Provisioning(mirova::ProvisioningType::Develop,
                                                 server->BaseUrl() + "/api", server->BaseUrl() + "/assets",
                                                 server->BaseUrl() + "/form"));
        app->StepFrames(1);
    }

    // The borrowed client pointers go first, then the client and then the server, so nothing is
    // left pointing at a destroyed object. The temporary root is deleted last, after the
    // preferences file in it has been closed.
    void TearDown() override {
        mirova::FileDownloadCoordinator::client = nullptr;
        mirova::TextureLoader::client = nullptr;
        mirova::Catalog::client = nullptr;
        http.reset();
        server.reset();
        EncrypterCore::StaticReset();
        mirova::ThumbnailLoader::StaticReset();
        EncrypterCore::currentCultureName = nullptr;
        mirova::CommonDataProvider::ResetInstanceForTests();
        app.reset();
        engine::Preferences::Close();
        engine::DataFolders::ResetOverrides();
        engine::Resources::ResetRoots();
        fs::remove_all(root);
    }

    // Steps the app until the condition holds. Downloads from the sandbox take real time, not
    // frame time, so the limit is 60 real seconds, and callers check the result to tell success
    // from running out of time.
    bool RunUntil(const std::function<bool()>& done) {
        return app->RunUntilRealtime(done, std::chrono::seconds(60));
    }
    std::string PlatformFolder() const {
        return GetParam() == mirova::PlatformType::Android ? "Android" : "iOS";
    }

    // Every asset of the built-in master data that lives in a package, as the app makes them.
    static std::vector<mirova::AssetPtr> PackagedAssets() {
        // Costumes come from the characters' own lists and everything else from the asset list, so
        // both have to be read to cover all five packages.
        std::vector<mirova::AssetPtr> out;
        for (const auto& c : mirova::RequestGetCharacters::ReadBuiltInList())
            for (const auto& v : c.vrms) out.push_back(mirova::Asset::InstanceByVrmData(v));
        for (const auto& a : mirova::RequestGetCharacterAssets::ReadBuiltInList()) {
            auto asset = mirova::Asset::InstanceByCharacterAsset(a);
            const int kind = asset->GetAssetType().ToInt();
            // Only kinds 1 to 5 are kept; an asset of another kind has no package to load from.
            if (kind >= 1 && kind <= 5) out.push_back(asset);
        }
        return out;
    }
    // Every thumbnail name the master data gives.
    static std::set<std::string> ThumbnailNames() {
        // A set, because several assets may name the same picture and because the package's labels
        // are compared without regard to order.
        std::set<std::string> out;
        for (const auto& c : mirova::RequestGetCharacters::ReadBuiltInList()) {
            out.insert(c.thumbnail);
            for (const auto& v : c.vrms)
                out.insert(mirova::Asset::InstanceByVrmData(v)->GetThumbnailAssetName());
        }
        for (const auto& a : mirova::RequestGetCharacterAssets::ReadBuiltInList())
            out.insert(mirova::Asset::InstanceByCharacterAsset(a)->GetThumbnailAssetName());
        // An asset without a thumbnail gives an empty name, which stands for no picture.
        out.erase("");
        return out;
    }
    // Counts the requests the server has recorded so far whose path starts with the prefix; rfind
    // with position 0 can match only at the very start.
    int Requests(const std::string& prefix) const {
        const auto all = server->Requests();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const sandbox::ReceivedRequest& r) {
            return r.path.rfind(prefix, 0) == 0;
        }));
    }
    // The width of the picture at `url` as a texture (0: none came).
    int FetchTextureWidth(const std::string& url) {
        // Waits here for the callbacks, so the locals they capture by reference are alive while
        // they run.
        Outcome o;
        engine::Texture* got = nullptr;
        mirova::TextureLoader::Create()->Load(
            url,
            [&](engine::Texture* t) {
                ++o.results;
                got = t;
            },
            [&](const std::exception*) { ++o.errors; });
        // These are non-fatal checks because a fatal one cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(RunUntil([&] { return o.results + o.errors > 0; })) << url;
        EXPECT_EQ(o.errors, 0) << url;
        // Still null after an error or a timeout, so the caller's check for a width above 0 fails
        // as well.
        if (!got) return 0;
        const int width = got->Width();
        // The width is read first, since the texture must not be used once it is destroyed.
        engine::Destroy(got);
        return width;
    }

    fs::path root, device;
    std::unique_ptr<engine::testing::HeadlessApp> app;
    std::unique_ptr<sandbox::SandboxServer> server;
    std::unique_ptr<engine::net::HttpClient> http;
};

TEST_P(SampleServerLoadTest, EveryPackagedAssetOfTheMasterDataLoadsAsItsKind) {
    const auto assets = PackagedAssets();
    std::set<std::string> packages;
    for (const auto& a : assets) packages.insert(mirova::GeneratePackageName::GenerateByAsset(*a));
    // Makes sure that the master data covers all five packages; otherwise the rest could pass
    // without ever touching one of them.
    ASSERT_EQ(packages, (std::set<std::string>{"Model", "Pose", "Emotion", "Special", "BackGround"}));

    // Sized once before any load starts: each callback keeps a reference to its element, and
    // growing the vector could move the elements away from under it.
    std::vector<Outcome> outcomes(assets.size());
    for (std::size_t i = 0; i < assets.size(); ++i) {
        Outcome& o = outcomes[i];
        // All loads are started before the first wait, so several of them need the same package
        // manifest at the same time.
        mirova::AssetLoader::Create()->Load(
            assets[i],
            [&o](engine::Object* obj) {
                ++o.results;
                o.object = obj;
            },
            [&o](const mirova::AssetLoadException& e) {
                ++o.errors;
                o.error = e.what();
            });
    }
    // Waits until every load has reported something, an error included, so that a failed load is
    // named below instead of using up the time limit.
    ASSERT_TRUE(RunUntil([&] {
        return std::all_of(outcomes.begin(), outcomes.end(),
                           [](const Outcome& o) { return o.results + o.errors > 0; });
    }));
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const auto& a = *assets[i];
        const Outcome& o = outcomes[i];
        SCOPED_TRACE(a.GetAssetName());
        ASSERT_EQ(o.errors, 0) << o.error;
        // Exactly one result: a callback that ran twice would fail here.
        ASSERT_EQ(o.results, 1);
        ASSERT_NE(o.object, nullptr);
        // The kind decides which type the loaded object has to be; the casts are checked at run
        // time, so a bundle whose entry has the wrong type is caught.
        switch (a.GetAssetType().ToInt()) {
            case 1: {
                auto* model = dynamic_cast<engine::VrmModelAsset*>(o.object);
                ASSERT_NE(model, nullptr);
                EXPECT_TRUE(model->data);
                break;
            }
            case 2:
            case 3:
                EXPECT_NE(dynamic_cast<engine::AnimationClip*>(o.object), nullptr);
                break;
            case 4: {
                // The performance's object template, with the resource path its parameter names.
                auto* text = dynamic_cast<engine::TextAsset*>(o.object);
                ASSERT_NE(text, nullptr);
                const auto tmpl = json::parse(text->Text());
                // Reads the template's text directly and expects its first component to be the one
                // that plays the timeline.
                EXPECT_EQ(tmpl.at("components").at(0).at("type"), "PlayableDirector");
                const auto path = json::parse(a.GetParam()).at("path").get<std::string>();
                // The performance exists twice: as text in the bundle and as a resource under the
                // path in the asset's parameter. Both have to be there.
                EXPECT_NE(engine::Resources::Load<engine::Template>(path), nullptr) << path;
                break;
            }
            case 5: {
                auto* texture = dynamic_cast<engine::Texture*>(o.object);
                ASSERT_NE(texture, nullptr);
                EXPECT_GT(texture->Width(), 0);
                break;
            }
            default:
                // Cannot be reached while PackagedAssets keeps only kinds 1 to 5; it reports a
                // failure if that range is widened without a check being added here.
                ADD_FAILURE() << "unexpected kind";
        }
        // Downloaded under the name the store opens.
        EXPECT_TRUE(fs::exists(device / Tumbra::Encrypter::GetNameHashText(a.GetAssetName())));
    }
    // Every manifest and bundle came from this platform's folder.
    const std::string folder =
        "/assets/" + PlatformFolder() + "/" + mirova::AssetBundleUrl::directoryName + "/";
    // Equal counts mean that no asset request went outside this platform's folder.
    EXPECT_EQ(Requests("/assets/"), Requests(folder));
    // One request per bundle and one per manifest. With 12 assets in 5 packages that makes 17, so
    // a manifest fetched again for a second asset of its package would break the count.
    EXPECT_EQ(Requests(folder), static_cast<int>(assets.size() + packages.size()));
}

TEST_P(SampleServerLoadTest, BackgroundAndThumbnailPackagesReadAndEveryThumbnailPreloads) {
    struct Step {
        int results = 0, errors = 0;
    } background, thumbnail;
    // Both package files are requested before the wait, so the two loads run side by side and the
    // wait ends only when each has reported.
    mirova::BackGroundLoader::LoadPackageFile([&](engine::Object*) { ++background.results; },
                                              [&](mirova::ErrorCode) { ++background.errors; });
    mirova::ThumbnailLoader::LoadPackageFile([&](engine::Object*) { ++thumbnail.results; },
                                             [&](mirova::ErrorCode) { ++thumbnail.errors; });
    ASSERT_TRUE(RunUntil([&] {
        return background.results + background.errors > 0 && thumbnail.results + thumbnail.errors > 0;
    }));
    EXPECT_EQ(background.results, 1);
    EXPECT_EQ(thumbnail.results, 1);
    ASSERT_TRUE(EncrypterCore::CheckAdditionalBundleLoaded("BackGround"));

    // The thumbnail package holds every thumbnail the master data names (the sample renders them all).
    const auto labels = EncrypterCore::GetAdditionalDataLabel("Thumbnail");
    const std::set<std::string> inPackage(labels.begin(), labels.end());
    // Compared as sets in both directions: a picture missing from the package fails, and so does
    // one that no master data entry names.
    EXPECT_EQ(inPackage, ThumbnailNames());
    std::vector<std::string> backgrounds = EncrypterCore::GetAdditionalDataLabel("BackGround");
    // Here the order counts too, since the labels are compared as a list.
    EXPECT_EQ(backgrounds,
              (std::vector<std::string>{"background_40004", "background_40005", "background_40006"}));

    int preloaded = 0, failed = 0;
    // Only a callback with true raises the counter. One with false leaves both at 0, so the wait
    // below times out and the test fails. Forget drops the returned task, as the outcome arrives
    // through the callbacks.
    mirova::ThumbnailLoader::LoadMemoryAll([&](bool ok) { preloaded += ok ? 1 : 0; },
                                           [&](mirova::ErrorCode) { ++failed; })
        .Forget();
    ASSERT_TRUE(RunUntil([&] { return preloaded + failed > 0; }));
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(preloaded, 1);
    // Every label has to be loaded at this point, so the single success callback stands for the
    // whole package and not just its first picture.
    for (const auto& label : labels) EXPECT_TRUE(EncrypterCore::CheckBundleLoaded(label)) << label;
}

TEST_P(SampleServerLoadTest, ThumbnailAndEventPicturesAreServedWhereTheListsLookForThem) {
    // Fetches the pictures one after another over plain HTTP; a width above 0 shows that the bytes
    // really decoded as a picture.
    for (const auto& name : ThumbnailNames()) {
        SCOPED_TRACE(name);
        EXPECT_GT(FetchTextureWidth(mirova::GenerateAssetUrl::GenerateThumbnailUrl(name)), 0);
    }
    Outcome event;
    engine::GameObject* owner = engine::GameObject::Create("Owner");
    // An event picture goes through the same loader as the thumbnails, by name and without its
    // extension, and has to arrive as a texture.
    mirova::ThumbnailLoader::Load(
        "event_1",
        [&](engine::Object* obj) {
            ++event.results;
            event.object = obj;
        },
        [&](mirova::ErrorCode) { ++event.errors; }, owner);
    ASSERT_TRUE(RunUntil([&] { return event.results + event.errors > 0; }));
    EXPECT_EQ(event.errors, 0);
    EXPECT_NE(dynamic_cast<engine::Texture*>(event.object), nullptr);
}

// The catalogue that ships with the app names pictures on the asset server, and the server's own
// catalogue lists the pictures it has: both syncs fetch every picture.
TEST_P(SampleServerLoadTest, BothEventCataloguesSyncEveryPictureFromTheServer) {
    struct Case {
        const char* what;
        bool packaged;
    };
    for (const Case& c : {Case{"packaged catalogue", true}, Case{"server catalogue", false}}) {
        SCOPED_TRACE(c.what);
        // Removes what the first round downloaded, so the second has to fetch its pictures again
        // and cannot pass on leftover files.
        fs::remove_all(device / "catalogs");
        auto* go = engine::GameObject::Create("Catalog");
        // The object is inactive while the component is added and its two flags are set, so they
        // are already in place when it becomes active.
        go->SetActive(false);
        auto* catalog = go->AddComponent<mirova::Catalog>();
        catalog->_useLocalCatalog = c.packaged;
        catalog->_forceLocalCatalog = c.packaged;
        go->SetActive(true);
        ASSERT_TRUE(RunUntil([&] { return !catalog->IsSyncing(); }));
        ASSERT_NE(catalog->CatalogInForce(), nullptr);
        auto list = catalog->catalogList();
        // An empty list would satisfy the checks below without a single picture having been
        // fetched.
        EXPECT_FALSE(list.empty());
        EXPECT_EQ(catalog->downloadedList().size(), list.size());
        // The count alone would not show that the files exist, so each picture is also looked up
        // on disk.
        for (auto& item : list) EXPECT_TRUE(fs::is_regular_file(item.filePathNoUri())) << item.name();
        engine::DestroyImmediate(go);
    }
    // The pictures themselves do not prove which list was used; this shows that the server's own
    // catalogue was asked for at least once.
    EXPECT_GE(Requests("/assets/Event/ImageList.json"), 1);
}

// Every "resource" path inside a JSON document.
void ResourcePaths(const json& j, std::vector<std::string>& out) {
    // Records the object's own "resource" string, then walks into all of its values, so nested
    // ones are found as well. Strings and numbers match neither branch and end the recursion.
    if (j.is_object()) {
        if (j.contains("resource") && j["resource"].is_string())
            out.push_back(j["resource"].get<std::string>());
        for (const auto& [key, value] : j.items()) ResourcePaths(value, out);
    } else if (j.is_array()) {
        for (const auto& value : j) ResourcePaths(value, out);
    }
}

// What the app reads as resources rather than from the asset server is in the generated content
// root: the character template's clips, each performance's template, timeline and clips, and the
// props its markers name.
TEST(SampleResourcesTest, ClipsPerformancesAndPropsResolveFromTheGeneratedContent) {
    engine::testing::HeadlessApp app(1.0 / 60.0, fs::path(MIROVA_CONTENT_DIR));
    engine::Resources::SetRoot(MIROVA_CONTENT_DIR);
    engine::Resources::AddRoot(MIROVA_GENERATED_CONTENT_DIR);
    // This test runs without the fixture, so it registers the loaders for clips, timelines and
    // models itself.
    engine::RegisterAnimResourceLoaders();
    engine::RegisterVrmResourceLoaders();

    std::vector<std::string> clips;
    std::ifstream character(fs::path(MIROVA_CONTENT_DIR) / "Common" / "CharacterVrm.json");
    // The paths are taken from the template the app ships, so a clip added there is checked
    // without a change here.
    ResourcePaths(json::parse(character), clips);
    ASSERT_FALSE(clips.empty());
    for (const auto& path : clips)
        EXPECT_NE(engine::Resources::Load<engine::AnimationClip>(path), nullptr) << path;

    const std::vector<std::string> jsonFiles{".json"};
    std::ifstream assets(fs::path(MIROVA_CONTENT_DIR) / "master" / "characterAssets.json");
    int performances = 0;
    const json assetList = json::parse(assets);
    for (const auto& a : assetList.at("characterAssets")) {
        // Only category 4 entries are performances; just these have a parameter that is read for a
        // path.
        if (a.at("category") != 4) continue;
        ++performances;
        // The parameter is a string holding JSON, so it has to be parsed a second time to reach
        // the path.
        const std::string path = json::parse(a.at("parameter").get<std::string>()).at("path");
        SCOPED_TRACE(path);
        ASSERT_NE(engine::Resources::Load<engine::Template>(path), nullptr);
        // The template was just loaded as an object; its file is read again as raw JSON because
        // the timeline's path is needed as text.
        std::ifstream tmplFile(*engine::Resources::Find(path, jsonFiles));
        std::vector<std::string> timelines;
        ResourcePaths(json::parse(tmplFile), timelines);
        // A performance names exactly one resource, its timeline, which makes using the first
        // entry below correct.
        ASSERT_EQ(timelines.size(), 1u);
        auto* timeline = engine::Resources::Load<engine::TimelineAsset>(timelines[0]);
        ASSERT_NE(timeline, nullptr);
        // The props its markers show.
        std::ifstream timelineFile(*engine::Resources::Find(timelines[0], jsonFiles));
        const std::string text((std::istreambuf_iterator<char>(timelineFile)), {});
        std::set<std::string> props;
        // Searches the raw text, so markers are found at any depth of the timeline. Starting again
        // at at + 1 moves past the current match; without it the loop would find the same one for
        // ever.
        for (auto at = text.find("\"PropName\""); at != std::string::npos;
             at = text.find("\"PropName\"", at + 1)) {
            // Skips the colon after the key and takes the next quote as the start of the value. In
            // "PropName": "Cup" the key starts at 0, the colon is at 10, the opening quote at 12
            // and the closing one at 16, so 3 characters are taken from position 13.
            const auto open = text.find('"', text.find(':', at) + 1);
            props.insert(text.substr(open + 1, text.find('"', open + 1) - open - 1));
        }
        EXPECT_FALSE(props.empty());
        for (const auto& prop : props)
            EXPECT_NE(engine::Resources::Load<engine::Template>("Prefabs/Common/Prop/" + prop), nullptr)
                << prop;
    }
    // Without a performance in the master data the loop body would never run and the test would
    // prove nothing.
    EXPECT_GE(performances, 1);
    // The resource roots are global, so they are put back for the tests that follow in this
    // process.
    engine::Resources::ResetRoots();
}

INSTANTIATE_TEST_SUITE_P(Platforms, SampleServerLoadTest,
                         ::testing::Values(mirova::PlatformType::Android, mirova::PlatformType::IPhonePlayer),
                         [](const auto& info) {
                             // Gives the test names a readable ending that matches the server's
                             // folder names, so IPhonePlayer appears as iOS.
                             return info.param == mirova::PlatformType::Android ? std::string("Android")
                                                                                : std::string("iOS");
                         });

}  // namespace
