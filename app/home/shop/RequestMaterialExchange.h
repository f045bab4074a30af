#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/frame/api/IMirovaWebRequest.h"
#include "app/home/shop/ShopRecords.h"

namespace mirova {

// POST "material/exchange": spends the in-app currency on one costume. The
// reply carries the wallet after the exchange. Anonymous while no login id is
// stored.
class RequestMaterialExchange : public IMirovaWebRequest {
public:
    using ResultAction = std::function<void(const std::string& productsId, const Wallet& wallet)>;
    using ErrorAction = std::function<void(const MirovaWebApiException&)>;

    // The app's own code for a success reply it cannot read: never taken for a success.
    static constexpr std::int64_t UNREADABLE_REPLY = 999;

    RequestMaterialExchange(int products_id, ResultAction resultAction, ErrorAction errorAction);

    engine::net::HttpRequest GenerateWebRequest(const std::string& baseURL) override;
    void Response(long responseCode, const std::optional<std::string>& text) override;
    // A success status whose reply could not be read arrives here too; it is handed on with
    // UNREADABLE_REPLY so that no caller mistakes it for a confirmed exchange.
    void Error(const MirovaWebApiException& exception) override;
    bool IsAnonymousRequest() const override;

    const std::string API = "material/exchange";
    const std::string products_id;

    // An int member, or a string holding only a decimal int.
    static int ReadInt(const nlohmann::json& object, const char* key);

private:
    ResultAction resultAction;
    ErrorAction errorAction;
};

}  // namespace mirova
