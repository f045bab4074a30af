// The camera and AR scenes as a user shoots in them: loaded headless from their scene files with their
// graphs, rendered (a small headless screen), the sample packages served by the sandbox on loopback, the
// AR scene on the shipped simulated room. Every press goes through the UI's pointer routing.
#include "CameraSceneFixture.h"

#include <glm/glm.hpp>

#include "app/assets/Character.h"
#include "app/characters/CharacterVrm.h"
#include "app/characters/CharacterVrmDisplayBase.h"
#include "app/characters/FacePlayer.h"
#include "app/shooting/ARAnchorPanel.h"
#include "app/shooting/ARCanvas.h"
#include "app/shooting/ARPlaneDetection.h"
#include "app/shooting/CameraCanvas.h"
#include "app/shooting/CameraDrawerMenu.h"
#include "app/shooting/CameraMovieShootPreview.h"
#include "app/shooting/CameraShootPreview.h"
#include "app/shooting/CameraViewCommon.h"
#include "app/shooting/CameraViewDrawerTab.h"
#include "app/shooting/CameraViewDrawerTabs.h"
#include "app/shooting/CameraViewShootMenu.h"
#include "app/shooting/DrawerMenuCharacterAsset.h"
#include "app/shooting/DrawerMenuSwitch.h"
#include "app/shooting/ShootTypeSwitch.h"
#include "app/shooting/ar/ARComponents.h"
#include "app/shooting/ar/ARFocusSquare.h"
#include "app/shooting/ar/CameraBlackOut.h"
#include "app/shooting/ar/DeviceOrientation.h"
#include "app/shooting/capture/MediaPath.h"
#include "app/shooting/capture/MovieGenerator.h"
#include "app/shooting/select/CharacterSelectMenuPanel.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/GeneralDialogue.h"
#include "engine/ar/ARPlane.h"
#include "engine/ar/ARSceneDescription.h"
#include "engine/ar/ARSystem.h"
#include "engine/ar/SimulatedARProvider.h"
#include "engine/media/CameraInput.h"
#include "engine/media/FullScreenMoviePlayer.h"
#include "engine/media/Gallery.h"
#include "engine/media/ShareSheet.h"
#include "engine/media/VideoDecoder.h"
#include "engine/platform/Clipboard.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"

using namespace mirova;
using camera_test::CameraSceneFixture;

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 180;
constexpr int kHeight = 320;

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    if (!fs::is_directory(folder)) return out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) out.push_back(e.path());
    return out;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Shown(const engine::Component* c) {
    return c && c->GetGameObject()->ActiveInHierarchy();
}
bool Shown(const engine::Ref<engine::Button>& b) {
    return Shown(b.Get());
}

// What the app has around a shooting scene besides the fixture's residents: a drawn screen, the
// start-up scene's main camera and dialogue canvas, and the gallery, share sheet and data folders
// pointing into the test's folder.
class ShootingFlowTest : public CameraSceneFixture {
protected:
    void SetUp() override {
        CameraSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        engine::render::DisplayOptions display;
        display.headless = true;
        display.width = kWidth;
        display.height = kHeight;
        app->App().GetService<engine::render::RenderSystem>().Init(display);
        engine::Screen::SetSize(kWidth, kHeight);
        DeviceOrientationSource::SetOverride(DeviceOrientation::Portrait);

        for (const char* path : {"Common/MainCamera", "Common/UI/CommonDialogueCanvas"}) {
            auto* tmpl = engine::Resources::Load<engine::Template>(path);
            ASSERT_NE(tmpl, nullptr) << path;
            engine::DontDestroyOnLoad(engine::Instantiate(*tmpl));
        }
        engine::DataFolders::SetCachePath(root / "cache");
        engine::DataFolders::SetTemporaryPath(root / "tmp");
        fs::create_directories(root / "tmp");
        engine::media::Gallery::SetPicturesFolder(root / "Pictures");
        engine::media::Gallery::SetVideosFolder(root / "Videos");
        engine::media::ShareSheet::SetShareFolder(root / "share");
        const auto opener = root / "opener.sh";
        {
            std::ofstream out(opener);
            // Written whole, then renamed, so the test never reads half of it.
            out << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (root / "shared.part").string() << "' && mv '"
                << (root / "shared.part").string() << "' '" << (root / "shared.txt").string() << "'\n";
        }
        fs::permissions(opener, fs::perms::owner_all);
        engine::media::ShareSheet::SetOpener(opener);
        engine::Clipboard::Reset();
    }
    void TearDown() override {
        engine::media::Gallery::SetPicturesFolder(std::nullopt);
        engine::media::Gallery::SetVideosFolder(std::nullopt);
        engine::media::ShareSheet::SetOpener({});
        DeviceOrientationSource::SetOverride(std::nullopt);
        engine::ar::ARSystem::Current().SetProvider(nullptr);
        CameraSceneFixture::TearDown();
    }

