/*
 * Reads and writes a list of keys and finds one by its kid.
 */
#include "app/account/JsonWebKeySet.h"

#include "app/account/JsonRecord.h"

namespace mirova::VellAccount {

// The first match wins. The pointer leads into keys, so it holds only while the set lives and the
// list is unchanged; IDToken::VerifySignature throws on nullptr.
const JsonWebKey* JsonWebKeySet::GetFromKid(std::string_view kid) const {
    for (const auto& key : keys) {
        if (key.kid == kid) return &key;
    }
    return nullptr;
}

JsonWebKeySet JsonWebKeySet::FromJson(const std::string& text) {
    const auto j = detail::ParseObject(text, "key set");
    JsonWebKeySet set;
    const auto it = j.find("keys");
    if (it == j.end() || it->is_null()) return set;
    if (!it->is_array()) throw std::runtime_error("key set: member 'keys' is not a list");
    // One malformed key throws and the whole set is lost.
    for (const auto& key : *it) set.keys.push_back(JsonWebKey::FromJson(key));
    return set;
}

std::string JsonWebKeySet::ToJson() const {
    nlohmann::ordered_json j;
    // Made before the loop so that an empty set is written as [] and not left out.
    j["keys"] = nlohmann::ordered_json::array();
    for (const auto& key : keys) j["keys"].push_back(key.ToJson());
    return j.dump();
}

}  // namespace mirova::VellAccount
