#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mirova {

// A currency pack as the server lists it. `attributes` is JSON text of its own
// (StoreItemAttribute).
struct StoreItem {
    int id = 0;
    std::string key;
    int type = 0;
    std::string thumbnail_asset_name;
    int priority = 0;
    int payout_currency = 0;
    int payout_free = 0;
    std::string attributes;

    // Throws nlohmann::json::exception for a member of the wrong type.
    static StoreItem FromJson(const nlohmann::json& j);
};

// A pack's display name and description; either may be absent.
struct StoreItemAttribute {
    std::string name;
    std::string about;

    // Text that is not a JSON object gives empty values.
    static StoreItemAttribute Parse(const std::string& text);
};

// A costume that can be exchanged for the in-app currency.
class ExchangeItem {
public:
    int products_id = 0;
    std::string name;
    std::string description;
    std::string thumbnail_asset_name;
    int price = 0;
    bool purchased = false;
    std::string start_at;
    std::string item_tags;
    // The item's place in the server's list (set when the lists are stored).
    int orderId = 0;

    // Parsed from start_at the first time it is asked for, then kept. A text
    // that is no date reads as the earliest time, so such items sort last.
    std::chrono::system_clock::time_point startTime() const;
    // Empty; item_tags is not parsed.
    const std::vector<std::string>& itemTags() const;

    // "YYYY-MM-DD", "YYYY-MM-DD hh:mm[:ss]" or with "T"; a trailing "Z" or
    // "+hh:mm" offset is honoured, otherwise UTC. nullopt when unreadable.
    static std::optional<std::chrono::system_clock::time_point> ParseTime(const std::string& text);

    static ExchangeItem FromJson(const nlohmann::json& j);

private:
    mutable std::optional<std::chrono::system_clock::time_point> startTime_;
    mutable std::optional<std::vector<std::string>> itemTags_;
};

// The user's currency: bought (paid) and given (free).
struct Wallet {
    int paid = 0;
    int free = 0;
    int total() const { return paid + free; }

    static Wallet FromJson(const nlohmann::json& j);
};

}  // namespace mirova
