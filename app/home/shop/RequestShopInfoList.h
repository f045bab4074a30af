#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/frame/api/IMirovaWebRequest.h"
#include "app/home/shop/ShopRecords.h"

namespace mirova {

// GET "storeItemList": the currency packs, the costumes and the user's wallet.
// Anonymous while no login id is stored.
class RequestShopInfoList : public IMirovaWebRequest {
public:
    using ResultAction = std::function<void(RequestShopInfoList&)>;
    using ErrorAction = std::function<void(const MirovaWebApiException&)>;

    RequestShopInfoList(ResultAction resultAction, ErrorAction errorAction);

    engine::net::HttpRequest GenerateWebRequest(const std::string& baseURL) override;
    // A reply that is not an object with all three lists is refused as a whole, so what was
    // stored before stays.
    void Response(long responseCode, const std::optional<std::string>& text) override;
    void Error(const MirovaWebApiException& exception) override;
    bool IsAnonymousRequest() const override;

    const std::string API = "storeItemList";

    std::vector<StoreItem> storeItems;
    std::vector<ExchangeItem> exchangeItems;
    Wallet wallet;

private:
    ResultAction resultAction;
    ErrorAction errorAction;
};

}  // namespace mirova
