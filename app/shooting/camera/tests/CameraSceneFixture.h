/*
 * Builds a headless app around a shooting scene for each test and takes it down again. SetUp works
 * in order of need: folders and app, registrations, key data, server and client, hub data,
 * resident objects, and last the machine that records errors. A test then loads a scene, presses
 * buttons with Tap, waits with RunUntil and At, and checks ErrorTriggers. The providers, the
 * client pointers and the encrypter are static and outlive a test, so they are reset at both ends
 * or cleared in TearDown.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/assets/AssetLoader.h"
#include "app/assets/BackGroundDisplay.h"
#include "app/assets/CharacterAssets.h"
#include "app/assets/Characters.h"
#include "app/assets/CharactersVrmList.h"
#include "app/assets/FileDownloadCoordinator.h"
#include "app/assets/RegisterAssetsComponents.h"
#include "app/assets/TextureLoader.h"
#include "app/assets/ThumbnailLoader.h"
#include "app/assets/encrypter/EncrypterCore.h"
#include "app/assets/encrypter/EncrypterKeyData.h"
#include "app/characters/RegisterCharactersComponents.h"
#include "app/characters/props/PropManager.h"
#include "app/characters/props/RegisterPropComponents.h"
#include "app/characters/special/RegisterSpecialComponents.h"
#include "app/characters/special/SpecialMarkerReceiver.h"
#include "app/characters/touch/RegisterCharactersTouchComponents.h"
#include "app/frame/AudioManager.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/frame/api/RequestGetCharacterAssets.h"
#include "app/frame/api/RequestGetCharacters.h"
#include "app/frame/title/RegisterTitleComponents.h"
#include "app/home/RegisterHomeComponents.h"
#include "app/home/states/RegisterHomeStatesComponents.h"
#include "app/shooting/ARDataProvider.h"
#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/RegisterShootingComponents.h"
#include "app/shooting/ar/RegisterShootingArComponents.h"
#include "app/shooting/camera/RegisterShootingCameraComponents.h"
#include "app/shooting/capture/RegisterShootingCaptureComponents.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "app/ui/select/RegisterSelectComponents.h"
#include "app/ui/thumbnail/RegisterThumbnailComponents.h"
#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/ar/RegisterArComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/net/HttpClient.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Screen.h"
#include "engine/uinav/UiNavigationData.h"
#include "tools/sandbox/SandboxServer.h"

namespace camera_test {

namespace fs = std::filesystem;
using nlohmann::json;

// Has no behaviour of its own, so a graph can rest in it; the error graph below uses it for both
// of its states.
class Idle : public engine::State {};

// The app as it reaches the camera scene: content/ then what the build generated (the key data that
// opens the packages, the performance and the clips), the sandbox on loopback serving the build's
// sample asset server, the master data's characters and the displayed character's assets in the hub,
// the resident lower canvas with its background display, the audio, prop and marker objects, and an
// error target that records each "error". Preferences and the device's data folder are fresh files.
class CameraSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // GoogleTest still calls TearDown after a fatal failure in SetUp, so app, server and http
        // can be null there.
        ASSERT_TRUE(fs::is_directory(fs::path(MIROVA_ASSET_SERVER_DIR)))
            << "no asset server tree at " << MIROVA_ASSET_SERVER_DIR << " (build the master_data target)";
        // The process id and test name keep parallel runs apart: process 4211 running
        // TheARSceneRunsTheSharedStates gets
        // "mirova_camera_scene_4211_TheARSceneRunsTheSharedStates".
        root = fs::temp_directory_path() / ("mirova_camera_scene_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by an aborted run is removed first.
        fs::remove_all(root);
        // Frames advance by a sixtieth of a second: 40 stepped frames are about 0.67 seconds,
        // enough for the drawer's half-second slide.
        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, fs::path(MIROVA_CONTENT_DIR));
        engine::Resources::SetRoot(MIROVA_CONTENT_DIR);
        // Added beside the content root, not set in its place, because the key data loaded below
        // is build output.
        engine::Resources::AddRoot(MIROVA_GENERATED_CONTENT_DIR);
        // The registrations come before the first Instantiate, LoadGraph or scene load, which
        // create components and states by their registered names.
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        engine::RegisterUiNavComponents();
        engine::RegisterFsmComponents();
        engine::RegisterRenderComponents();
        engine::RegisterAudioComponents();
        mirova::RegisterFrameComponents();
        mirova::RegisterTitleComponents();
        mirova::RegisterAppUiComponents();
        mirova::RegisterThumbnailComponents();
        mirova::RegisterSelectComponents();
        mirova::RegisterAssetsComponents();
        Tumbra::Encrypter::RegisterEncrypterComponents();
        mirova::RegisterCharactersComponents();
        mirova::RegisterCharactersTouchComponents();
        mirova::RegisterPropComponents();
        mirova::RegisterSpecialComponents();
        mirova::RegisterHomeComponents();
        mirova::RegisterShootingComponents();
        mirova::RegisterShootingCameraComponents();
        // What the graphs and the scene files name beyond the flow's own states.
        engine::ar::RegisterArComponents();
        mirova::RegisterShootingCaptureComponents();
        mirova::RegisterShootingArComponents();
        mirova::RegisterHomeStatesComponents();
        // The name is the one in the error graph's "class" entries; the two must stay the same.
        engine::StateRegistry::Register<Idle>("CameraTestIdle");
        // Both paths lie under root, so a test starts with default preferences, on which the
        // expected character and background depend, and without packages downloaded earlier.
        engine::Preferences::Open(root / "prefs.sqlite");
        engine::DataFolders::SetPersistentDataPath(root / "device");
        // The layout depends on this size, and with it the points that Tap computes.
        engine::Screen::SetSize(1080, 1920);

        using Tumbra::Encrypter::EncrypterCore;
        // Clears what an earlier test in the same process left in these statics, before the new
        // key data is set.
        EncrypterCore::StaticReset();
        mirova::ThumbnailLoader::StaticReset();
        // A fixed culture keeps the result independent of the machine's own language setting.
        EncrypterCore::currentCultureName = [] { return std::string("en-US"); };
        auto* keyData =
            engine::Resources::Load<Tumbra::Encrypter::EncrypterKeyData>("Tumbra/Encrypter/EncrypterKeyData");
        ASSERT_NE(keyData, nullptr);
        EncrypterCore::SetKeyData(keyData);
        mirova::AssetLoader::SetupStorePath();

        sandbox::SandboxOptions options;
        options.assetsDir = MIROVA_ASSET_SERVER_DIR;
        options.logRequests = false;
        server = std::make_unique<sandbox::SandboxServer>(options);
        // Started before BaseUrl is used, since the provisioning below builds its three addresses
        // from it.
        server->Start();
        http = std::make_unique<engine::net::HttpClient>();
        // These are plain pointers to a client that the fixture owns, so TearDown has to clear
        // them before it frees the client.
        mirova::FileDownloadCoordinator::client = http.get();
        mirova::TextureLoader::client = http.get();
        mirova::ThumbnailContainer::client = http.get();

        // The reset comes before the hub reference is taken; a reference obtained earlier could
        // refer to the discarded instance.
        mirova::CommonDataProvider::ResetInstanceForTests();
        mirova::CameraDataProvider::Destroy();
        mirova::ARDataProvider::Destroy();
        auto& hub = mirova::CommonDataProvider::Instance();
        hub.MyPlatformType() = mirova::MyPlatformType(mirova::PlatformType::Android);
        hub.SetProvisioning(mirova::Provisioning(mirova::ProvisioningType::Develop,
                                                 server->BaseUrl() + "/api", server->BaseUrl() + "/assets",
                                                 server->BaseUrl() + "/form"));
        // Both hub lists are built from this one reading, so their character and costume ids
        // agree.
        const auto characters = ReadCharacters();
        hub.Characters = mirova::Characters::InstanceByResponseContentGetCharacters(characters);
        hub.CharactersVrmList = mirova::CharactersVrmList::InstanceByCharacterData(characters);
        hub.SetDisplayCharacterAssets(
            mirova::CharacterAssets::InstanceByCharacterAsset(ReadCharacterAssets()));

        // What the start-up scene leaves resident: the lower canvas (its picture carrying the
        // background display), the audio manager, the prop manager and the marker receiver.
        auto* lower = engine::Resources::Load<engine::Template>("Common/UI/CommonLowerLayerCanvas");
        ASSERT_NE(lower, nullptr);
        engine::GameObject* canvas = engine::Instantiate(*lower);
        // Loading a scene destroys the objects of the one before; this keeps the canvas alive
        // through the test's own scene load.
        engine::DontDestroyOnLoad(canvas);
        engine::GameObject* picture = canvas->FindChild("BackGround");
        ASSERT_NE(picture, nullptr);
        picture->AddComponent<mirova::BackGroundDisplay>();
        // Tests compare this image's sprite before and after a choice to see that the background
        // has really changed.
        backgroundImage = picture->GetComponent<engine::Image>();
        auto* audio = engine::GameObject::Create("AudioManager");
        engine::DontDestroyOnLoad(audio);
        // The source is made first because the manager is handed it as soon as it is added.
        auto* source = audio->AddComponent<engine::AudioSource>();
        audio->AddComponent<mirova::AudioManager>()->audioSource = source;
        auto* receiver = engine::GameObject::Create("MarkerReceiver");
        engine::DontDestroyOnLoad(receiver);
        receiver->AddComponent<mirova::SpecialMarkerReceiver>();
        auto* props = engine::GameObject::Create("PropManager");
        engine::DontDestroyOnLoad(props);
        props->AddComponent<mirova::PropManager>();

        auto* errors = engine::GameObject::Create("ErrorFSM");
        engine::DontDestroyOnLoad(errors);
        errorMachine = errors->AddComponent<engine::StateMachine>();
        // The JSON library reads a brace list of pairs that begin with a string as an object:
        // "triggers" becomes {"error": 2}, while "states" stays an array of two objects. An
        // "error" therefore leads to the state with id 2.
        errorMachine->LoadGraph(json{{"states",
                                      {{{"id", 1}, {"name", "Idle"}, {"class", "CameraTestIdle"}},
                                       {{"id", 2}, {"name", "Errored"}, {"class", "CameraTestIdle"}}}},
                                     {"triggers", {{"error", 2}}}},
                                "ErrorFSM");
        // From here on errors reach the recording machine, so it has to have its graph loaded
        // already.
        mirova::ErrorStateSender::Instance().SetTargetStateMachine(errorMachine);
        // Gives the new objects a frame of their own before the test loads its scene.
        app->StepFrames(1);
    }

    void TearDown() override {
        // Destroyed at once, while the app and the client it uses still exist.
        if (auto* c = mirova::ThumbnailContainer::Instance(false))
            engine::DestroyImmediate(c->GetGameObject());
        // Cleared before the client is freed, so that no static is left pointing at a deleted
        // object.
        mirova::FileDownloadCoordinator::client = nullptr;
        mirova::TextureLoader::client = nullptr;
        mirova::ThumbnailContainer::client = nullptr;
        // The client goes before the server it talks to.
        http.reset();
        server.reset();
        Tumbra::Encrypter::EncrypterCore::StaticReset();
        mirova::ThumbnailLoader::StaticReset();
        Tumbra::Encrypter::EncrypterCore::currentCultureName = nullptr;
        // The providers refer to canvases, displays and other engine objects, so they are emptied
        // before the app goes.
        mirova::CameraDataProvider::Destroy();
        mirova::ARDataProvider::Destroy();
        mirova::CommonDataProvider::ResetInstanceForTests();
        app.reset();
        // The database file lies in root and has to be closed before the folder is removed at the
        // end.
        engine::Preferences::Close();
        engine::DataFolders::ResetOverrides();
        engine::Resources::ResetRoots();
        fs::remove_all(root);
    }

    // A file that cannot be opened gives the parser no input; it throws, and GoogleTest reports
    // the exception as a failure.
    static json ReadMaster(const std::string& file) {
        std::ifstream in(std::string(MIROVA_CONTENT_DIR) + "/master/" + file);
        return json::parse(in);
    }
    // Serves costumes and other assets alike, as both records take the same nine values. They are
    // filled by position, so the order here must match the fields of R. A key absent from the JSON
    // makes at() throw.
    template <class R>
    static R ReadAssetRecord(const json& j) {
        return R{j.at("id"),        j.at("category"),   j.at("display_name"),
                 j.at("asset_no"),  j.at("asset_name"), j.at("thumbnail"),
                 j.at("parameter"), j.at("priority"),   j.at("hash")};
    }
    static std::vector<mirova::RequestGetCharacters::CharacterData> ReadCharacters() {
        std::vector<mirova::RequestGetCharacters::CharacterData> out;
        const json master = ReadMaster("characters.json");
        for (const auto& c : master.at("characters")) {
            // The trailing braces leave the costume list empty; the loop below fills it in the
            // order of the file.
            mirova::RequestGetCharacters::CharacterData d{c.at("id"),   c.at("office"),    c.at("priority"),
                                                          c.at("name"), c.at("thumbnail"), {}};
            for (const auto& v : c.at("vrms"))
                d.vrms.push_back(ReadAssetRecord<mirova::RequestGetCharacters::VrmData>(v));
            out.push_back(d);
        }
        return out;
    }
    static std::vector<mirova::RequestGetCharacterAssets::CharacterAsset> ReadCharacterAssets() {
        std::vector<mirova::RequestGetCharacterAssets::CharacterAsset> out;
        const json master = ReadMaster("characterAssets.json");
        for (const auto& a : master.at("characterAssets"))
            out.push_back(ReadAssetRecord<mirova::RequestGetCharacterAssets::CharacterAsset>(a));
        // Goes through the request class's own sort, so the hub does not depend on the order of
        // the file.
        return mirova::RequestGetCharacterAssets::SortByCategoryAndPriority(out);
    }

    // The limit is 30 seconds of real time, not a number of frames, because downloads from the
    // sandbox take real time however fast frames are stepped. Callers should assert the result.
    bool RunUntil(const std::function<bool()>& done) {
        return app->RunUntilRealtime(done, std::chrono::seconds(30));
    }
    engine::StateMachine* Fsm(const char* name) { return engine::StateMachine::FindByObjectName(name); }
    // Looks the machine up again on each call. One that does not exist yet counts as not being in
    // the state, so a wait can begin before the scene has made it.
    bool At(const char* machine, const std::string& state) {
        auto* m = Fsm(machine);
        return m && m->CurrentStateName() == state;
    }
    // Counts from the machine's history instead of its current state, so repeated errors can be
    // told apart from a single one. Other triggers and other kinds of record are passed over.
    int ErrorTriggers() const {
        int n = 0;
        for (const auto& r : errorMachine->History())
            if (r.kind == engine::GraphRecord::Kind::Trigger && r.via == "error") ++n;
        return n;
    }

    // A touch at the centre of the button, pressed and released through the UI's pointer routing.
    void Tap(engine::Button* button) {
        // A fatal assertion ends just this function: with a null button the test is marked as
        // failed, but the caller carries on after Tap.
        ASSERT_NE(button, nullptr);
        // Brings the layout up to date first; otherwise the centre could come from a position the
        // button no longer has.
        engine::Canvas::ForceUpdateCanvases();
        const auto centre =
            button->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        auto& events = engine::EventSystem::Current();
        // Down and up use the same pointer and the same point with no frame between them, so the
        // touch does not move.
        events.PointerDown(0, centre);
        events.PointerUp(0, centre);
        // One frame lets the press take effect; work that lasts longer, such as a download, needs
        // RunUntil afterwards.
        app->StepFrames(1);
    }

    fs::path root;
    // Members are destroyed in reverse order, so client, server and app would go in the same order
    // as in TearDown.
    std::unique_ptr<engine::testing::HeadlessApp> app;
    std::unique_ptr<sandbox::SandboxServer> server;
    std::unique_ptr<engine::net::HttpClient> http;
    // Neither this nor the image below is owned here: both belong to resident objects and must not
    // be used after the app is reset.
    engine::StateMachine* errorMachine = nullptr;
    engine::Image* backgroundImage = nullptr;
};

}  // namespace camera_test
