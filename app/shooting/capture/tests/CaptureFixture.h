/*
 * Builds a headless shooting scene in which capture state graphs run against real rendering, real
 * files and a small script that receives what is shared. Doubles for the viewport, canvas and
 * navigator are published through CommonDataProvider. A test describes its graph with State and
 * Machine, advances it with RunUntilState, and then looks at the recorded navigation events, the
 * files on disk and the shared path. The providers are process-wide, so SetUp empties them before
 * building the scene and TearDown empties them again.
 */
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/assets/Character.h"
#include "app/assets/CharacterAssets.h"
#include "app/characters/ICharacterVrmDisplay.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/ICameraCanvas.h"
#include "app/frame/ICameraUiNavigator.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/CameraMovieShootPreview.h"
#include "app/shooting/CameraShootPreview.h"
#include "app/shooting/CameraViewShootMenu.h"
#include "app/shooting/IBlackOutUi.h"
#include "app/shooting/capture/RegisterShootingCaptureComponents.h"
#include "app/ui/MainCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fsm/State.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/media/Gallery.h"
#include "engine/media/ShareSheet.h"
#include "engine/platform/Clipboard.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Screen.h"

namespace capturetest {

// The running scene's viewport as the capture sees it: a camera and nothing else.
class TestViewport : public engine::Component, public mirova::ICharacterVrmDisplay {
public:
    // What GetCamera answers. A test can assign an empty Ref to play a scene without a camera.
    engine::Ref<engine::Camera> camera;

    void MakeCharacterVrmByDisplayCharacterVrm(
        std::shared_ptr<mirova::PlayerObtainedCharacterAssetForListViews>, mirova::AssetPtr) override {}
    engine::Transform* GetCameraDistanceTransform() override { return nullptr; }
    engine::Transform* GetCameraRotateTransform() override { return nullptr; }
    engine::Transform* GetCameraRotateXTransform() override { return nullptr; }
    engine::Transform* GetCameraRotateYTransform() override { return nullptr; }
    engine::Transform* GetCameraPositionTransform() override { return nullptr; }
    engine::Camera* GetCamera() override { return camera.Get(); }
    mirova::CharacterVrm* GetCharacterVrm() override { return nullptr; }
    bool HasVrmMover() override { return false; }
    mirova::IVrmMover* GetVrmMover() override { return nullptr; }
    // Calls back at once because there is no model to destroy, so a caller waiting for done is not
    // left waiting.
    void DestroyCharacterVrm(std::function<void()> done) override {
        if (done) done();
    }
    void Hide() override {}
    void Show() override {}
    void HideCamera() override {}
    void ShowCamera() override {}
};

// A scene canvas: the two preview panels, the shoot menu and the UI that a grab hides.
class TestCanvas : public engine::Component, public mirova::ICameraCanvas {
public:
    engine::Ref<mirova::CameraShootPreview> shootPreview;
    engine::Ref<mirova::CameraMovieShootPreview> movieShootPreview;
    engine::Ref<mirova::CameraViewShootMenu> shootMenu;
    std::vector<engine::Ref<engine::GameObject>> uiViewObjects;
    float scale = 1.0f;
    int hides = 0;
    int shows = 0;

