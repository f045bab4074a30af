/*
 * Drives the whole shop panel from a tap to the server and back. SetUp instantiates the panel from
 * its template, starts the state graph and waits until it rests in Listener, the state from which
 * a purchase begins. A confirmed purchase goes Listener, Buy, Done, Refresh and back to Listener,
 * while a refused one returns by way of Failed without a refresh. The helpers read names, cells
 * and request counts afresh on each call, so they follow the list after a refresh. Tests that buy
 * again must first answer the result dialogue and wait for Listener.
 */
#include <algorithm>

#include "app/home/banner/EventBannerUI.h"
#include "app/home/shop/CostumeDialogContent.h"
#include "app/home/shop/CostumeItemUI.h"
#include "app/home/shop/HomeViewShop.h"
#include "app/home/shop/MaterialItemUI.h"
#include "app/home/shop/MaterialWalletUI.h"
#include "app/home/shop/RegisterHomeShopComponents.h"
#include "app/home/shop/tests/ShopFixture.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "app/ui/select/ContentToggle.h"
#include "app/ui/select/RegisterSelectComponents.h"
#include "app/ui/thumbnail/RegisterThumbnailComponents.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/uinav/UiNavigationData.h"
#include "engine/uinav/UiNavigator.h"
#include "engine/web/RegisterWeb.h"
#include "engine/web/WebView.h"

using namespace mirova;
namespace fs = std::filesystem;

namespace {

// The home graph's shop part, wired as the home scene wires it.
constexpr const char* kGraph = R"({
  "name": "HomeFSM",
  "start": 1,
  "variables": [ {"name": "shop", "type": "ShopManager"}, {"name": "boughtId", "type": "string"} ],
  "states": [
    {"id": 1, "name": "Init", "class": "InitializeShopItemManager",
     "fields": {"flexibleShopManager": {"variable": "shop"}}, "links": {"successToState": 2}},
    {"id": 2, "name": "Wait", "class": "WaitShopInitialize",
     "fields": {"flexibleShopManager": {"variable": "shop"}}, "links": {"nextState": 3}},
    {"id": 3, "name": "Listener", "class": "HomeShopEventListener",
     "fields": {"flexibleShopManager": {"variable": "shop"}}, "slots": {"boughtId": "boughtId"},
     "links": {"costumeBuyConfirmed": 4}},
    {"id": 4, "name": "Buy", "class": "CostumeBuyConfirmed",
     "slots": {"shopItemManagerSlot": "shop", "productId": "boughtId"}, "links": {"completeState": 5, "errorState": 6}},
    {"id": 5, "name": "Done", "class": "ShowSuccessMessage", "fields": {"isSuccess": true},
     "slots": {"shopItemManagerSlot": "shop"}, "links": {"nextState": 7}},
    {"id": 6, "name": "Failed", "class": "ShowSuccessMessage", "fields": {"isSuccess": false},
     "slots": {"shopItemManagerSlot": "shop"}, "links": {"nextState": 3}},
    {"id": 7, "name": "Refresh", "class": "ShopItemInfoUpdate",
     "slots": {"shopItemManagerSlot": "shop"}, "links": {"completeState": 3, "errorState": 3}}
  ]
})";

// The shop panel on a screen-sized canvas with the shared dialogue canvas, driven by the graph
// above, against the sandbox on loopback; every press goes through the UI's pointer routing.
class ShopScreenTest : public shoptest::ShopTest {
protected:
    void PrepareContent(const fs::path& root) override {
        const fs::path source = MIROVA_SOURCE_CONTENT_DIR;
        for (const char* dir : {"Home/Shop", "Home/Banner", "Common/UI", "Legal"}) {
            // A recursive copy creates the target folder itself but not its missing parents; for
            // "Home/Shop" the "Home" folder has to exist first.
            fs::create_directories((root / dir).parent_path());
            fs::copy(source / dir, root / dir, fs::copy_options::recursive);
        }
    }

