#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace mirova::VellAccount {

// The version of the ID service's API, written into every endpoint path as "/v" + number.
enum class Version : int { V1 = 1 };

std::string_view ToString(Version version);

// The ID service's settings for one environment: where it is and how this app is registered
// there. The client secret is a secret: it is never logged or shown (ToString masks it).
struct AuthInfo {
    std::string providerUrl;  // without a trailing "/"
    std::string redirectUri;  // the app's sign-in return link
    std::string clientId;
    std::string clientSecret;
    std::string signoutRedirectUri;
    Version version = Version::V1;

    std::string BaseUrl() const;
    std::string TokenEndpoint() const;
    std::string JwksEndpoint() const;
    std::string UserInfoEndpoint() const;
    std::string SignoutEndpoint() const;
    // The sign-in page with PKCE (S256). Every value is percent-encoded, so a nonce in standard
    // Base64 ("+", "/", "=") reaches the service as it was made; scope words are joined with "+".
    std::string AuthorizationEndpoint(std::string_view state, std::string_view codeChallenge,
                                      const std::vector<std::string>& scope, std::string_view nonce) const;
    // For logs: the secret is masked.
    std::string ToString() const;

    // Reads the settings file's members (providerUrl, redirectUri, clientId, clientSecret,
    // signoutRedirectUri, version); a missing member keeps its default. Throws on a wrong type or
    // an unknown version.
    static AuthInfo FromJson(const nlohmann::json& j);
    // True when the settings can start a sign-in at all.
    bool IsComplete() const { return !providerUrl.empty() && !clientId.empty() && !redirectUri.empty(); }
};

}  // namespace mirova::VellAccount
