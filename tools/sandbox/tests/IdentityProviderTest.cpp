/*
 * Signs in to the sandbox's identity provider over real HTTP on the loopback address and checks
 * what comes back. SetUp starts a server and a client for each test, and a test that needs other
 * options calls Start again to replace both. A sign-in runs in a fixed order: AuthQuery builds the
 * request, Authorize returns the decoded query of the redirect, and Exchange trades the code in it
 * for tokens. Client id and return address are read from the running server, so requests match its
 * registration. The last test carries the issued tokens on to the account link of the API.
 */
#include "tools/sandbox/IdentityProvider.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Hasher.h"
#include "engine/crypto/RsaPublicKey.h"
#include "tools/sandbox/SandboxServer.h"
#include "tools/sandbox/tests/SandboxTestSupport.h"

namespace sandbox {
namespace {

using nlohmann::json;
using testsupport::ApiHeaders;

// The two values are a pair: the challenge is the unpadded Base64url form of the verifier's
// SHA-256, so changing one without the other makes each code exchange fail.
constexpr const char* kVerifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
constexpr const char* kChallenge = "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM";  // RFC 7636, appendix B

// Percent-encodes a query value. Without it the '+' in the nonce "n+/=1" would be read as a space
// by the server; escaped it travels as "n%2B%2F%3D1". The function comes from the library's detail
// namespace, so an upgrade of httplib may change it.
std::string Escape(const std::string& s) {
    return httplib::detail::encode_query_param(s);
}

// Decodes one dot-separated segment of a token: 0 is the header, 1 the claims. For "h.p.s" and
// index 1 the loop moves start to 2, end is 3, and "p" is cut out. The token needs at least index
// dots, because npos + 1 wraps to 0 and would select the first segment.
json Part(const std::string& jwt, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) start = jwt.find('.', start) + 1;
    const auto end = jwt.find('.', start);
    const auto bytes = engine::crypto::Base64UrlDecode(jwt.substr(start, end - start));
    return json::parse(std::string(bytes.begin(), bytes.end()));
}

class IdentityProviderTest : public ::testing::Test {
protected:
    void SetUp() override { Start({}); }

    // Replaces both the server and the client, so a reference taken from the earlier server must
    // not be used afterwards. The old server is destroyed before the new one is made.
    void Start(IdpOptions idp, bool check = true) {
        server.reset();
        SandboxOptions options;
        options.logRequests = false;
        options.idp = std::move(idp);
        // On by default here because the account link test expects bad tokens to be refused.
        // SandboxServerTest leaves the option at its default and links with a token that is no
        // real JWT.
        options.checkLinkedIdTokens = check;
        server = std::make_unique<SandboxServer>(options);
        server->Start();
        // Built after Start, since the port is asked from the running server.
        http = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
    }

    // The defaults make a valid request, so a test can spoil one parameter and leave the rest
    // good. The challenge and the method go in unescaped and must therefore consist of URL-safe
    // characters.
    std::string AuthQuery(const std::string& state = "st-1", const std::string& nonce = "n+/=1",
                          const std::string& challenge = kChallenge, const std::string& method = "S256",
                          const std::string& scope = "openid profile") {
        const auto& c = server->Idp().Client();
        return "/idp/v1/ep/auth?response_type=code&client_id=" + Escape(c.clientId) +
               "&redirect_uri=" + Escape(c.redirectUri) + "&nonce=" + Escape(nonce) +
               "&state=" + Escape(state) + "&code_challenge_method=" + method +
               "&code_challenge=" + challenge + "&scope=" + Escape(scope);
    }

    // Signs in through the authorization endpoint; returns the redirect's query.
    httplib::Params Authorize(const std::string& query, std::string* cookie = nullptr) {
        // The cookie works in both directions: a non-empty value is sent along, and a cookie set
        // by the answer replaces it. Passing the same string again continues that browser session.
        httplib::Headers headers;
        if (cookie && !cookie->empty()) headers.emplace("Cookie", *cookie);
        // The client does not follow redirects unless told to, so the 302 itself arrives here and
        // its Location can be read.
        auto res = http->Get(query, headers);
        EXPECT_TRUE(res);
        // An ASSERT macro returns void and cannot be used in a function with a result, hence the
        // EXPECT followed by an explicit return.
        if (!res) return {};
        EXPECT_EQ(res->status, 302);
        if (cookie && res->has_header("Set-Cookie")) {
            // Keeps the name=value pair and drops the attributes: "a=b; Path=/" becomes "a=b", the
            // form a Cookie header takes.
            const std::string set = res->get_header_value("Set-Cookie");
            *cookie = set.substr(0, set.find(';'));
        }
        const std::string location = res->get_header_value("Location");
        // rfind with position 0 can match at the start alone, which makes it a prefix test. The
        // '?' in the prefix stops a longer address from passing.
        EXPECT_EQ(location.rfind(server->Idp().Client().redirectUri + "?", 0), 0u) << location;
        httplib::Params params;
        // Parsing also undoes the percent-encoding, so callers compare the state and the code with
        // plain text.
        httplib::detail::parse_query_text(location.substr(location.find('?') + 1), params);
        return params;
    }

