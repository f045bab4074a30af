#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/frame/api/MirovaWebApiException.h"
#include "app/home/shop/PurchaseContextBase.h"
#include "app/home/shop/ShopRecords.h"
#include "engine/rx/Subject.h"
#include "engine/tasks/Task.h"

namespace mirova {

class RequestShopInfoList;

// The shop's data: the costumes, the currency packs, the user's wallet and the
// exchange under way. Lists and wallet are replaced as a whole by each reply
// the server sends; nothing here changes the wallet on its own. Main thread.
// Always held by a shared_ptr (ShopManager): a reply arriving after the manager
// is gone reaches nothing.
class ShopItemManager : public std::enable_shared_from_this<ShopItemManager> {
public:
    // The outcome of a confirmed exchange on onCompletePurchaseSubject.
    static constexpr std::int64_t EXCHANGE_SUCCESS = 200;

    ShopItemManager();

    // Requests the lists once; Active becomes true when a reply has been stored.
    engine::Task<> InitializeAsync();
    // Requests the lists again; a failure keeps what is stored.
    engine::Task<> UpdateStoreInfoRequest();
    void UpdateStoreInfo(RequestShopInfoList& request);

    // The costume with that id, or an empty item.
    ExchangeItem GetExchangeItem(int products_id) const;
    void PreparePurchaseContext(int products_id, std::string purchaseMessage);
    // The prepared exchange, or null.
    PurchaseExchangeItemContext* exchangeItemContext() const;

    // Sends the exchange; its outcome arrives on onCompletePurchaseSubject.
    void RequestExchange(int products_id);
    void OnExchangeError(const MirovaWebApiException& exception);
    void ErrorAction(const MirovaWebApiException&) {}

    const Wallet& wallet() const { return wallet_; }
    // Stores it and emits (previous total, new total).
    void setWallet(const Wallet& value);

    bool Active = false;
    std::vector<StoreItem> storeItems;
    std::vector<ExchangeItem> shopItems;
    engine::Subject<std::pair<int, int>> OnWalletUpdateSubject;
    std::map<std::string, std::size_t> storeItemKeyToStoreItemIndex;
    std::map<int, std::size_t> productIdToExchangeItemIndex;
    engine::Subject<std::int64_t> onCompletePurchaseSubject;
    std::shared_ptr<PurchaseContextBase> purchaseContext;

private:
    Wallet wallet_;
};

// The home graph's holder of the manager: a graph variable whose default value
// makes the manager, so it lives as long as the graph. Copies share it.
class ShopManager {
public:
    std::shared_ptr<ShopItemManager> shopManager = std::make_shared<ShopItemManager>();
};

// A list of holders, for graphs that keep several.
using StoreManagerList = std::vector<ShopManager>;

}  // namespace mirova