    void StartCamera() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Camera"));
        ASSERT_TRUE(RunUntil([&] { return At("CameraFSM", "DefaultCameraIdleListener"); }))
            << (Fsm("CameraFSM") ? Fsm("CameraFSM")->Dump() : std::string("no CameraFSM"));
        scene = CameraCanvas::Instance(false);
        ASSERT_NE(scene, nullptr);
        machine = "CameraFSM";
        Fsm("CameraFSM")->SetHistoryLength(1024);
        app->StepFrames(1);
    }
    // The AR scene up to its placement: the start panel waits for a plane under the aiming point.
    void StartAR() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("AR"));
        ASSERT_TRUE(RunUntil([&] { return At("ARFSM", "PlaneDetectionEventListener"); }))
            << (Fsm("ARFSM") ? Fsm("ARFSM")->Dump() : std::string("no ARFSM"));
        scene = ARCanvas::Instance(false);
        ASSERT_NE(scene, nullptr);
        machine = "ARFSM";
        Fsm("ARFSM")->SetHistoryLength(1024);
        app->StepFrames(1);
    }
    // Waits for the start button to become usable over the simulated floor, then presses it.
    void PressStartOverTheFloor() {
        ARAnchorPanel* anchor = ARCanvas::Instance(false)->GetARPlaneDetection()->GetARAnchorPanel();
        ASSERT_NE(anchor, nullptr);
        ASSERT_TRUE(RunUntil([&] { return anchor->startUIButton->Enabled(); }));
        Tap(anchor->startUIButton.Get());
        ASSERT_TRUE(RunUntil([&] { return At("ARFSM", "DefaultARIdleListener"); })) << Fsm("ARFSM")->Dump();
        app->StepFrames(1);
    }

    bool AtState(const std::string& state) {
        if (!RunUntil([&] { return At(machine.c_str(), state); })) return false;
        app->StepFrames(1);  // a listener hears its panel from its begin on
        return At(machine.c_str(), state);
    }
    int Followed(const std::string& link) {
        int n = 0;
        for (const auto& r : Fsm(machine.c_str())->History())
            if (r.via == link) ++n;
        return n;
    }
    CharacterVrm* ShownCharacter() const {
        auto* display = CharacterVrmDisplayBase::Instance(false);
        return display ? display->GetCharacterVrm() : nullptr;
    }
    std::string SharedPath() {
        RunUntil([&] { return fs::exists(root / "shared.txt"); });
        std::ifstream in(root / "shared.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string ExpectedShareText() {
        const auto& character = CommonDataProvider::Instance().DisplayCharacterAssets()->GetCharacter();
        return "#ミロヴァ " + character->TweetTag().value_or("");
    }
    GeneralDialogue& Dialogue() {
        return *CommonDialogueCanvasBehaviour::Instance(false)->GetGeneralDialogue();
    }
    static void ClosePlayers() {
        for (auto* player : engine::GameObject::FindObjectsOfType<engine::media::FullScreenMoviePlayer>(true))
            player->Close();
    }

    // A photo: the shoot button, the grab saved to the gallery, the preview shown.
    void TakePhoto() {
        Tap(scene->GetCameraViewShootMenu()->shootButton.Get());
        ASSERT_TRUE(AtState("ShootPreviewEventListener")) << Fsm(machine.c_str())->Dump();
    }
    void ExpectOnePhotoAtScreenSize() {
        const auto photos = FilesIn(root / "Pictures");
        ASSERT_EQ(photos.size(), 1u);
        EXPECT_EQ(photos[0].extension(), ".png");
        std::string error;
        auto picture = engine::Texture::Decode(ReadBytes(photos[0]), &error);
        ASSERT_NE(picture, nullptr) << error;
        EXPECT_EQ(picture->Width(), kWidth);
        EXPECT_EQ(picture->Height(), kHeight);
        // The temporary PNG the save went through is gone.
        EXPECT_TRUE(FilesIn(root / "tmp").empty());
    }

    ICameraCanvas* scene = nullptr;
    std::string machine;
};

