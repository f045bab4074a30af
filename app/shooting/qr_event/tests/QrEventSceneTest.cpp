/*
 * Runs the QR-event scene from start-up to reset on a simulated device, with its files served by a
 * local server. SetUp registers the components, writes the event files and starts the server;
 * Start then installs the AR provider and the resident canvases before it loads the scene and
 * looks up its main objects. Tests drive the scene by stepping frames until a state is reached and
 * by tapping buttons through the event system. The controller's client and host, the AR system and
 * the canvases outlive a scene, so they have to be reset between runs.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/characters/CharacterObject.h"
#include "app/characters/CharacterVrm.h"
#include "app/characters/tests/CharacterFixture.h"
#include "app/characters/touch/RegisterCharactersTouchComponents.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/Layer.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/home/RegisterHomeComponents.h"
#include "app/shooting/ARCharacterVrmDisplay.h"
#include "app/shooting/RegisterShootingComponents.h"
#include "app/shooting/ar/RegisterShootingArComponents.h"
#include "app/shooting/qr_event/ActiveEventChecker.h"
#include "app/shooting/qr_event/FollowTargetXZ.h"
#include "app/shooting/qr_event/PanelImage.h"
#include "app/shooting/qr_event/QrEventController.h"
#include "app/shooting/qr_event/QrEventPresenter.h"
#include "app/shooting/qr_event/RegisterShootingQrEventComponents.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/CommonUpperLayerCanvasBehaviour.h"
#include "app/ui/GeneralDialogue.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "app/ui/thumbnail/RegisterThumbnailComponents.h"
#include "engine/ar/ARCpuImage.h"
#include "engine/ar/ARSceneDescription.h"
#include "engine/ar/ARSystem.h"
#include "engine/ar/RegisterArComponents.h"
#include "engine/ar/SimulatedARProvider.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/fsm/StateMachine.h"
#include "engine/render/Camera.h"
#include "engine/render/PngCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/uinav/UiNavigationData.h"

using namespace mirova;
namespace fs = std::filesystem;

namespace {

// The device camera looks straight ahead at eye height over a wide floor; its picture is the
// QR code image made by qrencode (tests/data/README.md).
std::string Room(const std::string& picture) {
    // The picture path is pasted into the JSON as it is, so it must hold no quotes or backslashes.
    return R"({
      "checkingFrames": 1, "initializingFrames": 2,
      "camera": {"path": [{"frame": 0, "position": [0, 1.4, 0], "lookAt": [0, 1.4, 5]}]},
      "planes": [{"id": 1, "appearFrame": 0, "alignment": "HorizontalUp", "position": [0, 0, 10], "size": [40, 40]}],
      "cameraImage": {"file": ")" +
           picture + R"("}
    })";
}

// The first entry names a file that the fixture does not write. A controller that took the first
// entry instead of the matching one would therefore ask for the wrong settings, and the request
// check would show it.
constexpr const char* kList = R"([
  {"event_id": "ev-000", "event_no": "1", "json": "missing.json"},
  {"event_id": "ev-001", "event_no": "3", "json": "ev-001-3.json"}
])";

// The QR-event scene as the app loads it, on the simulated AR service, with the event files and the
// sample character's packages served by the sandbox on loopback.
class QrEventSceneTest : public characters_test::CharacterFixture {
protected:
    // The base set-up has to run first, because the folders, the HTTP client and the server used
    // below come from it. All component families are registered before a test loads a template or
    // a scene.
    void SetUp() override {
        CharacterFixture::SetUp();
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        engine::RegisterUiNavComponents();
        engine::RegisterFsmComponents();
        engine::ar::RegisterArComponents();
        RegisterFrameComponents();
        RegisterAppUiComponents();
        RegisterThumbnailComponents();
        RegisterCharactersTouchComponents();
        RegisterHomeComponents();
        RegisterShootingComponents();
        RegisterShootingArComponents();
        RegisterShootingQrEventComponents();
        engine::Screen::SetSize(1080, 1920);
        engine::Resources::AddRoot(MIROVA_TEST_DATA_DIR);

        // The list lies directly in this folder, with settings and images in subfolders. The
        // request checks in the tests expect the same layout.
        events = root / "data" / "SpotEvent";
        fs::create_directories(events / "Settings");
        fs::create_directories(events / "Images");
        Write(events / QrEventController::qrData, kList);
        // The X offset of 0.25 and the Y angle of 30 are read back from the offset node after
        // placing. The QR offsets and the asset hashes are left out, so the scene also has to run
        // without them.
        Write(events / "Settings" / "ev-001-3.json", R"({
          "panelImagePath": "poster.png",
          "offsetPosition": {"X": 0.25, "Y": 0, "Z": 0},
          "offsetEulerAngles": {"X": 0, "Y": 30, "Z": 0},
          "eventAssetDataArray": [
            {"assetType": 1, "assetName": "vrm_0002_01"},
            {"assetType": 5, "assetName": "background_1"},
            {"assetType": 3, "assetName": "motion_30001"}
          ]
        })");
        // A 500 × 750 poster: half a metre wide, three quarters of a metre tall.
        std::vector<std::uint8_t> pixels(500 * 750 * 4, 200);
        const auto png = engine::PngCodec::Encode(500, 750, 4, pixels);
        Write(events / "Images" / "poster.png", std::string(png.begin(), png.end()));

        sandbox::SandboxOptions options;
        options.assetsDir = tree;
        options.dataDir = root / "data";
        options.logRequests = false;
        // The earlier server is destroyed before the new one is built. A plain assignment would
        // construct the new server while the old one still existed.
        server.reset();
        server = std::make_unique<sandbox::SandboxServer>(options);
        server->Start();
        // The addresses are taken after Start, from the running server, so the app's API, asset
        // and form requests all go to it.
        CommonDataProvider::Instance().SetProvisioning(
            Provisioning(ProvisioningType::Develop, server->BaseUrl() + "/api", server->BaseUrl() + "/assets",
                         server->BaseUrl() + "/form"));
        // The client is a static raw pointer and does not own what it points to. It must be
        // cleared before the fixture's client goes away, which TearDown does ahead of the base
        // class.
        QrEventController::client = http.get();
        QrEventController::eventHost = "www.mirova.example";
    }
    void TearDown() override {
        QrEventController::client = nullptr;
        QrEventController::eventHost.clear();
        // Removing the provider destroys the simulated one, so `provider` must not be used after
        // this.
        engine::ar::ARSystem::Current().SetProvider(nullptr);
        CharacterFixture::TearDown();
    }
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }

    // The simulated device camera showing `picture`, and the resident dialogue and upper canvases.
    void PrepareDevice(const std::string& picture = "qr/event.png") {
        // The AR system takes ownership of the provider. The raw pointer kept in `provider` lets a
        // test change the camera image later and is valid only while that provider is installed.
        auto p = std::make_unique<engine::ar::SimulatedARProvider>(
            engine::ar::ARSceneDescription::Parse(Room(picture)));
        provider = p.get();
        engine::ar::ARSystem::Current().SetProvider(std::move(p));
        for (const char* path : {"Common/UI/CommonDialogueCanvas", "Common/UI/CommonUpperLayerCanvas"}) {
            auto* tmpl = engine::Resources::Load<engine::Template>(path);
            ASSERT_NE(tmpl, nullptr) << path;
            // The canvases are made before the scene is loaded, so they must be marked to survive
            // the load.
            engine::DontDestroyOnLoad(engine::Instantiate(*tmpl));
        }
    }
    void Start(const std::string& picture = "qr/event.png") {
        PrepareDevice(picture);
        // A fatal assertion in a helper only leaves that helper, so its failure has to be checked
        // here before the scene is loaded.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("QrEvent"));
        // One frame runs before the scene's objects are looked up.
        app->StepFrames(1);
        controller = engine::GameObject::FindObjectOfType<QrEventController>();
        presenter = engine::GameObject::FindObjectOfType<QrEventPresenter>();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(presenter, nullptr);
        // The display is reached through its base class. A display of another kind gives null in
        // the cast and fails the check below.
        display = dynamic_cast<ARCharacterVrmDisplay*>(CharacterVrmDisplayBase::Instance(false));
        ASSERT_NE(display, nullptr);
    }

    // Returns the event files in the order of the server's request log, cut to start at the folder
    // name: a path ending in "/SpotEvent/Images/poster.png" becomes "SpotEvent/Images/poster.png".
    // Requests outside that folder, such as the character's packages, are left out.
    std::vector<std::string> RequestedEventFiles() const {
        std::vector<std::string> out;
        for (const auto& r : server->Requests())
            if (r.path.find("/SpotEvent/") != std::string::npos)
                out.push_back(r.path.substr(r.path.find("SpotEvent/")));
        return out;
    }
    // Gives null when the canvas does not exist, when it has no dialogue, or when the dialogue is
    // inactive, so a test can poll it from any moment on.
    GeneralDialogue* ShownDialogue() const {
        auto* canvas = CommonDialogueCanvasBehaviour::Instance(false);
        auto* dialogue = canvas ? canvas->GetGeneralDialogue() : nullptr;
        return dialogue && dialogue->GetGameObject()->ActiveInHierarchy() ? dialogue : nullptr;
    }
    void Tap(engine::Component* c) {
        ASSERT_NE(c, nullptr);
        // Layout is brought up to date first, because the tap point is computed from the button's
        // screen rectangle. Pressing and releasing at the same point makes a click, and the frame
        // after it lets the scene react.
        engine::Canvas::ForceUpdateCanvases();
        const auto centre = c->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        auto& events = engine::EventSystem::Current();
        events.PointerDown(0, centre);
        events.PointerUp(0, centre);
        app->StepFrames(1);
    }
    bool CharacterLayerShown() const {
        return engine::LayerMask::Contains(display->GetCamera()->CullingMask(), Layer::LAYER_VRM_DISPLAY);
    }

    fs::path events;
    engine::ar::SimulatedARProvider* provider = nullptr;
    QrEventController* controller = nullptr;
    QrEventPresenter* presenter = nullptr;
    ARCharacterVrmDisplay* display = nullptr;
};

TEST_F(QrEventSceneTest, AScannedEventShowsItsPosterPlacesItsCharacterAndPlaysItsMotion) {
    Start();
    // Start-up, then the camera's QR code is read and its event's files are fetched.
    ASSERT_TRUE(RunUntil([&] { return controller->State() == QrEventController::STATE::LOAD_ASSET; }));
    // LOAD_ASSET is entered before everything has arrived. Waiting for the clip as well means the
    // requests and the loaded character can be checked without racing the downloads.
    ASSERT_TRUE(RunUntil([&] { return controller->AnimationClip() != nullptr; }));
    // The comparison is exact, so it also proves that each file is fetched once, in this order,
    // and that the settings of the other listed event are not touched.
    EXPECT_EQ(RequestedEventFiles(),
              (std::vector<std::string>{"SpotEvent/Tq9LpZ2vXc6NhR1fJs0K.json",
                                        "SpotEvent/Settings/ev-001-3.json", "SpotEvent/Images/poster.png"}));
    EXPECT_EQ(ShownDialogue(), nullptr);
    EXPECT_FALSE(controller->Reader()->IsActive);  // a valid code leaves the reader off

    // The poster floats 3 m ahead of the camera at a millimetre a pixel; the character waits hidden.
    auto* panel = engine::GameObject::FindObjectOfType<PanelImage>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(panel->GetTransform()->LocalScale().x, 0.5f, 1e-5f);
    EXPECT_NEAR(panel->GetTransform()->LocalScale().y, 0.75f, 1e-5f);
    EXPECT_NEAR(panel->PanelDistance(), 3.0f, 1e-5f);
    EXPECT_EQ(presenter->ActiveView(), QrEventPresenter::ViewType::SetPosition);
    auto* character = display->GetCharacterVrm();
    ASSERT_NE(character, nullptr);
    EXPECT_NE(character->GetCharacterObject(), nullptr);
    // The character is already loaded but stays inactive until it has been placed on the floor.
    EXPECT_FALSE(character->GetGameObject()->ActiveSelf());

    // Aiming from the poster's lower edge finds the floor; then the button can be pressed.
    ASSERT_TRUE(RunUntil([&] { return presenter->SetRootPosButton->Interactable(); }));
    // The simulated floor lies at height 0, so the anchor must too.
    EXPECT_NEAR(controller->ARAnchorPosition().y, 0.0f, 1e-3f);
    // The two hints replace each other: once a plane is found, the scanning hint gives way to the
    // aiming hint.
    EXPECT_TRUE(presenter->AimPanelInfo->ActiveSelf());
    EXPECT_FALSE(presenter->ScanPlaneInfo->ActiveSelf());

    Tap(presenter->SetRootPosButton.Get());
    // View and state are checked without waiting, so both must have changed within the single
    // frame that Tap runs.
    EXPECT_EQ(presenter->ActiveView(), QrEventPresenter::ViewType::MotionPlay);
    EXPECT_EQ(controller->State(), QrEventController::STATE::PLAY_MOTION);
    // On the floor, as far ahead as the poster floats, with the event's offset inside.
    const glm::vec3 at = character->GetTransform()->Position();
    // The character node itself stays at x = 0. The event's 0.25 belongs to the offset node below
    // it, so it must not show up here.
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    EXPECT_NEAR(at.y, 0.0f, 1e-3f);
    EXPECT_NEAR(at.z, 3.0f, 1e-3f);
    auto* offset = controller->OffsetTransform();
    ASSERT_NE(offset, nullptr);
    // The order of the nodes is character, offset, character object. Placing moves the outer node
    // while the event's shift and turn stay local to the inner one.
    EXPECT_EQ(offset->Parent(), character->GetTransform());
    EXPECT_EQ(character->GetCharacterObject()->GetTransform()->Parent(), offset);
    EXPECT_NEAR(offset->LocalPosition().x, 0.25f, 1e-5f);
    EXPECT_NEAR(offset->LocalEulerAngles().y, 30.0f, 1e-3f);
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
    auto* shadow = engine::GameObject::FindObjectOfType<FollowTargetXZ>(true);
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->isActive);

    // Behind the mask the character appears and the motion plays.
    ASSERT_TRUE(RunUntil([&] { return character->GetGameObject()->ActiveSelf(); }));
    EXPECT_TRUE(CharacterLayerShown());
    EXPECT_FALSE(character->IsIdle());
    // The shadow is switched on at placing, but its position means something only after its first
    // update, so the test waits for that.
    ASSERT_TRUE(RunUntil([&] { return shadow->UpdateCount() > 0; }));
    const glm::vec3 shadowAt = shadow->GetTransform()->Position();
    EXPECT_NEAR(shadowAt.y, 0.0f, 1e-4f);
    // The tolerance is half a metre instead of a millimetre, because the motion is already playing
    // and may move the character.
    EXPECT_NEAR(shadowAt.z, 3.0f, 0.5f);

    // At the end of the motion the scene resets: poster and aiming return, the shadow stops.
    int finished = 0;
    auto sub = controller->FinishAnimation().Subscribe([&](const bool&) { ++finished; });
    // The motion has to play to its end, so this wait sets its own limit of 4000. The checks below
    // then run right after the finish is reported, which means the reset must be complete by that
    // time.
    ASSERT_TRUE(app->RunUntil([&] { return finished == 1; }, 4000));
    EXPECT_FALSE(CharacterLayerShown());
    EXPECT_FALSE(shadow->isActive);
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
    EXPECT_EQ(presenter->ActiveView(), QrEventPresenter::ViewType::SetPosition);
    auto* mask = presenter->MaskView.Get();
    EXPECT_FLOAT_EQ(mask->Alpha(), 0.0f);

    // Placing again reuses the offset node and plays again.
    Tap(presenter->SetRootPosButton.Get());
    // The same pointer shows that placing again did not nest a second offset node, which could
    // apply the event's shift and turn twice.
    EXPECT_EQ(controller->OffsetTransform(), offset);
    EXPECT_EQ(controller->State(), QrEventController::STATE::PLAY_MOTION);

    // Back to scanning: the character goes and the reader is armed again.
    Tap(presenter->QrResetButton.Get());
    // Unlike placing, the way back to scanning may take several frames, so the view is waited for
    // before the state, the character and the panel are checked.
    ASSERT_TRUE(RunUntil([&] { return presenter->ActiveView() == QrEventPresenter::ViewType::QRLoad; }));
    EXPECT_EQ(controller->State(), QrEventController::STATE::QR_WAIT);
    EXPECT_EQ(display->GetCharacterVrm(), nullptr);
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
    // The subscription writes to the local `finished`, so it is ended before that variable goes
    // out of scope.
    sub.Dispose();
}

TEST_F(QrEventSceneTest, CodesOfNoListedEventAreIgnoredAndReadingGoesOn) {
    Start("qr/unknown.png");
    ASSERT_TRUE(RunUntil([&] { return controller->State() == QrEventController::STATE::QR_WAIT; }));
    EXPECT_EQ(presenter->ActiveView(), QrEventPresenter::ViewType::QRLoad);
    // Thirty frames with the unlisted code in view give the reader repeated chances to react.
    // State and reader must be unchanged afterwards.
    app->StepFrames(30);
    EXPECT_EQ(controller->State(), QrEventController::STATE::QR_WAIT);
    EXPECT_TRUE(controller->Reader()->IsActive);
    // Only the list itself has been fetched; a code that matches no entry leads to no further
    // request.
    EXPECT_EQ(RequestedEventFiles(), std::vector<std::string>{"SpotEvent/Tq9LpZ2vXc6NhR1fJs0K.json"});
    EXPECT_EQ(ShownDialogue(), nullptr);

    // The QR reset button does nothing while scanning.
    Tap(presenter->QrResetButton.Get());
    EXPECT_EQ(controller->State(), QrEventController::STATE::QR_WAIT);

    // The listed code, shown next, is read.
    std::ifstream in(fs::path(MIROVA_TEST_DATA_DIR) / "qr" / "event.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto image = engine::PngCodec::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(image.has_value());
    std::vector<std::uint8_t> rgba;
    // The camera image takes four channels, so the first three of each pixel are copied and an
    // opaque alpha is added. Reading `i + c` up to 2 requires a picture with at least three
    // channels.
    for (std::size_t i = 0; i < image->pixels.size(); i += image->channels) {
        for (int c = 0; c < 3; ++c) rgba.push_back(image->pixels[i + c]);
        rgba.push_back(255);
    }
    // The picture is swapped in the running provider, so the scene goes on with the same reader
    // and is not loaded again.
    provider->SetCameraImage(engine::ar::ARCpuImage(image->width, image->height, std::move(rgba)));
    ASSERT_TRUE(RunUntil([&] { return controller->State() == QrEventController::STATE::LOAD_ASSET; }));
}

// Event lists that cannot be used end the start-up with the error dialogue.
TEST_F(QrEventSceneTest, AMissingOrDamagedEventListStopsWithTheErrorDialogue) {
    // The three rounds are valid JSON with an id of the wrong type, text that is not JSON, and a
    // missing file, for which the empty string stands. The missing file comes last and is not
    // written again.
    for (const std::string& list : std::vector<std::string>{std::string("[{\"event_id\": 1}]"),
                                                            std::string("not json"), std::string()}) {
        SCOPED_TRACE(list);
        if (list.empty()) {
            fs::remove(events / QrEventController::qrData);
        } else {
            Write(events / QrEventController::qrData, list);
        }
        Start();
        ASSERT_TRUE(RunUntil([&] { return ShownDialogue() != nullptr; }));
        auto* dialogue = ShownDialogue();
        EXPECT_EQ(dialogue->dialogueTitleText->GetText(), "エラー");
        EXPECT_EQ(dialogue->dialogueMainText->GetText(), "問題が発生した為、タイトルに戻ります。");
        EXPECT_EQ(controller->State(), QrEventController::STATE::INITIALIZE);
        // Start-up stops before a reader is made, so no code can be scanned behind the dialogue.
        EXPECT_EQ(controller->Reader(), nullptr);
        // Both canvases survive scene loads. Left in place, they would be doubled by the next
        // round's Start, and a dialogue still open from this round could satisfy the next wait too
        // early.
        if (auto* o = CommonDialogueCanvasBehaviour::Instance(false))
            engine::DestroyImmediate(o->GetGameObject());
        if (auto* o = CommonUpperLayerCanvasBehaviour::Instance(false))
            engine::DestroyImmediate(o->GetGameObject());
        engine::ar::ARSystem::Current().SetProvider(nullptr);
    }
}

// Another scene's graph leads here through the scene's load state; the scene runs without a graph.
TEST_F(QrEventSceneTest, AnotherScenesGraphEntersTheSceneThroughItsLoadState) {
    // Only the device and the canvases are prepared, because here the state machine has to load
    // the scene itself.
    PrepareDevice();
    auto* machine = engine::GameObject::Create("TitleFSM")->AddComponent<engine::StateMachine>();
    // The graph has a single state. The additional pair of braces makes "states" an array with one
    // object rather than an object.
    machine->LoadGraph(nlohmann::json{{"states", {{{"id", 1}, {"class", "LoadQrEventScene"}}}}}, "TitleFSM");
    ASSERT_TRUE(app->RunUntilRealtime([] { return engine::SceneManager::ActiveSceneName() == "QrEvent"; },
                                      std::chrono::seconds(10)));
    app->StepFrames(1);
    EXPECT_NE(engine::GameObject::FindObjectOfType<QrEventController>(), nullptr);
    EXPECT_EQ(engine::StateMachine::FindByObjectName("TitleFSM"), nullptr);  // gone with its scene
}

TEST_F(QrEventSceneTest, TheActiveEventCheckSaysWhetherTheListCanBeFetched) {
    // The round with the list comes first, since the second one removes the file and nothing
    // restores it.
    for (bool listed : {true, false}) {
        SCOPED_TRACE(listed);
        if (!listed) fs::remove(events / QrEventController::qrData);
        std::vector<bool> seen;
        auto* go = engine::GameObject::Create("Checker");
        // The object stays inactive until the subscription is in place, so the checker cannot
        // report before the test listens.
        go->SetActive(false);
        auto* checker = go->AddComponent<ActiveEventChecker>();
        auto sub = checker->OnActiveEvent().Subscribe([&](const bool& v) { seen.push_back(v); });
        go->SetActive(true);
        // The checker reports false at first and then the result, which gives {false, true} with
        // the list and {false, false} without it. Waiting for two values keeps the first false
        // from being taken for the answer.
        ASSERT_TRUE(RunUntil([&] { return seen.size() == 2; }));
        EXPECT_EQ(seen, (std::vector<bool>{false, listed}));
        sub.Dispose();
        engine::DestroyImmediate(go);
    }
}

}  // namespace