    void SetUp() override {
        ShopTest::SetUp();
        if (HasFatalFailure()) return;
        engine::Screen::SetSize(1080, 1920);
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        engine::web::RegisterWebComponents();
        engine::RegisterUiNavComponents();
        engine::RegisterFsmComponents();
        RegisterAppUiComponents();
        RegisterSelectComponents();
        RegisterThumbnailComponents();
        RegisterHomeShopComponents();
        ASSERT_NE(ThumbnailContainer::Instance(true), nullptr);
        // Creates the shared dialogue canvas, because Dialogues() later dereferences
        // Instance(false) without a check.
        ASSERT_NE(CommonDialogueCanvasBehaviour::Instance(true), nullptr);

        auto* canvasObject = engine::GameObject::Create("HomeCanvas");
        canvasObject->AddComponent<engine::RectTransform>();
        canvasObject->AddComponent<engine::Canvas>();
        auto* tmpl = engine::Resources::Load<engine::Template>("Home/Shop/HomeViewShop");
        ASSERT_NE(tmpl, nullptr);
        auto* panel = engine::Instantiate(*tmpl, canvasObject->GetTransform());
        ASSERT_NE(panel, nullptr);
        view = panel->GetComponent<HomeViewShop>();
        ASSERT_NE(view, nullptr);
        app->StepFrames(1);

        auto* fsmObject = engine::GameObject::Create("HomeFSM");
        machine = fsmObject->AddComponent<engine::StateMachine>();
        machine->LoadGraph(nlohmann::json::parse(kGraph), "shop test graph");
        // The graph passes through Init and Wait first. Tests may tap as soon as SetUp ends, so it
        // must not return before Listener has begun.
        ASSERT_TRUE(WaitForState("Listener"));
        Layout();
    }

    // The state is current and has begun (a state begins in the frame after it was entered).
    bool WaitForState(const std::string& name) {
        if (!RunUntil([&] { return machine->CurrentStateName() == name; })) return false;
        app->StepFrames(2);
        // The name is compared again because the state may have moved on during the two frames;
        // false therefore means either never reached or already left.
        return machine->CurrentStateName() == name;
    }
    void Layout() { engine::Canvas::ForceUpdateCanvases(); }

    void Tap(engine::GameObject* target) {
        // A failed assertion leaves only this helper. The test records the failure and carries on
        // with its next line.
        ASSERT_NE(target, nullptr);
        // A panel that was just shown or refilled may not have its final rectangle yet, and the
        // press point is taken from it.
        Layout();
        const auto centre = target->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        auto& events = engine::EventSystem::Current();
        events.PointerDown(0, centre);
        events.PointerUp(0, centre);
        app->StepFrames(1);
    }
    // A null component is passed on as a null object, so it ends in Tap's assertion and not in a
    // crash.
    void TapButton(engine::Component* c) { Tap(c ? c->GetGameObject() : nullptr); }

