/*
 * Turns the JSON text of a token's header and payload into plain records, prints them as one line
 * of text, and tests a payload's claims against the clock and the client's settings. Both readers
 * parse the text into an object first and then copy it member by member through the shared detail
 * helpers. No signature is checked here, so a true Verify speaks only of expiry, audience and
 * issuer.
 */
#include "app/account/JsonWebToken.h"

#include <chrono>

#include "app/account/JsonRecord.h"

namespace mirova::VellAccount {

JsonWebToken::Header JsonWebToken::Header::FromJson(const std::string& text) {
    const auto j = detail::ParseObject(text, "token header");
    Header h;
    detail::ReadMember(j, "alg", h.alg);
    detail::ReadMember(j, "type", h.type);
    detail::ReadMember(j, "kid", h.kid);
    return h;
}

std::string JsonWebToken::Header::ToString() const {
    return "alg=" + alg + "; type=" + type + "; kid=" + kid;
}

std::uint32_t JsonWebToken::Payload::Now() {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(seconds.count());
}

// The issuer is compared with BaseUrl() here; VerifyProviderUrl is the separate test against
// providerUrl. With exp = 1000, a now of 999 is still fresh and a now of 1000 is expired.
bool JsonWebToken::Payload::Verify(const AuthInfo& info, std::uint32_t now) const {
    const bool fresh = !VerifyExpired(now);
    const bool client = VerifyClientId(info);
    const bool issuer = VerifyBaseUrl(info);
    return fresh && client && issuer;
}

JsonWebToken::Payload JsonWebToken::Payload::FromJson(const std::string& text) {
    auto j = detail::ParseObject(text, "token payload");
    // A one-element list is unwrapped before the reads below, so ["app"] is read as "app". An
    // empty list throws just as a longer one does.
    if (j.contains("aud") && j["aud"].is_array()) {
        if (j["aud"].size() != 1) throw std::runtime_error("member 'aud' names more than one audience");
        j["aud"] = nlohmann::json(j["aud"][0]);
    }
    Payload p;
    detail::ReadMember(j, "aud", p.aud);
    detail::ReadMember(j, "exp", p.exp);
    detail::ReadMember(j, "jti", p.jti);
    detail::ReadMember(j, "iat", p.iat);
    detail::ReadMember(j, "iss", p.iss);
    detail::ReadMember(j, "sub", p.sub);
    detail::ReadMember(j, "token_type", p.token_type);
    detail::ReadMember(j, "user_display_id", p.user_display_id);
    detail::ReadMember(j, "user_display_name", p.user_display_name);
    detail::ReadMember(j, "nonce", p.nonce);
    detail::ReadMember(j, "at_hash", p.at_hash);
    return p;
}

std::string JsonWebToken::Payload::ToString() const {
    return "aud=" + aud + "; exp=" + std::to_string(exp) + "; jti=" + jti + "; iat=" + std::to_string(iat) +
           "; iss=" + iss + "; sub=" + sub + "; token_type=" + token_type +
           "; user_display_id=" + user_display_id + "; user_display_name=" + user_display_name +
           "; nonce=" + nonce + "; at_hash=" + at_hash;
}

}  // namespace mirova::VellAccount
