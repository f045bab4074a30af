#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace sandbox {

// The one client the stand-in ID service knows: the app.
struct IdpClient {
    std::string clientId = "mirova-sandbox";
    // Empty: a public client (PKCE alone proves the caller); otherwise the token endpoint wants it.
    std::string clientSecret;
    std::string redirectUri = "mirova://account/v1/auth/callback";
    std::string signoutRedirectUri = "mirova://account/v1/signout/callback";
};

// The user the sign-in page signs in (there is no login form: the sandbox plays the user).
struct IdpUser {
    std::string sub = "sandbox-user-1";
    std::string displayId = "sandbox_1";
    std::string name = "サンドボックス ユーザー";
    std::string birthdate = "2000-01-01";
    std::string gender = "0";
    std::string introduce;
};

struct IdpOptions {
    std::string basePath = "/idp";  // the provider URL is the sandbox's base URL + this
    IdpClient client;
    IdpUser user;
    std::chrono::seconds idTokenLifetime{3600};
    std::chrono::seconds accessTokenLifetime{3600};
    std::chrono::seconds codeLifetime{60};
};

// A stand-in for the external ID service, speaking OpenID Connect (authorization code with PKCE
// S256, refresh, RS256 ID tokens, a key set, userinfo and sign-out) under basePath + "/v1". Its
// RSA key is made when it starts and lives only in memory. Codes and tokens are kept only as
// SHA-256 digests. Thread-safe. See docs/sandbox.md.
class IdentityProvider {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    using Wrapper = std::function<Handler(Handler)>;

    explicit IdentityProvider(IdpOptions options);
    ~IdentityProvider();
    IdentityProvider(const IdentityProvider&) = delete;
    IdentityProvider& operator=(const IdentityProvider&) = delete;

    // Adds the routes; every handler goes through `wrap` (recording, faults).
    void Install(httplib::Server& server, const Wrapper& wrap);
    // The issuer: the provider URL ("http://127.0.0.1:PORT/idp"), known once the port is.
    void SetIssuer(std::string issuer);
    std::string Issuer() const;
    const IdpClient& Client() const { return options_.client; }
    std::string KeyId() const;
    // {"keys":[{"kid","kty","alg","use","e","n"}]}
    std::string JwksJson() const;

    // Tests: who signs in next, and how long new ID tokens live (negative: already expired).
    void SetUser(IdpUser user);
    void SetIdTokenLifetime(std::chrono::seconds lifetime);

    // Checks an ID token against this service: RS256 with its own key, its issuer, this client as
    // the audience, not expired. The subject, or nullopt with the reason in *why.
    std::optional<std::string> VerifyIdToken(const std::string& jwt, std::string* why) const;

    // A signed ID token with these claims (tests that need one the service did not issue the
    // normal way).
    std::string SignToken(const std::string& headerJson, const std::string& payloadJson) const;

private:
    struct Impl;
    IdpOptions options_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sandbox