    // Collects direct children in their order under the scroll content, so the result is also the
    // display order. The closing cell of an empty list is a MaterialItemUI and is left out.
    std::vector<CostumeItemUI*> CostumeCells() const {
        std::vector<CostumeItemUI*> out;
        for (auto& child : view->shopScrollContent()->GetGameObject()->Children()) {
            if (auto* cell = child->GetComponent<CostumeItemUI>()) out.push_back(cell);
        }
        return out;
    }
    std::vector<std::string> CostumeNames() const {
        std::vector<std::string> out;
        for (auto* cell : CostumeCells()) out.push_back(cell->shopItemName.Get()->GetText());
        return out;
    }
    // Gives the first cell with that name, or null when none matches. Callers use the result
    // directly, so they must ask for a costume that is listed.
    CostumeItemUI* Cell(const std::string& name) const {
        for (auto* cell : CostumeCells())
            if (cell->shopItemName.Get()->GetText() == name) return cell;
        return nullptr;
    }
    // The closing cell has the same component as a pack, so an empty pack list yields one name
    // here and not zero.
    std::vector<std::string> PackNames() const {
        std::vector<std::string> out;
        for (auto& child : view->materialScrollContent()->GetGameObject()->Children()) {
            if (auto* cell = child->GetComponent<MaterialItemUI>())
                out.push_back(cell->Name.Get()->GetText());
        }
        return out;
    }
    std::string WalletText() const { return view->materialWalletUI.Get()->walletText.Get()->GetText(); }
    static CommonDialogueCanvasBehaviour& Dialogues() {
        return *CommonDialogueCanvasBehaviour::Instance(false);
    }
    // Needs the panel and all its parents to be active; a null panel counts as not shown.
    static bool Shown(engine::Component* panel) {
        return panel && panel->GetGameObject()->ActiveInHierarchy();
    }
    // Counts exact path matches over all requests the sandbox has recorded. The total only tells
    // about one step when it is compared with an earlier count.
    int Requests(const std::string& path) const {
        const auto all = sandbox->Requests();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](auto& r) { return r.path == path; }));
    }

    // Presses the cell's exchange button and the confirmation's "購入".
    void Buy(const std::string& name) {
        // Stops once the purchase is confirmed; the result dialogue is still to come, and
        // ExpectResult waits for it and closes it.
        TapButton(Cell(name)->purchaseButton.Get());
        auto* modal = Dialogues().GetModalScreenDialogue();
        ASSERT_TRUE(Shown(modal));
        TapButton(modal->GetDialogButton2());
    }
    // Waits for the result dialogue and answers its "OK".
    void ExpectResult(const std::string& title, const std::string& message) {
        auto* general = Dialogues().GetGeneralDialogue();
        // The title is part of the condition, so a general dialogue with another title does not
        // end the wait. On a timeout the message names the current state, which shows where the
        // flow stopped.
        ASSERT_TRUE(RunUntil([&] {
            return Shown(general) && general->dialogueTitleText.Get()->GetText() == title;
        })) << "no \""
            << title << "\" dialogue; the graph is in " << machine->CurrentStateName();
        EXPECT_EQ(general->dialogueMainText.Get()->GetText(), message);
        // Answering the dialogue lets the graph go on: from Done to Refresh after a success, from
        // Failed straight back to Listener otherwise.
        TapButton(general->GetDialogButton1());
        EXPECT_FALSE(Shown(general));
    }

    HomeViewShop* view = nullptr;
    engine::StateMachine* machine = nullptr;
};

TEST_F(ShopScreenTest, ListsCostumesNewestFirstAndPacksByPriorityWithTheWallet) {
    EXPECT_EQ(Cell("衣装A")->description.Get()->GetText(), "一行目") << "only the first line";
    EXPECT_EQ(Cell("衣装B")->price.Get()->GetText(), "450");
    // All three costumes are still for sale here. The dictionary drops a costume once it is owned,
    // as the exchange test checks for id 12.
    EXPECT_EQ(view->CostumeItemUiDictionary().size(), 3u);
    EXPECT_EQ(WalletText(), "500");
    ASSERT_TRUE(RunUntil([&] { return Cell("衣装B")->CurrentSprite() != nullptr; }))
        << "the thumbnail arrives";

    // The toggle: costumes on the left (shown first), packs on the right.
    EXPECT_TRUE(view->shopScrollList.Get()->ActiveSelf());
    EXPECT_FALSE(view->materialScrollList.Get()->ActiveSelf());
    // The same toggle is pressed again further down, so the switch is checked in both directions.
    TapButton(view->materialShopToggle.Get());
    EXPECT_FALSE(view->shopScrollList.Get()->ActiveSelf());
    EXPECT_TRUE(view->materialScrollList.Get()->ActiveSelf());
    // Comparing the whole vector checks the order and the number of packs as well as their names.
    EXPECT_EQ(PackNames(), (std::vector<std::string>{"大パック", "", "小パック"}));
    TapButton(view->materialShopToggle.Get());
    EXPECT_TRUE(view->shopScrollList.Get()->ActiveSelf());
}

