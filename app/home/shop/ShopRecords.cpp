/*
 * Turns the server's JSON into the shop's records and its date texts into points in time. The
 * FromJson functions read through Member, where a missing or null value takes a default and a
 * wrong type throws for the caller to handle. StoreItemAttribute::Parse throws for neither and
 * leaves the affected field empty. Start times are parsed on demand and kept in the item.
 */
#include "app/home/shop/ShopRecords.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <regex>

namespace mirova {
namespace {

template <class T>
T Member(const nlohmann::json& j, const char* key, T fallback) {
    // Presence is tested first because operator[] on a const object must not be given a missing
    // key. A null price reads as 0, while a price of "120" in quotes throws.
    if (!j.contains(key) || j[key].is_null()) return fallback;
    return j[key].get<T>();
}

}  // namespace

StoreItem StoreItem::FromJson(const nlohmann::json& j) {
    StoreItem s;
    s.id = Member(j, "id", 0);
    s.key = Member<std::string>(j, "key", "");
    s.type = Member(j, "type", 0);
    s.thumbnail_asset_name = Member<std::string>(j, "thumbnail_asset_name", "");
    s.priority = Member(j, "priority", 0);
    s.payout_currency = Member(j, "payout_currency", 0);
    s.payout_free = Member(j, "payout_free", 0);
    s.attributes = Member<std::string>(j, "attributes", "");
    return s;
}

StoreItemAttribute StoreItemAttribute::Parse(const std::string& text) {
    StoreItemAttribute a;
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return a;
    if (j.contains("name") && j["name"].is_string()) a.name = j["name"].get<std::string>();
    if (j.contains("about") && j["about"].is_string()) a.about = j["about"].get<std::string>();
    return a;
}

std::optional<std::chrono::system_clock::time_point> ExchangeItem::ParseTime(const std::string& text) {
    // Built once, as constructing a regex is costly. Time and offset are optional groups:
    // "2024-1-5" matches and means midnight.
    static const std::regex kTime(
        R"(^\s*(\d{4})[-/](\d{1,2})[-/](\d{1,2})(?:[T ](\d{1,2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?\s*(Z|[+-]\d{2}:?\d{2})?\s*$)");
    std::smatch m;
    if (!std::regex_match(text, m, kTime)) return std::nullopt;
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    tm.tm_year = std::stoi(m[1]) - 1900;
    tm.tm_mon = std::stoi(m[2]) - 1;
    tm.tm_mday = std::stoi(m[3]);
    tm.tm_hour = m[4].matched ? std::stoi(m[4]) : 0;
    tm.tm_min = m[5].matched ? std::stoi(m[5]) : 0;
    tm.tm_sec = m[6].matched ? std::stoi(m[6]) : 0;
    if (tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 ||
        tm.tm_sec > 60) {
        return std::nullopt;
    }
    long offset = 0;
    if (m[7].matched && m[7].str() != "Z") {
        std::string z = m[7].str();
        z.erase(std::remove(z.begin(), z.end(), ':'), z.end());
        const int sign = z[0] == '-' ? -1 : 1;
        // With the colon removed, "+09:30" is "+0930" and gives 9 * 3600 + 30 * 60 = 34200
        // seconds. The sign covers hours and minutes alike.
        offset = sign * (std::stol(z.substr(1, 2)) * 3600 + std::stol(z.substr(3, 2)) * 60);
    }
    // timegm reads the fields as UTC whatever the device's zone. Subtracting the offset then gives
    // the true moment: 09:00 at +09:00 is 00:00 UTC.
    const std::time_t t = timegm(&tm) - offset;
    return std::chrono::system_clock::from_time_t(t);
}

std::chrono::system_clock::time_point ExchangeItem::startTime() const {
    // The first call settles the value, so a later change to start_at has no effect. The cache is
    // written inside a const method without a lock.
    if (!startTime_) startTime_ = ParseTime(start_at).value_or(std::chrono::system_clock::time_point{});
    return *startTime_;
}

const std::vector<std::string>& ExchangeItem::itemTags() const {
    if (!itemTags_) itemTags_.emplace();
    return *itemTags_;
}

ExchangeItem ExchangeItem::FromJson(const nlohmann::json& j) {
    ExchangeItem e;
    e.products_id = Member(j, "products_id", 0);
    e.name = Member<std::string>(j, "name", "");
    e.description = Member<std::string>(j, "description", "");
    e.thumbnail_asset_name = Member<std::string>(j, "thumbnail_asset_name", "");
    e.price = Member(j, "price", 0);
    e.purchased = Member(j, "purchased", false);
    e.start_at = Member<std::string>(j, "start_at", "");
    e.item_tags = Member<std::string>(j, "item_tags", "");
    return e;
}

Wallet Wallet::FromJson(const nlohmann::json& j) {
    return Wallet{Member(j, "paid", 0), Member(j, "free", 0)};
}

}  // namespace mirova