    httplib::Result Token(httplib::Params form) { return http->Post("/idp/v1/ep/token", form); }

    // Sends the fields of a public client, with an empty secret, and the return address used in
    // the authorization request. The verifier can be replaced to test the binding of the code.
    httplib::Result Exchange(const std::string& code, const std::string& verifier = kVerifier) {
        const auto& c = server->Idp().Client();
        return Token({{"grant_type", "authorization_code"},
                      {"code", code},
                      {"client_id", c.clientId},
                      {"client_secret", ""},
                      {"code_challenge_method", "S256"},
                      {"code_verifier", verifier},
                      {"redirect_uri", c.redirectUri}});
    }

    // Runs the whole sign-in with the default query and returns the token answer. Its ID token
    // therefore carries the nonce "n+/=1", which the refresh test relies on.
    json SignIn(std::string* cookie = nullptr) {
        auto params = Authorize(AuthQuery(), cookie);
        auto res = Exchange(params.find("code")->second);
        EXPECT_TRUE(res && res->status == 200);
        return res ? json::parse(res->body) : json();
    }

    int UserInfoStatus(const std::string& accessToken) {
        auto res = http->Get("/idp/v1/ep/userinfo", {{"Authorization", "Bearer " + accessToken}});
        // -1 stands for no answer at all, so a lost connection shows up as a status mismatch
        // instead of a read through an empty result.
        return res ? res->status : -1;
    }