    mirova::CameraViewCommon* GetCameraViewCommon() override { return nullptr; }
    mirova::CameraViewShootMenu* GetCameraViewShootMenu() override { return shootMenu.Get(); }
    mirova::CameraViewCharacterSelectMenu* GetCameraViewCharacterSelectMenu() override { return nullptr; }
    mirova::CameraShootPreview* GetCameraShootPreview() override { return shootPreview.Get(); }
    mirova::CameraMovieShootPreview* GetCameraMovieShootPreview() override { return movieShootPreview.Get(); }
    mirova::CameraDrawerMenu* GetCameraDrawerMenu() override { return nullptr; }
    mirova::HomeMenuMover* GetHomeMenuMover() override { return nullptr; }
    float GetScale() override { return scale; }
    // Counts each call, even a repeated one while the UI is already hidden, so a test can compare
    // hides with shows to see whether the UI was brought back. Objects that no longer exist are
    // skipped.
    void HideUiView() override {
        ++hides;
        for (auto& o : uiViewObjects)
            if (auto* go = o.Get()) go->SetActive(false);
    }
    void ShowUiView() override {
        ++shows;
        for (auto& o : uiViewObjects)
            if (auto* go = o.Get()) go->SetActive(true);
    }
};

// Records the navigation events it is asked to send.
class TestNavigator : public mirova::ICameraUiNavigator {
public:
    // Kept in call order. A test may compare the whole list, so an extra or missing navigation is
    // noticed as well as a wrong one.
    std::vector<std::string> events;
    // The panels the scene's navigation data would show for the two previews.
    engine::Ref<engine::GameObject> photoPanel;
    engine::Ref<engine::GameObject> moviePanel;
    void GotoOpenedDrawerMenu() override { events.push_back("OpenDrawerMenu"); }
    void GotoMain() override { events.push_back("ToMain"); }
    void GotoSelectCharacterMenu() override { events.push_back("SelectCharacterMenu"); }
    void GotoSelectCostumeMenu() override { events.push_back("SelectCostumeMenu"); }
    // Records the event first and then activates the panel, which SetUp left inactive. With no
    // panel set, only the event is kept.
    void GotoShootPreview() override {
        events.push_back("ShootPreview");
        if (auto* go = photoPanel.Get()) go->SetActive(true);
    }
    void GotoMovieShootPreview() override {
        events.push_back("MovieShootPreview");
        if (auto* go = moviePanel.Get()) go->SetActive(true);
    }
    void GotoMovieRecordingMenu() override { events.push_back("ChangedVideoRecording"); }
    void GotoPhotoSaved() override { events.push_back("PhotoSaved"); }
    void GotoMovieSaved() override { events.push_back("MovieSaved"); }
};

// The scene's camera-angle black-out as the grab asks it.
class TestBlackOut : public engine::Component, public mirova::IBlackOutUi {
public:
    bool disallowed = false;
    bool IsCaptureDisallowed() const override { return disallowed; }
};

// A state that only waits (where a road ends in these tests).
class TestIdle : public engine::State {};

// Files of this process cannot grow past `bytes` while it lives: a full disk,
// as far as a writer can tell (writes fail with EFBIG instead of a signal).
class ScopedFileSizeLimit {
public:
    // The signal is ignored before the limit is lowered, because the default action of SIGXFSZ
    // ends the process. With bytes at 4096, a file can grow to 4096 bytes and a write starting
    // there fails.
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        old_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        // Only the soft limit moves. A lowered hard limit could not be raised again by an
        // unprivileged process, and the destructor has to restore the old value.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first. In the opposite order, a write between the two calls could still
    // raise SIGXFSZ with the earlier handler in place.
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_);
    }
    // A copy would restore the limit and the handler when it is destroyed, while the original is
    // still meant to hold them.
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*old_)(int) = nullptr;
};

// Collects regular files at every depth, in no particular order, so callers should not rely on
// positions when there are several. A missing folder, or a path that is not a folder, gives an
// empty list instead of an exception.
inline std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return out;
    for (auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()) out.push_back(e.path());
    return out;
}

// A file that cannot be opened reads as an empty string, so the result alone does not tell a
// missing file from an empty one.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Goes through ReadText, so a missing file gives an empty vector. Converting each char to an
// unsigned byte keeps the bits: a signed -1 becomes 255.
inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    const std::string text = ReadText(file);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A headless-rendered shooting scene: the main camera clears red, the
// character's camera draws the left half green over it, and a blue UI panel
// covers the screen until a grab hides it. Gallery, data folders and the
// share opener point into a temporary folder.
class CaptureTest : public ::testing::Test {
public:
    // Screen size in pixels. The character camera's default rect is half the width, so it covers
    // columns 0 to 31 of 64.
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 96;

    // GoogleTest calls this before it constructs the suite's first fixture, so the variable is set
    // before the app member exists. SetUp would be too late for that, since members are built
    // before it runs.
    static void SetUpTestSuite() {
        // The silent audio device mixes with the step clock, so a recording's sound is the same every run.
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    }

