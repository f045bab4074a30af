/*
 * Runs the app's asset states and loaders without a display against real pictures, packed and
 * served on loopback. SetUp lists the thumbnails before packing, because the labels come from that
 * list, and registers components and state classes before it builds the first state graph. Tests
 * build more graphs with OneState, pump frames, and judge the outcome by the name of the current
 * state and by the server's request log. Errors are seen through a separate graph that the error
 * sender triggers. Static pointers and registered roots outlive a test, so TearDown has to undo
 * them.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/assets/AssetBundleUrl.h"
#include "app/assets/AssetLoader.h"
#include "app/assets/FileDownloadCoordinator.h"
#include "app/assets/RegisterAssetsComponents.h"
#include "app/assets/TextureLoader.h"
#include "app/assets/ThumbnailLoader.h"
#include "app/assets/encrypter/EncrypterCore.h"
#include "app/assets/encrypter/NameHash.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/net/HttpClient.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/RegisterUi.h"
#include "engine/uinav/UiNavigationData.h"
#include "tools/packer/Packer.h"
#include "tools/sandbox/SandboxServer.h"

namespace assets_test {

namespace fs = std::filesystem;

// Where the build's sample content generator writes its pictures.
inline fs::path SampleContentDir() {
    return fs::path(MIROVA_BINARY_DIR) / "samplecontent";
}

// Adds no behavior of its own, so a graph standing in it waits for a trigger. Graphs name it by
// the string registered in SetUp, which must therefore happen before the first Machine call.
class SampleIdle : public engine::State {};

// The sample backgrounds and thumbnails packed by the packer into the packages
// "BackGround" and "Thumbnail" (one bundle per picture, a "texture" entry each),
// laid out as the asset server serves them and served by the sandbox on
// loopback. The device's data folder is a fresh temporary folder; the content
// root holds the packer's resources, then the app's content (its templates).
class SamplePackageFixture : public ::testing::Test {
protected:
    static constexpr const char* kGuid = "fedcba9876543210fedcba9876543210";

    void SetUp() override {
        // Checked before anything is created, so a missing build step ends SetUp with a clear
        // message, and the test body is skipped.
        ASSERT_TRUE(fs::is_directory(SampleContentDir() / "Backgrounds"))
            << "no sample content at " << SampleContentDir() << " (build the samplecontent target)";
        root = fs::temp_directory_path() / ("mirova_bg_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        device = root / "device";
        tree = root / "server";
        for (const auto& e : fs::directory_iterator(SampleContentDir() / "Thumbnails")) {
            // The stem becomes the bundle's label, and Pack adds ".png" again to find the source.
            // Files of other types in the folder are ignored.
            if (e.path().extension() == ".png") thumbnails.push_back(e.path().stem().string());
        }
        // Directory iteration has no defined order. Sorting gives the packer the same label order
        // on any machine, which matters to tests that compare the order of requests.
        std::sort(thumbnails.begin(), thumbnails.end());
        // Needs root, tree and the thumbnail list, and must run before the resource root is used,
        // because it creates that folder.
        Pack();

        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, root / "out" / "resources");
        engine::Resources::SetRoot(root / "out" / "resources");
        engine::Resources::AddRoot(MIROVA_CONTENT_DIR);
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        engine::RegisterUiNavComponents();
        engine::RegisterFsmComponents();
        engine::RegisterRenderComponents();
        mirova::RegisterFrameComponents();
        mirova::RegisterAppUiComponents();
        mirova::RegisterAssetsComponents();
        Tumbra::Encrypter::RegisterEncrypterComponents();
        engine::StateRegistry::Register<SampleIdle>("SampleIdle");
        engine::Preferences::Open(root / "prefs.sqlite");
        engine::DataFolders::SetPersistentDataPath(device);

        using Tumbra::Encrypter::EncrypterCore;
        // The encrypter store and the thumbnail loader both keep static state, so both are reset
        // before the new key data and store path are set.
        EncrypterCore::StaticReset();
        mirova::ThumbnailLoader::StaticReset();
        EncrypterCore::currentCultureName = [] { return std::string("en-US"); };
        auto* keyData =
            engine::Resources::Load<Tumbra::Encrypter::EncrypterKeyData>("Tumbra/Encrypter/EncrypterKeyData");
        ASSERT_NE(keyData, nullptr);
        EncrypterCore::SetKeyData(keyData);
        mirova::AssetLoader::SetupStorePath();

        sandbox::SandboxOptions options;
        options.assetsDir = tree;
        options.logRequests = false;
        server = std::make_unique<sandbox::SandboxServer>(options);
        server->Start();
        http = std::make_unique<engine::net::HttpClient>();
        mirova::FileDownloadCoordinator::client = http.get();
        // Bundles and plain pictures go through two different static pointers to one client, so
        // TearDown has to clear both before it destroys the client.
        mirova::TextureLoader::client = http.get();

        mirova::CommonDataProvider::ResetInstanceForTests();
        auto& hub = mirova::CommonDataProvider::Instance();
        hub.MyPlatformType() = mirova::MyPlatformType(mirova::PlatformType::Android);
        hub.SetProvisioning(mirova::Provisioning(mirova::ProvisioningType::Develop,
                                                 server->BaseUrl() + "/api", server->BaseUrl() + "/assets",
                                                 server->BaseUrl() + "/form"));

        // The error target: a graph that records each "error".
        errorMachine = &Machine({{"states",
                                  {{{"id", 1}, {"name", "Idle"}, {"class", "SampleIdle"}},
                                   {{"id", 2}, {"name", "Errored"}, {"class", "SampleIdle"}}}},
                                 {"triggers", {{"error", 2}}}},
                                "ErrorFSM");
        // An error moves this graph from "Idle" to "Errored", where ErrorSent sees it. No link
        // leads back, so a test that waits for a second error needs a new graph.
        mirova::ErrorStateSender::Instance().SetTargetStateMachine(errorMachine);
        app->StepFrames(1);
    }

    // Pointers to the client are cleared first, then client and server go, then the app.
    // Preferences are closed before their folder is removed, and the resource roots are reset
    // because SetUp replaced and extended them.
    void TearDown() override {
        mirova::FileDownloadCoordinator::client = nullptr;
        mirova::TextureLoader::client = nullptr;
        http.reset();
        server.reset();
        Tumbra::Encrypter::EncrypterCore::StaticReset();
        mirova::ThumbnailLoader::StaticReset();
        Tumbra::Encrypter::EncrypterCore::currentCultureName = nullptr;
        mirova::CommonDataProvider::ResetInstanceForTests();
        app.reset();
        engine::Preferences::Close();
        engine::DataFolders::ResetOverrides();
        engine::Resources::ResetRoots();
        fs::remove_all(root);
    }

    // Describes one bundle with a single texture. Label("background_40004",
    // "Backgrounds/background_40004.png") gives the entry path "background_40004.png", while the
    // source stays relative to the sample content folder.
    static nlohmann::json Label(const std::string& label, const std::string& source) {
        return {{"label", label},
                {"assetPath", "assets/picture"},
                {"files", {{{"path", label + ".png"}, {"type", "texture"}, {"source", source}}}}};
    }
    void Pack() {
        // Created as arrays on purpose: a default json value is null, so a package without labels
        // would otherwise be described by null instead of an empty list.
        nlohmann::json backgrounds = nlohmann::json::array(), thumbs = nlohmann::json::array();
        for (const char* name : {"background_40004", "background_40005", "background_40006"})
            backgrounds.push_back(Label(name, std::string("Backgrounds/") + name + ".png"));
        // With the flag set, the "Thumbnail" package is still described, just with an empty label
        // list, so its manifest can be fetched although it has no bundles.
        if (!emptyThumbnailPackage)
            for (const auto& name : thumbnails) thumbs.push_back(Label(name, "Thumbnails/" + name + ".png"));
        nlohmann::json description = {
            {"guid", kGuid},
            {"packages",
             {{{"name", "BackGround"}, {"labels", backgrounds}},
              {{"name", "Thumbnail"}, {"labels", thumbs}}}},
            {"server", {{"directory", mirova::AssetBundleUrl::directoryName}, {"platforms", {"Android"}}}}};
        mirova::packer::Pack(mirova::packer::PackageDescription::FromJson(description), SampleContentDir(),
                             root / "out");
        // The "server" section of the description makes the packer lay out the platform and
        // directory folders itself, so the whole tree is copied as it is.
        fs::copy(root / "out" / "server", tree, fs::copy_options::recursive);
    }

    // The machine sits on a new game object that belongs to the engine. Callers must not delete it
    // or use the reference after the app is gone.
    engine::StateMachine& Machine(const nlohmann::json& graph, const std::string& name) {
        auto* go = engine::GameObject::Create(name);
        auto* m = go->AddComponent<engine::StateMachine>();
        m->LoadGraph(graph, name);
        return *m;
    }
    // One state of `cls` whose next link leads to "Next"; "again" re-enters it.
    engine::StateMachine& OneState(const std::string& cls, const std::string& name = "TestFSM",
                                   nlohmann::json slots = nullptr, nlohmann::json variables = nullptr) {
        // The names are what tests look at: "Under" means the tested state has not moved on, and
        // "Next" means it followed its nextState link.
        nlohmann::json state = {{"id", 1}, {"name", "Under"}, {"class", cls}, {"links", {{"nextState", 2}}}};
        // Slots and variables default to null and are then left out of the graph, rather than
        // written as null values.
        if (!slots.is_null()) state["slots"] = slots;
        nlohmann::json graph = {{"states", {state, {{"id", 2}, {"name", "Next"}, {"class", "SampleIdle"}}}},
                                {"triggers", {{"again", 1}}}};
        if (!variables.is_null()) graph["variables"] = variables;
        return Machine(graph, name);
    }
    // Gives up after 15 seconds, so wrap it in an assertion to notice a timeout.
    bool RunUntil(const std::function<bool()>& done) {
        return app->RunUntilRealtime(done, std::chrono::seconds(15));
    }
    // A few frames with the network: nothing more should happen in them.
    void Settle() {
        // The condition is never true, so this runs for the full 200 ms. Use it before checking
        // that something did not happen, since there is no event to wait for.
        app->RunUntilRealtime([] { return false; }, std::chrono::milliseconds(200));
    }

    static std::string Hash(const std::string& name) { return Tumbra::Encrypter::GetNameHashText(name); }
    std::string ServerPath(const std::string& name) const {
        return "/assets/Android/" + mirova::AssetBundleUrl::directoryName + "/" + Hash(name);
    }
    // Counts since the server started or its log was last cleared, and compares the whole path, so
    // a manifest request is not mistaken for a bundle request.
    int Requests(const std::string& name) const {
        const auto all = server->Requests();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const sandbox::ReceivedRequest& r) {
            return r.method == "GET" && r.path == ServerPath(name);
        }));
    }
    int AssetRequests() const {
        const auto all = server->Requests();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [](const sandbox::ReceivedRequest& r) {
            return r.path.rfind("/assets/", 0) == 0;
        }));
    }
    // The fault is stored under the same hashed path that Requests counts. Package and bundle
    // names both work: Fail("BackGround", 404) hits the manifest, and Fail("background_40005",
    // 404) hits one picture.
    void Fail(const std::string& name, int status) {
        sandbox::Fault fault;
        fault.status = status;
        server->Faults().Set(ServerPath(name), fault);
    }
    // Reads the graph that errorMachine points to. If a test replaces it, the sender's target has
    // to be replaced as well, or errors go to the old graph unseen.
    bool ErrorSent() const { return errorMachine->CurrentStateName() == "Errored"; }

    fs::path root, device, tree;
    // Sorted labels, filled in SetUp before packing.
    std::vector<std::string> thumbnails;
    // Must be set before SetUp, because Pack reads it there.
    bool emptyThumbnailPackage =
        false;  // a derived fixture's constructor may ask for a package with no bundles
    std::unique_ptr<engine::testing::HeadlessApp> app;
    std::unique_ptr<sandbox::SandboxServer> server;
    std::unique_ptr<engine::net::HttpClient> http;
    // Not owned here: the machine lives on an engine game object.
    engine::StateMachine* errorMachine = nullptr;
};

}  // namespace assets_test
