/*
 * Converts the token endpoint's reply to a record and back, with the same member names both ways,
 * and checks an access token against the hash given for it.
 */
#include "app/account/AuthToken.h"

#include <nlohmann/json.hpp>

#include "app/account/AuthCode.h"
#include "app/account/JsonRecord.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Hasher.h"

namespace mirova::VellAccount {

AuthToken AuthToken::FromJson(const std::string& text) {
    const auto j = detail::ParseObject(text, "token");
    AuthToken t;
    detail::ReadMember(j, "access_token", t.access_token);
    detail::ReadMember(j, "token_type", t.token_type);
    detail::ReadMember(j, "expires_in", t.expires_in);
    detail::ReadMember(j, "refresh_token", t.refresh_token);
    detail::ReadMember(j, "scope", t.scope);
    detail::ReadMember(j, "id_token", t.id_token);
    return t;
}

std::string AuthToken::ToJson() const {
    // ordered_json keeps the order of insertion; plain json would sort the members by name.
    nlohmann::ordered_json j;
    j["access_token"] = access_token;
    j["token_type"] = token_type;
    j["expires_in"] = expires_in;
    j["refresh_token"] = refresh_token;
    j["scope"] = scope;
    j["id_token"] = id_token;
    return j.dump();
}

bool AuthToken::VerifyAtHash(std::string_view atHash) const {
    const auto digest = engine::crypto::Sha256(engine::crypto::AsBytes(access_token));
    // Half of the 32-byte digest is 16 bytes: 24 Base64 characters ending in "==", 22 once the
    // padding is gone. The view points into digest, so digest must outlive it.
    const engine::crypto::ByteView left(digest.data(), digest.size() / 2);
    return AuthCode::Base64UrlEncode(engine::crypto::Base64Encode(left)) == atHash;
}

std::string AuthToken::ToString() const {
    return "access_token=********; token_type=" + token_type + "; expires_in=" + std::to_string(expires_in) +
           "; refresh_token=********; id_token=********";
}

}  // namespace mirova::VellAccount