    // The order matters: types are registered and the providers emptied before anything is
    // created, folders are redirected before anything can be written, and the renderer is started
    // before the scene's cameras and UI are added. The scene is then published through the
    // providers piece by piece.
    void SetUp() override {
        engine::RegisterUiComponents();
        engine::RegisterFsmComponents();
        engine::RegisterRenderComponents();
        mirova::RegisterFrameComponents();
        mirova::RegisterShootingCaptureComponents();
        // Lets a graph name this test-only class in a state's "class" entry.
        engine::StateRegistry::Register<TestIdle>("TestIdle");
        // Both providers outlive a single test, so leftovers from an earlier one are dropped
        // before this scene is published.
        mirova::CommonDataProvider::ResetInstanceForTests();
        mirova::CameraDataProvider::Destroy();

        // Output goes below this test's own folder. Only tmp is created here; a test can put a
        // plain file where the data folder would be and so make writing there fail.
        engine::DataFolders::SetPersistentDataPath(dir / "data");
        engine::DataFolders::SetCachePath(dir / "cache");
        engine::DataFolders::SetTemporaryPath(dir / "tmp");
        std::filesystem::create_directories(dir / "tmp");
        engine::media::Gallery::SetPicturesFolder(dir / "Pictures");
        engine::media::Gallery::SetVideosFolder(dir / "Videos");
        engine::media::ShareSheet::SetShareFolder(dir / "share");
        // Plays the receiving side of a share: it is started with the shared path as its first
        // argument and leaves that text in shared.txt, where SharedPath picks it up.
        const auto opener = dir / "opener.sh";
        {
            // The inner scope closes the stream, so the script is complete on disk before it is
            // made executable and handed over.
            std::ofstream out(opener);
            // Written whole, then renamed, so the test never reads half of it.
            out << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (dir / "shared.part").string() << "' && mv '"
                << (dir / "shared.part").string() << "' '" << (dir / "shared.txt").string() << "'\n";
        }
        // A file made by ofstream has no execute permission, and the opener has to be runnable.
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        engine::media::ShareSheet::SetOpener(opener);
        engine::Clipboard::Reset();

        engine::render::DisplayOptions display;
        display.headless = true;
        display.width = kWidth;
        display.height = kHeight;
        app.App().GetService<engine::render::RenderSystem>().Init(display);
        // Kept equal to the display size above, so that the UI and the cameras work with the same
        // 64 by 96 area.
        engine::Screen::SetSize(kWidth, kHeight);

        auto* mainCamera = engine::GameObject::Create("MainCamera")->AddComponent<engine::Camera>();
        mainCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        mainCamera->SetBackgroundColor({1, 0, 0, 1});
        auto* holder = mainCamera->GetGameObject()->AddComponent<mirova::MainCamera>();
        holder->camera = engine::Ref<engine::Camera>(mainCamera);
        mirova::CommonDataProvider::Instance().MainCamera = engine::Ref<mirova::MainCamera>(holder);

        // Depth 1 puts this camera over the main one, and its rect confines it to the left half.
        // Its solid clear is enough to paint that half green, so no model is needed to tell the
        // two cameras' pixels apart.
        characterCamera = engine::GameObject::Create("CharacterCamera")->AddComponent<engine::Camera>();
        characterCamera->SetDepth(1);
        characterCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        characterCamera->SetBackgroundColor({0, 1, 0, 1});
        characterCamera->SetRect({0, 0, 0.5f, 1});
        viewport = engine::GameObject::Create("Viewport")->AddComponent<TestViewport>();
        viewport->camera = engine::Ref<engine::Camera>(characterCamera);
        mirova::CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Set(viewport);

        auto* canvasObject = engine::GameObject::Create("CameraCanvas");
        canvasObject->AddComponent<engine::Canvas>();
        canvas = canvasObject->AddComponent<TestCanvas>();
        auto* ui = Panel("Ui", canvasObject->GetTransform());
        ui->AddComponent<engine::Image>()->SetColor({0, 0, 1, 1});
        // Listing the blue panel here is what lets HideUiView remove it; blue in a grabbed picture
        // then means that the UI was still showing.
        canvas->uiViewObjects.emplace_back(ui);
        auto* photo = Panel("ShootPreview", canvasObject->GetTransform());
        photoPanel = photo->AddComponent<mirova::CameraShootPreview>();
        canvas->shootPreview = engine::Ref<mirova::CameraShootPreview>(photoPanel);
        photoPanel->previewImage = engine::Ref<engine::Image>(
            Panel("Picture", photo->GetTransform())->AddComponent<engine::Image>());
        // Hidden only after its parts are in place; it stays so until the navigator double is
        // asked for the photo preview.
        photo->SetActive(false);
        auto* movie = Panel("MovieShootPreview", canvasObject->GetTransform());
        moviePanel = movie->AddComponent<mirova::CameraMovieShootPreview>();
        canvas->movieShootPreview = engine::Ref<mirova::CameraMovieShootPreview>(moviePanel);
        moviePanel->previewImage = engine::Ref<engine::Image>(
            Panel("Picture", movie->GetTransform())->AddComponent<engine::Image>());
        movie->SetActive(false);
        shootMenu = engine::GameObject::Create("ShootMenu", canvasObject->GetTransform())
                        ->AddComponent<mirova::CameraViewShootMenu>();
        canvas->shootMenu = engine::Ref<mirova::CameraViewShootMenu>(shootMenu);
        mirova::CommonDataProvider::Instance().CurrentCameraCanvas.Set(canvas);
        // The fixture keeps its own pointer as well, so a test can read the events after the
        // navigator has been published.
        navigator = std::make_shared<TestNavigator>();
        navigator->photoPanel = engine::Ref<engine::GameObject>(photo);
        navigator->moviePanel = engine::Ref<engine::GameObject>(movie);
        mirova::CommonDataProvider::Instance().CurrentCameraUiNavigator = navigator;

        // The last argument is the hashtag. Sharing is expected to put it after the app's own tag,
        // giving "#ミロヴァ #テストちゃん" on the clipboard.
        character = std::make_shared<mirova::Character>(7, "テスト", mirova::OfficeType(1), "thumb", 0, 0, 0,
                                                        0, 0, 0, std::vector<mirova::AssetPtr>{},
                                                        std::string("#テストちゃん"));
        mirova::CommonDataProvider::Instance().SetDisplayCharacterAssets(
            std::make_shared<mirova::CharacterAssets>(character, nullptr));
    }

