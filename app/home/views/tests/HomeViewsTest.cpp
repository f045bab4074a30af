/*
 * Checks what the home panels publish on a press, what they show afterwards and how they follow
 * the shared data. SetUp gives each test its own canvas and resets the two data providers, so a
 * test starts from the default state. A test takes a panel from canvas, subscribes to its streams,
 * presses with Tap and then reads texts, active flags or the collected events. Changes made
 * through the providers are mostly followed by a StepFrames, because the views pick them up in a
 * frame. Navigation events gather in sent, which a test clears just before the press it checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/assets/Asset.h"
#include "app/assets/Assets.h"
#include "app/assets/Character.h"
#include "app/assets/CharacterAssets.h"
#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/LicenseData.h"
#include "app/frame/PrivacyPolicyData.h"
#include "app/frame/api/NewsForListViewList.h"
#include "app/home/HomeDataProvider.h"
#include "app/home/RegisterHomeComponents.h"
#include "app/home/views/HelpContent.h"
#include "app/home/views/HelpDetailDialogue.h"
#include "app/home/views/HelpSubContent.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeComponentHomeMenu.h"
#include "app/home/views/HomeMenuButton.h"
#include "app/home/views/HomeViewCharacters.h"
#include "app/home/views/HomeViewFooter.h"
#include "app/home/views/HomeViewHelp.h"
#include "app/home/views/HomeViewLicense.h"
#include "app/home/views/HomeViewMain.h"
#include "app/home/views/HomeViewMenu.h"
#include "app/home/views/HomeViewNews.h"
#include "app/home/views/HomeViewNewsDetail.h"
#include "app/home/views/HomeViewPrivacyPolicy.h"
#include "app/home/views/HomeViewSelectCharacters.h"
#include "app/home/views/HomeViewSelectScene.h"
#include "app/home/views/HomeViewVolume.h"
#include "app/home/views/NewsButton.h"
#include "app/home/views/OpenNewsButton.h"
#include "app/home/views/RegisterHomeViewsComponents.h"
#include "app/home/views/SoundSettingGroup.h"
#include "app/home/views/VisualSettingGroup.h"
#include "app/home/views/VolumeSlider.h"
#include "app/ui/GeneralDialogueButton.h"
#include "app/ui/PrimaryDialogueButton.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "app/ui/help/HelpContentDataList.h"
#include "app/ui/help/RegisterHelpComponents.h"
#include "app/ui/select/BackGroundContentList.h"
#include "app/ui/select/CharacterContentList.h"
#include "app/ui/select/ClothContentListForPushThumbnail.h"
#include "app/ui/select/ContentToggle.h"
#include "app/ui/select/GroupToggle.h"
#include "app/ui/select/RegisterSelectComponents.h"
#include "app/ui/thumbnail/RegisterThumbnailComponents.h"
#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/uinav/UiNavigationData.h"
#include "engine/uinav/UiNavigator.h"
#include "tools/sandbox/SandboxServer.h"

using namespace mirova;

namespace {

// The home canvas made from the app's own template, in a headless app over the
// real content, with thumbnails served by the sandbox on loopback. Presses go
// through the pointer routing (down and up on a control's screen rectangle).
class HomeViewsTest : public ::testing::Test {
protected:
    // The order matters: component types and loaders are registered before the template is loaded
    // and instantiated, and the HTTP client and provisioning are set before any panel starts. A
    // failed ASSERT in here makes gtest skip the test body but still run TearDown.
    void SetUp() override {
        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, MIROVA_CONTENT_DIR);
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        engine::RegisterUiNavComponents();
        RegisterAppUiComponents();
        RegisterThumbnailComponents();
        RegisterSelectComponents();
        RegisterHelpComponents();
        RegisterHomeComponents();
        RegisterHomeViewsComponents();
        // The store lives in the fixture's temporary directory, so a test neither sees nor changes
        // preferences from elsewhere.
        engine::Preferences::Open(temp.Path() / "prefs.sqlite");
        engine::Screen::SetSize(1080, 1920);

        sandbox::SandboxOptions options;
        options.assetsDir = temp.Path() / "server";
        std::filesystem::create_directories(options.assetsDir);
        options.logRequests = false;
        server = std::make_unique<sandbox::SandboxServer>(options);
        server->Start();
        http = std::make_unique<engine::net::HttpClient>();
        // The container gets a plain pointer while the fixture keeps ownership, so TearDown has to
        // clear it before http goes.
        ThumbnailContainer::client = http.get();
        CommonDataProvider::ResetInstanceForTests();
        CommonDataProvider::Instance().SetProvisioning(
            Provisioning(ProvisioningType::Develop, server->BaseUrl() + "/api", server->BaseUrl() + "/assets",
                         server->BaseUrl() + "/form"));
        // Drops a provider left from earlier, so that the current home menu starts at its default.
        HomeDataProvider::Destroy();
        // Subscribed before the canvas exists, so events sent while it starts are recorded too.
        engine::UiNavigator::Current().OnEventSent().Subscribe(
            [this](const std::string& e) { sent.push_back(e); });

        auto* tmpl = engine::Resources::Load<engine::Template>("Home/Views/HomeCanvas");
        ASSERT_NE(tmpl, nullptr);
        root = engine::Instantiate(*tmpl);
        ASSERT_NE(root, nullptr);
        // Looked up through the class's own accessor, which also checks that instantiating the
        // template made the canvas reachable that way.
        canvas = HomeCanvas::Instance(false);
        ASSERT_NE(canvas, nullptr);
        // One frame runs before the test body, so tests begin with parts that have already been
        // through an update.
        app->StepFrames(1);
    }
    // Takes things down roughly in reverse. The canvas is destroyed while the app, client and
    // server still exist; the client pointer is cleared before the client is released, and the
    // client goes before the server it talks to. root is checked because SetUp may have stopped
    // before making it.
    void TearDown() override {
        if (root) engine::DestroyImmediate(root);
        // The container is looked up apart from root, and there may be none if nothing created it.
        if (auto* c = ThumbnailContainer::Instance(false)) engine::DestroyImmediate(c->GetGameObject());
        app->StepFrames(1);
        ThumbnailContainer::client = nullptr;
        http.reset();
        server.reset();
        HomeDataProvider::Destroy();
        CommonDataProvider::ResetInstanceForTests();
        app.reset();
        engine::Preferences::Close();
    }

    // A press and release at the centre of a control, delivered in the next frame.
    void Tap(engine::Component* target) {
        // A failed ASSERT in this helper returns from Tap only; the calling test records the
        // failure and carries on with its next line.
        ASSERT_NE(target, nullptr);
        // The press point comes from the screen rectangle, so the layout is brought up to date
        // first. Otherwise a row just added or a panel just shown could still have its old place.
        engine::Canvas::ForceUpdateCanvases();
        auto* rect = dynamic_cast<engine::RectTransform*>(target->GetTransform());
        ASSERT_NE(rect, nullptr);
        const glm::vec2 at = rect->ScreenRect().Center();
        engine::EventSystem::Current().PointerDown(0, at);
        engine::EventSystem::Current().PointerUp(0, at);
        app->StepFrames(1);
    }
    // For rows held as game objects: their transform serves as the component to press.
    void Tap(engine::GameObject* target) { Tap(target->GetTransform()); }
    // Activates the panel directly, without a navigation event, so the other panels stay as they
    // are and nothing is added to sent by this call.
    void Show(engine::Component* panel) {
        panel->GetGameObject()->SetActive(true);
        app->StepFrames(1);
    }
    static engine::Button* ButtonOf(engine::Component* c) {
        return c->GetGameObject()->GetComponent<engine::Button>();
    }

    // Builds a list from pairs of id and read flag, with texts that carry the id: {2, false}
    // becomes an unread お知らせ2 dated 2026/12/02. Each call makes a new list object, which matters
    // because the news button ignores the same object stored again.
    static std::shared_ptr<NewsForListViewList> NewsList(std::vector<std::pair<int, bool>> items) {
        std::vector<NewsForListView> list;
        for (auto [id, read] : items)
            list.emplace_back(News(id, 1, "お知らせ" + std::to_string(id), "本文" + std::to_string(id),
                                   "2026/12/0" + std::to_string(id % 10)),
                              read);
        return std::make_shared<NewsForListViewList>(std::move(list));
    }
    // Skips children that are marked for destruction but still hang under their parent. Without
    // this, a list that has just been rebuilt would count its old rows along with the new ones.
    static std::vector<engine::GameObject*> LiveChildren(engine::Transform* t) {
        std::vector<engine::GameObject*> out;
        for (auto& c : t->GetGameObject()->Children())
            if (!c->DestroyPending()) out.push_back(c.get());
        return out;
    }
    // The names are formed from the id, so Costume(21) holds vrm_21, 衣装21 and cloth_21.
    static AssetPtr Costume(int id) {
        return Asset::InstanceByMinimum(1, "vrm_" + std::to_string(id), "", std::nullopt, std::nullopt, id,
                                        id, "衣装" + std::to_string(id), "cloth_" + std::to_string(id), 0);
    }
    // The officeType list is empty; the characters panel test expects such backgrounds to be
    // listed for a character of office 1.
    static AssetPtr Background(int id) {
        return Asset::InstanceByMinimum(5, "bg_" + std::to_string(id), R"({"officeType":[]})", std::nullopt,
                                        std::nullopt, id, id, "背景" + std::to_string(id),
                                        "bg_" + std::to_string(id), 0);
    }
    // Gives the character two costumes whose ids come from its own: character 2 gets 21 and 22,
    // character 43 gets 431 and 432, so different characters never share one. The office decides
    // in which group the select panel lists the character.
    static std::shared_ptr<Character> MakeCharacter(int id, int office) {
        return std::make_shared<Character>(
            id, "キャラ" + std::to_string(id), OfficeType(office), "chara_" + std::to_string(id), 0, 0, 0, 0,
            0, 0, std::vector<AssetPtr>{Costume(id * 10 + 1), Costume(id * 10 + 2)}, std::nullopt);
    }

    // Declared first and so destroyed last, after the members that use files in it.
    engine::testing::TempDir temp;
    std::unique_ptr<engine::testing::HeadlessApp> app;
    std::unique_ptr<sandbox::SandboxServer> server;
    std::unique_ptr<engine::net::HttpClient> http;
    // Not owned by a smart pointer: TearDown destroys root through the engine, and canvas must not
    // be used after that.
    engine::GameObject* root = nullptr;
    HomeCanvas* canvas = nullptr;
    // Names of the navigation events in the order they were sent.
    std::vector<std::string> sent;
};

// Covers the accessors that the other tests rely on: a reference lost from the template shows up
// here by name instead of as a crash in a later test.
TEST_F(HomeViewsTest, CanvasHoldsEveryPanelAndTheOpenCloseButtonPanel) {
    EXPECT_EQ(HomeCanvas::Instance(false), canvas);
    EXPECT_NE(canvas->GetHomeViewCharacters(), nullptr);
    EXPECT_NE(canvas->GetHomeViewSelectCharacters(), nullptr);
    EXPECT_NE(canvas->GetHomeViewMain(), nullptr);
    EXPECT_NE(canvas->GetHomeViewMenu(), nullptr);
    EXPECT_NE(canvas->GetHomeViewManagementAccount(), nullptr);
    EXPECT_NE(canvas->GetHomeViewVolume(), nullptr);
    EXPECT_NE(canvas->GetHomeViewDeleteCache(), nullptr);
    EXPECT_NE(canvas->GetHomeViewLicense(), nullptr);
    EXPECT_NE(canvas->GetHomeViewPrivacyPolicy(), nullptr);
    EXPECT_NE(canvas->GetHomeViewSupport(), nullptr);
    EXPECT_NE(canvas->GetHomeViewFooter(), nullptr);
    EXPECT_NE(canvas->GetHomeViewNews(), nullptr);
    EXPECT_NE(canvas->GetHomeViewNewsDetail(), nullptr);
    EXPECT_NE(canvas->GetCharacterHeadPosition(), nullptr);
    EXPECT_NE(canvas->GetCharacterVrmScalePosition(), nullptr);
    EXPECT_NE(canvas->GetHomeViewSelectScene(), nullptr);
    EXPECT_NE(canvas->GetHomeViewHelp(), nullptr);
    EXPECT_NE(canvas->GetHomeViewShop(), nullptr);
    // No panel is set at the start, and the one set next must come back unchanged.
    EXPECT_EQ(canvas->GetActiveCloseButton(), nullptr);
    canvas->SetActiveCloseButton(canvas->GetHomeViewMenu());
    EXPECT_EQ(canvas->GetActiveCloseButton(), canvas->GetHomeViewMenu());
    // The navigation data the canvas carries shows the panel of each event.
    engine::UiNavigator::Send("Menu");
    EXPECT_TRUE(canvas->GetHomeViewMenu()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(canvas->GetHomeViewMain()->GetGameObject()->ActiveSelf());
    // Going back checks the other direction too. No frame is stepped between Send and the checks,
    // so the switch has to happen within Send itself.
    engine::UiNavigator::Send("Home");
    EXPECT_TRUE(canvas->GetHomeViewMain()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(canvas->GetHomeViewMenu()->GetGameObject()->ActiveSelf());
}

TEST_F(HomeViewsTest, FooterPublishesTheChosenMenuAndHighlightsTheCurrentOne) {
    auto* menu = canvas->GetHomeViewFooter()->GetHomeComponentHomeMenu();
    ASSERT_NE(menu, nullptr);
    // A button counts as highlighted only if its selected look is on and its unselected look is
    // off, so a half-switched button reads as false. The order is home, character, menu; shop and
    // video aren't looked at.
    auto highlighted = [&] {
        std::vector<bool> on;
        for (auto* b : {menu->homeButton.Get(), menu->characterButton.Get(), menu->menuButton.Get()})
            on.push_back(b->selectedObject->ActiveSelf() && !b->unSelectedObject->ActiveSelf());
        return on;
    };
    EXPECT_EQ(highlighted(), (std::vector<bool>{true, false, false}));  // the default menu at start

    // A press before anyone read the stream is dropped.
    Tap(menu->shopButton.Get());
    std::vector<EHomeMenuType> pushed;
    menu->OnHomeMenuButtonChanged().Subscribe([&](const HomeMenuType& t) { pushed.push_back(t.ToEnum()); });
    Tap(menu->homeButton.Get());
    Tap(menu->characterButton.Get());
    Tap(menu->shopButton.Get());
    Tap(menu->menuButton.Get());
    // Four entries from five presses: the first shop press came before the subscription and must
    // not be replayed to it. Tap delivers each press in a frame of its own, which fixes the order.
    EXPECT_EQ(pushed, (std::vector<EHomeMenuType>{EHomeMenuType::Home, EHomeMenuType::Character,
                                                  EHomeMenuType::Shop, EHomeMenuType::Menu}));
    // The footer only publishes; the current menu is the states' to change.
    EXPECT_TRUE(HomeDataProvider::Instance().HomeMenuType().IsHome());

    // The video button opens the scene selector and publishes nothing.
    sent.clear();
    Tap(menu->videoButton.Get());
    EXPECT_EQ(pushed.size(), 4u);
    // Compares the whole list, so a second event from the same press would fail as well.
    EXPECT_EQ(sent, std::vector<std::string>{"ShowSelectScene"});
    EXPECT_TRUE(canvas->GetHomeViewSelectScene()->GetGameObject()->ActiveSelf());

    // The highlight follows the home scene's current menu, checked once a frame.
    const struct {
        HomeMenuType type;
        // Expected highlights in the order home, character, menu. Shop and camera scene belong to
        // none of these three buttons, so their rows are all false.
        std::vector<bool> expected;
    } cases[] = {
        {HomeMenuType::InstanceForCharacter(), {false, true, false}},
        {HomeMenuType::InstanceForShop(), {false, false, false}},
        {HomeMenuType::InstanceForMenu(), {false, false, true}},
        {HomeMenuType::InstanceForCameraScene(), {false, false, false}},
        {HomeMenuType::InstanceForHome(), {true, false, false}},
    };
    // The cases run one after another on the same canvas, so each also checks that the previous
    // highlight goes out. After character gives {false, true, false}, shop has to clear it to all
    // false.
    for (const auto& c : cases) {
        HomeDataProvider::Instance().SetHomeMenuType(c.type);
        app->StepFrames(1);
        EXPECT_EQ(highlighted(), c.expected) << static_cast<int>(c.type.ToEnum());
    }
}

// The selector is opened by its navigation event rather than by Show, so that opening and closing
// go through the same route.
TEST_F(HomeViewsTest, SceneSelectorPublishesItsButtonsAndItsCloseHidesIt) {
    auto* selector = canvas->GetHomeViewSelectScene();
    engine::UiNavigator::Send("ShowSelectScene");
    app->StepFrames(1);
    ASSERT_TRUE(selector->GetGameObject()->ActiveSelf());
    int ar = 0, camera = 0, close = 0;
    selector->OnArButtonPushed().Subscribe([&](const bool&) { ++ar; });
    selector->OnCameraButtonPushed().Subscribe([&](const bool&) { ++camera; });
    selector->OnCloseButtonPushed().Subscribe([&](const bool&) { ++close; });
    Tap(selector->arButton.Get());
    // Pressed right after the AR button, so this also needs the selector to stay open after that
    // press.
    Tap(selector->cameraButton.Get());
    EXPECT_EQ(ar, 1);
    EXPECT_EQ(camera, 1);
    // Removes the events recorded so far, so that only those of the close press are compared.
    sent.clear();
    Tap(selector->closeButton.Get());
    EXPECT_EQ(sent, std::vector<std::string>{"HideSelectScene"});
    // Closing does two things: it sends the event that hides the selector, and it publishes on the
    // selector's own stream.
    EXPECT_EQ(close, 1);
    EXPECT_FALSE(selector->GetGameObject()->ActiveSelf());
}

TEST_F(HomeViewsTest, MainPanelPublishesCharacterTouchesAndNewsPresses) {
    auto* main = canvas->GetHomeViewMain();
    Tap(main->characterTouchButton.Get());  // nobody has read the stream: dropped
    int touches = 0, news = 0;
    main->OnCharacterTouchButtonSelected().Subscribe([&](const bool&) { ++touches; });
    main->GetOpenNewsButton()->OnNewsButtonChanged().Subscribe([&](const bool&) { ++news; });
    Tap(main->characterTouchButton.Get());
    // A second press in the very next frame must count as well, so touches may not be merged or
    // held back.
    Tap(main->characterTouchButton.Get());
    Tap(main->GetOpenNewsButton());
    // Exactly two shows both that the early press wasn't kept for the first subscriber and that
    // pressing the news button doesn't pass through as a character touch.
    EXPECT_EQ(touches, 2);
    EXPECT_EQ(news, 1);
}

TEST_F(HomeViewsTest, NewsRowsAreBuiltOnceAndFollowTheSharedListsReadFlags) {
    auto& hub = CommonDataProvider::Instance();
    auto* newsView = canvas->GetHomeViewNews();
    auto* openNews = canvas->GetHomeViewMain()->GetOpenNewsButton();
    hub.SetNewsForListViewList(NewsList({{1, true}, {2, false}, {3, true}}));
    // The news button and the rows both watch this shared property, so one new list stored in the
    // provider has to update the two views.
    openNews->Prepare(hub.NewsForListViewListReactiveProperty);
    // The list in the first argument decides which rows are made; the property in the second only
    // brings later changes of their read flags.
    newsView->GenerateNewsListButton(*hub.NewsForListViewList(), hub.NewsForListViewListReactiveProperty);
    engine::UiNavigator::Send("News");
    app->StepFrames(1);

    ASSERT_EQ(newsView->GetList().size(), 3u);
    // The rows come in list order, so rows[0], rows[1] and rows[2] are ids 1, 2 and 3. They stay
    // usable to the end of the test because the rows are never rebuilt.
    auto rows = LiveChildren(newsView->scrollContent->GetTransform());
    ASSERT_EQ(rows.size(), 3u);
    auto* second = rows[1]->GetComponent<NewsButton>();
    EXPECT_EQ(second->title->GetText(), "お知らせ2");
    EXPECT_EQ(second->displayDate->GetText(), "2026/12/02");
    // The new icon marks an unread item: id 2 has it, id 1, which is read, hasn't.
    EXPECT_TRUE(second->newIcon->ActiveSelf());
    EXPECT_FALSE(rows[0]->GetComponent<NewsButton>()->newIcon->ActiveSelf());
    // One unread item out of three is enough for the unread look.
    EXPECT_TRUE(openNews->unReadButton->ActiveSelf());
    EXPECT_FALSE(openNews->allReadButton->ActiveSelf());

    // A second build adds nothing, even with a longer list.
    newsView->GenerateNewsListButton(*NewsList({{1, true}, {2, false}, {3, true}, {4, false}}),
                                     hub.NewsForListViewListReactiveProperty);
    EXPECT_EQ(LiveChildren(newsView->scrollContent->GetTransform()).size(), 3u);

    // A new list object with the last unread one read: the row and the news button follow in one frame.
    hub.SetNewsForListViewList(NewsList({{1, true}, {2, true}, {3, true}, {9, false}}));
    app->StepFrames(1);
    // second is the row found before the change, so this shows that id 2's row was updated in
    // place and not replaced.
    EXPECT_FALSE(second->newIcon->ActiveSelf());
    // The news held by the row must carry the new flag too, not just the icon.
    EXPECT_EQ(second->GetNews()->AlreadyRead(), true);
    EXPECT_EQ(LiveChildren(newsView->scrollContent->GetTransform()).size(), 3u);  // no row for id 9
    // Unread id 9 has no row but still counts for the news button.
    EXPECT_TRUE(openNews->unReadButton->ActiveSelf());
    // Without id 9 nothing unread is left, so the news button has to switch to its other look.
    hub.SetNewsForListViewList(NewsList({{1, true}, {2, true}, {3, true}}));
    app->StepFrames(1);
    EXPECT_TRUE(openNews->allReadButton->ActiveSelf());
    EXPECT_FALSE(openNews->unReadButton->ActiveSelf());

    // Tapping a row publishes its news.
    std::vector<int> picked;
    newsView->OnNewsSelected().Subscribe([&](const News& n) { picked.push_back(n.NewsId); });
    // The third row, so a published id of 3 also shows that the press reached the right item and
    // not just the first.
    Tap(rows[2]);
    EXPECT_EQ(picked, std::vector<int>{3});
    int closes = 0;
    newsView->OnCloseButtonChanged().Subscribe([&](const bool&) { ++closes; });
    // The row press only published its news and left the panel open, so the close button can still
    // be reached.
    Tap(newsView->closeButton.Get());
    EXPECT_EQ(closes, 1);
}

// Two edge cases of the news button: storing a list object it already has, and a list without
// items.
TEST_F(HomeViewsTest, SameListObjectAgainChangesNothingAndAnEmptyListReadsAllRead) {
    auto& hub = CommonDataProvider::Instance();
    auto* openNews = canvas->GetHomeViewMain()->GetOpenNewsButton();
    auto list = NewsList({{5, false}});
    hub.SetNewsForListViewList(list);
    openNews->Prepare(hub.NewsForListViewListReactiveProperty);
    // Checked without stepping a frame, so Prepare itself has to draw the first look.
    EXPECT_TRUE(openNews->unReadButton->ActiveSelf());
    // The shown look is changed by hand; the same object stored again does not redraw it.
    openNews->unReadButton->SetActive(false);
    hub.SetNewsForListViewList(list);
    app->StepFrames(1);
    // A redraw would have switched this on again, because id 5 in the list is still unread.
    EXPECT_FALSE(openNews->unReadButton->ActiveSelf());
    // With no items there is nothing unread, so an empty list gives the same look as one that has
    // been read to the end.
    hub.SetNewsForListViewList(NewsList({}));
    app->StepFrames(1);
    EXPECT_TRUE(openNews->allReadButton->ActiveSelf());
    EXPECT_FALSE(openNews->unReadButton->ActiveSelf());
}

TEST_F(HomeViewsTest, NewsDetailOpensAtTheTopAndItsCloseStopsTheScrollView) {
    auto* detail = canvas->GetHomeViewNewsDetail();
    engine::UiNavigator::Send("NewsDetail");
    app->StepFrames(1);
    ASSERT_TRUE(detail->GetGameObject()->ActiveSelf());
    std::string longText;
    // Eighty lines make the text taller than its view. A short text would leave nothing to scroll,
    // and the checks of the position below would mean nothing.
    for (int i = 0; i < 80; ++i) longText += "行" + std::to_string(i) + "\n";
    detail->PrepareView(
        News(7, 2, "タイトル", longText + "<a href=\"https://example.org/\">リンク</a>", "2026/12/24"));
    // The header repeats the label of the news type. Only that the two agree and aren't empty is
    // checked, not the wording.
    EXPECT_EQ(detail->headerTitle->GetText(), detail->newsType->GetText());
    EXPECT_FALSE(detail->newsType->GetText().empty());
    EXPECT_EQ(detail->title->GetText(), "タイトル");
    EXPECT_EQ(detail->displayDate->GetText(), "2026/12/24");
    // The text inside the link markup must still be there in what is shown.
    EXPECT_NE(detail->displayMessage->GetText().find("リンク"), std::string::npos);
    app->StepFrames(1);

    auto* scroll = detail->scrollContent.Get();
    scroll->SetVerticalNormalizedPosition(0.0f);  // read down to the end
    app->StepFrames(1);
    // Makes sure that the view really moved to the lower half; otherwise the return to the top
    // checked later would pass without any reset.
    ASSERT_LT(scroll->VerticalNormalizedPosition(), 0.5f);
    int closes = 0;
    detail->OnCloseButtonChanged().Subscribe([&](const bool&) { ++closes; });
    Tap(detail->closeButton.Get());
    EXPECT_EQ(closes, 1);
    // The close press leaves the scroll view disabled, so the next PrepareView has to enable it
    // again.
    EXPECT_FALSE(scroll->Enabled());

    detail->PrepareView(News(8, 1, "次", "短い", "2026/12/25"));
    EXPECT_TRUE(scroll->Enabled());
    // 1 is the top and 0 the bottom. The position is read without stepping a frame, so PrepareView
    // must set it directly.
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    // The text's own offset has to be cleared too, or the new article would start displaced by the
    // old scrolling.
    EXPECT_EQ(detail->displayMessage->GetTransform()->LocalPosition(), glm::vec3(0));
}

TEST_F(HomeViewsTest, MenuButtonsPublishOnTheirOwnStreamsAndTheAccountButtonsFollowTheState) {
    auto* menu = canvas->GetHomeViewMenu();
    Show(menu);
    std::vector<std::string> order;
    // Adds name to order on each event of the stream. The name is captured by copy because the
    // parameter ends when watch returns, while order lives as long as the test.
    auto watch = [&](const engine::Subject<bool>& s, std::string name) {
        s.Subscribe([&order, name](const bool&) { order.push_back(name); });
    };
    watch(menu->OnManagementAccountChanged(), "management");
    watch(menu->OnVolumeChanged(), "volume");
    watch(menu->OnLisenseChanged(), "license");
    watch(menu->OnPrivacyPolicyChanged(), "privacy");
    watch(menu->OnHelpChanged(), "help");
    watch(menu->OnTermOfUseChanged(), "terms");
    watch(menu->OnAccountChanged(), "account");
    watch(menu->OnVellAccountConnect(), "connect");
    watch(menu->OnVellAccountDisconnect(), "disconnect");
    watch(menu->OnAccountDelete(), "delete");
    watch(menu->OnCloseButtonChanged(), "close");
    // The account buttons have to be visible first, since a press is routed by what is on screen.
    menu->VisibleAccountButtonGroup(true);
    for (auto* b : {menu->managementAccountButton.Get(), menu->settingButton.Get(), menu->licenseButton.Get(),
                    menu->privacyPolicyButton.Get(), menu->helpButton.Get(), menu->termOfUseButton.Get(),
                    menu->accountInfoButton.Get()})
        Tap(b);
    // False brings up the connect button and true the disconnect button. Only one of them shows at
    // a time, so each is switched in before its press.
    menu->SetVellAccountConnectButton(false);
    Tap(menu->accountConnectButton.Get());
    menu->SetVellAccountConnectButton(true);
    Tap(menu->accountDisconnectButton.Get());
    Tap(menu->deleteAccountButton.Get());
    Tap(menu->closeButton.Get());
    // A single comparison covers all the streams: a press that reached the wrong stream, two
    // streams or none would change the list.
    EXPECT_EQ(order, (std::vector<std::string>{"management", "volume", "license", "privacy", "help", "terms",
                                               "account", "connect", "disconnect", "delete", "close"}));

    auto shown = [](const engine::Ref<engine::Button>& b) { return b->GetGameObject()->ActiveSelf(); };
    menu->SetVellAccountConnectButton(true);
    EXPECT_FALSE(shown(menu->accountConnectButton));
    EXPECT_TRUE(shown(menu->accountDisconnectButton));
    menu->SetVellAccountConnectButton(false);
    EXPECT_TRUE(shown(menu->accountConnectButton));
    EXPECT_FALSE(shown(menu->accountDisconnectButton));
    // Hides the account info and delete buttons and must leave the rest of the menu alone, with
    // the help button as the sample.
    menu->VisibleAccountButtonGroup(false);
    EXPECT_FALSE(shown(menu->accountInfoButton));
    EXPECT_FALSE(shown(menu->deleteAccountButton));
    EXPECT_TRUE(shown(menu->helpButton));
}

TEST_F(HomeViewsTest, SettingsShowTheStoredValuesAndTheFlagsFollowTheOnToggles) {
    auto& prefs = CommonDataProvider::Instance().PrefsDataProvider();
    // These values are stored before the panel is prepared. One occlusion setting is off and the
    // other on, so both choices in PrepareByVisualPreference are taken.
    prefs.SoundPreference().SoundAndVoiceVolume().SetValue(0.25f);
    prefs.VisualPreference().HasPlaneOcclusion().SetValue(false);
    prefs.VisualPreference().HasHumanOcclusion().SetValue(true);
    auto* volume = canvas->GetHomeViewVolume();
    Show(volume);
    auto* sound = volume->GetSoundSettingGroup();
    auto* visual = volume->GetVisualSettingGroup();
    sound->PrepareBySoundPreference(prefs.SoundPreference());
    visual->PrepareByVisualPreference(prefs.VisualPreference());
    EXPECT_FLOAT_EQ(sound->GetSoundAndVoiceVolume(), 0.25f);
    EXPECT_FALSE(visual->GetHasPlaneOcclusion());
    EXPECT_TRUE(visual->GetHasHumanOcclusion());
    // In the plane pair the off toggle must be the one that is on; the flag alone wouldn't show
    // that the pair itself was switched.
    EXPECT_TRUE(visual->planeOcclusionOffToggle->IsOn());
    EXPECT_FALSE(visual->planeOcclusionOnToggle->IsOn());

    // A tap at the slider's three-quarter point sets the volume there.
    engine::Canvas::ForceUpdateCanvases();
    auto* slider = dynamic_cast<engine::RectTransform*>(sound->soundAndVoiceVolume->GetTransform());
    const auto r = slider->ScreenRect();
    // Three quarters along the width and at half the height, so the point lies well inside the
    // slider.
    const glm::vec2 at{r.x + r.width * 0.75f, r.y + r.height * 0.5f};
    engine::EventSystem::Current().PointerDown(0, at);
    engine::EventSystem::Current().PointerUp(0, at);
    app->StepFrames(1);
    // With a range of 0 to 1, the share of the width is the value itself. The small tolerance
    // allows for rounding between screen and local coordinates.
    EXPECT_NEAR(sound->GetSoundAndVoiceVolume(), 0.75f, 0.01f);
    // A drag follows the finger and holds the value within the range past the end.
    engine::EventSystem::Current().PointerDown(0, at);
    // The press has first set 0.75 again; the move to a fifth of the width must then bring the
    // value to 0.2. The value is read while the finger is still down, so it has to change during
    // the drag and not at the release.
    engine::EventSystem::Current().PointerMove(0, {r.x + r.width * 0.2f, at.y});
    app->StepFrames(1);
    EXPECT_NEAR(sound->GetSoundAndVoiceVolume(), 0.2f, 0.01f);
    // 200 to the left of the slider the share of the width is negative, and SetFromPointer holds
    // it at 0. The drag must also keep its target although the pointer has left the rectangle.
    engine::EventSystem::Current().PointerMove(0, {r.x - 200, at.y});
    engine::EventSystem::Current().PointerUp(0, {r.x - 200, at.y});
    app->StepFrames(1);
    EXPECT_FLOAT_EQ(sound->GetSoundAndVoiceVolume(), 0.0f);
    // The fill's right edge has to follow the value down to 0.
    EXPECT_FLOAT_EQ(sound->soundAndVoiceVolume->fillRect->AnchorMax().x, 0.0f);

    // Taps on the toggles: the flags follow the on toggles.
    Tap(visual->planeOcclusionOnToggle.Get());
    // The group doesn't listen to the off toggles. This press works because the pair turns the on
    // toggle off, and that change sets the flag to false.
    Tap(visual->humanOcclusionOffToggle.Get());
    EXPECT_TRUE(visual->GetHasPlaneOcclusion());
    EXPECT_FALSE(visual->GetHasHumanOcclusion());
    EXPECT_FALSE(visual->planeOcclusionOffToggle->IsOn());

    // Stored values equal to what the toggles show still leave the flags right.
    prefs.VisualPreference().HasPlaneOcclusion().SetValue(true);
    prefs.VisualPreference().HasHumanOcclusion().SetValue(false);
    // The taps moved only the toggles and flags, as the group doesn't write the preferences; that
    // is why the same values are stored by hand before this call.
    visual->PrepareByVisualPreference(prefs.VisualPreference());
    EXPECT_TRUE(visual->GetHasPlaneOcclusion());
    EXPECT_FALSE(visual->GetHasHumanOcclusion());

    int submits = 0;
    volume->OnSubmitButtonPushed().Subscribe([&](const bool&) { ++submits; });
    Tap(volume->SubmitButton.Get());
    EXPECT_EQ(submits, 1);
}

TEST_F(HomeViewsTest, HelpListPutsEachSectionsRowsBelowItAndPublishesRowPresses) {
    auto table = HelpContentDataList::Instance();
    ASSERT_NE(table, nullptr);
    // The checks below use the second section by index.
    ASSERT_GE(table->GetArray().size(), 2u);
    auto* help = canvas->GetHomeViewHelp();
    Show(help);
    EXPECT_FALSE(
        help->GetHelpDetailDialogue()->GetGameObject()->ActiveSelf());  // hides itself when it starts
    help->Prepare(*table);
    app->StepFrames(1);

    // The container: a section, its rows, the next section, its rows...
    auto children = LiveChildren(help->helpContentParent->GetTransform());
    // Each section adds itself and its rows: sections with 3 and 2 rows would give 1 + 3 + 1 + 2 =
    // 7 children.
    size_t expected = 0;
    for (const auto& s : table->GetArray()) expected += 1 + s->GetSubContentDataList().size();
    ASSERT_EQ(children.size(), expected);
    // Index of the current section among the children. With 3 rows in the first section, the
    // second one is at 4.
    size_t at = 0;
    for (const auto& s : table->GetArray()) {
        auto* section = children[at]->GetComponent<HelpContent>();
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->name->GetText(), s->GetName());
        for (size_t i = 0; i < s->GetSubContentDataList().size(); ++i) {
            auto* row = children[at + 1 + i]->GetComponent<HelpSubContent>();
            ASSERT_NE(row, nullptr);
            // Compares the pointer, so the row must hold the table's own entry and not a copy of
            // it.
            EXPECT_EQ(row->GetData(), s->GetSubContentDataList()[i]);
            // Rows are created for every section at once but stay hidden until their section is
            // pressed.
            EXPECT_FALSE(row->GetGameObject()->ActiveSelf());
        }
        at += 1 + s->GetSubContentDataList().size();
    }

    auto* first = help->GetList()[0].Get();
    auto* second = help->GetList()[1].Get();
    // Presses the second section and not the first, so that opening the wrong one, or all of them,
    // would be noticed.
    Tap(second);
    EXPECT_TRUE(second->IsSubContentActive());
    EXPECT_TRUE(second->helpListTriangleUp->ActiveSelf());
    EXPECT_FALSE(second->helpListTriangleDown->ActiveSelf());
    for (auto& row : second->GetList()) EXPECT_TRUE(row->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(first->IsSubContentActive());
    for (auto& row : first->GetList()) EXPECT_FALSE(row->GetGameObject()->ActiveSelf());
    // The expanded rows sit right below their section, above the next one.
    engine::Canvas::ForceUpdateCanvases();
    // Screen y grows upwards, so something lower on the screen has the smaller value.
    auto y = [](engine::Component* c) {
        return dynamic_cast<engine::RectTransform*>(c->GetTransform())->ScreenRect().Center().y;
    };
    // Stops here if the section has no rows, because the next lines read the first one.
    ASSERT_FALSE(second->GetList().empty());
    EXPECT_LT(y(second->GetList()[0].Get()), y(second));

    std::vector<std::shared_ptr<HelpSubContentData>> pressed;
    help->OnSubContentButtonChanged().Subscribe(
        [&](const std::shared_ptr<HelpSubContentData>& d) { pressed.push_back(d); });
    // The row can be pressed only because its section was opened above.
    Tap(second->GetList()[0].Get());
    ASSERT_EQ(pressed.size(), 1u);
    // Section 1, row 0 of the table: the published pointer must be that same entry.
    EXPECT_EQ(pressed[0], table->GetArray()[1]->GetSubContentDataList()[0]);

    // Has to close the section opened above as well as leave the closed ones closed, and to hide
    // the rows again.
    help->HideAllSubContent();
    for (auto& s : help->GetList()) EXPECT_FALSE(s->IsSubContentActive());
    for (auto& row : second->GetList()) EXPECT_FALSE(row->GetGameObject()->ActiveSelf());

    // A new Prepare rebuilds the list rather than adding to it.
    help->Prepare(*table);
    // The children of the first build may still be waiting for destruction, which LiveChildren
    // leaves out. The pointers first and second refer to that build and must not be used from here
    // on.
    EXPECT_EQ(LiveChildren(help->helpContentParent->GetTransform()).size(), expected);
    EXPECT_EQ(help->GetList().size(), table->GetArray().size());
}

// The panels are filled without being shown first, so Prepare has to work on an inactive panel.
// The two texts differ, so a mix-up between the panels would show.
TEST_F(HomeViewsTest, LegalPanelsShowTheirText) {
    canvas->GetHomeViewLicense()->Prepare(LicenseData("ライセンス本文"));
    canvas->GetHomeViewPrivacyPolicy()->Prepare(PrivacyPolicyData("方針本文"));
    EXPECT_EQ(canvas->GetHomeViewLicense()->displayMessage->GetText(), "ライセンス本文");
    EXPECT_EQ(canvas->GetHomeViewPrivacyPolicy()->displayMessage->GetText(), "方針本文");
}

TEST_F(HomeViewsTest, CharactersPanelBuildsOnlyTheCurrentSidesListAndLabelsTheDisplayedCharacter) {
    auto* panel = canvas->GetHomeViewCharacters();
    Show(panel);
    auto& hub = CommonDataProvider::Instance();
    // The panel watches this property for the displayed character; nothing has been stored in it
    // yet, so the label must be empty.
    panel->PrepareCharacterVrmReactiveProperty(hub.DisplayCharacterAssetsReactiveProperty);
    EXPECT_EQ(panel->showSelectCharacterButtonText->GetText(), "");  // none yet

    // Character 2 of office 1, with the costumes 21 and 22.
    auto character = MakeCharacter(2, 1);
    CharacterAssets assets(character, std::make_shared<Assets>(std::vector<AssetPtr>{
                                          Background(40004), Background(40005), Background(40006)}));
    PlayerObtainedCharacterAssetForListViews owned(assets, nullptr, nullptr);
    // The containers of the two lists. Their live children are counted after each step to see
    // which side was built.
    auto* cloth = panel->GetClothContentList()->scrollContent->GetTransform();
    auto* backgrounds = panel->GetBackGroundContentList()->scrollContent->GetTransform();
    panel->PrepareContent(owned);
    // Compared with what owned reports rather than with a fixed number, so the test doesn't depend
    // on how that list is put together.
    EXPECT_EQ(LiveChildren(cloth).size(), owned.GetVrmAssets().size());
    // The toggle starts on the costume side, so the background list must not have been built.
    EXPECT_TRUE(LiveChildren(backgrounds).empty());

    Tap(panel->GetClothAndBgToggle());
    ASSERT_EQ(panel->GetClothAndBgToggle()->GetToggleType(), ToggleType::Right);
    // The same data again: only the toggle's side has changed, and it alone decides which list is
    // built.
    panel->PrepareContent(owned);
    EXPECT_EQ(LiveChildren(backgrounds).size(), 3u);
    EXPECT_EQ(LiveChildren(cloth).size(), owned.GetVrmAssets().size());  // the rows of its last build
    // Three and not six, so the update replaces the background rows instead of adding to them.
    panel->UpdateBackground(owned);
    EXPECT_EQ(LiveChildren(backgrounds).size(), 3u);

    // The second argument, the owned assets, may be null here, as the label needs only the
    // character's name.
    hub.SetDisplayCharacterAssets(std::make_shared<CharacterAssets>(character, nullptr));
    app->StepFrames(1);
    EXPECT_EQ(panel->showSelectCharacterButtonText->GetText(), "キャラ2");
    // Clearing the displayed character must also clear the label and not leave the old name
    // standing.
    hub.SetDisplayCharacterAssets(nullptr);
    app->StepFrames(1);
    EXPECT_EQ(panel->showSelectCharacterButtonText->GetText(), "");

    int presses = 0;
    panel->OnSelectCharacterButtonPushed().Subscribe([&](const bool&) { ++presses; });
    Tap(panel->selectCharacterButton.Get());
    EXPECT_EQ(presses, 1);
}

TEST_F(HomeViewsTest, CharacterSelectShowsTheGroupsCharactersAndSubmitsThePick) {
    auto* panel = canvas->GetHomeViewSelectCharacters();
    Show(panel);
    CharacterSelectThumbnailButtonDataList::List data;
    // Offices 1 and 3 fall in the group shown first and office 2 in the other one. Only character
    // 5 is created with its first flag set, and the first submit below expects it as the pick.
    for (auto [id, office] : std::vector<std::pair<int, int>>{{2, 1}, {5, 3}, {43, 2}})
        data.push_back(
            std::make_shared<CharacterSelectThumbnailButtonData>(MakeCharacter(id, office), id == 5, false));
    panel->Prepare(CharacterSelectThumbnailButtonDataList(data), GroupType::InstanceVellcast());
    auto* list = panel->characterContentList.Get();
    // Reads the ids from the list's current entries each time it is called, so it can be used
    // again after the list has been rebuilt.
    auto ids = [&] {
        std::vector<int> out;
        for (auto& [button, datum] : list->GetList()) out.push_back(datum->GetCharacter()->CharacterId());
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<int>{2, 5}));
    EXPECT_TRUE(panel->GetGroupToggle()->GetCurrentGroupType().IsVellcast());

    std::vector<int> submitted;
    panel->OnSubmitButtonPushed().Subscribe([&](const HomeViewSelectCharacters::DataPtr& d) {
        // A missing pick is recorded as -1, so it fails the comparison instead of crashing the
        // test.
        submitted.push_back(d ? d->GetCharacter()->CharacterId() : -1);
    });
    Tap(panel->submitButton.Get());
    // Moves the pick from character 5 to character 2 by code, without a press on a thumbnail; the
    // next submit has to follow it.
    panel->ResetSelectedButton(*data[0]->GetCharacter());
    Tap(panel->submitButton.Get());
    // Two submits, two entries: the pick marked in the data first, then the one set by the reset.
    EXPECT_EQ(submitted, (std::vector<int>{5, 2}));

    // The group toggle rebuilds the list for the other group from the kept data.
    Tap(panel->GetGroupToggle());
    // Character 43 is the only one of office 2. Prepare isn't called again, so the panel must have
    // kept the data of both groups.
    EXPECT_EQ(ids(), std::vector<int>{43});

    int closes = 0;
    panel->OnCloseButtonPushed().Subscribe([&](const bool&) { ++closes; });
    Tap(panel->closeButton.Get());
    EXPECT_EQ(closes, 1);
}

}  // namespace