TEST_F(ShootingFlowTest, TheDrawerButtonSlidesTheDrawerInAndOutAndItsItemsPlay) {
    StartCamera();
    auto* toggleObject = scene->GetCameraViewCommon()->GetGameObject()->FindChild("DrawerButton");
    ASSERT_NE(toggleObject, nullptr);
    auto* toggle = toggleObject->GetComponent<DrawerMenuSwitch>();
    ASSERT_NE(toggle, nullptr);
    CameraDrawerMenu* drawer = scene->GetCameraDrawerMenu();
    auto* panel = drawer->GetGameObject()->GetComponent<engine::RectTransform>();
    const float hidden = panel->AnchoredPosition().y;
    EXPECT_LT(hidden, -700.0f);  // out of sight below the screen
    EXPECT_FALSE(toggle->IsDrawerMenuOpen());

    Tap(toggle->button.Get());
    app->StepFrames(40);  // the slide takes half a second
    EXPECT_TRUE(toggle->IsDrawerMenuOpen());
    EXPECT_NEAR(panel->AnchoredPosition().y, 0.0f, 0.5f);
    EXPECT_TRUE(At("CameraFSM", "DefaultCameraIdleListener"));  // opening is the screen's, not the graph's

    // The drawer's own items are now under the finger: a facial plays.
    ASSERT_FALSE(drawer->GetButtonList(AssetType::InstanceFacial()).empty());
    DrawerMenuCharacterAsset* item = drawer->GetButtonList(AssetType::InstanceFacial()).back().Get();
    Tap(item->GetGameObject()->GetComponent<engine::Button>());
    ASSERT_TRUE(RunUntil([&] { return Followed("facialSelected") == 1; }));
    ASSERT_TRUE(AtState("DefaultCameraIdleListener"));
    EXPECT_EQ(ShownCharacter()->GetFacePlayer()->GetReactiveProperty().Value()->GetAssetName(),
              item->GetCharacterAsset().GetAsset()->GetAssetName());

    Tap(toggle->button.Get());
    app->StepFrames(40);
    EXPECT_FALSE(toggle->IsDrawerMenuOpen());
    EXPECT_NEAR(panel->AnchoredPosition().y, hidden, 0.5f);

    // Put away by the main screen coming back (the select menu closed) rather than by the toggle:
    // the toggle knows, and its next press opens the drawer again.
    Tap(toggle->button.Get());
    app->StepFrames(40);
    ASSERT_TRUE(toggle->IsDrawerMenuOpen());
    Tap(scene->GetCameraViewCommon()->selectCharacterButton.Get());
    ASSERT_TRUE(AtState("SelectCharacterEventListener"));
    auto* select = CharacterSelectMenuPanel::Of(scene);
    ASSERT_NE(select, nullptr);
    Tap(select->closeButton.Get());
    ASSERT_TRUE(AtState("DefaultCameraIdleListener"));
    app->StepFrames(40);
    EXPECT_FALSE(toggle->IsDrawerMenuOpen());
    EXPECT_NEAR(panel->AnchoredPosition().y, hidden, 0.5f);
    Tap(toggle->button.Get());
    app->StepFrames(40);
    EXPECT_TRUE(toggle->IsDrawerMenuOpen());
    EXPECT_NEAR(panel->AnchoredPosition().y, 0.0f, 0.5f);
    EXPECT_EQ(ErrorTriggers(), 0);
}