    std::unique_ptr<SandboxServer> server;
    std::unique_ptr<httplib::Client> http;
};

// Follows one code through the whole flow, then checks the ID token against the published key, its
// claims against the request, and the access token against the profile endpoint.
TEST_F(IdentityProviderTest, CodeFlowWithPkceGivesSignedTokensAndTheProfile) {
    auto params = Authorize(AuthQuery());
    EXPECT_EQ(params.find("state")->second, "st-1");
    const std::string code = params.find("code")->second;
    // 43 characters is the unpadded Base64url length of 32 bytes: 256 bits at 6 bits a character,
    // rounded up.
    EXPECT_GE(code.size(), 43u);

    auto res = Exchange(code);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
    const json token = json::parse(res->body);
    EXPECT_EQ(token["token_type"], "Bearer");
    EXPECT_EQ(token["scope"], "openid profile");
    const std::string jwt = token["id_token"];

    // The signature verifies with the published key set, by our RS256 check.
    auto jwks = http->Get("/idp/v1/ep/jwks");
    ASSERT_TRUE(jwks && jwks->status == 200);
    const json key = json::parse(jwks->body)["keys"][0];
    EXPECT_EQ(key["kty"], "RSA");
    EXPECT_EQ(key["alg"], "RS256");
    const auto publicKey =
        engine::crypto::RsaPublicKey::FromJwk(key["n"].get<std::string>(), key["e"].get<std::string>());
    EXPECT_EQ(publicKey.Bits(), 2048);
    const auto lastDot = jwt.rfind('.');
    // The signature covers the encoded text "header.claims" exactly as sent, not the decoded JSON.
    // That is why the token is cut at its last dot and the left part is passed on unchanged.
    EXPECT_TRUE(publicKey.VerifySha256(engine::crypto::AsBytes(jwt.substr(0, lastDot)),
                                       engine::crypto::Base64UrlDecode(jwt.substr(lastDot + 1))));

    const json header = Part(jwt, 0), claims = Part(jwt, 1);
    EXPECT_EQ(header["alg"], "RS256");
    EXPECT_EQ(header["kid"], key["kid"]);
    EXPECT_EQ(claims["iss"], server->ProviderUrl());
    EXPECT_EQ(claims["aud"], server->Idp().Client().clientId);
    EXPECT_EQ(claims["sub"], "sandbox-user-1");
    EXPECT_EQ(claims["nonce"], "n+/=1") << "the nonce comes back exactly as it was sent";
    EXPECT_GT(claims["exp"].get<long>(), claims["iat"].get<long>());
    // at_hash ties the ID token to the access token: SHA-256 of the access token's text, the first
    // 16 of the 32 bytes, then Base64url.
    const auto digest =
        engine::crypto::Sha256(engine::crypto::AsBytes(token["access_token"].get<std::string>()));
    EXPECT_EQ(claims["at_hash"],
              engine::crypto::Base64UrlEncode(engine::crypto::ByteView(digest.data(), 16)));
    EXPECT_TRUE(server->Idp().VerifyIdToken(jwt, nullptr));

    auto info = http->Get("/idp/v1/ep/userinfo",
                          {{"Authorization", "Bearer " + token["access_token"].get<std::string>()}});
    ASSERT_TRUE(info);
    ASSERT_EQ(info->status, 200);
    EXPECT_EQ(json::parse(info->body)["sub"], "sandbox-user-1");
    EXPECT_EQ(UserInfoStatus("not-a-token"), 401);

    auto discovery = http->Get("/idp/.well-known/openid-configuration");
    ASSERT_TRUE(discovery && discovery->status == 200);
    // OpenID Connect requires the issuer in the discovery document to equal the iss claim exactly,
    // so both are compared with the same provider URL.
    EXPECT_EQ(json::parse(discovery->body)["issuer"], server->ProviderUrl());
}

// Covers two kinds of refusal. While the client or return address is unknown, the error stays on
// the page; once both are known, the error goes back to the client in the redirect.
TEST_F(IdentityProviderTest, TheSignInPageRefusesBadRequests) {
    const auto& c = server->Idp().Client();
    // Unknown client or return address: an error page, never a redirect.
    for (const std::string& query : {"/idp/v1/ep/auth?response_type=code&client_id=other&redirect_uri=" +
                                         Escape(c.redirectUri) + "&state=s",
                                     "/idp/v1/ep/auth?response_type=code&client_id=" + c.clientId +
                                         "&redirect_uri=" + Escape("https://evil.example/cb") + "&state=s"}) {
        auto res = http->Get(query);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << query;
        EXPECT_FALSE(res->has_header("Location"));
    }
    struct Case {
        std::string query, error;
    };
    // Each row spoils one thing: an empty state, the "plain" challenge method, a challenge of 5
    // characters where 43 is the minimum, and a scope without "openid".
    const Case cases[] = {
        {AuthQuery(""), "invalid_request"},
        {AuthQuery("s", "n", kChallenge, "plain"), "invalid_request"},
        {AuthQuery("s", "n", "short"), "invalid_request"},
        {AuthQuery("s", "n", kChallenge, "S256", "profile"), "invalid_scope"},
    };
    for (const auto& test : cases) {
        // Authorize itself expects a 302 to the registered address, so each row also checks that
        // the error is delivered there.
        const auto params = Authorize(test.query);
        EXPECT_EQ(params.count("code"), 0u) << test.query;
        ASSERT_EQ(params.count("error"), 1u) << test.query;
        EXPECT_EQ(params.find("error")->second, test.error);
    }
}

TEST_F(IdentityProviderTest, CodesAreBoundToTheVerifierAndUsedOnce) {
    auto params = Authorize(AuthQuery());
    const std::string code = params.find("code")->second;
    // 43 letters have the length and alphabet of a proper verifier, so the refusal comes from the
    // hash not matching rather than from the format.
    auto wrong = Exchange(code, std::string(43, 'A'));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 400);
    EXPECT_EQ(json::parse(wrong->body)["error"], "invalid_grant");
    // The failed attempt used the code up.
    EXPECT_EQ(Exchange(code)->status, 400);

    params = Authorize(AuthQuery());
    const std::string second = params.find("code")->second;
    auto first = Exchange(second);
    ASSERT_EQ(first->status, 200);
    const std::string access = json::parse(first->body)["access_token"];
    // The token has to work before the replay; otherwise the 401 below would not show that the
    // replay revoked it.
    EXPECT_EQ(UserInfoStatus(access), 200);
    EXPECT_EQ(Exchange(second)->status, 400);
    EXPECT_EQ(UserInfoStatus(access), 401) << "a replayed code revokes what it gave";

    EXPECT_EQ(Exchange("unknown-code")->status, 400);
    EXPECT_EQ(Token({{"grant_type", "password"}, {"client_id", server->Idp().Client().clientId}})->status,
              400);
    // An unknown client is answered with 401 although the code is missing too, while a bad grant
    // from a known client gets 400.
    EXPECT_EQ(Token({{"grant_type", "authorization_code"}, {"client_id", "other"}})->status, 401);
}

// The authorization step still succeeds, as it carries no secret. Exchange sends an empty one, and
// the answer must blame the client, not the code.
TEST_F(IdentityProviderTest, AConfidentialClientMustSendItsSecret) {
    IdpOptions idp;
    idp.client.clientSecret = "sandbox-secret";
    Start(idp);
    const auto params = Authorize(AuthQuery());
    auto res = Exchange(params.find("code")->second);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401);
    EXPECT_EQ(json::parse(res->body)["error"], "invalid_client");
}

