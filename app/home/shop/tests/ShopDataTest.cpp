/*
 * Tests the shop's data layer, from listing to exchange, by running a real ShopItemManager against
 * the sandbox server that ShopFixture starts. The tests write a catalogue or plant a fault, send a
 * request, step the app until it ends, and then compare the manager's lists, wallet and reported
 * events. Recorder collects those events, so it must exist before the request whose events matter.
 * A Refresh after an exchange reads the server's own view, which shows whether client and server
 * agree. The last test needs no server and checks records and time parsing alone.
 */
#include <algorithm>
#include <thread>

#include "app/home/shop/RequestMaterialExchange.h"
#include "app/home/shop/RequestShopInfoList.h"
#include "app/home/shop/ShopItemManager.h"
#include "app/home/shop/tests/ShopFixture.h"

using namespace mirova;
using shoptest::ShopTest;

namespace {

// What a manager reported while a test ran.
struct Recorder {
    // Pairs of the old and the new total: the first listing of a 500 wallet reports (0, 500), and
    // spending 450 of it reports (500, 50).
    std::vector<std::pair<int, int>> walletChanges;
    std::vector<std::int64_t> outcomes;
    std::vector<std::string> order;  // "wallet" and "outcome", as they came
    engine::Disposable a, b;
    explicit Recorder(ShopItemManager& m) {
        a = m.OnWalletUpdateSubject.Subscribe([this](const std::pair<int, int>& c) {
            walletChanges.push_back(c);
            order.push_back("wallet");
        });
        b = m.onCompletePurchaseSubject.Subscribe([this](const std::int64_t& code) {
            outcomes.push_back(code);
            order.push_back("outcome");
        });
    }
    // Both handlers write through this, and the manager outlives a Recorder made inside a loop or
    // block, so they must be cut off here.
    ~Recorder() {
        a.Dispose();
        b.Dispose();
    }
};

class ShopDataTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        manager = std::make_shared<ShopItemManager>();
    }
    // A failed ASSERT leaves only this helper; the calling test goes on.
    void Initialize() {
        auto task = manager->InitializeAsync();
        ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        ASSERT_TRUE(manager->Active);
    }
    // Checks only that the request ended, not that it succeeded, so the tests with planted faults
    // can use it too.
    void Refresh() {
        auto task = manager->UpdateStoreInfoRequest();
        ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
    }
    // Sends one exchange and waits for its outcome.
    std::int64_t Exchange(int productsId, Recorder& rec) {
        // Counted before sending, so an outcome already recorded is not taken for the new one.
        const auto before = rec.outcomes.size();
        manager->RequestExchange(productsId);
        EXPECT_TRUE(RunUntil([&] { return rec.outcomes.size() > before; }));
        // -1 stands for no outcome at all; the EXPECT above has then already failed.
        return rec.outcomes.empty() ? -1 : rec.outcomes.back();
    }
    // Finds the first costume with the id, or null. The pointer leads into shopItems, so look it
    // up again after a Refresh.
    const ExchangeItem* Costume(int id) const {
        for (auto& c : manager->shopItems)
            if (c.products_id == id) return &c;
        return nullptr;
    }
    std::shared_ptr<ShopItemManager> manager;
};

TEST_F(ShopDataTest, TheListingStoresThreeListsAndTheirMapsFirstEntryWinning) {
    auto catalogue = shoptest::DefaultCatalogue();
    // Costume 12 is copied to the end, which makes the ids 11, 12, 13, 12.
    auto duplicate = catalogue["item_list"][1];
    duplicate["name"] = "衣装B（重複）";
    catalogue["item_list"].push_back(duplicate);
    WriteCatalogue(catalogue);
    Recorder rec(*manager);
    EXPECT_FALSE(manager->Active);
    Initialize();

    ASSERT_EQ(manager->storeItems.size(), 3u);
    ASSERT_EQ(manager->shopItems.size(), 4u);
    EXPECT_EQ(manager->wallet().paid, 300);
    EXPECT_EQ(manager->wallet().free, 200);
    EXPECT_EQ(manager->wallet().total(), 500);
    // The recorder was there before the first listing, so it sees the single step from an empty
    // wallet to 300 + 200.
    ASSERT_EQ(rec.walletChanges.size(), 1u);
    EXPECT_EQ(rec.walletChanges[0], std::make_pair(0, 500));

    // The keys are pack, pack, mid. A map whose later entries overwrote earlier ones would give 1
    // for "pack" here, and 3 for costume 12 below.
    EXPECT_EQ(manager->storeItemKeyToStoreItemIndex.at("pack"), 0u) << "the first pack with a key wins";
    EXPECT_EQ(manager->storeItemKeyToStoreItemIndex.at("mid"), 2u);
    EXPECT_EQ(manager->productIdToExchangeItemIndex.at(12), 1u) << "the first costume with an id wins";
    EXPECT_EQ(manager->GetExchangeItem(12).name, "衣装B");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(manager->shopItems[static_cast<size_t>(i)].orderId, i);
    EXPECT_EQ(manager->GetExchangeItem(999).products_id, 0) << "an unknown id gives an empty item";
    EXPECT_TRUE(manager->GetExchangeItem(999).name.empty());
    // Attributes are JSON text inside a JSON string; the third pack holds "not json" and must
    // parse to an empty record instead of failing the listing.
    EXPECT_EQ(StoreItemAttribute::Parse(manager->storeItems[1].attributes).name, "大パック");
    EXPECT_EQ(StoreItemAttribute::Parse(manager->storeItems[2].attributes).name, "")
        << "unreadable attributes";
    for (auto& c : manager->shopItems) EXPECT_FALSE(c.purchased);

    // Sent anonymously: the device has no registered login.
    const auto requests = sandbox->Requests();
    // Searched by path, because the list also holds the request with which the fixture registered
    // its user.
    const auto it = std::find_if(requests.begin(), requests.end(), [](const sandbox::ReceivedRequest& r) {
        return r.path == "/api/storeItemList";
    });
    ASSERT_NE(it, requests.end());
    EXPECT_EQ(it->method, "GET");
    EXPECT_EQ(it->headers.at("x-mirova-login-id"), MirovaWebApi::AnonymousUserId());
}