TEST_F(ShopScreenTest, AnExchangeThroughTheScreenIsConfirmedThenTheListShowsTheCostumeOwned) {
    TapButton(Cell("衣装B")->purchaseButton.Get());
    auto* modal = Dialogues().GetModalScreenDialogue();
    ASSERT_TRUE(Shown(modal));
    EXPECT_EQ(modal->dialogueTitleText.Get()->GetText(), "購入確認");
    auto* body = modal->contentBody.Get();
    ASSERT_NE(body, nullptr);
    auto* content = body->GetComponentInChildren<CostumeDialogContent>(true);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->Name(), "衣装B");
    // The content keeps the price as a number apart from the text it shows, so both are checked.
    EXPECT_EQ(content->Price(), 450);
    EXPECT_EQ(content->_PriceText.Get()->GetText(), "450");

    TapButton(modal->GetDialogButton2());  // 購入
    // The confirmation closes with the press itself, before the result of the exchange is known.
    EXPECT_FALSE(Shown(modal));
    ExpectResult("購入完了", "衣装B\nを引き換えました");
    // The wallet starts at 500 and the costume costs 450, which leaves 50.
    EXPECT_EQ(WalletText(), "50");
    // One confirmation must send exactly one exchange request, or the user would pay twice.
    EXPECT_EQ(Requests("/api/material/exchange"), 1);

    // OK refreshes the lists: B is owned, greyed and last, and its button can no longer be pressed.
    ASSERT_TRUE(WaitForState("Listener"));
    // The wait is for the full order: the costumes still for sale keep their places, C before A,
    // and the owned B moves behind them.
    ASSERT_TRUE(RunUntil([&] {
        return CostumeNames() == std::vector<std::string>{"衣装C", "衣装A", "衣装B"};
    }));
    // Looked up again after the refresh, because a cell pointer from before it may no longer
    // belong to the list.
    auto* owned = Cell("衣装B");
    EXPECT_TRUE(owned->IsBought);
    EXPECT_TRUE(owned->IsGreyed());
    EXPECT_FALSE(owned->purchaseButton.Get()->Interactable());
    EXPECT_EQ(view->CostumeItemUiDictionary().count(12), 0u);
    // The earlier purchase is already in the count, so the blocked press is judged by the
    // difference.
    const int before = Requests("/api/material/exchange");
    TapButton(owned->purchaseButton.Get());
    EXPECT_FALSE(Shown(Dialogues().GetModalScreenDialogue())) << "an owned costume opens nothing";
    EXPECT_EQ(Requests("/api/material/exchange"), before);
}

// Covers three refusals in turn: too little material, a server error and an unusable success. Each
// takes Buy's error link, so the wallet and the ownership shown stay as they were.
TEST_F(ShopScreenTest, RefusedExchangesShowTheirFailureAndLeaveTheWallet) {
    Buy("衣装C");  // 9000 is more than the 500 held
    ExpectResult("購入失敗", "ヴェルマテリアルが不足しています");
    EXPECT_EQ(WalletText(), "500");
    // The graph has to be back in Listener before the next purchase, since only that state has the
    // link to Buy.
    ASSERT_TRUE(WaitForState("Listener"));

    Fault("material/exchange", 500);
    Buy("衣装A");
    ExpectResult("購入失敗", "なんらかの理由で商品が購入できませんでした");

    // A success status without a readable wallet is not taken for a success.
    Fault("material/exchange", 200, R"({"message": "ok"})");
    ASSERT_TRUE(WaitForState("Listener"));
    Buy("衣装A");
    ExpectResult("購入失敗", "なんらかの理由で商品が購入できませんでした");
    EXPECT_EQ(WalletText(), "500");
    EXPECT_FALSE(Cell("衣装A")->IsBought);
}

TEST_F(ShopScreenTest, CancellingTheConfirmationChangesNothing) {
    TapButton(Cell("衣装A")->purchaseButton.Get());
    auto* modal = Dialogues().GetModalScreenDialogue();
    ASSERT_TRUE(Shown(modal));
    TapButton(modal->GetDialogButton1());  // やめる
    EXPECT_FALSE(Shown(modal));
    // Ten frames give an unwanted transition or request time to appear before the test checks that
    // there was none.
    app->StepFrames(10);
    EXPECT_EQ(machine->CurrentStateName(), "Listener");
    EXPECT_EQ(Requests("/api/material/exchange"), 0);
    EXPECT_EQ(WalletText(), "500");
}

