#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/account/CredentialManager.h"
#include "app/account/PlatformCredentialManager.h"
#include "app/account/WebBrowser.h"
#include "app/account/signin/FlowVellAccountLogin.h"
#include "app/account/signin/tests/SignInFixture.h"
#include "app/account/states/AccountIdDialogContent.h"
#include "app/account/states/RegisterAccountComponents.h"
#include "app/account/states/VellAccountConnectDialogContent.h"
#include "app/assets/AssetLoader.h"
#include "app/assets/BackGroundDisplay.h"
#include "app/assets/BackGroundPushThumbnailButtonData.h"
#include "app/assets/CharacterAssets.h"
#include "app/assets/FileDownloadCoordinator.h"
#include "app/assets/RegisterAssetsComponents.h"
#include "app/assets/TextureLoader.h"
#include "app/assets/ThumbnailLoader.h"
#include "app/assets/encrypter/EncrypterCore.h"
#include "app/assets/encrypter/EncrypterKeyData.h"
#include "app/characters/CharacterVrm.h"
#include "app/characters/ClothPushThumbnailButtonData.h"
#include "app/characters/RegisterCharactersComponents.h"
#include "app/characters/props/PropManager.h"
#include "app/characters/props/RegisterPropComponents.h"
#include "app/characters/special/RegisterSpecialComponents.h"
#include "app/characters/special/SpecialMarkerReceiver.h"
#include "app/characters/touch/RegisterCharactersTouchComponents.h"
#include "app/frame/AudioManager.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/NewsPreference.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/frame/api/NewsForListViewList.h"
#include "app/frame/title/DeeplinkManager.h"
#include "app/frame/title/RegisterTitleComponents.h"
#include "app/home/HomeDataProvider.h"
#include "app/home/RegisterHomeComponents.h"
#include "app/home/display/HomeCharacterVrmCameraMover.h"
#include "app/home/display/HomeCharacterVrmDisplay.h"
#include "app/home/display/RegisterHomeDisplayComponents.h"
#include "app/home/shop/CostumeItemUI.h"
#include "app/home/shop/HomeViewShop.h"
#include "app/home/shop/HomeViewShopPlacement.h"
#include "app/home/shop/MaterialItemUI.h"
#include "app/home/shop/MaterialWalletUI.h"
#include "app/home/shop/RegisterHomeShopComponents.h"
#include "app/home/shop/ShopStates.h"
#include "app/home/states/HomeMenuIdleEventListener.h"
#include "app/home/states/RegisterHomeStatesComponents.h"
#include "app/home/states/ShowWebView.h"
#include "app/home/views/HelpContent.h"
#include "app/home/views/HelpSubContent.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeComponentHomeMenu.h"
#include "app/home/views/HomeMenuButton.h"
#include "app/home/views/HomeViewCharacters.h"
#include "app/home/views/HomeViewFooter.h"
#include "app/home/views/HomeViewHelp.h"
#include "app/home/views/HomeViewMain.h"
#include "app/home/views/HomeViewManagementAccount.h"
#include "app/home/views/HomeViewMenu.h"
#include "app/home/views/HomeViewNews.h"
#include "app/home/views/HomeViewNewsDetail.h"
#include "app/home/views/HomeViewSelectCharacters.h"
#include "app/home/views/HomeViewSelectScene.h"
#include "app/home/views/HomeViewVolume.h"
#include "app/home/views/NewsButton.h"
#include "app/home/views/OpenNewsButton.h"
#include "app/home/views/RegisterHomeViewsComponents.h"
#include "app/home/views/SoundSettingGroup.h"
#include "app/home/views/VolumeSlider.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/DialogButtonBase.h"
#include "app/ui/GeneralDialogue.h"
#include "app/ui/GeneralDialogueButton.h"
#include "app/ui/InformationScrollDialogue.h"
#include "app/ui/ModalScreenDialogue.h"
#include "app/ui/PrimaryDialogueButton.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "app/ui/help/RegisterHelpComponents.h"
#include "app/ui/select/BackGroundContentList.h"
#include "app/ui/select/CharacterContentList.h"
#include "app/ui/select/ClothContentListForPushThumbnail.h"
#include "app/ui/select/ContentToggle.h"
#include "app/ui/select/PushThumbnailButton.h"
#include "app/ui/select/RegisterSelectComponents.h"
#include "app/ui/select/SelectThumbnailButton.h"
#include "app/ui/thumbnail/RegisterThumbnailComponents.h"
#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DeepLinks.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/uinav/UiNavigationData.h"
#include "engine/web/RegisterWeb.h"
#include "tools/sandbox/SandboxServer.h"