// The same refresh token is used three times: it works, works again after a refused sign-out, and
// fails after the real one. Since reuse alone is accepted, the last failure can be put down to the
// sign-out.
TEST_F(IdentityProviderTest, RefreshKeepsTheSessionUntilSignOut) {
    std::string cookie;
    const json first = SignIn(&cookie);
    ASSERT_FALSE(cookie.empty());
    const auto& c = server->Idp().Client();
    httplib::Params refresh{{"grant_type", "refresh_token"},
                            {"client_id", c.clientId},
                            {"client_secret", ""},
                            {"refresh_token", first["refresh_token"]}};
    auto res = Token(refresh);
    ASSERT_EQ(res->status, 200) << res->body;
    const json renewed = json::parse(res->body);
    EXPECT_NE(renewed["access_token"], first["access_token"]);
    EXPECT_EQ(UserInfoStatus(renewed["access_token"]), 200);
    // A renewed ID token keeps the nonce of the original sign-in, although the refresh request
    // does not send one.
    EXPECT_EQ(Part(renewed["id_token"], 1)["nonce"], "n+/=1");

    // Only the registered return address is followed.
    auto foreign =
        http->Get("/idp/v1/signout?redirect_uri=" + Escape("https://evil.example/"), {{"Cookie", cookie}});
    EXPECT_EQ(foreign->status, 400);
    EXPECT_EQ(Token(refresh)->status, 200);
    auto out =
        http->Get("/idp/v1/signout?redirect_uri=" + Escape(c.signoutRedirectUri), {{"Cookie", cookie}});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 302);
    EXPECT_EQ(out->get_header_value("Location"), c.signoutRedirectUri);
    EXPECT_EQ(Token(refresh)->status, 400) << "sign-out ends the refresh tokens of the session";
}

TEST_F(IdentityProviderTest, TheAccountLinkTrustsOnlyTheServicesOwnTokens) {
    auto anon = http->Get("/api/user", ApiHeaders());
    const json pair = json::parse(anon->body);
    const auto headers = ApiHeaders(pair["login_id"], pair["login_token"]);
    // The key set is the provider's own in each call, so a refusal comes from the token or the
    // profile and not from a foreign key.
    auto link = [&](const std::string& idToken, const std::string& userInfo) {
        httplib::MultipartFormDataItems form{{"birthdate", "1900-01", "", ""},
                                             {"id_token", idToken, "", ""},
                                             {"jwks", server->Idp().JwksJson(), "", ""},
                                             {"user_info", userInfo, "", ""}};
        return http->Post("/api/user", headers, form);
    };
    // Must be taken before the lifetime is changed below, because this token has to be still valid
    // at the end of the test.
    const std::string good = SignIn()["id_token"];
    const std::string profile = R"({"sub":"sandbox-user-1"})";

    std::string tampered = good;
    const auto dot = tampered.find('.');
    // Changes the third character of the claims and picks 'B' if it was already 'A', so the text
    // always differs. The signature stays as it was and no longer fits.
    tampered[dot + 3] = tampered[dot + 3] == 'A' ? 'B' : 'A';
    // Keeps the last dot, giving three segments with an empty signature: "h.p.s" becomes "h.p.".
    const std::string unsigned_ = good.substr(0, good.rfind('.') + 1);
    json claims = Part(good, 1);
    claims["aud"] = "another-client";
    // Signed again by the provider after the change, so the audience is what is wrong and not the
    // signature. The "alg none" token below is made the same way and names the real key id.
    const std::string otherAudience = server->Idp().SignToken(Part(good, 0).dump(), claims.dump());
    const json noneHeader{{"alg", "none"}, {"kid", server->Idp().KeyId()}};
    const std::string algNone = server->Idp().SignToken(noneHeader.dump(), Part(good, 1).dump());
    // Tokens issued from here on expire one minute before they are issued, which avoids waiting in
    // the test.
    server->Idp().SetIdTokenLifetime(std::chrono::seconds(-60));
    const std::string expired = SignIn()["id_token"];

    struct Case {
        const char* name;
        std::string token, info;
    };
    const Case refused[] = {
        {"tampered", tampered, profile},
        {"no signature", unsigned_, profile},
        {"other audience", otherAudience, profile},
        {"alg none", algNone, profile},
        {"expired", expired, profile},
        {"another subject", good, R"({"sub":"someone-else"})"},
        {"not a token", "h.p.s", profile},
    };
    for (const auto& c : refused) {
        auto res = link(c.token, c.info);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << c.name << ": " << res->body;
    }
    // The same pair and form succeed with the good token, which shows that the refusals above came
    // from the row's own defect and did not block the account.
    auto ok = link(good, profile);
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->status, 200) << ok->body;
    EXPECT_FALSE(json::parse(ok->body)["login_id"].get<std::string>().empty());
}

}  // namespace
}  // namespace sandbox