TEST_F(ShootingFlowTest, APhotoIsSavedToTheGalleryAtScreenSizePreviewedSharedAndClosed) {
    StartCamera();
    TakePhoto();
    ExpectOnePhotoAtScreenSize();

    auto* preview = scene->GetCameraShootPreview();
    ASSERT_TRUE(Shown(preview));
    EXPECT_FALSE(Shown(scene->GetCameraViewCommon()));
    ASSERT_NE(preview->previewImage->GetSprite(), nullptr);
    EXPECT_EQ(preview->previewImage->GetSprite()->GetTexture()->Width(), kWidth);
    // 60 % of the screen in canvas units (the canvas scales 1080 wide down to the screen's width).
    const glm::vec2 size =
        preview->previewImage->GetGameObject()->GetComponent<engine::RectTransform>()->SizeDelta();
    EXPECT_NEAR(size.x, 648.0f, 1.0f);
    EXPECT_NEAR(size.y, 1152.0f, 2.0f);

    Tap(preview->shareButton.Get());
    ASSERT_TRUE(AtState("ShootPreviewEventListener"));
    const fs::path shared = SharedPath();
    EXPECT_EQ(shared.parent_path(), root / "share");
    EXPECT_EQ(engine::Clipboard::GetText(), ExpectedShareText());

    Tap(preview->closeButton.Get());
    ASSERT_TRUE(AtState("DefaultCameraIdleListener"));
    EXPECT_FALSE(Shown(preview));
    EXPECT_TRUE(Shown(scene->GetCameraViewCommon()));
    EXPECT_TRUE(Shown(scene->GetCameraViewShootMenu()->shootButton));
    EXPECT_EQ(FilesIn(root / "Pictures").size(), 1u);
    EXPECT_EQ(ErrorTriggers(), 0);
}