namespace {

namespace fs = std::filesystem;
using namespace mirova;
using nlohmann::json;

class Rest : public engine::State {};

// The app as it arrives in "Home": content/ and the generated content, the sandbox on loopback
// serving the API, the news of its data folder and the build's sample asset server, the resident
// main camera and canvases (lower with the background display, upper, dialogues), the audio, prop and marker
// objects, the resident external-account sign-in (set to the sandbox's ID service, with a browser played
// over loopback and the credential store in the test's folder), and an error target that records
// each "error". Then the real Home scene is loaded and
// its own graph runs; presses go through the UI's pointer routing.
class HomeSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_directory(fs::path(MIROVA_ASSET_SERVER_DIR)))
            << "no asset server tree at " << MIROVA_ASSET_SERVER_DIR << " (build the master_data target)";
        root = fs::temp_directory_path() / ("mirova_home_scene_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, fs::path(MIROVA_CONTENT_DIR));
        engine::Resources::SetRoot(MIROVA_CONTENT_DIR);
        engine::Resources::AddRoot(MIROVA_GENERATED_CONTENT_DIR);
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        engine::RegisterUiNavComponents();
        engine::RegisterFsmComponents();
        engine::RegisterRenderComponents();
        engine::RegisterAudioComponents();
        engine::web::RegisterWebComponents();
        Tumbra::Encrypter::RegisterEncrypterComponents();
        Tumbra::Encrypter::RegisterEncrypterResourceLoaders();
        RegisterAssetsComponents();
        RegisterFrameComponents();
        RegisterAppUiComponents();
        RegisterTitleComponents();
        RegisterCharactersComponents();
        RegisterPropComponents();
        RegisterSpecialComponents();
        RegisterCharactersTouchComponents();
        RegisterSelectComponents();
        RegisterHelpComponents();
        RegisterThumbnailComponents();
        RegisterHomeComponents();
        RegisterHomeViewsComponents();
        RegisterHomeDisplayComponents();
        RegisterHomeShopComponents();
        RegisterHomeStatesComponents();
        RegisterAccountComponents();
        engine::StateRegistry::Register<Rest>("HomeSceneTestRest");
        engine::Preferences::Open(root / "prefs.sqlite");
        engine::DataFolders::SetPersistentDataPath(root / "device");
        engine::Screen::SetSize(1080, 1920);
        engine::Preferences::SetInt(ShowWebView::STARTUP_SHOW_INFO_KEY, 1);  // as after an app start

        using Tumbra::Encrypter::EncrypterCore;
        EncrypterCore::StaticReset();
        ThumbnailLoader::StaticReset();
        EncrypterCore::currentCultureName = [] { return std::string("en-US"); };
        auto* keyData =
            engine::Resources::Load<Tumbra::Encrypter::EncrypterKeyData>("Tumbra/Encrypter/EncrypterKeyData");
        ASSERT_NE(keyData, nullptr);
        EncrypterCore::SetKeyData(keyData);
        AssetLoader::SetupStorePath();

        sandbox::SandboxOptions options;
        options.assetsDir = MIROVA_ASSET_SERVER_DIR;
        options.dataDir = MIROVA_SANDBOX_DATA_DIR;
        options.logRequests = false;
        options.checkLinkedIdTokens = true;  // a link must carry a token the ID service signed
        server = std::make_unique<sandbox::SandboxServer>(options);
        server->Start();
        http = std::make_unique<engine::net::HttpClient>();
        MirovaWebApi::ResetCacheForTests();
        MirovaWebApi::SetClient(http.get());
        FileDownloadCoordinator::client = http.get();
        TextureLoader::client = http.get();
        ThumbnailContainer::client = http.get();

        CommonDataProvider::ResetInstanceForTests();
        HomeDataProvider::Destroy();
        auto& hub = CommonDataProvider::Instance();
        hub.MyPlatformType() = MyPlatformType(PlatformType::Android);
        hub.SetProvisioning(Provisioning(ProvisioningType::Develop, server->BaseUrl() + "/api",
                                         server->BaseUrl() + "/assets", server->BaseUrl() + "/form"));

        for (const char* resident : {"Common/MainCamera", "Common/UI/CommonLowerLayerCanvas",
                                     "Common/UI/CommonUpperLayerCanvas", "Common/UI/CommonDialogueCanvas"}) {
            auto* tmpl = engine::Resources::Load<engine::Template>(resident);
            ASSERT_NE(tmpl, nullptr) << resident;
            engine::GameObject* made = engine::Instantiate(*tmpl);
            engine::DontDestroyOnLoad(made);
            if (engine::GameObject* picture = made->FindChild("BackGround"))
                picture->AddComponent<BackGroundDisplay>();
        }
        auto* audio = engine::GameObject::Create("AudioManager");
        engine::DontDestroyOnLoad(audio);
        audio->AddComponent<AudioManager>()->audioSource = audio->AddComponent<engine::AudioSource>();
        auto* receiver = engine::GameObject::Create("MarkerReceiver");
        engine::DontDestroyOnLoad(receiver);
        receiver->AddComponent<SpecialMarkerReceiver>();
        auto* props = engine::GameObject::Create("PropManager");
        engine::DontDestroyOnLoad(props);
        props->AddComponent<PropManager>();

        CredentialManager::SetInstance(std::make_unique<PlatformCredentialManager>(
            std::make_unique<engine::FileCredentialStore>(root / "credentials")));
        engine::DeepLinks::Reset();
        engine::DeepLinks::Configure("mirova");
        auto ownedBrowser = std::make_unique<signintest::LoopbackBrowser>(server->Port());
        browser = ownedBrowser.get();
        VellAccount::WebBrowser::SetInstance(std::move(ownedBrowser));
        auto* signIn = engine::GameObject::Create("FlowVellAccountLogin");
        engine::DontDestroyOnLoad(signIn);
        VellAccount::AuthInfo auth;
        auth.providerUrl = server->ProviderUrl();
        auth.redirectUri = server->Idp().Client().redirectUri;
        auth.clientId = server->Idp().Client().clientId;
        auth.signoutRedirectUri = server->Idp().Client().signoutRedirectUri;
        signIn->AddComponent<FlowVellAccountLogin>()->SetAuthInfo(ProvisioningType::Develop, auth);

        auto* errors = engine::GameObject::Create("ErrorFSM");
        engine::DontDestroyOnLoad(errors);
        errorMachine = errors->AddComponent<engine::StateMachine>();
        errorMachine->LoadGraph(json{{"states",
                                      {{{"id", 1}, {"name", "Idle"}, {"class", "HomeSceneTestRest"}},
                                       {{"id", 2}, {"name", "Errored"}, {"class", "HomeSceneTestRest"}}}},
                                     {"triggers", {{"error", 2}, {"toTitle", 2}}}},
                                "ErrorFSM");
        ErrorStateSender::Instance().SetTargetStateMachine(errorMachine);
        app->StepFrames(1);
    }

    void TearDown() override {
        if (auto* c = ThumbnailContainer::Instance(false)) engine::DestroyImmediate(c->GetGameObject());
        MirovaWebApi::SetClient(nullptr);
        MirovaWebApi::ResetCacheForTests();
        FileDownloadCoordinator::client = nullptr;
        TextureLoader::client = nullptr;
        ThumbnailContainer::client = nullptr;
        VellAccount::WebBrowser::SetInstance(nullptr);
        browser = nullptr;
        CredentialManager::SetInstance(nullptr);
        DeeplinkManager::Clear();
        engine::DeepLinks::Reset();
        http.reset();
        server.reset();
        Tumbra::Encrypter::EncrypterCore::StaticReset();
        ThumbnailLoader::StaticReset();
        Tumbra::Encrypter::EncrypterCore::currentCultureName = nullptr;
        HomeDataProvider::Destroy();
        CommonDataProvider::ResetInstanceForTests();
        app.reset();
        engine::Preferences::Close();
        engine::DataFolders::ResetOverrides();
        engine::Resources::ResetRoots();
        fs::remove_all(root);
    }

    bool RunUntil(const std::function<bool()>& done) {
        return app->RunUntilRealtime(done, std::chrono::seconds(30));
    }
    engine::StateMachine* Home() { return engine::StateMachine::FindByObjectName("HomeFSM"); }
    bool At(const std::string& state) {
        auto* m = Home();
        return m && m->CurrentStateName() == state;
    }
    // The state is current and has begun (a state begins in the graph update after it is entered,
    // and a press before its listener subscribed is dropped).
    bool WaitFor(const std::string& state) {
        if (!RunUntil([&] { return At(state); })) return false;
        app->StepFrames(2);
        return At(state);
    }
    std::string Where() {
        auto* m = Home();
        return m ? m->Dump() : std::string("no HomeFSM");
    }
    int ErrorTriggers() const {
        int n = 0;
        for (const auto& r : errorMachine->History())
            if (r.kind == engine::GraphRecord::Kind::Trigger) ++n;
        return n;
    }

    // Loads the real scene and waits until its graph idles on the main panel.
    void ArriveHome() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Home"));
        ASSERT_TRUE(WaitFor("HomeIdleEventListener")) << Where();
        canvas = HomeCanvas::Instance(false);
        ASSERT_NE(canvas, nullptr);
        display = engine::GameObject::FindObjectOfType<HomeCharacterVrmDisplay>();
        ASSERT_NE(display, nullptr);
        mover = display->GetCameraMover();
        ASSERT_NE(mover, nullptr);
        footer = canvas->GetHomeViewFooter()->GetHomeComponentHomeMenu();
        ASSERT_NE(footer, nullptr);
    }

    // A touch at the centre of the control, pressed and released through the pointer routing.
    void Tap(engine::Component* control) {
        ASSERT_NE(control, nullptr);
        engine::Canvas::ForceUpdateCanvases();
        const auto centre =
            control->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        auto& events = engine::EventSystem::Current();
        events.PointerDown(0, centre);
        events.PointerUp(0, centre);
        app->StepFrames(1);
    }
    // A touch on a point of the control where none of its own children (a thumbnail's favourite
    // star) takes the touch instead.
    void TapUncovered(engine::Component* control) {
        ASSERT_NE(control, nullptr);
        engine::Canvas::ForceUpdateCanvases();
        const auto rect = control->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
        auto& events = engine::EventSystem::Current();
        for (float fy : {0.5f, 0.25f, 0.75f, 0.1f, 0.9f}) {
            for (float fx : {0.5f, 0.75f, 0.25f, 0.9f}) {
                const glm::vec2 at{rect.x + rect.width * fx, rect.y + rect.height * fy};
                const auto top = events.Raycast(at);
                // The first button at or above the hit object must be the control's own.
                engine::GameObject* hit = top ? top->gameObject.Get() : nullptr;
                while (hit && !hit->GetComponent<engine::Button>()) {
                    auto* parent = hit->GetTransform()->Parent();
                    hit = parent ? parent->GetGameObject() : nullptr;
                }
                if (hit != control->GetGameObject()) continue;
                events.PointerDown(0, at);
                events.PointerUp(0, at);
                app->StepFrames(1);
                return;
            }
        }
        FAIL() << "no uncovered point on " << control->GetGameObject()->HierarchyPath();
    }
    engine::Button* FooterButton(const char* name) {
        auto* go = footer->GetGameObject()->FindChild(name);
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }

    static bool Shown(const engine::Component* panel) {
        return panel && panel->GetGameObject()->ActiveInHierarchy();
    }
    static bool Shown(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }
    // The panels that show one of the footer's menus, by the panel that should be the only one shown.
    void ExpectOnly(const engine::Component* panel) {
        const engine::Component* panels[] = {canvas->GetHomeViewMain(), canvas->GetHomeViewCharacters(),
                                             canvas->GetHomeViewSelectCharacters(), canvas->GetHomeViewMenu(),
                                             canvas->GetHomeViewNews()};
        for (const auto* p : panels) EXPECT_EQ(Shown(p), p == panel) << p->GetGameObject()->Name();
    }
    // The root's place after the glide under way has ended.
    glm::vec3 SettledRoot() {
        EXPECT_TRUE(RunUntil([&] { return !mover->IsMoving(); }));
        return mover->GetTransform()->Position();
    }
    glm::vec3 LoweredCharacterView() {
        auto* vrm = display->GetCharacterVrm();
        EXPECT_NE(vrm, nullptr);
        const glm::vec3 head = vrm->GetHeadPositionObject()->GetTransform()->Position();
        const glm::vec3 foot = vrm->GetFootPositionObject()->GetTransform()->Position();
        return mover->GetCameraViewPosition() - (head - foot);
    }
    static void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }
    int Received(const std::string& method, const std::string& path) const {
        int n = 0;
        for (const auto& r : server->Requests()) n += (r.method == method && r.path == path) ? 1 : 0;
        return n;
    }
    std::string ShownCostume() {
        auto* vrm = display->GetCharacterVrm();
        return vrm && vrm->GetLoadedAsset() ? vrm->GetLoadedAsset()->GetAssetName() : std::string("none");
    }

    fs::path root;
    signintest::LoopbackBrowser* browser = nullptr;
    std::unique_ptr<engine::testing::HeadlessApp> app;
    std::unique_ptr<sandbox::SandboxServer> server;
    std::unique_ptr<engine::net::HttpClient> http;
    engine::StateMachine* errorMachine = nullptr;
    HomeCanvas* canvas = nullptr;
    HomeCharacterVrmDisplay* display = nullptr;
    HomeCharacterVrmCameraMover* mover = nullptr;
    HomeComponentHomeMenu* footer = nullptr;
};

