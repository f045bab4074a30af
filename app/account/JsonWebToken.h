#pragma once

#include <cstdint>
#include <string>

#include "app/account/AuthInfo.h"

namespace mirova::VellAccount {

// The records inside an ID token.
struct JsonWebToken {
    struct Header {
        std::string alg;
        std::string type;  // a header that only carries the standard "typ" leaves this empty
        std::string kid;

        static Header FromJson(const std::string& text);
        std::string ToString() const;
    };

    struct Payload {
        std::string aud;
        std::uint32_t exp = 0;  // seconds since 1970-01-01 UTC
        std::string jti;
        std::uint32_t iat = 0;
        std::string iss;
        std::string sub;
        std::string token_type;
        std::string user_display_id;
        std::string user_display_name;
        std::string nonce;
        std::string at_hash;

        // The current UTC time in whole seconds, as the checks compare it.
        static std::uint32_t Now();

        // True when the token has expired (now >= exp).
        bool VerifyExpired(std::uint32_t now = Now()) const { return now >= exp; }
        bool VerifyClientId(const AuthInfo& info) const { return aud == info.clientId; }
        bool VerifyBaseUrl(const AuthInfo& info) const { return iss == info.BaseUrl(); }
        bool VerifyProviderUrl(const AuthInfo& info) const { return iss == info.providerUrl; }
        // Not expired, for this client, from the service's base URL.
        bool Verify(const AuthInfo& info, std::uint32_t now = Now()) const;

        // "aud" may also be a list of one text (RFC 7519 allows both).
        static Payload FromJson(const std::string& text);
        std::string ToString() const;
    };
};

}  // namespace mirova::VellAccount