TEST_F(ShootingFlowTest, AMovieIsRecordedPreviewedSharedSavedAndItsRecordingDeleted) {
    StartCamera();
    CameraViewShootMenu* menu = scene->GetCameraViewShootMenu();
    EXPECT_TRUE(Shown(menu->shootButton));
    EXPECT_FALSE(Shown(menu->movieShootButton));
    Tap(menu->switchShootTypeButton.Get());
    EXPECT_FALSE(Shown(menu->shootButton));
    ASSERT_TRUE(Shown(menu->movieShootButton));

    MovieGenerator* recorder = CameraDataProvider::Instance().movieGenerator.Get();
    ASSERT_NE(recorder, nullptr);  // made before the idle state first began
    recorder->SetClock(engine::media::CameraInput::FrameClock());
    Tap(menu->movieShootButton.Get());
    ASSERT_TRUE(AtState("MovieRecordingEventListener"));
    EXPECT_TRUE(recorder->IsRecording());
    EXPECT_TRUE(Shown(menu->movieRecordingButton));
    EXPECT_FALSE(Shown(scene->GetCameraViewCommon()));
    // A drawer tab pressed while recording goes through its preparation to the idle state, which
    // hands straight back to the recording.
    scene->GetCameraDrawerMenu()->GetCameraViewDrawerTabs()->poseTab->PushButton();
    ASSERT_TRUE(RunUntil([&] { return Followed("IsMovieRecording") == 1; }));
    ASSERT_TRUE(AtState("MovieRecordingEventListener"));
    EXPECT_TRUE(recorder->IsRecording());
    app->StepFrames(20);
    Tap(menu->movieRecordingButton.Get());
    ASSERT_TRUE(AtState("MovieShootPreviewEventListener")) << Fsm("CameraFSM")->Dump();
    EXPECT_FALSE(recorder->IsRecording());

    const auto& moviePath = CameraDataProvider::Instance().moviePath;
    ASSERT_TRUE(moviePath);
    const fs::path movie = moviePath->GetRecordingPath();
    ASSERT_TRUE(fs::is_regular_file(movie));
    const auto movieBytes = fs::file_size(movie);
    {
        engine::media::VideoDecoder decoder(movie);
        engine::Camera* camera = CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Get()->GetCamera();
        EXPECT_EQ(decoder.Width(), camera->PixelWidth() + camera->PixelWidth() % 2);
        EXPECT_EQ(decoder.Height(), camera->PixelHeight() + camera->PixelHeight() % 2);
        engine::media::VideoDecoder::Frame frame;
        int frames = 0;
        while (decoder.ReadFrame(frame)) ++frames;
        // About 25 steps of the 60 Hz clock at 30 frames a second.
        EXPECT_GE(frames, 9);
        EXPECT_LE(frames, 17);
    }
    // The finished movie played once full screen; the user closes the player.
    EXPECT_NE(engine::GameObject::FindObjectOfType<engine::media::FullScreenMoviePlayer>(), nullptr);
    ClosePlayers();
    app->StepFrames(1);
    auto* preview = scene->GetCameraMovieShootPreview();
    ASSERT_TRUE(Shown(preview));
    ASSERT_NE(preview->previewImage->GetSprite(), nullptr);  // the movie's first picture

    Tap(preview->shareButton.Get());
    ASSERT_TRUE(AtState("MovieShootPreviewEventListener"));
    EXPECT_EQ(SharedPath(), movie.string());
    EXPECT_EQ(engine::Clipboard::GetText(), ExpectedShareText());

    Tap(preview->saveButton.Get());
    ASSERT_TRUE(AtState("DefaultCameraIdleListener")) << Fsm("CameraFSM")->Dump();
    const auto saved = FilesIn(root / "Videos");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].filename(), movie.filename());
    EXPECT_EQ(fs::file_size(saved[0]), movieBytes);
    EXPECT_FALSE(fs::exists(movie));  // the gallery has its copy; the recording is gone
    EXPECT_FALSE(Shown(preview));
    EXPECT_FALSE(Shown(menu->movieRecordingButton));
    // The menu comes back on the movie button the user chose.
    EXPECT_TRUE(Shown(menu->movieShootButton));
    EXPECT_FALSE(Shown(menu->shootButton));
    EXPECT_EQ(ErrorTriggers(), 0);
}

// A refused capture and a refused gallery: no photo, the graph back at its idle state (through the
// permission dialogue when the gallery refused).
TEST_F(ShootingFlowTest, APhotoThatCannotBeTakenOrSavedLeavesNoFileAndReturnsToTheMainScreen) {
    struct Case {
        const char* name;
        bool blackedOut;
        bool galleryRefuses;
    };
    const Case cases[] = {{"the black-out refuses the view", true, false},
                          {"the gallery cannot be written", false, true}};
    StartCamera();
    auto* blackOut = engine::GameObject::FindObjectOfType<CameraBlackOut>(true);
    ASSERT_NE(blackOut, nullptr);
    std::ofstream(root / "not-a-folder") << "a file";
    int errorsBefore = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The view's own checks are stopped so that its answer holds for this press.
        blackOut->SetEnabled(false);
        blackOut->SetCaptureDisallowed(c.blackedOut);
        engine::media::Gallery::SetPicturesFolder(c.galleryRefuses ? root / "not-a-folder" / "Pictures"
                                                                   : root / "Pictures");
        errorsBefore = Followed("errorToState");
        Tap(scene->GetCameraViewShootMenu()->shootButton.Get());
        if (c.galleryRefuses) {
            ASSERT_TRUE(AtState("ShowShootError")) << Fsm("CameraFSM")->Dump();
            GeneralDialogue& dialogue = Dialogue();
            ASSERT_TRUE(dialogue.GetGameObject()->ActiveSelf());
            EXPECT_EQ(dialogue.dialogueTitleText->GetText(), "エラー");
            EXPECT_EQ(
                dialogue.dialogueMainText->GetText(),
                "写真を保存するための権限が不足しています。\n端末の設定画面から適切な書き込み権限をONにし"
                "てください。");
            Tap(dialogue.GetDialogButton2()->GetGameObject()->GetComponent<engine::Button>());
        }
        ASSERT_TRUE(AtState("DefaultCameraIdleListener")) << Fsm("CameraFSM")->Dump();
        EXPECT_EQ(Followed("errorToState"), errorsBefore + 1);
        EXPECT_TRUE(FilesIn(root / "Pictures").empty());
        EXPECT_TRUE(FilesIn(root / "tmp").empty());
        EXPECT_FALSE(Shown(scene->GetCameraShootPreview()));
        EXPECT_TRUE(Shown(scene->GetCameraViewCommon()));
    }
    // Allowed again, the same button takes the photo.
    blackOut->SetCaptureDisallowed(false);
    engine::media::Gallery::SetPicturesFolder(root / "Pictures");
    TakePhoto();
    ExpectOnePhotoAtScreenSize();
}