// The scene's graph runs its start-up to the main panel's listener; the footer's buttons then move
// between the panels and the home character follows: to the character-view place for the
// characters panel, hidden for the menu, back to its default place for home.
TEST_F(HomeSceneTest, AfterStartUpTheFooterMovesBetweenThePanelsAndTheCharacterFollows) {
    ArriveHome();
    EXPECT_EQ(Received("GET", "/api/news"), 1);
    EXPECT_EQ(engine::Preferences::GetInt(ShowWebView::STARTUP_SHOW_INFO_KEY, 1), 0);
    ExpectOnly(canvas->GetHomeViewMain());
    ASSERT_NE(display->GetCharacterVrm(), nullptr);
    EXPECT_EQ(ShownCostume(), "vrm_0002_01");
    ExpectNear(SettledRoot(), mover->GetDefaultPosition());
    // The places come from the canvas markers seen through the main camera.
    EXPECT_NE(mover->GetMoverCamera(), nullptr);
    // The canvas was filled: the select button names the displayed character, the news rows exist.
    EXPECT_EQ(canvas->GetHomeViewCharacters()->showSelectCharacterButtonText->GetText(), "汐見コハル");
    EXPECT_EQ(canvas->GetHomeViewNews()->GetList().size(), 3u);

    Tap(FooterButton("CharacterButton"));
    ASSERT_TRUE(WaitFor("HomeCharactersIdleEventListener")) << Where();
    ExpectOnly(canvas->GetHomeViewCharacters());
    EXPECT_TRUE(HomeDataProvider::Instance().HomeMenuType().IsCharacter());
    ExpectNear(SettledRoot(), LoweredCharacterView());
    EXPECT_TRUE(display->GetCharacterVrm()->GetGameObject()->ActiveInHierarchy());
    // The costume list was built for the displayed character's two costumes.
    auto* cloths = canvas->GetHomeViewCharacters()->GetClothContentList();
    EXPECT_EQ(cloths->GetGameObject()->GetComponentsInChildren<PushThumbnailButton>().size(), 2u);

    Tap(FooterButton("MenuButton"));
    ASSERT_TRUE(WaitFor("HomeMenuIdleEventListener")) << Where();
    ExpectOnly(canvas->GetHomeViewMenu());
    EXPECT_FALSE(display->GetCharacterVrm()->GetGameObject()->ActiveInHierarchy()) << "hidden for the menu";

    Tap(FooterButton("HomeButton"));
    ASSERT_TRUE(WaitFor("HomeIdleEventListener")) << Where();
    ExpectOnly(canvas->GetHomeViewMain());
    EXPECT_TRUE(display->GetCharacterVrm()->GetGameObject()->ActiveInHierarchy());
    ExpectNear(SettledRoot(), mover->GetDefaultPosition());
    EXPECT_TRUE(HomeDataProvider::Instance().PreviousHomeMenuType().IsMenu());

    // The current menu's button again changes nothing.
    const std::int64_t lastMove = Home()->History().back().frame;
    Tap(FooterButton("HomeButton"));
    app->StepFrames(3);
    EXPECT_TRUE(At("HomeIdleEventListener"));
    EXPECT_EQ(Home()->History().back().frame, lastMove);
    EXPECT_EQ(ErrorTriggers(), 0);
}

