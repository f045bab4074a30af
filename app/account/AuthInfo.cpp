/*
 * Builds the ID service's addresses and reads its settings from JSON. The endpoint methods extend
 * BaseUrl, so provider address and version are joined in one place. FromJson strips trailing
 * slashes from the provider address because BaseUrl adds its own; an AuthInfo filled by hand has
 * to keep the same rule.
 */
#include "app/account/AuthInfo.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/net/HttpForm.h"

namespace mirova::VellAccount {
namespace {

constexpr const char* kMask = "********";

std::string Escape(std::string_view value) {
    return engine::net::UrlEncodedForm::Escape(value);
}

}  // namespace

std::string_view ToString(Version version) {
    switch (version) {
        case Version::V1:
            return "V1";
    }
    return "Unknown";
}

std::string AuthInfo::BaseUrl() const {
    return providerUrl + "/v" + std::to_string(static_cast<int>(version));
}

std::string AuthInfo::TokenEndpoint() const {
    return BaseUrl() + "/ep/token";
}

std::string AuthInfo::JwksEndpoint() const {
    return BaseUrl() + "/ep/jwks";
}

std::string AuthInfo::UserInfoEndpoint() const {
    return BaseUrl() + "/ep/userinfo";
}

std::string AuthInfo::SignoutEndpoint() const {
    return BaseUrl() + "/signout?redirect_uri=" + Escape(signoutRedirectUri);
}

std::string AuthInfo::AuthorizationEndpoint(std::string_view state, std::string_view codeChallenge,
                                            const std::vector<std::string>& scope,
                                            std::string_view nonce) const {
    // Words are escaped before the "+" goes in, so the "+" stays a separator: "openid" and "email"
    // give "openid+email". An empty list still writes "&scope=" with nothing after it.
    std::string scopeText;
    for (const auto& word : scope) {
        if (!scopeText.empty()) scopeText += '+';
        scopeText += Escape(word);
    }
    std::string url = BaseUrl() + "/ep/auth?";
    url += "response_type=code";
    url += "&client_id=" + Escape(clientId);
    url += "&redirect_uri=" + Escape(redirectUri);
    url += "&nonce=" + Escape(nonce);
    url += "&state=" + Escape(state);
    url += "&code_challenge_method=S256";
    url += "&code_challenge=" + Escape(codeChallenge);
    url += "&scope=" + scopeText;
    return url;
}

std::string AuthInfo::ToString() const {
    // The namespace is spelled out because a plain ToString would find this member, which takes no
    // argument.
    return "providerUrl=" + providerUrl + "; redirectUri=" + redirectUri + "; clientId=" + clientId +
           "; clientSecret=" + kMask + "; version=" + std::string(VellAccount::ToString(version));
}

AuthInfo AuthInfo::FromJson(const nlohmann::json& j) {
    // Without this test an array or a number would pass as settings with every member missing.
    if (!j.is_object()) throw std::runtime_error("account settings: not a JSON object");
    AuthInfo info;
    // The error names the member but not its value, so a mistyped secret stays out of the message.
    auto read = [&](const char* name, std::string& out) {
        if (!j.contains(name) || j[name].is_null()) return;
        if (!j[name].is_string())
            throw std::runtime_error(std::string("account settings: ") + name + " is not a text");
        out = j[name].get<std::string>();
    };
    read("providerUrl", info.providerUrl);
    read("redirectUri", info.redirectUri);
    read("clientId", info.clientId);
    read("clientSecret", info.clientSecret);
    read("signoutRedirectUri", info.signoutRedirectUri);
    while (!info.providerUrl.empty() && info.providerUrl.back() == '/') info.providerUrl.pop_back();
    if (j.contains("version") && !j["version"].is_null()) {
        const auto& v = j["version"];
        // The type tests come first, as get on the wrong type would throw the library's own
        // exception. The integer 1 and "V1" pass; "1" and 1.0 do not.
        if ((v.is_number_integer() && v.get<int>() == 1) || (v.is_string() && v.get<std::string>() == "V1")) {
            info.version = Version::V1;
        } else {
            throw std::runtime_error("account settings: unknown version");
        }
    }
    return info;
}

}  // namespace mirova::VellAccount