TEST_F(ShootingFlowTest, AMovieTheGalleryRefusesStaysInItsPreviewToBeSavedAgain) {
    StartCamera();
    std::ofstream(root / "not-a-folder") << "a file";
    engine::media::Gallery::SetVideosFolder(root / "not-a-folder" / "Videos");
    CameraViewShootMenu* menu = scene->GetCameraViewShootMenu();
    Tap(menu->switchShootTypeButton.Get());
    CameraDataProvider::Instance().movieGenerator->SetClock(engine::media::CameraInput::FrameClock());
    Tap(menu->movieShootButton.Get());
    ASSERT_TRUE(AtState("MovieRecordingEventListener"));
    app->StepFrames(10);
    Tap(menu->movieRecordingButton.Get());
    ASSERT_TRUE(AtState("MovieShootPreviewEventListener"));
    ClosePlayers();
    app->StepFrames(1);
    const fs::path movie = CameraDataProvider::Instance().moviePath->GetRecordingPath();

    auto* preview = scene->GetCameraMovieShootPreview();
    Tap(preview->saveButton.Get());
    ASSERT_TRUE(RunUntil([&] { return Followed("errorToState") == 1; })) << Fsm("CameraFSM")->Dump();
    ASSERT_TRUE(AtState("MovieShootPreviewEventListener"));
    EXPECT_TRUE(Shown(preview));
    EXPECT_TRUE(fs::is_regular_file(movie));

    // With the gallery back, the same preview saves it.
    engine::media::Gallery::SetVideosFolder(root / "Videos");
    Tap(preview->saveButton.Get());
    ASSERT_TRUE(AtState("DefaultCameraIdleListener"));
    EXPECT_EQ(FilesIn(root / "Videos").size(), 1u);
    EXPECT_FALSE(fs::exists(movie));
}

// A recording that cannot be written ends with the common error and the main screen, no movie kept.
TEST_F(ShootingFlowTest, AMovieThatCannotBeWrittenEndsWithTheCommonErrorAndTheMainScreen) {
    StartCamera();
    std::ofstream(root / "not-a-folder") << "a file";
    engine::DataFolders::SetPersistentDataPath(root / "not-a-folder" / "device");
    CameraViewShootMenu* menu = scene->GetCameraViewShootMenu();
    Tap(menu->switchShootTypeButton.Get());
    CameraDataProvider::Instance().movieGenerator->SetClock(engine::media::CameraInput::FrameClock());
    Tap(menu->movieShootButton.Get());
    ASSERT_TRUE(AtState("MovieRecordingEventListener"));
    app->StepFrames(10);
    Tap(menu->movieRecordingButton.Get());
    ASSERT_TRUE(RunUntil([&] { return Followed("errorToState") == 1; })) << Fsm("CameraFSM")->Dump();
    ASSERT_TRUE(AtState("DefaultCameraIdleListener"));
    EXPECT_EQ(ErrorTriggers(), 1);
    EXPECT_FALSE(CameraDataProvider::Instance().moviePath);
    EXPECT_FALSE(Shown(scene->GetCameraMovieShootPreview()));
    EXPECT_TRUE(Shown(scene->GetCameraViewCommon()));
    EXPECT_FALSE(Shown(menu->movieRecordingButton));
    EXPECT_TRUE(Shown(menu->movieShootButton));
    EXPECT_TRUE(FilesIn(root / "Videos").empty());
}