// A touch on the character area of the main panel plays the character's touch animation when the
// character is idle.
TEST_F(HomeSceneTest, TouchingTheIdleCharacterPlaysItsTouchAnimation) {
    ArriveHome();
    auto* vrm = display->GetCharacterVrm();
    ASSERT_NE(vrm, nullptr);
    ASSERT_TRUE(RunUntil([&] { return vrm->IsIdle(); }));
    Tap(canvas->GetHomeViewMain()->characterTouchButton.Get());
    EXPECT_FALSE(vrm->IsIdle()) << "the touch animation is playing";
    EXPECT_TRUE(At("HomeIdleEventListener"));
}

// News: the main panel's news button opens the list; a tapped row fills the detail with that news,
// marks exactly it read (stored at once, the row's mark and the news button follow); closing the
// detail returns to the list, closing the list to home.
TEST_F(HomeSceneTest, ATappedNewsOpensItsDetailAndIsMarkedRead) {
    ArriveHome();
    auto* openNews = canvas->GetHomeViewMain()->GetOpenNewsButton();
    ASSERT_TRUE(Shown(openNews->unReadButton.Get())) << "nothing read yet";
    Tap(openNews);
    ASSERT_TRUE(WaitFor("NewsListIdleEventListener")) << Where();
    ExpectOnly(canvas->GetHomeViewNews());

    auto* news = canvas->GetHomeViewNews();
    ASSERT_EQ(news->GetList().size(), 3u);
    auto* second = news->GetList()[1].Get();
    ASSERT_NE(second, nullptr);
    const News picked = second->GetNews()->GetNews();
    EXPECT_TRUE(Shown(second->newIcon.Get()));
    Tap(second);
    ASSERT_TRUE(WaitFor("NewsDetailIdleEventListener")) << Where();

    auto* detail = canvas->GetHomeViewNewsDetail();
    EXPECT_TRUE(Shown(detail));
    EXPECT_EQ(detail->title->GetText(), picked.Title);
    EXPECT_EQ(detail->displayDate->GetText(), picked.DisplayDate);
    EXPECT_EQ(detail->headerTitle->GetText(), picked.NewsType);
    // Exactly that news is read, in the stored preferences and in the shared list.
    for (const auto& row : CommonDataProvider::Instance().NewsForListViewList()->GetList()) {
        const int id = row.GetNews().NewsId;
        EXPECT_EQ(row.AlreadyRead(), id == picked.NewsId) << id;
        EXPECT_EQ(engine::Preferences::GetInt(NewsPreference::KeyFor(id), 0), id == picked.NewsId ? 1 : 0)
            << id;
    }
    app->StepFrames(2);
    EXPECT_FALSE(Shown(second->newIcon.Get()));
    EXPECT_TRUE(Shown(news->GetList()[0]->newIcon.Get()));
    EXPECT_TRUE(openNews->unReadButton->ActiveSelf()) << "two news are still unread";
    EXPECT_FALSE(openNews->allReadButton->ActiveSelf());

    Tap(detail->closeButton.Get());
    ASSERT_TRUE(WaitFor("NewsListIdleEventListener")) << Where();
    app->StepFrames(1);
    EXPECT_FALSE(Shown(detail));
    EXPECT_TRUE(Shown(news));

    // Reading the other two switches the main panel's button to its all-read look.
    for (int i : {0, 2}) {
        Tap(news->GetList()[i].Get());
        ASSERT_TRUE(WaitFor("NewsDetailIdleEventListener")) << Where();
        Tap(detail->closeButton.Get());
        ASSERT_TRUE(WaitFor("NewsListIdleEventListener")) << Where();
    }
    Tap(news->closeButton.Get());
    ASSERT_TRUE(WaitFor("HomeIdleEventListener")) << Where();
    app->StepFrames(2);
    ExpectOnly(canvas->GetHomeViewMain());
    EXPECT_TRUE(Shown(openNews->allReadButton.Get()));
    EXPECT_FALSE(Shown(openNews->unReadButton.Get()));
    EXPECT_EQ(ErrorTriggers(), 0);
}

