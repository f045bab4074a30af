/*
 * Copies one key between JSON and a record of texts; n and e stay encoded until
 * IDToken::VerifySignature decodes them.
 */
#include "app/account/JsonWebKey.h"

#include "app/account/JsonRecord.h"

namespace mirova::VellAccount {

JsonWebKey JsonWebKey::FromJson(const nlohmann::json& j) {
    // ReadMember finds nothing in a value that is not an object, so without this test such an
    // entry would become a key with empty members.
    if (!j.is_object()) throw std::runtime_error("key: not a JSON object");
    JsonWebKey k;
    detail::ReadMember(j, "kid", k.kid);
    detail::ReadMember(j, "kty", k.kty);
    detail::ReadMember(j, "alg", k.alg);
    detail::ReadMember(j, "use", k.use);
    detail::ReadMember(j, "e", k.e);
    detail::ReadMember(j, "n", k.n);
    return k;
}

nlohmann::ordered_json JsonWebKey::ToJson() const {
    nlohmann::ordered_json j;
    j["kid"] = kid;
    j["kty"] = kty;
    j["alg"] = alg;
    j["use"] = use;
    j["e"] = e;
    j["n"] = n;
    return j;
}

std::string JsonWebKey::ToString() const {
    return "kid=" + kid + "; kty=" + kty + "; alg=" + alg + "; use=" + use + "; e=" + e + "; n=" + n;
}

}  // namespace mirova::VellAccount
