/*
 * Drives the shop's part of a state graph: it loads the lists, fills the screen, exchanges a
 * costume, refreshes the lists and shows the result. The states work on a ShopItemManager reached
 * through their slots, and hand on the costume's id through a slot and the failure's text through
 * the manager's exchange context. Work that ends after OnStateBegin asks for its link through
 * pending, which tries again from the update hook. Coroutines and the dialogue's callback carry
 * the visit number they began with and follow no link for a later visit.
 */
#include "app/home/shop/ShopStates.h"

#include <charconv>

#include "app/characters/ICharacterVrmDisplay.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/SpecifiedCommercialTransactionLaw.h"
#include "app/home/shop/HomeViewShop.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/DialogueButtonData.h"
#include "app/ui/GenerateGeneralDialogue.h"
#include "app/ui/InformationScrollDialogueData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/uinav/UiNavigator.h"

namespace mirova {

HomeViewShop* FindHomeViewShop() {
    return engine::GameObject::FindObjectOfType<HomeViewShop>(true);
}

namespace {

// Returns an owning copy, possibly null, so the manager outlives the caller's use of it even if
// the holder lets go.
std::shared_ptr<ShopItemManager> ManagerOf(const ShopManager& holder) {
    return holder.shopManager;
}

}  // namespace

// --- InitializeShopItemManager --------------------------------------------------------------

void InitializeShopItemManager::OnStateBegin() {
    auto manager = ManagerOf(flexibleShopManager.Get());
    if (!manager) {
        engine::Log::Error("InitializeShopItemManager: no shop manager");
        return;
    }
    Run(std::move(manager), VisitNumber()).Forget();
}

// The manager comes by value: the coroutine's frame then owns it while suspended, after
// OnStateBegin has returned.
engine::Task<> InitializeShopItemManager::Run(std::shared_ptr<ShopItemManager> manager, std::uint64_t visit) {
    auto token = engine::GetCancellationTokenOnDestroy(GetGameObject());
    co_await manager->InitializeAsync();
    // The token is tested first, because VisitNumber() reads this state, which may be gone once
    // its object is destroyed. A run begun in visit 3 that resumes in visit 4 stops here.
    if (token.IsCancellationRequested() || visit != VisitNumber()) co_return;
    // InitializeAsync also ends normally when the listing failed, leaving Active false, so this
    // link only says that the request is over. WaitShopInitialize tests Active itself.
    pending.Request(*this, successToState);
}

// --- WaitShopInitialize ---------------------------------------------------------------------

void WaitShopInitialize::Check() {
    auto manager = ManagerOf(flexibleShopManager.Get());
    // Check runs again on each update, so a refused transition needs no PendingTransition here.
    if (manager && manager->Active) Transition(nextState);
}

// --- ShowHomeShop ---------------------------------------------------------------------------

void ShowHomeShop::OnStateBegin() {
    engine::UiNavigator::Send(SHOP_EVENT);
    if (auto* display = CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Get()) display->Hide();
    TransitionNextState();
}

// --- HomeShopEventListener ------------------------------------------------------------------

void HomeShopEventListener::OnStateBegin() {
    // The first entry comes after the manager's first lists (the graph waits for them): the screen
    // is filled then, and the subscriptions made once for the whole scene.
    if (disposables) return;
    // Set before the screen is looked up, so a scene without one logs its error once and later
    // entries return early.
    disposables.emplace();
    auto* view = FindHomeViewShop();
    if (!view) {
        engine::Log::Error("HomeShopEventListener: the scene has no shop screen");
        return;
    }
    view->InitializeButtons(ManagerOf(flexibleShopManager.Get()));
    // The subscriptions serve the whole scene: they end with the object that carries the graph.
    auto bought = view->OnCostumeBuyFlowSubject().Subscribe([this](const std::string& id) {
        // The id is stored before the link is asked for, since Request tries the transition at
        // once and the next state needs the id.
        boughtId.Set(id);
        pending.Request(*this, costumeBuyConfirmed);
    });
    bought.AddTo(GetGameObject());
    disposables->Add(bought);
    auto tokusyou = view->OnTokusyouButtonChanged().Subscribe([](const bool&) { ShowTokusyou(); });
    tokusyou.AddTo(GetGameObject());
    disposables->Add(tokusyou);
}

void HomeShopEventListener::ShowTokusyou() {
    auto* canvas = CommonDialogueCanvasBehaviour::Find("HomeShopEventListener");
    if (!canvas || !canvas->GetInformationScrollDialogue()) return;
    SpecifiedCommercialTransactionLaw law;
    // The text is copied into a string; a missing asset gives an empty notice and the dialogue
    // still opens.
    const std::string text = law.GetTextAsset() ? law.GetTextAsset()->Text() : std::string();
    canvas->GetInformationScrollDialogue()->Show(
        InformationScrollDialogueData::InstanceForGeneralOneButtonDialogueData(
            TOKUSYOU_TITLE, "<size=10>" + text + "</size>",
            DialogueButtonData::InstanceForGeneralDialogueButton("確認"), engine::TextAnchor::UpperLeft));
}

// --- CostumeBuyConfirmed --------------------------------------------------------------------

void CostumeBuyConfirmed::OnStateBegin() {
    disposable.emplace();
    auto manager = ManagerOf(shopItemManagerSlot.Get());
    const std::string& text = productId.Get();
    int products_id = 0;
    // The whole text must be one int. "12x" parses as 12 but leaves end at the x, and a number too
    // large for int sets ec; both are refused.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), products_id);
    if (!manager || text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        // Nothing was sent, so nothing was exchanged.
        engine::Log::Error("CostumeBuyConfirmed: \"{}\" is not a product id", text);
        Fail(manager.get(), 0);
        return;
    }
    // The manager owns the subject that keeps this callback, so a shared pointer in the capture
    // would make the manager keep itself alive.
    std::weak_ptr<ShopItemManager> weak = manager;
    // Subscribed before RequestExchange, so even an outcome emitted during that call is received.
    disposable->Add(manager->onCompletePurchaseSubject.Subscribe([this, weak](const std::int64_t& code) {
        auto m = weak.lock();
        if (code == ShopItemManager::EXCHANGE_SUCCESS) {
            // The refresh runs on its own; completeState is asked for without waiting for the new
            // lists.
            if (m) m->UpdateStoreInfoRequest().Forget();
            pending.Request(*this, completeState);
        } else {
            Fail(m.get(), code);
        }
    }));
    manager->RequestExchange(products_id);
}

// Stores the text before asking for the link, so the dialogue state can read it. Code 416 gives
// SHORT_BALANCE_MESSAGE; others, such as 404 or 0, give FAILURE_MESSAGE. Without a manager or
// context no text is stored, but errorState is still requested.
void CostumeBuyConfirmed::Fail(ShopItemManager* manager, std::int64_t code) {
    if (manager) {
        if (auto* context = manager->exchangeItemContext()) {
            context->message = code == SHORT_BALANCE ? SHORT_BALANCE_MESSAGE : FAILURE_MESSAGE;
        }
    }
    pending.Request(*this, errorState);
}

void CostumeBuyConfirmed::OnStateEnd() {
    pending.Clear();
    // Ends the outcome subscription, so a reply that comes after the visit cannot ask for a link.
    if (disposable) disposable->Dispose();
    disposable.reset();
}

// --- ShopItemInfoUpdate ---------------------------------------------------------------------

void ShopItemInfoUpdate::OnStateBegin() {
    Run(ManagerOf(shopItemManagerSlot.Get()), VisitNumber()).Forget();
}

engine::Task<> ShopItemInfoUpdate::Run(std::shared_ptr<ShopItemManager> manager, std::uint64_t visit) {
    auto token = engine::GetCancellationTokenOnDestroy(GetGameObject());
    bool ok = true;
    try {
        if (!manager) throw std::runtime_error("no shop manager");
        co_await manager->UpdateStoreInfoRequest();
        // Tested before the scene is touched. The visit is not compared yet: if it has ended, the
        // screen is still refilled and only the link is dropped.
        if (token.IsCancellationRequested()) co_return;
        auto* view = FindHomeViewShop();
        if (!view) throw std::runtime_error("the scene has no shop screen");
        view->initializeShopMaterialItems();
        view->initializeShopItems();
        view->initializeEventBanner();
    } catch (const engine::OperationCanceled&) {
        // A cancelled request is no failure, so it neither logs nor follows errorState.
        co_return;
    } catch (const std::exception& e) {
        engine::Log::Error("ShopItemInfoUpdate: {}", e.what());
        ok = false;
    }
    if (token.IsCancellationRequested() || visit != VisitNumber()) co_return;
    pending.Request(*this, ok ? completeState : errorState);
}

// --- ShowSuccessMessage ---------------------------------------------------------------------

void ShowSuccessMessage::OnStateBegin() {
    auto manager = ManagerOf(shopItemManagerSlot.Get());
    auto* context = manager ? manager->exchangeItemContext() : nullptr;
    const std::string message = context && !context->message.empty() ? context->message : NO_MESSAGE;
    const std::uint64_t visit = VisitNumber();
    // Copies of the callback share this one flag through the pointer, so a second press in the
    // same visit does nothing.
    auto pushed = std::make_shared<bool>(false);
    GenerateGeneralDialogue::GenerateOneButton(
        isSuccess.Get() ? SUCCESS_TITLE : FAILURE_TITLE, message,
        DialogueButtonData::InstanceForPrimaryDialogueButton("OK"),
        [this, visit, pushed] {
            if (*pushed || visit != VisitNumber()) return;
            *pushed = true;
            pending.Request(*this, nextState);
        },
        GetGameObject());
}

}  // namespace mirova