// The characters panel: another costume of the displayed character is stored and loaded; the
// select panel opens on the displayed character, and submitting another one stores it with its
// first costume, fetches its assets and loads it, back on the characters panel.
TEST_F(HomeSceneTest, ACostumeOrACharacterPickedOnTheCharactersPanelIsStoredAndLoaded) {
    ArriveHome();
    Tap(FooterButton("CharacterButton"));
    ASSERT_TRUE(WaitFor("HomeCharactersIdleEventListener")) << Where();
    auto& prefs = CommonDataProvider::Instance().PrefsDataProvider().DisplayCharacter();

    PushThumbnailButton* secondCostume = nullptr;
    for (auto* b : canvas->GetHomeViewCharacters()
                       ->GetClothContentList()
                       ->GetGameObject()
                       ->GetComponentsInChildren<PushThumbnailButton>()) {
        const auto costume = std::dynamic_pointer_cast<ClothPushThumbnailButtonData>(b->GetData());
        if (costume && costume->GetAsset() && costume->GetAsset()->GetAssetId() == 2) secondCostume = b;
    }
    ASSERT_NE(secondCostume, nullptr);
    Tap(secondCostume->button.Get());
    ASSERT_TRUE(RunUntil([&] {
        return ShownCostume() == "vrm_0002_02" && At("HomeCharactersIdleEventListener");
    })) << Where();
    app->StepFrames(2);
    EXPECT_EQ(prefs.CharacterId().GetValue(), 2);
    EXPECT_EQ(prefs.VrmAssetId().GetValue(), 2);
    ExpectOnly(canvas->GetHomeViewCharacters());
    ExpectNear(SettledRoot(), LoweredCharacterView());

    Tap(canvas->GetHomeViewCharacters()->selectCharacterButton.Get());
    ASSERT_TRUE(WaitFor("HomeSelectCharactersIdleEventListener")) << Where();
    auto* select = canvas->GetHomeViewSelectCharacters();
    ExpectOnly(select);
    auto* list = select->characterContentList.Get();
    ASSERT_NE(list->GetSelectedCharacterForListView(), nullptr);
    EXPECT_EQ(list->GetSelectedCharacterForListView()->GetCharacter()->CharacterId(), 2);

    SelectThumbnailButton* other = nullptr;
    for (const auto& [button, datum] : list->GetList())
        if (datum->GetCharacter()->CharacterId() == 5) other = button.Get();
    ASSERT_NE(other, nullptr);
    TapUncovered(other);
    ASSERT_NE(list->GetSelectedCharacterForListView(), nullptr);
    ASSERT_EQ(list->GetSelectedCharacterForListView()->GetCharacter()->CharacterId(), 5);
    server->ClearRequests();
    Tap(select->submitButton.Get());
    ASSERT_TRUE(RunUntil([&] {
        return ShownCostume() == "vrm_0005_01" && At("HomeCharactersIdleEventListener");
    })) << ShownCostume()
        << " " << prefs.CharacterId().GetValue() << " " << Where();
    app->StepFrames(2);
    EXPECT_EQ(prefs.CharacterId().GetValue(), 5);
    EXPECT_EQ(prefs.VrmAssetId().GetValue(), 3) << "a newly chosen character starts in its first costume";
    EXPECT_EQ(prefs.GroupType().GetValue(), 1);
    EXPECT_EQ(Received("GET", "/api/characterAssets"), 1);
    app->StepFrames(2);
    ExpectOnly(canvas->GetHomeViewCharacters());
    EXPECT_EQ(canvas->GetHomeViewCharacters()->showSelectCharacterButtonText->GetText(), "霧島ルリ");
    ExpectNear(SettledRoot(), LoweredCharacterView());
    EXPECT_EQ(ErrorTriggers(), 0);

    // Closing the select panel without a choice goes back to the characters panel.
    Tap(canvas->GetHomeViewCharacters()->selectCharacterButton.Get());
    ASSERT_TRUE(WaitFor("HomeSelectCharactersIdleEventListener")) << Where();
    Tap(select->closeButton.Get());
    ASSERT_TRUE(WaitFor("HomeCharactersIdleEventListener")) << Where();
    ExpectOnly(canvas->GetHomeViewCharacters());
    EXPECT_EQ(prefs.CharacterId().GetValue(), 5);
}

// The first visit to the characters panel picks the character's first background (nothing was
// shown yet); the toggle then switches the panel to the backgrounds, and a tapped background is
// stored, becomes the current one and is shown, its mark following.
TEST_F(HomeSceneTest, TheCharactersPanelKeepsAnOwnedBackgroundAndStoresAPickedOne) {
    ArriveHome();
    auto& hub = CommonDataProvider::Instance();
    EXPECT_EQ(hub.CurrentBackgroundAsset(), nullptr);
    Tap(FooterButton("CharacterButton"));
    ASSERT_TRUE(WaitFor("HomeCharactersIdleEventListener")) << Where();
    ASSERT_NE(hub.CurrentBackgroundAsset(), nullptr);
    EXPECT_EQ(hub.CurrentBackgroundAsset()->GetAssetName(), "background_40004");
    auto& stored = hub.PrefsDataProvider().DisplayBackground().BackGroundAssetId();
    EXPECT_EQ(stored.GetValue(), hub.CurrentBackgroundAsset()->GetAssetId());

    auto* panel = canvas->GetHomeViewCharacters();
    auto* backgrounds = panel->GetBackGroundContentList();
    EXPECT_TRUE(backgrounds->GetList().empty()) << "only the costume side is built at first";
    Tap(panel->GetClothAndBgToggle());
    ASSERT_TRUE(RunUntil([&] {
        return At("HomeCharactersIdleEventListener") && !backgrounds->GetList().empty();
    })) << Where();
    app->StepFrames(2);
    ASSERT_GE(backgrounds->GetList().size(), 2u);
    const auto& [button, datum] = backgrounds->GetList().back();
    ASSERT_NE(button.Get(), nullptr);
    const int picked = datum->GetAsset()->GetAssetId();
    Tap(button->button.Get());
    ASSERT_TRUE(RunUntil([&] {
        return At("HomeCharactersIdleEventListener") && hub.CurrentBackgroundAsset() &&
               hub.CurrentBackgroundAsset()->GetAssetId() == picked;
    })) << Where();
    EXPECT_EQ(stored.GetValue(), picked);
    app->StepFrames(1);
    for (const auto& [b, d] : backgrounds->GetList())
        EXPECT_EQ(b->selectedImage->ActiveSelf(), d->GetAsset()->GetAssetId() == picked)
            << d->GetAsset()->GetAssetId();
    EXPECT_EQ(ErrorTriggers(), 0);
}

