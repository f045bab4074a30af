/*
 * Keeps the shop's lists, wallet and pending exchange, and fills them from server replies. Both
 * list requests end in UpdateStoreInfo, while a successful exchange changes only the wallet.
 * Callbacks hold a weak_ptr, so a request in flight does not keep the manager alive. Results go
 * out through two subjects, one for wallet totals and one for the exchange's outcome code.
 */
#include "app/home/shop/ShopItemManager.h"

#include "app/frame/api/MirovaWebApi.h"
#include "app/home/shop/RequestMaterialExchange.h"
#include "app/home/shop/RequestShopInfoList.h"

namespace mirova {

ShopItemManager::ShopItemManager() = default;

engine::Task<> ShopItemManager::InitializeAsync() {
    std::weak_ptr<ShopItemManager> self = weak_from_this();
    auto request = std::make_shared<RequestShopInfoList>(
        [self](RequestShopInfoList& reply) {
            if (auto manager = self.lock()) {
                manager->UpdateStoreInfo(reply);
                // Set after the data is stored, so whoever sees true finds the lists in place. A
                // failed request goes to ErrorAction, which does nothing, and Active stays as it
                // was.
                manager->Active = true;
            }
        },
        [self](const MirovaWebApiException& e) {
            if (auto manager = self.lock()) manager->ErrorAction(e);
        });
    co_await MirovaWebApi::SendRequestAsync(request);
}

engine::Task<> ShopItemManager::UpdateStoreInfoRequest() {
    std::weak_ptr<ShopItemManager> self = weak_from_this();
    auto request = std::make_shared<RequestShopInfoList>(
        [self](RequestShopInfoList& reply) {
            if (auto manager = self.lock()) manager->UpdateStoreInfo(reply);
        },
        [self](const MirovaWebApiException& e) {
            if (auto manager = self.lock()) manager->ErrorAction(e);
        });
    co_await MirovaWebApi::SendRequestAsync(request);
}

void ShopItemManager::UpdateStoreInfo(RequestShopInfoList& request) {
    storeItems = request.storeItems;
    shopItems = request.exchangeItems;
    setWallet(request.wallet);
    storeItemKeyToStoreItemIndex.clear();
    productIdToExchangeItemIndex.clear();
    for (std::size_t i = 0; i < storeItems.size(); ++i) {
        // try_emplace keeps the first entry of a repeated key: with the same key at places 0 and
        // 2, the index stays 0.
        storeItemKeyToStoreItemIndex.try_emplace(storeItems[i].key, i);
    }
    for (std::size_t i = 0; i < shopItems.size(); ++i) {
        shopItems[i].orderId = static_cast<int>(i);
        productIdToExchangeItemIndex.try_emplace(shopItems[i].products_id, i);
    }
}

ExchangeItem ShopItemManager::GetExchangeItem(int products_id) const {
    const auto it = productIdToExchangeItemIndex.find(products_id);
    // The list is a public member and could be shortened apart from its index, so the position is
    // checked as well as the id.
    if (it == productIdToExchangeItemIndex.end() || it->second >= shopItems.size()) return ExchangeItem{};
    return shopItems[it->second];
}

void ShopItemManager::PreparePurchaseContext(int products_id, std::string purchaseMessage) {
    // The context holds its own copy of the item, so a later list refresh does not alter it. An
    // unknown id gives a default item with products_id 0.
    auto context = std::make_shared<PurchaseExchangeItemContext>(GetExchangeItem(products_id));
    context->SetState(PurchaseState::TransactionBegin);
    context->message = std::move(purchaseMessage);
    purchaseContext = std::move(context);
}

PurchaseExchangeItemContext* ShopItemManager::exchangeItemContext() const {
    if (!purchaseContext || purchaseContext->type != PurchaseType::Exchange) return nullptr;
    // The pointer is borrowed: it is good only while purchaseContext keeps this object, which the
    // next PreparePurchaseContext replaces.
    return dynamic_cast<PurchaseExchangeItemContext*>(purchaseContext.get());
}

void ShopItemManager::setWallet(const Wallet& value) {
    // The old total has to be read before the overwrite: going from 300 to 250 emits (300, 250).
    // An unchanged total is emitted too.
    const int before = wallet_.total();
    wallet_ = value;
    OnWalletUpdateSubject.OnNext({before, wallet_.total()});
}

void ShopItemManager::RequestExchange(int products_id) {
    std::weak_ptr<ShopItemManager> self = weak_from_this();
    auto request = std::make_shared<RequestMaterialExchange>(
        products_id,
        [self](const std::string&, const Wallet& returned) {
            if (auto manager = self.lock()) {
                // The wallet is stored before the success goes out, so a listener reacting to it
                // already reads the new balance.
                manager->setWallet(returned);
                manager->onCompletePurchaseSubject.OnNext(EXCHANGE_SUCCESS);
            }
        },
        [self](const MirovaWebApiException& e) {
            if (auto manager = self.lock()) manager->OnExchangeError(e);
        });
    // Nobody awaits this task; callers learn the outcome from onCompletePurchaseSubject alone.
    MirovaWebApi::SendRequestAsync(request).Forget();
}

void ShopItemManager::OnExchangeError(const MirovaWebApiException& exception) {
    onCompletePurchaseSubject.OnNext(exception.responseCode());
}

}  // namespace mirova
