#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace sandbox {

// The shop's endpoints of the API:
//   GET  /api/storeItemList      the currency packs, the costumes (owned ones marked) and the wallet
//   POST /api/material/exchange  multipart "products_id": spends currency on one costume
// The catalogue is DATA/shop.json, read on each request; each user's wallet and costumes are kept in
// SQLite (ShopStore), in the database file's sibling "<db>-shop". See docs/sandbox.md.
class ShopRoutes {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    using Wrapper = std::function<Handler(Handler)>;
    // The caller's user row; nullopt once it has answered the refusal itself.
    using Authenticator =
        std::function<std::optional<std::int64_t>(const httplib::Request&, httplib::Response&)>;

    static constexpr std::uintmax_t kMaxCatalogueSize = 4 * 1024 * 1024;

    // Adds the routes to `server`; they keep what they need alive themselves.
    static void Install(httplib::Server& server, const std::string& database,
                        const std::filesystem::path& dataDir, const Wrapper& wrap,
                        const Authenticator& authenticate);
};

}  // namespace sandbox