// The menu's panels: settings (submit stores the panel's volume and stays), help (a row opens its
// detail dialogue, whose button comes back), account management (waits for its close); each
// close returns to the menu. The footer's shop button then reaches the shop's listener.
TEST_F(HomeSceneTest, TheMenuPanelsOpenAndCloseAndTheShopIsReached) {
    ArriveHome();
    Tap(FooterButton("MenuButton"));
    ASSERT_TRUE(WaitFor("HomeMenuIdleEventListener")) << Where();
    auto* menu = canvas->GetHomeViewMenu();

    Tap(menu->settingButton.Get());
    ASSERT_TRUE(WaitFor("SettingIdleListener")) << Where();
    auto* volume = canvas->GetHomeViewVolume();
    EXPECT_TRUE(Shown(volume));
    EXPECT_FALSE(Shown(menu));
    auto& sound = CommonDataProvider::Instance().PrefsDataProvider().SoundPreference().SoundAndVoiceVolume();
    const float chosen = volume->GetSoundSettingGroup()->GetSoundAndVoiceVolume() > 0.5f ? 0.25f : 0.75f;
    volume->GetSoundSettingGroup()->soundAndVoiceVolume->SetValue(chosen);
    Tap(volume->SubmitButton.Get());
    ASSERT_TRUE(RunUntil([&] {
        return At("SettingIdleListener") && std::abs(sound.GetValue() - chosen) < 1e-4f;
    })) << Where();
    app->StepFrames(2);
    EXPECT_NEAR(volume->GetSoundSettingGroup()->GetSoundAndVoiceVolume(), chosen, 1e-4f);
    Tap(volume->closeButton.Get());
    ASSERT_TRUE(WaitFor("HomeMenuIdleEventListener")) << Where();
    EXPECT_TRUE(Shown(menu));
    EXPECT_FALSE(Shown(volume));

    Tap(menu->helpButton.Get());
    ASSERT_TRUE(WaitFor("HelpIdleListener")) << Where();
    auto* help = canvas->GetHomeViewHelp();
    ASSERT_FALSE(help->GetList().empty());
    auto* section = help->GetList()[0].Get();
    Tap(section->button.Get());
    ASSERT_FALSE(section->GetList().empty());
    Tap(section->GetList()[0]->button.Get());
    ASSERT_TRUE(WaitFor("ShowHelpDetail")) << Where();
    auto* info = CommonDialogueCanvasBehaviour::Instance(false)->GetInformationScrollDialogue();
    EXPECT_TRUE(Shown(info));
    Tap(info->GetDialogButton());
    ASSERT_TRUE(WaitFor("HelpIdleListener")) << Where();
    EXPECT_FALSE(Shown(info));
    Tap(help->closeButton.Get());
    ASSERT_TRUE(WaitFor("HomeMenuIdleEventListener")) << Where();

    Tap(menu->managementAccountButton.Get());
    ASSERT_TRUE(WaitFor("WaitForClose")) << Where();
    auto* account = canvas->GetHomeViewManagementAccount();
    EXPECT_TRUE(Shown(account));
    Tap(account->closeButton.Get());
    ASSERT_TRUE(WaitFor("HomeMenuIdleEventListener")) << Where();
    EXPECT_TRUE(Shown(menu));

    Tap(FooterButton("ShopButton"));
    ASSERT_TRUE(WaitFor("HomeShopEventListener")) << Where();
    EXPECT_TRUE(HomeDataProvider::Instance().HomeMenuType().IsShop());
    EXPECT_GE(Received("GET", "/api/storeItemList"), 1);
    EXPECT_EQ(ErrorTriggers(), 0);
}