TEST_F(ShopDataTest, ASuccessfulExchangeEmitsTheWalletBeforeTheOutcomeAndTheCostumeComesBackOwned) {
    Initialize();
    // Created after the first listing, so order holds the events of the exchange alone.
    Recorder rec(*manager);
    EXPECT_EQ(Exchange(12, rec), 200);  // 450: the 200 given first, then 250 of the bought
    EXPECT_EQ((rec.order), (std::vector<std::string>{"wallet", "outcome"}));
    EXPECT_EQ(rec.walletChanges.back(), std::make_pair(500, 50));
    EXPECT_EQ(manager->wallet().free, 0);
    EXPECT_EQ(manager->wallet().paid, 50);
    const auto sent = sandbox->Requests();
    const auto it = std::find_if(sent.begin(), sent.end(), [](const sandbox::ReceivedRequest& r) {
        return r.path == "/api/material/exchange";
    });
    ASSERT_NE(it, sent.end());
    EXPECT_EQ(it->method, "POST");
    EXPECT_EQ(it->form.at("products_id"), "12");

    // Ownership is checked on a fresh listing, so the flag and the total of 50 both come from the
    // server.
    Refresh();
    ASSERT_NE(Costume(12), nullptr);
    EXPECT_TRUE(Costume(12)->purchased);
    EXPECT_FALSE(Costume(11)->purchased);
    EXPECT_EQ(manager->wallet().total(), 50) << "the server kept the debit";
}

TEST_F(ShopDataTest, RefusedAndFailedExchangesNeverChangeTheWallet) {
    Initialize();
    {
        Recorder rec(*manager);
        // A costs 100, taken from the given currency: 300 bought and 100 given remain, 400 in all.
        ASSERT_EQ(Exchange(11, rec), 200);  // A is owned from now on
    }
    const Wallet before = manager->wallet();
    struct Case {
        const char* what;
        int productsId;
        std::function<void()> arrange;
        std::int64_t outcome;
    };
    // An HTTP refusal comes out as its status, a cut-off answer as 0, and a success without a
    // usable wallet as UNREADABLE_REPLY. Costume 12 costs 450, more than the 400 left, so its
    // cases rest on the planted reply; without it the server would answer 416.
    const std::vector<Case> cases = {
        {"too little currency", 13, [] {}, 416},
        {"a costume already owned", 11, [] {}, 409},
        {"a product the server does not have", 77, [] {}, 404},
        {"a server failure", 12, [&] { Fault("material/exchange", 500); }, 500},
        {"no whole answer", 12,
         [&] { Fault("material/exchange", 200, R"({"current_paid":"1","current_free":"1"})", true); }, 0},
        {"a success reply without the wallet", 12,
         [&] { Fault("material/exchange", 200, R"({"message":"ok"})"); },
         RequestMaterialExchange::UNREADABLE_REPLY},
        {"a success reply with a wallet that is no number", 12,
         [&] { Fault("material/exchange", 200, R"({"current_paid":"12x","current_free":"0"})"); },
         RequestMaterialExchange::UNREADABLE_REPLY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each fault serves one request, so it is planted just before its exchange and is used up
        // by the next case.
        c.arrange();
        Recorder rec(*manager);
        EXPECT_EQ(Exchange(c.productsId, rec), c.outcome);
        EXPECT_TRUE(rec.walletChanges.empty());
        EXPECT_EQ(manager->wallet().paid, before.paid);
        EXPECT_EQ(manager->wallet().free, before.free);
    }
    // The checks in the loop saw the client's wallet; this listing brings the server's.
    Refresh();
    EXPECT_EQ(manager->wallet().total(), before.total()) << "the server spent nothing on the refusals";
    EXPECT_FALSE(Costume(13)->purchased);
}

TEST_F(ShopDataTest, TwoExchangesAtOnceCannotSpendTheSameCurrencyTwice) {
    auto catalogue = shoptest::DefaultCatalogue();
    // At 400 each, either costume fits into the 500 but not both: the first leaves 100 and the
    // second is refused.
    catalogue["item_list"][0]["price"] = 400;
    catalogue["item_list"][1]["price"] = 400;
    WriteCatalogue(catalogue);
    Initialize();
    Recorder rec(*manager);
    manager->RequestExchange(11);
    manager->RequestExchange(12);
    ASSERT_TRUE(RunUntil([&] { return rec.outcomes.size() == 2; }));
    std::vector<std::int64_t> outcomes = rec.outcomes;
    // Sorted because either exchange may be the one that succeeds.
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes, (std::vector<std::int64_t>{200, 416}));
    Refresh();
    EXPECT_EQ(manager->wallet().total(), 100);
    // Unequal flags mean that exactly one of the two is owned.
    EXPECT_NE(Costume(11)->purchased, Costume(12)->purchased);
}

