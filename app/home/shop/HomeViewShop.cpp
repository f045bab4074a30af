/*
 * Builds the shop panel's two lists from the ShopItemManager and turns clicks into dialogues and
 * events. InitializeButtons stores the manager, makes the lasting subscriptions once and fills
 * both lists; UpdateShopInfo only refills them. A refill destroys the old cells before it creates
 * new ones, so pointers to cells do not outlive it. Pressing a costume's button opens a
 * confirmation, and confirming prepares the purchase context in the manager and then emits the
 * product id. Banner clicks take a separate path into a web view dialogue.
 */
#include "app/home/shop/HomeViewShop.h"

#include <algorithm>
#include <vector>

#include "app/home/banner/EventBannerUI.h"
#include "app/home/shop/CostumeDialogContent.h"
#include "app/home/shop/CostumeItemUI.h"
#include "app/home/shop/MaterialItemUI.h"
#include "app/home/shop/MaterialItemViewInfo.h"
#include "app/home/shop/MaterialWalletUI.h"
#include "app/home/shop/ShopItemUI.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/DialogueButtonData.h"
#include "app/ui/ModalScreenDialogueData.h"
#include "app/ui/select/ContentToggle.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/web/WebView.h"

namespace mirova {

void HomeViewShop::VisitFields(engine::FieldVisitor& v) {
    v.Field("materialScrollList", materialScrollList);
    v.Field("shopScrollList", shopScrollList);
    v.Field("materialShopToggle", materialShopToggle);
    v.Field("eventBannerUI", eventBannerUI);
    v.Field("costumeItemUITemplate", costumeItemUITemplate);
    v.Field("materialItemUITemplate", materialItemUITemplate);
    v.Field("materialWalletUI", materialWalletUI);
    v.Field("closingInfoTemplate", closingInfoTemplate);
    v.Field("costumeDialogContentTemplate", costumeDialogContentTemplate);
    v.Field("webViewDialogContentTemplate", webViewDialogContentTemplate);
    v.Field("tokusyouButton", tokusyouButton);
}

void HomeViewShop::Awake() {
    if (auto* button = tokusyouButton.Get()) {
        button->OnClick().Subscribe([this](const engine::Unit&) { PushTokusyouButton(); }).AddTo(this);
    }
}

// The three subjects are created when first asked for, and the senders skip a subject that does
// not exist yet. Events raised before the first request are therefore dropped, not stored.
const engine::Subject<bool>& HomeViewShop::OnTokusyouButtonChanged() {
    if (!tokusyouSelectedSubject) tokusyouSelectedSubject.emplace();
    return *tokusyouSelectedSubject;
}
const engine::Subject<std::string>& HomeViewShop::OnCostumeBuyFlowSubject() {
    if (!costumeBuyFlowSubject) costumeBuyFlowSubject.emplace();
    return *costumeBuyFlowSubject;
}
const engine::Subject<int>& HomeViewShop::OnWalletUpdateSubject() {
    if (!walletUpdateSubject) walletUpdateSubject.emplace();
    return *walletUpdateSubject;
}

void HomeViewShop::PushTokusyouButton() {
    if (tokusyouSelectedSubject) tokusyouSelectedSubject->OnNext(true);
}

engine::RectTransform* HomeViewShop::ContentOf(engine::GameObject* list) {
    if (!list) return nullptr;
    auto* scroll = list->GetComponentInChildren<engine::ScrollRect>(true);
    return scroll ? scroll->Content() : nullptr;
}

engine::RectTransform* HomeViewShop::materialScrollContent() {
    // The content is looked up once and remembered. A lookup that finds nothing leaves the
    // reference empty, so the next call searches again.
    if (!_materialScrollContent)
        _materialScrollContent = engine::Ref<engine::RectTransform>(ContentOf(materialScrollList.Get()));
    return _materialScrollContent.Get();
}

engine::RectTransform* HomeViewShop::shopScrollContent() {
    if (!_shopScrollContent)
        _shopScrollContent = engine::Ref<engine::RectTransform>(ContentOf(shopScrollList.Get()));
    return _shopScrollContent.Get();
}

void HomeViewShop::DestroyChildren(engine::RectTransform* content) {
    if (!content) return;
    // Destroyed at once, so that a refill in the same frame leaves exactly the new cells.
    std::vector<engine::GameObject*> children;
    // The children are gathered first because destroying them while walking the object's own child
    // list would change that list under the loop.
    for (auto& child : content->GetGameObject()->Children()) children.push_back(child.get());
    for (auto* child : children) engine::DestroyImmediate(child);
}

void HomeViewShop::ShowWallet(int total) {
    if (auto* wallet = materialWalletUI.Get()) wallet->SetWalletNumber(total);
    if (walletUpdateSubject) walletUpdateSubject->OnNext(total);
}

void HomeViewShop::UpdateListVisibility() {
    auto* toggle = materialShopToggle.Get();
    // Exactly one list is shown at a time. Without a toggle the costumes are shown, since nothing
    // could switch to them.
    const bool costumes = !toggle || toggle->GetToggleType() == ToggleType::Left;
    if (auto* list = shopScrollList.Get()) list->SetActive(costumes);
    if (auto* list = materialScrollList.Get()) list->SetActive(!costumes);
}

// May be called again with the same or another manager: the subscriptions are made once, the lists
// are refilled each time. A null manager leaves isInit false, so a later call with a real one
// still binds; until then both lists are merely emptied.
void HomeViewShop::InitializeButtons(std::shared_ptr<ShopItemManager> manager) {
    shopItemManager = std::move(manager);
    if (!isInit && shopItemManager) {
        isInit = true;
        if (auto* toggle = materialShopToggle.Get()) {
            toggle->OnToggleTypeChanged()
                .Subscribe([this](const ToggleType&) { UpdateListVisibility(); })
                .AddTo(this);
        }
        // The bindings follow the manager given first, for as long as the panel lives.
        shopItemManager->OnWalletUpdateSubject
            .Subscribe([this](const std::pair<int, int>& change) { ShowWallet(change.second); })
            .AddTo(this);
        // The total already held is shown at once, since the subscription above only reports
        // changes.
        ShowWallet(shopItemManager->wallet().total());
        UpdateListVisibility();
        if (auto* banner = eventBannerUI.Get()) {
            banner->OnClickBanner()
                .Subscribe([this](const std::string& url) { openWebViewDialog(url); })
                .AddTo(this);
        }
    }
    initializeShopMaterialItems();
    initializeShopItems();
    initializeEventBanner();
}

MaterialItemUI* HomeViewShop::MakeClosingCell(engine::RectTransform* content) {
    auto* tmpl = closingInfoTemplate.Get();
    if (!tmpl || !content) return nullptr;
    auto* go = engine::Instantiate(*tmpl, content);
    auto* cell = go ? go->GetComponent<MaterialItemUI>() : nullptr;
    // The empty name makes MaterialItemUI keep the template's own text, so the closing message
    // comes from the template. Description and price are blanked, and the empty asset name starts
    // no picture load.
    if (cell) cell->Initialize("", "", "", -1, {}, "");
    return cell;
}

void HomeViewShop::initializeShopItems() {
    auto* content = shopScrollContent();
    DestroyChildren(content);
    // Cleared together with the cells and before the early returns, so the dictionary never keeps
    // entries for cells destroyed above.
    costumeItemUiDictionary.clear();
    if (!content || !shopItemManager) return;
    if (shopItemManager->shopItems.empty()) {
        MakeClosingCell(content);
        return;
    }
    // Pointers are sorted instead of items, which leaves the manager's own order untouched. They
    // are used only within this call.
    std::vector<const ExchangeItem*> sorted;
    for (const auto& item : shopItemManager->shopItems) sorted.push_back(&item);
    // Latest start time first; items with equal times keep the manager's order. Start times 10,
    // 30, 20 are listed as 30, 20, 10.
    std::stable_sort(sorted.begin(), sorted.end(), [](const ExchangeItem* a, const ExchangeItem* b) {
        return a->startTime() > b->startTime();
    });
    auto* tmpl = costumeItemUITemplate.Get();
    if (!tmpl) {
        engine::Log::Error("HomeViewShop: no costume cell template");
        return;
    }
    // Two passes over the sorted items put the owned costumes last while keeping the time order
    // inside each group. With A owned at 30, B at 20, C owned at 10 and D at 5, the cells come out
    // as B, D, A, C.
    for (const bool owned : {false, true}) {
        for (const ExchangeItem* item : sorted) {
            if (item->purchased != owned) continue;
            auto* go = engine::Instantiate(*tmpl, content);
            auto* cell = go ? go->GetComponent<CostumeItemUI>() : nullptr;
            if (!cell) continue;
            engine::Ref<CostumeItemUI> cellRef(cell);
            std::function<void()> action;
            if (!owned) {
                // The action runs long after this loop, when the manager's list may have been
                // replaced, so it holds its own copy of the item and not the pointer. Owned
                // costumes keep an empty action.
                ExchangeItem copy = *item;
                action = [this, copy, cellRef] { ShowCostumeConfirm(copy, cellRef); };
            }
            cell->Initialize(item->name, item->description, item->thumbnail_asset_name,
                             std::to_string(item->price), owned, std::move(action), false);
            // The server sends each id once; should one come twice, the first cell keeps the id.
            if (!owned) costumeItemUiDictionary.try_emplace(item->products_id, cellRef);
        }
    }
}

// Follows the steps of the costume list: clear, closing cell if empty, sort, one cell per entry.
// Packs get no purchase action and no dictionary entry.
void HomeViewShop::initializeShopMaterialItems() {
    auto* content = materialScrollContent();
    DestroyChildren(content);
    if (!content || !shopItemManager) return;
    if (shopItemManager->storeItems.empty()) {
        MakeClosingCell(content);
        return;
    }
    std::vector<MaterialItemViewInfo> entries;
    for (const auto& pack : shopItemManager->storeItems) {
        // The displayed name and description are parsed out of the pack's attributes; the picture
        // name and priority are read from the pack directly.
        const auto attributes = StoreItemAttribute::Parse(pack.attributes);
        MaterialItemViewInfo info(attributes.name, attributes.about, pack.payout_currency, pack.payout_free);
        info.assetName = pack.thumbnail_asset_name;
        info.priority = pack.priority;
        entries.push_back(std::move(info));
    }
    // Highest priority first, ties in the manager's order: priorities 1, 5, 3 are listed as 5, 3,
    // 1.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const MaterialItemViewInfo& a, const MaterialItemViewInfo& b) { return a.priority > b.priority; });
    auto* tmpl = materialItemUITemplate.Get();
    if (!tmpl) {
        engine::Log::Error("HomeViewShop: no pack cell template");
        return;
    }
    for (auto& entry : entries) {
        auto* go = engine::Instantiate(*tmpl, content);
        auto* cell = go ? go->GetComponent<MaterialItemUI>() : nullptr;
        if (!cell) continue;
        entry.uiObject = engine::Ref<engine::GameObject>(go);
        // Packs are listed for information: this desktop has no store to buy them from.
        cell->Initialize(entry.name, entry.desc, "", -1, {}, entry.assetName);
    }
}

void HomeViewShop::initializeEventBanner() {
    auto* banner = eventBannerUI.Get();
    if (!banner) return;
    // This method runs on every refill, so the banners are initialized again before the fixed four
    // are added.
    banner->InitializeBanners();
    banner->AddBannerData("event-banner00", "event00");
    banner->AddBannerData("event-banner01", "event01");
    banner->AddBannerData("event-banner02", "event02");
    banner->AddBannerData("event-banner03", "event03");
}

// Redraws from the manager already held, without touching subscriptions or the wallet. A costume
// whose purchased flag was set since the last fill moves to the owned group here and loses its
// dictionary entry.
void HomeViewShop::UpdateShopInfo() {
    initializeShopMaterialItems();
    initializeShopItems();
    initializeEventBanner();
}

void HomeViewShop::ShowCostumeConfirm(const ExchangeItem& item, engine::Ref<CostumeItemUI> cell) {
    auto* canvas = CommonDialogueCanvasBehaviour::Find("HomeViewShop");
    auto* modal = canvas ? canvas->GetModalScreenDialogue() : nullptr;
    if (!modal) return;
    // Item and cell are captured by value, so the callback does not depend on the caller's
    // arguments still being alive when the dialogue body is built.
    auto construct = [item, cell](engine::GameObject* body) {
        auto* content = body ? body->GetComponentInChildren<CostumeDialogContent>(true) : nullptr;
        if (!content) return;
        engine::Ref<CostumeDialogContent> contentRef(content);
        if (auto* c = cell.Get()) {
            // Shows what the cell has at this moment, which may be no picture yet; the
            // subscription below covers a later arrival.
            content->SetThumbnail(c->CurrentSprite());
            // The picture may arrive after the dialogue opened: the first one goes in too.
            auto taken = std::make_shared<bool>(false);
            // The flag is shared through a pointer because the handler is a const lambda and could
            // not change a plain captured bool. The subscription is tied to the dialogue body, not
            // to the panel.
            c->OnChangeThumbnailSprite()
                .Subscribe([contentRef, taken](engine::Sprite* const& sprite) {
                    if (*taken) return;
                    *taken = true;
                    // The reference is checked at arrival, as the dialogue content may be gone by
                    // then.
                    if (auto* target = contentRef.Get()) target->SetThumbnail(sprite);
                })
                .AddTo(body);
        }
        content->SetName(item.name);
        content->SetDescription(item.description);
        content->SetPrice(item.price);
    };
    modal->Show(ModalScreenDialogueData::InstanceForGeneralTemplateDialogueData(
        CONFIRM_TITLE, costumeDialogContentTemplate,
        DialogueButtonData::InstanceForGeneralDialogueButton("やめる"),
        DialogueButtonData::InstanceForPrimaryDialogueButton("購入"), construct, 3.0f));
    // "やめる" only closes, which the panel does itself.
    if (auto* confirm = modal->GetDialogButton2()) {
        const int productsId = item.products_id;
        // Built now for display after the exchange: a costume named "Dress" gives "Dress", a line
        // break and the suffix.
        const std::string message = item.name + EXCHANGED_SUFFIX;
        confirm->OnButtonPushed()
            .Subscribe([this, productsId, message](const bool&) {
                // The context comes first, so the exchange state finds it when the id arrives.
                if (shopItemManager) shopItemManager->PreparePurchaseContext(productsId, message);
                // The id travels as decimal text, so 42 is sent as "42". If nobody has requested
                // the subject, the confirmation goes no further than the prepared context.
                if (costumeBuyFlowSubject) costumeBuyFlowSubject->OnNext(std::to_string(productsId));
            })
            .AddTo(this);
    }
}

void HomeViewShop::openWebViewDialog(const std::string& openUrl) {
    auto* canvas = CommonDialogueCanvasBehaviour::Find("HomeViewShop");
    auto* modal = canvas ? canvas->GetModalScreenDialogue() : nullptr;
    if (!modal) return;
    // A holder shared by two callbacks: the body builder stores the view in it and the close
    // handler reads it. It stays empty if the body has no web view, and closing then only resumes
    // the banner.
    auto webView = std::make_shared<engine::Ref<engine::web::WebView>>();
    engine::Ref<EventBannerUI> banner = eventBannerUI;
    auto construct = [openUrl, webView, banner](engine::GameObject* body) {
        // Banners are paused before the view is looked up, so the pause happens even without a
        // view; the close button's handler ends it.
        if (auto* b = banner.Get()) b->setIsPause(true);
        auto* view = body ? body->GetComponentInChildren<engine::web::WebView>(true) : nullptr;
        if (!view) return;
        *webView = engine::Ref<engine::web::WebView>(view);
        view->SetDragInteractionEnabled(false);
        view->SetHorizontalScrollBarEnabled(false);
        view->SetBouncesEnabled(false);
        view->CleanCache();
        // Event pages are public: no request headers of the app go with them.
        view->Load(openUrl);
        view->Show();
    };
    modal->Show(ModalScreenDialogueData::InstanceForGeneralTemplateDialogueData(
        EVENT_TITLE, webViewDialogContentTemplate,
        DialogueButtonData::InstanceForGeneralDialogueButton("閉じる"), std::nullopt, construct, 3.0f));
    // Closing is the dialogue's first and only button, unlike the confirmation, where the second
    // one carries the action.
    if (auto* close = modal->GetDialogButton1()) {
        close->OnButtonPushed()
            .Subscribe([webView, banner](const bool&) {
                if (auto* b = banner.Get()) b->setIsPause(false);
                if (auto* view = webView->Get()) view->Hide();
            })
            .AddTo(this);
    }
}

void HomeViewShop::AddShopItemUI(int productsId, ShopItemUI* cell) {
    shopItemUiDictionary[productsId] = engine::Ref<ShopItemUI>(cell);
}

void HomeViewShop::UpdateProductsItem(const std::string& productsId) {
    // Only plain decimal digits name a product; anything else (signs, spaces, overflow) names none.
    if (productsId.empty() || productsId.size() > 9) return;
    for (char c : productsId)
        if (c < '0' || c > '9') return;
    // At most nine digits get here, so the largest value, 999999999, fits a 32-bit int and stoi
    // cannot throw. Leading zeros are accepted: "007" finds product 7.
    auto it = shopItemUiDictionary.find(std::stoi(productsId));
    if (it == shopItemUiDictionary.end()) return;
    // The dictionary does not keep cells alive, so an entry may outlast its cell and is then
    // skipped.
    if (auto* cell = it->second.Get()) cell->SetPurchaseStatus(true);
}

}  // namespace mirova