TEST_F(ShopScreenTest, ATappedBannerOpensItsEventPageAndPausesTheStripUntilClosed) {
    auto* banner = view->eventBannerUI.Get();
    ASSERT_NE(banner, nullptr);
    // The strip has no banner to press until its first picture has loaded.
    ASSERT_TRUE(RunUntil([&] { return banner->Banner() != nullptr; })) << "the first banner shows";
    TapButton(banner->_BannerImage.Get());
    auto* modal = Dialogues().GetModalScreenDialogue();
    ASSERT_TRUE(Shown(modal));
    EXPECT_EQ(modal->dialogueTitleText.Get()->GetText(), "イベント情報");
    EXPECT_TRUE(banner->isPause());
    auto* web = modal->contentBody.Get()->GetComponentInChildren<engine::web::WebView>(true);
    ASSERT_NE(web, nullptr);
    // Both conditions are needed: the loading flag alone could also be false before the load
    // starts, and the title shows that the right page arrived.
    ASSERT_TRUE(RunUntil([&] { return !web->IsLoading() && web->Title() == "イベント0"; }));
    EXPECT_EQ(web->Url(), sandbox->BaseUrl() + "/assets/Event/event00.html");
    EXPECT_TRUE(web->IsShown());
    // Kept in a local copy so that the iterator found and the end it is compared with belong to
    // the same container.
    const auto sent = sandbox->Requests();
    const auto page = std::find_if(sent.begin(), sent.end(),
                                   [](auto& r) { return r.path == "/assets/Event/event00.html"; });
    // Fatal, because the next check reads the headers through this iterator.
    ASSERT_NE(page, sent.end());
    EXPECT_EQ(page->headers.count("x-mirova-login-id"), 0u) << "event pages get none of the app's headers";

    // Closing the dialogue resumes the strip and hides the page. The web view is still read
    // afterwards, so it has to outlive the press.
    TapButton(modal->GetDialogButton1());  // 閉じる
    EXPECT_FALSE(banner->isPause());
    EXPECT_FALSE(web->IsShown());
}

TEST_F(ShopScreenTest, TheLegalNoticeButtonShowsItsText) {
    TapButton(view->tokusyouButton.Get());
    auto* info = Dialogues().GetInformationScrollDialogue();
    ASSERT_TRUE(Shown(info));
    EXPECT_EQ(info->dialogueTitleText.Get()->GetText(), "特定商取引法・資金決済法");
    const std::string text = info->dialogueMainText.Get()->GetText();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(text.rfind("<size=10>", 0), 0u);
    // The bare tags are 9 + 7 = 16 characters long, so anything longer has text between them.
    EXPECT_GT(text.size(), std::string("<size=10></size>").size()) << "the legal text is there";
    TapButton(info->GetDialogButton());
    EXPECT_FALSE(Shown(info));
}

TEST_F(ShopScreenTest, EmptyListsShowTheClosingCell) {
    // SetUp has already filled the lists from the earlier catalogue, so this also checks that old
    // cells are cleared away.
    WriteCatalogue(nlohmann::json::parse(R"({"initial_wallet": {"paid": 0, "free": 0},
                                            "store_item_list": [], "item_list": []})"));
    // The request only renews the manager's data. It must finish before UpdateShopInfo rebuilds
    // the lists from that data.
    auto task = view->GetShopItemManager()->UpdateStoreInfoRequest();
    ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
    view->UpdateShopInfo();
    EXPECT_TRUE(CostumeCells().empty());
    // No frame is stepped after the update, so the old cells must have left the content within
    // that call, leaving just the closing one.
    ASSERT_EQ(view->shopScrollContent()->GetGameObject()->Children().size(), 1u);
    auto* closing = view->shopScrollContent()->GetGameObject()->Children()[0]->GetComponent<MaterialItemUI>();
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->Name.Get()->GetText(), "現在お取り扱いしている商品はありません");
    EXPECT_EQ(PackNames(), (std::vector<std::string>{"現在お取り扱いしている商品はありません"}));
    EXPECT_EQ(WalletText(), "500") << "the user's wallet is the server's, whatever the catalogue says now";
}

}  // namespace