TEST_F(ShootingFlowTest, TheARSceneStandsTheCharacterOnTheSimulatedFloorAndShootsThere) {
    StartAR();
    auto* ar = ARCanvas::Instance(false);
    CharacterVrm* character = ShownCharacter();
    ASSERT_NE(character, nullptr);
    // Until the start button is pressed: the character hidden, the plane panel over the main buttons.
    EXPECT_FALSE(character->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Shown(ar->GetARPlaneDetection()));
    EXPECT_FALSE(Shown(ar->GetCameraViewCommon()));
    ARFocusSquare* square = ARComponents::Instance(false)->GetARFocusSquare();
    ASSERT_NE(square, nullptr);
    EXPECT_TRUE(square->GetGameObject()->ActiveInHierarchy());

    PressStartOverTheFloor();
    EXPECT_TRUE(character->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(square->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(Shown(ar->GetARPlaneDetection()));
    EXPECT_TRUE(Shown(ar->GetCameraViewCommon()));
    // On the floor (the simulated room's floor is at height 0), where the aiming point met it, facing
    // the device camera.
    const glm::vec3 at = character->GetTransform()->Position();
    EXPECT_NEAR(at.y, 0.0f, 0.01f);
    EXPECT_LT(glm::distance(at, square->GetARAnchorPosition()), 0.01f);
    EXPECT_GT(at.z, 0.0f);  // ahead of the camera, which stands at z -1.8
    EXPECT_LT(glm::distance(ARDataProvider::Instance().characterVrmARPosition, at), 0.01f);
    glm::vec3 toCamera =
        CharacterVrmDisplayBase::Instance(false)->GetCamera()->GetTransform()->Position() - at;
    toCamera.y = 0;
    glm::vec3 forward = character->GetTransform()->Forward();
    forward.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(forward), glm::normalize(toCamera)), 0.99f);
    // The detected planes are no longer drawn once the character stands.
    int planes = 0;
    for (auto* plane : engine::GameObject::FindObjectsOfType<engine::ar::ARPlane>()) {
        ASSERT_EQ(plane->GetGameObject()->Tag(), "ARKitPlane");
        auto* r = plane->GetGameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
        ASSERT_NE(r, nullptr);
        EXPECT_FALSE(r->Enabled());
        ++planes;
    }
    EXPECT_GE(planes, 1);

    TakePhoto();
    ExpectOnePhotoAtScreenSize();
    Tap(ar->GetCameraShootPreview()->closeButton.Get());
    ASSERT_TRUE(AtState("DefaultARIdleListener"));

    // The reset button puts the character through the placement again.
    Tap(ar->GetCameraViewCommon()->resetButton.Get());
    ASSERT_TRUE(AtState("PlaneDetectionEventListener")) << Fsm("ARFSM")->Dump();
    EXPECT_FALSE(character->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Shown(ar->GetARPlaneDetection()));
    PressStartOverTheFloor();
    EXPECT_TRUE(character->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(ErrorTriggers(), 0);
}

// Without AR the scene says why, in the platform's words, and goes back home.
TEST_F(ShootingFlowTest, WithoutARTheSceneExplainsWhyForThePlatformAndGoesHome) {
    struct Case {
        const char* name;
        PlatformType platform;
        const char* dialogue;
        const char* text;
    };
    const Case cases[] = {
        {"Android", PlatformType::Android, "ShowCanNotUseArDialogueForAndroid",
         "AR機能の起動に失敗しました。\nお使いの端末がARCore対応端末であるか\nご確認頂いた上、\nARCoreのアッ"
         "プデート"
         "をお試し下さい。"},
        {"iOS", PlatformType::IPhonePlayer, "ShowCanNotUseArDialogueForIos",
         "この端末ではAR機能を\nご利用頂けません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CommonDataProvider::Instance().MyPlatformType() = MyPlatformType(c.platform);
        engine::ar::ARSystem::Current().SetProvider(std::make_unique<engine::ar::SimulatedARProvider>(
            engine::ar::ARSceneDescription::Parse(R"({"supported": false})")));
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("AR"));
        machine = "ARFSM";
        ASSERT_TRUE(AtState(c.dialogue)) << Fsm("ARFSM")->Dump();
        GeneralDialogue& dialogue = Dialogue();
        ASSERT_TRUE(dialogue.GetGameObject()->ActiveSelf());
        EXPECT_EQ(dialogue.dialogueTitleText->GetText(), "エラー");
        EXPECT_EQ(dialogue.dialogueMainText->GetText(), c.text);
        engine::Button* back = nullptr;
        for (DialogButtonBase* b : {dialogue.GetDialogButton1(), dialogue.GetDialogButton2()}) {
            auto* label = b ? b->GetGameObject()->GetComponentInChildren<engine::Text>() : nullptr;
            if (label && label->GetText() == "戻る" && b->GetGameObject()->ActiveInHierarchy())
                back = b->GetGameObject()->GetComponent<engine::Button>();
        }
        ASSERT_NE(back, nullptr);
        // No character is loaded for a scene that cannot show it.
        EXPECT_EQ(ShownCharacter(), nullptr);
        Tap(back);
        // "Home" is asked for (loaded, or refused by the home scene's own content not registered here).
        ASSERT_TRUE(RunUntil([&] {
            return engine::SceneManager::ActiveSceneName() == "Home" ||
                   app->Logs().Contains("LoadScene(\"Home\")");
        }));
    }
}

TEST_F(ShootingFlowTest, TheARDrawerButtonOpensTheDrawerAndTheSceneRecordsAMovie) {
    StartAR();
    PressStartOverTheFloor();
    auto* toggle = scene->GetCameraViewCommon()
                       ->GetGameObject()
                       ->FindChild("DrawerButton")
                       ->GetComponent<DrawerMenuSwitch>();
    ASSERT_NE(toggle, nullptr);
    auto* panel = scene->GetCameraDrawerMenu()->GetGameObject()->GetComponent<engine::RectTransform>();
    const float hidden = panel->AnchoredPosition().y;
    Tap(toggle->button.Get());
    app->StepFrames(40);
    EXPECT_NEAR(panel->AnchoredPosition().y, 0.0f, 0.5f);
    // The open drawer lies over the shoot menu; the same button puts it away.
    Tap(toggle->button.Get());
    app->StepFrames(40);
    EXPECT_NEAR(panel->AnchoredPosition().y, hidden, 0.5f);

    CameraViewShootMenu* menu = scene->GetCameraViewShootMenu();
    Tap(menu->switchShootTypeButton.Get());
    CameraDataProvider::Instance().movieGenerator->SetClock(engine::media::CameraInput::FrameClock());
    Tap(menu->movieShootButton.Get());
    ASSERT_TRUE(AtState("MovieRecordingEventListener"));
    app->StepFrames(10);
    Tap(menu->movieRecordingButton.Get());
    ASSERT_TRUE(AtState("MovieShootPreviewEventListener")) << Fsm("ARFSM")->Dump();
    ClosePlayers();
    app->StepFrames(1);
    const fs::path movie = CameraDataProvider::Instance().moviePath->GetRecordingPath();
    ASSERT_TRUE(fs::is_regular_file(movie));
    // Closing the preview deletes the recording and goes back to the main screen.
    Tap(scene->GetCameraMovieShootPreview()->closeButton.Get());
    ASSERT_TRUE(AtState("DefaultARIdleListener"));
    EXPECT_FALSE(fs::exists(movie));
    EXPECT_TRUE(FilesIn(root / "Videos").empty());
    EXPECT_TRUE(Shown(scene->GetCameraViewCommon()));
}

}  // namespace
