/*
 * Fetches the shop's lists and wallet with a GET and accepts the reply only as a whole. Response
 * checks the outer shape first, then converts each record, and throws ApiReply::Error at the first
 * step that fails. The result action receives this request object itself and reads the lists from
 * its members, so it runs last.
 */
#include "app/home/shop/RequestShopInfoList.h"

#include <nlohmann/json.hpp>

#include "app/frame/api/ApiReply.h"
#include "app/frame/api/MirovaWebApi.h"

namespace mirova {

RequestShopInfoList::RequestShopInfoList(ResultAction resultAction, ErrorAction errorAction)
    : resultAction(std::move(resultAction)), errorAction(std::move(errorAction)) {}

engine::net::HttpRequest RequestShopInfoList::GenerateWebRequest(const std::string& baseURL) {
    return engine::net::HttpRequest::Get(MirovaWebApi::JoinUrl(baseURL, API));
}

void RequestShopInfoList::Response(long, const std::optional<std::string>& text) {
    // Exceptions are switched off here: malformed text yields a discarded value, which is not an
    // object and so ends in the throw below.
    const auto body = nlohmann::json::parse(text.value_or(""), nullptr, false);
    if (!body.is_object()) {
        // The client logs this text; the body itself stays out of the log, like every reply body.
        throw ApiReply::Error("Json Parse Error.\n<<ReceiveText>>\n(" +
                              std::to_string(text ? text->size() : 0) + " bytes)");
    }
    for (const char* key : {"store_item_list", "item_list"}) {
        if (!body.contains(key) || !body[key].is_array()) {
            throw ApiReply::Error(std::string("the reply has no array \"") + key + "\"");
        }
    }
    if (!body.contains("user_wallet") || !body["user_wallet"].is_object()) {
        throw ApiReply::Error("the reply has no object \"user_wallet\"");
    }
    // Records are collected in locals and moved to the members once all have been read, so a bad
    // third costume cannot leave a half-filled list behind.
    std::vector<StoreItem> packs;
    std::vector<ExchangeItem> costumes;
    Wallet readWallet;
    try {
        for (const auto& j : body["store_item_list"]) packs.push_back(StoreItem::FromJson(j));
        for (const auto& j : body["item_list"]) costumes.push_back(ExchangeItem::FromJson(j));
        readWallet = Wallet::FromJson(body["user_wallet"]);
    } catch (const nlohmann::json::exception& e) {
        // FromJson throws the JSON library's own exception for a member of the wrong type; it is
        // turned into ApiReply::Error, the type the other checks use.
        throw ApiReply::Error(std::string("the shop lists are unreadable: ") + e.what());
    }
    storeItems = std::move(packs);
    exchangeItems = std::move(costumes);
    wallet = readWallet;
    ApiReply::Invoke("shop list's result action", resultAction, *this);
}

void RequestShopInfoList::Error(const MirovaWebApiException& exception) {
    ApiReply::Invoke("shop list's error action", errorAction, exception);
}

bool RequestShopInfoList::IsAnonymousRequest() const {
    return !MirovaWebApi::IsLogin();
}

}  // namespace mirova
