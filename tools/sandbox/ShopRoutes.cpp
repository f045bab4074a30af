/*
 * Serves a sandbox shop over two HTTP routes, one listing the catalogue with the user's wallet and
 * one exchanging currency for a costume. Both handlers authenticate first, then read shop.json
 * afresh, so an edit to it shows on the next request without a restart. The catalogue supplies
 * items, prices and the initial wallet, while balances and ownership come from a ShopStore that
 * both handlers share. A malformed catalogue raises an exception that neither handler catches, so
 * it passes to the wrapper around them.
 */
#include "tools/sandbox/ShopRoutes.h"

#include <httplib.h>

#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/sandbox/ShopStore.h"

namespace sandbox {
namespace {

using json = nlohmann::json;

void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Message(httplib::Response& res, int status, const std::string& message) {
    Reply(res, status, json{{"message", message}});
}

struct Catalogue {
    // Both lists start as empty arrays, not null, so a key missing from shop.json still passes the
    // array check and reaches the client as [].
    json packs = json::array();
    json costumes = json::array();
    ShopStore::Wallet initial;
};

// DATA/shop.json, or an empty shop when there is none.
Catalogue ReadCatalogue(const std::filesystem::path& dataDir) {
    Catalogue c;
    if (dataDir.empty()) return c;
    const auto file = dataDir / "shop.json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return c;
    // On failure file_size returns the largest possible value and sets ec, so a file whose size
    // cannot be read is refused here as well.
    if (std::filesystem::file_size(file, ec) > ShopRoutes::kMaxCatalogueSize || ec) {
        throw std::runtime_error("shop.json is too large");
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const json j = json::parse(text.str());
    if (j.contains("store_item_list")) c.packs = j.at("store_item_list");
    if (j.contains("item_list")) c.costumes = j.at("item_list");
    if (!c.packs.is_array() || !c.costumes.is_array())
        throw std::runtime_error("shop.json lists must be arrays");
    if (j.contains("initial_wallet")) {
        // The int64 default also fixes the type value() returns; a wallet giving only "paid": 500
        // yields 500 paid and 0 free.
        c.initial.paid = j["initial_wallet"].value("paid", std::int64_t{0});
        c.initial.free = j["initial_wallet"].value("free", std::int64_t{0});
        if (c.initial.paid < 0 || c.initial.free < 0)
            throw std::runtime_error("shop.json wallet is negative");
    }
    return c;
}

// A decimal id of at most nine digits.
std::optional<std::int64_t> ProductId(const httplib::Request& req) {
    std::string text;
    // A multipart field takes precedence over a query or URL-encoded parameter of the same name.
    if (req.has_file("products_id")) {
        text = req.get_file_value("products_id").content;
    } else if (req.has_param("products_id")) {
        text = req.get_param_value("products_id");
    } else {
        return std::nullopt;
    }
    // Nine digits cap the id at 999999999, so stoll below cannot overflow. A catalogue entry with
    // a longer id can be listed but not exchanged.
    if (text.empty() || text.size() > 9) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoll(text);
}

}  // namespace

// The handlers hold the store through a shared_ptr, which keeps it alive after this function
// returns. A database named "dev.db" gives the shop "dev.db-shop".
void ShopRoutes::Install(httplib::Server& server, const std::string& database,
                         const std::filesystem::path& dataDir, const Wrapper& wrap,
                         const Authenticator& authenticate) {
    // A file of its own beside the users' database: the user store's connection does not wait for a
    // lock, so a shop transaction on the same file would make its reads fail meanwhile.
    auto store = std::make_shared<ShopStore>(database == ":memory:" ? database : database + "-shop");

    server.Get("/api/storeItemList",
               wrap([store, dataDir, authenticate](const httplib::Request& req, httplib::Response& res) {
                   const auto user = authenticate(req, res);
                   // Nothing is written here, so the reply to an unauthenticated request is
                   // whatever authenticate left in res.
                   if (!user) return;
                   const Catalogue c = ReadCatalogue(dataDir);
                   const auto wallet = store->WalletOf(*user, c.initial);
                   const auto owned = store->Owned(*user);
                   json costumes = json::array();
                   // Each entry is copied because the catalogue is const; any "purchased" value in
                   // the file is overwritten with this user's ownership.
                   for (json item : c.costumes) {
                       item["purchased"] = owned.count(item.value("products_id", std::int64_t{-1})) > 0;
                       costumes.push_back(std::move(item));
                   }
                   Reply(res, 200,
                         {{"message", "ok"},
                          {"store_item_list", c.packs},
                          {"item_list", costumes},
                          {"user_wallet", {{"paid", wallet.paid}, {"free", wallet.free}}}});
               }));

    server.Post("/api/material/exchange",
                wrap([store, dataDir, authenticate](const httplib::Request& req, httplib::Response& res) {
                    const auto user = authenticate(req, res);
                    if (!user) return;
                    const auto productId = ProductId(req);
                    if (!productId) return Message(res, 400, "products_id must be a number");
                    const Catalogue c = ReadCatalogue(dataDir);
                    const json* item = nullptr;
                    for (const auto& entry : c.costumes) {
                        // ProductId never returns a negative number, so the -1 default keeps
                        // entries without an id from matching. With duplicate ids the first entry
                        // sets the price.
                        if (entry.value("products_id", std::int64_t{-1}) == *productId) {
                            item = &entry;
                            break;
                        }
                    }
                    if (!item) return Message(res, 404, "no such product");
                    // The price comes from the catalogue, never from the request; an entry without
                    // one costs 0.
                    const std::int64_t price = item->value("price", std::int64_t{0});
                    ShopStore::Wallet after;
                    // Only the Exchanged case leaves the switch, so the success reply below is the
                    // sole reader of the balances in after.
                    switch (store->Exchange(*user, *productId, price, c.initial, after)) {
                        case ShopStore::Outcome::AlreadyOwned:
                            return Message(res, 409, "the costume is already owned");
                        case ShopStore::Outcome::ShortBalance:
                            return Message(res, 416, "too little currency");
                        case ShopStore::Outcome::Exchanged:
                            break;
                    }
                    // The wallet goes back as decimal text, the way the API sends it.
                    Reply(res, 200,
                          {{"message", "ok"},
                           {"current_paid", std::to_string(after.paid)},
                           {"current_free", std::to_string(after.free)}});
                }));
}

}  // namespace sandbox
