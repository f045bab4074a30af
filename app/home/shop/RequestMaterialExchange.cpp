/*
 * Builds the POST that exchanges currency for one costume and turns its outcome into a call of one
 * of two callbacks. Response reads the wallet through ReadInt, which throws ApiReply::Error for a
 * value it cannot accept, so the result action runs only with a complete wallet. Error hands
 * failures to the error action and changes the code first when the status itself looked like a
 * success.
 */
#include "app/home/shop/RequestMaterialExchange.h"

#include <charconv>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "app/frame/api/ApiReply.h"
#include "app/frame/api/MirovaWebApi.h"
#include "engine/net/HttpRequest.h"

namespace mirova {

RequestMaterialExchange::RequestMaterialExchange(int products_id, ResultAction resultAction,
                                                 ErrorAction errorAction)
    : products_id(std::to_string(products_id)),
      resultAction(std::move(resultAction)),
      errorAction(std::move(errorAction)) {}

engine::net::HttpRequest RequestMaterialExchange::GenerateWebRequest(const std::string& baseURL) {
    engine::net::MultipartForm form;
    form.AddField("products_id", products_id);
    return engine::net::HttpRequest::Post(MirovaWebApi::JoinUrl(baseURL, API), std::move(form));
}

int RequestMaterialExchange::ReadInt(const nlohmann::json& object, const char* key) {
    if (!object.contains(key)) throw ApiReply::Error(std::string("the reply has no \"") + key + "\"");
    const auto& v = object[key];
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        // Checked in 64 bits before narrowing: 2147483648 throws here instead of becoming some
        // other int.
        if (n < INT32_MIN || n > INT32_MAX)
            throw ApiReply::Error(std::string("\"") + key + "\" is out of range");
        return static_cast<int>(n);
    }
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        int n = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // The whole string has to be consumed: "120" gives 120, while "12.5" stops at the dot and
        // falls through to the throw, as does a number too large for int.
        if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return n;
    }
    throw ApiReply::Error(std::string("\"") + key + "\" is not an integer");
}

void RequestMaterialExchange::Response(long, const std::optional<std::string>& text) {
    const auto body = ApiReply::ParseObject(text);
    const Wallet wallet{ReadInt(body, "current_paid"), ReadInt(body, "current_free")};
    if (wallet.paid < 0 || wallet.free < 0) throw ApiReply::Error("the reply's wallet is negative");
    ApiReply::Invoke("exchange's result action", resultAction, products_id, wallet);
}

void RequestMaterialExchange::Error(const MirovaWebApiException& exception) {
    if (exception.responseCode() >= 200 && exception.responseCode() <= 399) {
        // Only the code is replaced; the text is kept. A 200 passed on unchanged would equal
        // ShopItemManager::EXCHANGE_SUCCESS when OnExchangeError publishes it.
        const MirovaWebApiException unreadable(UNREADABLE_REPLY, exception.what());
        ApiReply::Invoke("exchange's error action", errorAction, unreadable);
        return;
    }
    ApiReply::Invoke("exchange's error action", errorAction, exception);
}

bool RequestMaterialExchange::IsAnonymousRequest() const {
    return !MirovaWebApi::IsLogin();
}

}  // namespace mirova