// The footer's video button opens the scene selector; its camera and AR buttons tear the home
// character down, clear the home data and ask for the shooting scene.
TEST_F(HomeSceneTest, TheSceneSelectorLeavesForTheCameraAndARScenes) {
    struct Case {
        const char* button;
        const char* loadState;
        const char* scene;
    };
    const Case cases[] = {{"CameraButton", "LoadCameraScene", "Camera"}, {"ArButton", "LoadARScene", "AR"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        ArriveHome();
        Tap(FooterButton("VideoButton"));
        auto* selector = canvas->GetHomeViewSelectScene();
        ASSERT_TRUE(Shown(selector));
        Tap(selector->GetGameObject()->FindChild(c.button)->GetComponent<engine::Button>());
        // The shooting scene's own components are not registered here: what counts is that it was asked for.
        const std::string asked = std::string("LoadScene(\"") + c.scene + "\")";
        ASSERT_TRUE(RunUntil([&] { return At(c.loadState) || app->Logs().Contains(asked); })) << Where();
        EXPECT_EQ(display->GetCharacterVrm(), nullptr) << "the home character was destroyed";
        EXPECT_TRUE(HomeDataProvider::Instance().HomeMenuType().IsHome()) << "the home data starts afresh";
    }
}

// The footer's shop button shows the shop panel that the scene placed in the canvas's Shop slot,
// filled from the sandbox's catalogue: the costumes newest first, the packs by priority, the
// wallet. An exchange the wallet cannot pay is refused and changes nothing; one it can pay is
// confirmed, the wallet follows and the costume moves to the end, owned. Home hides the shop again.
TEST_F(HomeSceneTest, TheShopButtonShowsTheShopPanelWithTheSandboxCatalogueAndExchanges) {
    ArriveHome();
    auto* slot = canvas->GetHomeViewShop();
    ASSERT_NE(slot, nullptr);
    auto* placement = engine::GameObject::FindObjectOfType<HomeViewShopPlacement>(true);
    ASSERT_NE(placement, nullptr);
    ASSERT_NE(placement->GetPanel(), nullptr);
    EXPECT_EQ(placement->GetPanel()->GetTransform()->Parent(), slot->GetTransform()) << "inside the slot";
    auto* shop = placement->GetPanel()->GetComponent<HomeViewShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(FindHomeViewShop(), shop) << "the shop states find the placed panel";
    EXPECT_FALSE(Shown(slot));

    Tap(FooterButton("ShopButton"));
    ASSERT_TRUE(WaitFor("HomeShopEventListener")) << Where();
    EXPECT_TRUE(Shown(shop));
    ExpectOnly(nullptr);
    EXPECT_FALSE(display->GetCharacterVrm()->GetGameObject()->ActiveInHierarchy()) << "hidden for the shop";

    const auto costumes = [&] {
        std::vector<std::pair<std::string, bool>> out;
        for (auto& child : shop->shopScrollContent()->GetGameObject()->Children())
            if (auto* cell = child->GetComponent<CostumeItemUI>())
                out.emplace_back(cell->shopItemName->GetText(), cell->IsBought);
        return out;
    };
    const auto cell = [&](const std::string& name) -> CostumeItemUI* {
        for (auto& child : shop->shopScrollContent()->GetGameObject()->Children())
            if (auto* c = child->GetComponent<CostumeItemUI>(); c && c->shopItemName->GetText() == name)
                return c;
        return nullptr;
    };
    const auto wallet = [&] { return shop->materialWalletUI->walletText->GetText(); };
    using Row = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(costumes(), (Row{{"サマードレス", false}, {"ステージ衣装", false}}));
    std::vector<std::string> packs;
    for (auto& child : shop->materialScrollContent()->GetGameObject()->Children())
        if (auto* pack = child->GetComponent<MaterialItemUI>()) packs.push_back(pack->Name->GetText());
    EXPECT_EQ(packs, (std::vector<std::string>{"ヴェルマテリアル 500個", "ヴェルマテリアル 100個"}));
    EXPECT_EQ(wallet(), "500");

    auto& dialogues = *CommonDialogueCanvasBehaviour::Instance(false);
    struct Case {
        const char* costume;
        const char* title;
        const char* message;
        const char* walletAfter;
        Row listAfter;
    };
    const Case cases[] = {
        {"ステージ衣装",
         "購入失敗",
         "ヴェルマテリアルが不足しています",
         "500",
         {{"サマードレス", false}, {"ステージ衣装", false}}},
        {"サマードレス",
         "購入完了",
         "サマードレス\nを引き換えました",
         "200",
         {{"ステージ衣装", false}, {"サマードレス", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.costume);
        ASSERT_NE(cell(c.costume), nullptr);
        Tap(cell(c.costume)->purchaseButton.Get());
        auto* confirm = dialogues.GetModalScreenDialogue();
        ASSERT_TRUE(Shown(confirm));
        EXPECT_EQ(confirm->dialogueTitleText->GetText(), "購入確認");
        Tap(confirm->GetDialogButton2());
        auto* result = dialogues.GetGeneralDialogue();
        ASSERT_TRUE(RunUntil([&] {
            return Shown(result) && result->dialogueTitleText->GetText() == c.title;
        })) << Where();
        EXPECT_EQ(result->dialogueMainText->GetText(), c.message);
        Tap(result->GetDialogButton1());
        ASSERT_TRUE(RunUntil([&] {
            return At("HomeShopEventListener") && wallet() == c.walletAfter && costumes() == c.listAfter;
        })) << wallet()
            << " " << Where();
    }
    EXPECT_EQ(Received("POST", "/api/material/exchange"), 2);

    Tap(FooterButton("HomeButton"));
    ASSERT_TRUE(WaitFor("HomeIdleEventListener")) << Where();
    EXPECT_FALSE(Shown(shop));
    ExpectOnly(canvas->GetHomeViewMain());
    EXPECT_EQ(ErrorTriggers(), 0);
}

// The menu's connect link runs the linking road: the question dialogue, the sign-in at the sandbox's
// ID service in the browser, the server's view of the user and the link. Back on the menu the
// account type is the linked one and the menu shows the disconnect, account-id and delete buttons.
// After an unlink the same link signs the registered user in again and links once more.
TEST_F(HomeSceneTest, TheMenusConnectLinkSignsInLinksTheAccountAndTheMenuShowsTheLink) {
    ArriveHome();
    Tap(FooterButton("MenuButton"));
    ASSERT_TRUE(WaitFor("HomeMenuIdleEventListener")) << Where();
    auto* menu = canvas->GetHomeViewMenu();
    const auto expectMenu = [&](bool linked, bool registered) {
        EXPECT_EQ(menu->accountConnectButton->GetGameObject()->ActiveSelf(), !linked);
        EXPECT_EQ(menu->accountDisconnectButton->GetGameObject()->ActiveSelf(), linked);
        EXPECT_EQ(menu->accountInfoButton->GetGameObject()->ActiveSelf(), registered);
        EXPECT_EQ(menu->deleteAccountButton->GetGameObject()->ActiveSelf(), registered);
    };
    expectMenu(false, false);
    auto& dialogues = *CommonDialogueCanvasBehaviour::Instance(false);

    // Links once through the connect button, from the question to the menu.
    const auto link = [&] {
        const std::size_t pagesBefore = browser->opened.size();
        const int linksBefore = Received("POST", "/api/user");
        Tap(menu->accountConnectButton.Get());
        ASSERT_TRUE(WaitFor("SNSConnectivityDialog")) << Where();
        auto* ask = dialogues.GetModalScreenDialogue();
        ASSERT_TRUE(Shown(ask));
        EXPECT_EQ(ask->dialogueTitleText->GetText(), "ヴェルキャストアカウント連携");
        ASSERT_NE(ask->ContentBody(), nullptr);
        EXPECT_NE(ask->ContentBody()->GetComponentInChildren<VellAccountConnectDialogContent>(), nullptr)
            << "the body template of the graph";
        Tap(ask->GetDialogButton2());
        ASSERT_TRUE(WaitFor("LogInVellAccount")) << Where();
        ASSERT_EQ(browser->opened.size(), pagesBefore + 1) << "the sign-in page opened";
        ASSERT_FALSE(browser->lastReturn.empty());
        DeeplinkManager::DeeplinkEmulated(browser->lastReturn);
        ASSERT_TRUE(RunUntil([&] { return Received("POST", "/api/user") == linksBefore + 1; })) << Where();
        ASSERT_TRUE(WaitFor("HomeMenuIdleEventListener")) << Where();
    };

    link();
    EXPECT_TRUE(MirovaWebApi::IsLogin());
    EXPECT_EQ(Home()->Graph()->GetVariable<int>("accountType"), 2);
    expectMenu(true, true);
    EXPECT_TRUE(CredentialManager::Get().has_value()) << "the sign-in's tokens are kept";

    // The account-id dialogue shows the registered id in the graph's body template.
    Tap(menu->accountInfoButton.Get());
    auto* idDialogue = dialogues.GetModalScreenDialogue();
    ASSERT_TRUE(Shown(idDialogue));
    EXPECT_EQ(idDialogue->dialogueTitleText->GetText(), "ミロヴァID情報");
    ASSERT_NE(idDialogue->ContentBody(), nullptr);
    auto* idBody = idDialogue->ContentBody()->GetComponentInChildren<AccountIdDialogContent>();
    ASSERT_NE(idBody, nullptr);
    EXPECT_EQ(idBody->accountIdText->GetText(), MirovaWebApi::LoginId());
    EXPECT_TRUE(idBody->copyButton->GetGameObject()->ActiveSelf());
    Tap(idDialogue->GetDialogButton1());
    EXPECT_FALSE(Shown(idDialogue));

    // Unlinking through the menu leaves a registered user of type 1 with the connect button.
    Tap(menu->accountDisconnectButton.Get());
    auto* general = dialogues.GetGeneralDialogue();
    ASSERT_TRUE(Shown(general));
    Tap(general->GetDialogButton2());
    ASSERT_TRUE(RunUntil([&] {
        return Shown(general) && general->dialogueMainText->GetText() ==
                                     HomeMenuIdleEventListener::vellAccountDisconnectMessage_Done;
    })) << Where();
    EXPECT_EQ(Received("DELETE", "/api/vellaccount"), 1);
    Tap(general->GetDialogButton1());
    EXPECT_EQ(Home()->Graph()->GetVariable<int>("accountType"), 1);
    expectMenu(false, true);

    // The registered user takes the logged-in branch: the server is asked first, then the same road.
    const int infoBefore = Received("GET", "/api/user/info");
    link();
    EXPECT_EQ(Received("GET", "/api/user/info"), infoBefore + 3)
        << "before the question, before and after the link";
    EXPECT_EQ(Home()->Graph()->GetVariable<int>("accountType"), 2);
    expectMenu(true, true);
    EXPECT_EQ(ErrorTriggers(), 0);

    // A later visit of the linked user, which comes back to the menu it left: the start-up asks the
    // server once, so the menu shows the link at once, with no sign-in.
    const std::size_t pagesBefore = browser->opened.size();
    const int infoBeforeVisit = Received("GET", "/api/user/info");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Home"));
    ASSERT_TRUE(RunUntil([&] { return Home() && Home()->CurrentStateName() == "ShowHomeMenu"; })) << Where();
    ASSERT_TRUE(WaitFor("HomeMenuIdleEventListener")) << Where();
    EXPECT_EQ(Received("GET", "/api/user/info"), infoBeforeVisit + 1);
    canvas = HomeCanvas::Instance(false);
    ASSERT_NE(canvas, nullptr);
    menu = canvas->GetHomeViewMenu();
    expectMenu(true, true);
    EXPECT_EQ(browser->opened.size(), pagesBefore);
    EXPECT_EQ(ErrorTriggers(), 0);
}

// Declining the question, and coming back from the browser without signing in, each lead back to
// the menu once, with nothing linked and the connect button still shown.
TEST_F(HomeSceneTest, DecliningOrNotSigningInReturnsToTheMenuWithNothingLinked) {
    struct Case {
        const char* name;
        bool signInPage;  // the question was answered yes, the page opened and the user came back
    };
    const Case cases[] = {{"no thanks", false}, {"back without signing in", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HomeDataProvider::Destroy();  // each visit starts on the home menu, as after a scene change
        ArriveHome();
        Tap(FooterButton("MenuButton"));
        ASSERT_TRUE(WaitFor("HomeMenuIdleEventListener")) << Where();
        auto* menu = canvas->GetHomeViewMenu();
        const std::size_t pagesBefore = browser->opened.size();
        Tap(menu->accountConnectButton.Get());
        ASSERT_TRUE(WaitFor("SNSConnectivityDialog")) << Where();
        auto* ask = CommonDialogueCanvasBehaviour::Instance(false)->GetModalScreenDialogue();
        if (c.signInPage) {
            browser->visitOnOpen = false;
            Tap(ask->GetDialogButton2());
            ASSERT_TRUE(WaitFor("LogInVellAccount")) << Where();
            ASSERT_EQ(browser->opened.size(), pagesBefore + 1);
            FlowVellAccountLogin::Instance()->OnApplicationPause(true);
            FlowVellAccountLogin::Instance()->OnApplicationPause(false);
            browser->visitOnOpen = true;
        } else {
            Tap(ask->GetDialogButton1());
        }
        ASSERT_TRUE(WaitFor("HomeMenuIdleEventListener")) << Where();
        EXPECT_EQ(browser->opened.size(), pagesBefore + (c.signInPage ? 1 : 0));
        EXPECT_FALSE(MirovaWebApi::IsLogin());
        EXPECT_EQ(Received("POST", "/api/user"), 0);
        EXPECT_TRUE(menu->accountConnectButton->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(menu->accountDisconnectButton->GetGameObject()->ActiveSelf());
        int menuEntries = 0;
        for (const auto& r : Home()->History())
            if (r.to.rfind("ShowHomeMenu#", 0) == 0) ++menuEntries;
        EXPECT_EQ(menuEntries, 2) << "the footer's and the one way back";
    }
}

}  // namespace