    // Runs before the members are destroyed, so the providers let go of the scene while app still
    // exists, and the gallery, opener and data folder settings stop pointing into dir before that
    // folder goes away.
    void TearDown() override {
        mirova::CameraDataProvider::Destroy();
        mirova::CommonDataProvider::ResetInstanceForTests();
        engine::media::Gallery::SetPicturesFolder(std::nullopt);
        engine::media::Gallery::SetVideosFolder(std::nullopt);
        engine::media::ShareSheet::SetOpener({});
        engine::DataFolders::ResetOverrides();
    }

    // Anchors from corner (0, 0) to corner (1, 1) with a zero size delta stretch the panel over
    // its whole parent, with no margin on either axis.
    static engine::GameObject* Panel(const std::string& name, engine::Transform* parent) {
        auto* go = engine::GameObject::Create(name, parent);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        return go;
    }

    // A graph on "CameraFSM" with one texture variable, "picture".
    engine::StateMachine* Machine(nlohmann::json states, nlohmann::json triggers = nlohmann::json::object()) {
        // The start id is fixed at 1, so the states passed in must contain a state with that id.
        // Each trigger maps a name to the id of the state it enters, for example "record" to 3.
        nlohmann::json graph = {{"name", "CameraFSM"},
                                {"start", 1},
                                {"variables", {{{"name", "picture"}, {"type", "Texture"}}}},
                                {"states", std::move(states)},
                                {"triggers", std::move(triggers)}};
        auto* m = engine::GameObject::Create("CameraFSM")->AddComponent<engine::StateMachine>();
        m->LoadGraph(graph, "capture test");
        return m;
    }

    // The class name doubles as the state's name, which is what RunUntilState compares. Two states
    // of one class would be indistinguishable there, so a graph that needs them writes them out by
    // hand with names of their own.
    static nlohmann::json State(int id, const std::string& cls,
                                nlohmann::json links = nlohmann::json::object(),
                                nlohmann::json slots = nlohmann::json::object()) {
        return {{"id", id},
                {"class", cls},
                {"name", cls},
                {"links", std::move(links)},
                {"slots", std::move(slots)}};
    }

    // Until the graph has entered the state and begun it (a listener then hears its panel).
    bool RunUntilState(engine::StateMachine* m, const std::string& name) {
        // Waits by real time because file and encoding work need not finish within a fixed number
        // of frames. The 30 seconds are a ceiling, not a delay.
        if (!app.RunUntilRealtime([&] { return m->CurrentStateName() == name; }, std::chrono::seconds(30)))
            return false;
        app.StepFrames(1);
        // Checked again because the extra frame may carry the graph onward; a state that is left
        // during that frame gives false.
        return m->CurrentStateName() == name;
    }

    // The opener is a separate script, so its output is awaited for up to 10 seconds. If the file
    // never appears the result is empty, and the failure shows in the caller's comparison.
    std::string SharedPath() {
        app.RunUntilRealtime([&] { return std::filesystem::exists(dir / "shared.txt"); },
                             std::chrono::seconds(10));
        return ReadText(dir / "shared.txt");
    }

    // Each stepped frame advances app time by 1/30 second, so 30 frames stand for one second of
    // recording.
    engine::testing::HeadlessApp app{1.0 / 30.0};
    engine::testing::TempDir dir;
    // The raw pointers from here on are set in SetUp and belong to the scene, not to the fixture;
    // they must not be used once their objects are destroyed.
    engine::Camera* characterCamera = nullptr;
    TestViewport* viewport = nullptr;
    TestCanvas* canvas = nullptr;
    mirova::CameraShootPreview* photoPanel = nullptr;
    mirova::CameraMovieShootPreview* moviePanel = nullptr;
    mirova::CameraViewShootMenu* shootMenu = nullptr;
    std::shared_ptr<TestNavigator> navigator;
    std::shared_ptr<mirova::Character> character;
};

}  // namespace capturetest