TEST_F(ShopDataTest, AFailedOrUnreadableListingKeepsWhatWasStored) {
    {
        // This failure comes before anything is stored, so Active must stay false; the fault is
        // then spent and Initialize below succeeds.
        Fault("storeItemList", 500);
        auto task = manager->InitializeAsync();
        ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        EXPECT_FALSE(task.IsFaulted()) << "the request task ends normally";
        EXPECT_FALSE(manager->Active);
    }
    Initialize();
    struct Case {
        const char* what;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"a server failure", 500, ""},
        {"a body that is no JSON object", 200, "[1, 2]"},
        {"a reply without the wallet", 200, R"({"store_item_list": [], "item_list": []})"},
        {"a reply without the costumes", 200,
         R"({"store_item_list": [], "user_wallet": {"paid": 0, "free": 0}})"},
        {"a costume of the wrong shape", 200,
         R"({"store_item_list": [], "item_list": [{"products_id": "x"}], "user_wallet": {"paid": 0, "free": 0}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder rec(*manager);
        Fault("storeItemList", c.status, c.body);
        Refresh();
        EXPECT_TRUE(manager->Active);
        // A reply is taken whole or not at all. The one without costumes carries an empty pack
        // list and a zero wallet, yet three packs and the 500 must remain.
        EXPECT_EQ(manager->shopItems.size(), 3u);
        EXPECT_EQ(manager->storeItems.size(), 3u);
        EXPECT_EQ(manager->wallet().total(), 500);
        EXPECT_TRUE(rec.walletChanges.empty());
    }
}

TEST_F(ShopDataTest, ARegisteredLoginGoesWithItsOwnIdentity) {
    // A registered device sends its login pair; the sandbox answers 401 to a pair it does not know.
    MirovaWebApi::InitializeAccount("not-a-user", "wrong-token", "");
    Recorder rec(*manager);
    auto task = manager->InitializeAsync();
    ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
    EXPECT_FALSE(manager->Active);
    // The listing is the latest request, after the fixture's registration, so its headers are at
    // the back.
    const auto sent = sandbox->Requests();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().headers.at("x-mirova-login-id"), "not-a-user");
}

TEST(ShopRecordsTest, ContextsAndTimes) {
    ShopItemManager m;
    EXPECT_EQ(m.exchangeItemContext(), nullptr) << "no exchange prepared";

    ExchangeItem item;
    item.start_at = "2021-03-01 10:00:00";
    // The first call parses start_at and keeps the result, so the later change of the text has no
    // effect.
    const auto first = item.startTime();
    item.start_at = "2030-01-01";
    EXPECT_EQ(item.startTime(), first) << "the first parse is kept";
    EXPECT_TRUE(item.itemTags().empty());

    struct Case {
        const char* text;
        bool readable;
        std::int64_t seconds;
    };
    // A time without a zone is read as UTC: midnight is 1614556800, and nine hours (32400 s) later
    // is 1614589200. 18:00 at +09:00 is that same moment. Month 13 is refused, not carried into
    // the next year.
    const Case cases[] = {
        {"2021-03-01", true, 1614556800},
        {"2021-03-01 09:00:00", true, 1614589200},
        {"2021-03-01T09:00:00Z", true, 1614589200},
        {"2021-03-01T18:00:00+09:00", true, 1614589200},
        {"2021/03/01 09:00", true, 1614589200},
        {"", false, 0},
        {"yesterday", false, 0},
        {"2021-13-01", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto t = ExchangeItem::ParseTime(c.text);
        ASSERT_EQ(t.has_value(), c.readable);
        if (t) {
            EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(t->time_since_epoch()).count(),
                      c.seconds);
        }
    }
}

}  // namespace