namespace {

TEST_F(ShopScreenTest, ASecondInitializeRefillsButTheWalletFollowsTheFirstManager) {
    // Holding the first manager here keeps it alive whatever the view does with its own pointer
    // when the second one arrives.
    auto first = view->GetShopItemManager();
    auto second = std::make_shared<ShopItemManager>();
    view->InitializeButtons(second);
    // The second manager has loaded no catalogue, so taking it over empties the costume list.
    EXPECT_TRUE(CostumeCells().empty()) << "refilled from the manager given now";
    // A total of 1 + 2 = 3 would appear if the view had bound itself to this manager as well.
    second->setWallet(Wallet{1, 2});
    EXPECT_EQ(WalletText(), "500") << "no second set of bindings";
    std::vector<int> totals;
    auto sub = view->OnWalletUpdateSubject().Subscribe([&](const int& total) { totals.push_back(total); });
    first->setWallet(Wallet{7, 0});
    EXPECT_EQ(WalletText(), "7");
    // Exactly one value: subscribing replays no earlier total, and one wallet change is announced
    // once, as 7 + 0 = 7.
    EXPECT_EQ(totals, std::vector<int>{7});
    // The callback refers to the local vector, so the subscription is ended before that goes out
    // of scope.
    sub.Dispose();
}

}  // namespace

namespace {

// Stays where it is; the end of the small graph below.
class ShopTestIdle : public engine::State {};

// Runs a second, smaller graph beside the fixture's. SetUp has already brought the shop manager
// up, so the wait state finds it active from the start.
TEST_F(ShopScreenTest, ShowingTheShopAnnouncesItAndAnActiveManagerPassesTheWaitInItsBeginStep) {
    // The graph names its states by class, so this one has to be registered before LoadGraph meets
    // the name.
    engine::StateRegistry::Register<ShopTestIdle>("ShopTestIdle");
    std::vector<std::string> events;
    // Subscribed before the graph is loaded, so that the event sent while it runs cannot be
    // missed.
    auto sub = engine::UiNavigator::Current().OnEventSent().Subscribe(
        [&](const std::string& e) { events.push_back(e); });
    auto* go = engine::GameObject::Create("ShopFlowFSM");
    auto* flow = go->AddComponent<engine::StateMachine>();
    flow->LoadGraph(nlohmann::json::parse(R"({
      "variables": [ {"name": "shop", "type": "ShopManager"} ],
      "states": [
        {"id": 1, "name": "Init", "class": "InitializeShopItemManager",
         "fields": {"flexibleShopManager": {"variable": "shop"}}, "links": {"successToState": 2}},
        {"id": 2, "name": "Show", "class": "ShowHomeShop", "links": {"nextState": 3}},
        {"id": 3, "name": "Wait", "class": "WaitShopInitialize",
         "fields": {"flexibleShopManager": {"variable": "shop"}}, "links": {"nextState": 4}},
        {"id": 4, "name": "End", "class": "ShopTestIdle"}
      ]
    })"),
                    "shop flow test graph");
    // A state begins in the frame after it was entered, so Wait can be seen as current before its
    // begin step runs. The single frame that follows leaves room for that step alone.
    ASSERT_TRUE(RunUntil([&] { return flow->CurrentStateName() == "Wait"; }));
    app->StepFrames(1);
    EXPECT_EQ(flow->CurrentStateName(), "End") << "the manager was already active: the begin step moved on";
    // Searched for anywhere in the list, since other navigation events may have been recorded too.
    EXPECT_NE(std::find(events.begin(), events.end(), "Shop"), events.end());
    sub.Dispose();
    engine::DestroyImmediate(go);
}

}  // namespace
