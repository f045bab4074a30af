/*
 * Checks the building blocks of the sign-in library one by one, without sending anything: requests
 * are built and inspected, and responses are filled in by hand. The cases follow the order of a
 * sign-in in part, from the verifier and the authorization address to the token request and the
 * checks on the returned ID token. Expected values come from published examples, from a token and
 * key set stored as test data, or from literals, so the library is not measured only against
 * itself. Most tests also pin down what malformed input does, since callers depend on the
 * exception type.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/account/AuthCode.h"
#include "app/account/AuthInfo.h"
#include "app/account/AuthToken.h"
#include "app/account/HttpRequest.h"
#include "app/account/HttpUtility.h"
#include "app/account/IDToken.h"
#include "app/account/JsonWebKeySet.h"
#include "app/account/TokenRequest.h"
#include "engine/crypto/Base64.h"

namespace mirova::VellAccount {
namespace {

// Trailing line ends are removed because a newline after a token would become part of its
// signature text. A file that cannot be opened gives an empty string, not an error.
std::string ReadData(const std::string& name) {
    std::ifstream in(std::string(MIROVA_TEST_DATA_DIR) + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The provider URL has neither a version nor a trailing slash, as the endpoints add "/v1"
// themselves. The secret is a distinctive text so that tests can search output for it.
AuthInfo Settings() {
    AuthInfo info;
    info.providerUrl = "https://id.example.org";
    info.redirectUri = "mirova://account/v1/auth/callback";
    info.clientId = "client-abc";
    info.clientSecret = "very-secret";
    info.signoutRedirectUri = "mirova://account/v1/signout/callback";
    return info;
}

// 32 bytes are 256 bits, which take 43 Base64 characters of six bits once the padding is dropped.
// The SHA-256 challenge has the same size.
TEST(AuthCodeTest, VerifierAndChallengeAreUnpaddedBase64UrlAndStable) {
    const AuthCode code;
    const std::string verifier = code.Verifier();
    const std::string challenge = code.Challenge(verifier);
    for (const auto& text : {verifier, challenge}) {
        EXPECT_EQ(text.size(), 43u);
        EXPECT_EQ(text.find_first_of("=+/"), std::string::npos) << text;
    }
    // One object must keep giving the same verifier, because the token request has to present the
    // one whose challenge went out with the sign-in address.
    EXPECT_EQ(code.Verifier(), verifier);
    EXPECT_NE(AuthCode().Verifier(), verifier) << "each pair draws its own bytes";
    // RFC 7636, appendix B.
    EXPECT_EQ(code.Challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    // The input is ordinary Base64 text, not raw bytes: "+" becomes "-", "/" becomes "_", and the
    // padding goes.
    EXPECT_EQ(AuthCode::Base64UrlEncode("ab+/cd=="), "ab-_cd");
}

TEST(AuthInfoTest, EndpointsAndTheSignInAddress) {
    AuthInfo info = Settings();
    EXPECT_EQ(info.BaseUrl(), "https://id.example.org/v1");
    EXPECT_EQ(info.TokenEndpoint(), "https://id.example.org/v1/ep/token");
    EXPECT_EQ(info.JwksEndpoint(), "https://id.example.org/v1/ep/jwks");
    EXPECT_EQ(info.UserInfoEndpoint(), "https://id.example.org/v1/ep/userinfo");
    EXPECT_EQ(
        info.SignoutEndpoint(),
        "https://id.example.org/v1/signout?redirect_uri=mirova%3A%2F%2Faccount%2Fv1%2Fsignout%2Fcallback");
    // Without a sign-out redirect the parameter stays in the address with an empty value.
    info.signoutRedirectUri.clear();
    EXPECT_EQ(info.SignoutEndpoint(), "https://id.example.org/v1/signout?redirect_uri=");

    // The nonce holds "+", "/" and "=" on purpose. A bare "+" in a query reads back as a space, so
    // it must travel as %2B, while the "+" between the scopes is meant to be a space.
    const std::string url = info.AuthorizationEndpoint("st-1", "chal_-", {"openid", "profile"}, "ab+/cd==");
    EXPECT_EQ(url,
              "https://id.example.org/v1/ep/auth?response_type=code&client_id=client-abc"
              "&redirect_uri=mirova%3A%2F%2Faccount%2Fv1%2Fauth%2Fcallback&nonce=ab%2B%2Fcd%3D%3D&state=st-1"
              "&code_challenge_method=S256&code_challenge=chal_-&scope=openid+profile");
    // The service reads the nonce back exactly as it was made.
    const auto query = HttpUtility::ParseQueryString(url.substr(url.find('?')));
    EXPECT_EQ(query.Get("nonce").value_or(""), "ab+/cd==");
    EXPECT_EQ(query.Get("scope").value_or(""), "openid profile");

    // The text form still shows the version but must leave out the client secret.
    const std::string text = info.ToString();
    EXPECT_EQ(text.find("very-secret"), std::string::npos);
    EXPECT_NE(text.find("version=V1"), std::string::npos);
}

TEST(AuthInfoTest, SettingsFileMembers) {
    const auto info = AuthInfo::FromJson(nlohmann::json::parse(
        R"({"providerUrl": "http://127.0.0.1:1/idp/", "clientId": "c", "redirectUri": "r", "version": 1})"));
    // The trailing slash is dropped, otherwise BaseUrl() would come out as ".../idp//v1".
    EXPECT_EQ(info.providerUrl, "http://127.0.0.1:1/idp");
    // The settings above give neither a client secret nor a sign-out redirect, so completeness
    // does not depend on them.
    EXPECT_TRUE(info.IsComplete());
    EXPECT_TRUE(info.signoutRedirectUri.empty());
    // A version other than a known one, or a number where text belongs, is refused while reading
    // and does not fall back to a default.
    EXPECT_THROW(AuthInfo::FromJson(nlohmann::json::parse(R"({"version": 2})")), std::runtime_error);
    EXPECT_THROW(AuthInfo::FromJson(nlohmann::json::parse(R"({"clientId": 5})")), std::runtime_error);
    EXPECT_FALSE(AuthInfo{}.IsComplete());
}

TEST(AuthTokenTest, StoredFormAndAtHash) {
    AuthToken token;
    token.access_token = "jHnGEmWYIS4KqHjW8lwVqTpcTwGMaEr9o7Q6av2OB7C";
    token.token_type = "Bearer";
    token.expires_in = 3600;
    token.refresh_token = "r";
    token.scope = "openid profile";
    token.id_token = "a.b.c";
    // The comparison is on text, so the member order and the compact spacing are part of the
    // stored form.
    EXPECT_EQ(token.ToJson(),
              R"({"access_token":"jHkWEdUXMU1BwAsC4vtUsZwnNvTIxEl0z9K3vx5KF0Y","token_type":"Bearer",)"
              R"("expires_in":3600,"refresh_token":"r","scope":"openid profile","id_token":"a.b.c"})");
    const auto back = AuthToken::FromJson(token.ToJson());
    EXPECT_EQ(back.ToJson(), token.ToJson());

    // The OpenID Connect example pair; with "=" padding it no longer matches.
    EXPECT_TRUE(token.VerifyAtHash("77QmUPtjPfzWtF2AnpK9RQ"));
    EXPECT_FALSE(token.VerifyAtHash("77QmUPtjPfzWtF2AnpK9RQ=="));
    EXPECT_FALSE(token.VerifyAtHash(""));

    const std::string text = token.ToString();
    EXPECT_EQ(text.find(token.access_token), std::string::npos);
    EXPECT_EQ(text.find("a.b.c"), std::string::npos);

    // Unknown members are ignored and a missing lifetime reads as 0.
    EXPECT_EQ(AuthToken::FromJson(R"({"access_token":"x","unknown":1})").expires_in, 0u);
    EXPECT_THROW(AuthToken::FromJson("not json"), std::runtime_error);
    // The lifetime is unsigned, so -1 must be refused; converted silently it would become a huge
    // number. A number in quotes is refused too.
    EXPECT_THROW(AuthToken::FromJson(R"({"expires_in":-1})"), std::runtime_error);
    EXPECT_THROW(AuthToken::FromJson(R"({"expires_in":"3600"})"), std::runtime_error);
}

TEST(IDTokenTest, PartsAndBase64Url) {
    // Two dots make three parts even when the last is empty, so an unsigned token can be parsed
    // and simply has an empty signature part.
    const IDToken empty("eyJ9.eyJ9.");
    EXPECT_EQ(empty.SignaturePart(), "");
    for (const char* bad : {"a.b.c.d", "a.b", "abc", ""}) {
        SCOPED_TRACE(bad);
        try {
            IDToken token(bad);
            // Reached only when the constructor did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid JWT format.");
        }
    }
    // 16 bytes: 22 characters, padded with "==" before decoding; 18 bytes: 24 characters, as is.
    const engine::crypto::Bytes sixteen(16, 0xfb), eighteen(18, 0xff);
    EXPECT_EQ(IDToken::FromBase64Url(engine::crypto::Base64UrlEncode(sixteen)), sixteen);
    EXPECT_EQ(engine::crypto::Base64UrlEncode(eighteen).size(), 24u);
    EXPECT_EQ(IDToken::FromBase64Url(engine::crypto::Base64UrlEncode(eighteen)), eighteen);
    // Five characters leave one over after a group of four, and six bits cannot hold a byte. The
    // next text has a valid length but a character outside the alphabet.
    EXPECT_ANY_THROW(IDToken::FromBase64Url("abcde"));
    EXPECT_ANY_THROW(IDToken::FromBase64Url("ab$d"));
}

// The token and key set were made by the OpenSSL command line (tests/data/make_jwt_vector.sh).
TEST(IDTokenTest, SignatureAndClaimsOfATokenMadeOutsideOurCode) {
    const std::string jwt = ReadData("id_token.txt");
    const auto keys = JsonWebKeySet::FromJson(ReadData("jwks.json"));
    ASSERT_EQ(keys.keys.size(), 2u);
    const IDToken token(jwt);
    const auto header = token.Header();
    EXPECT_EQ(header.alg, "RS256");
    EXPECT_EQ(header.kid, "vector-key-1");
    EXPECT_EQ(header.type, "") << "the header carries only the standard typ";
    const auto* key = keys.GetFromKid(header.kid);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(token.VerifySignature(key));
    // A key that is in the set but did not sign the token gives false. A kid that is not in the
    // set gives a null key, and that throws.
    EXPECT_FALSE(token.VerifySignature(keys.GetFromKid("other-key")));
    EXPECT_THROW(token.VerifySignature(keys.GetFromKid("missing")), std::invalid_argument);

    // One changed character of the payload (a claim) or of the signature breaks it.
    std::string tampered = jwt;
    const auto dot = tampered.find('.');
    // Picks a replacement that differs from the present character whatever it is, and stays in the
    // Base64Url alphabet so that the text still decodes.
    tampered[dot + 5] = tampered[dot + 5] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(IDToken(tampered).VerifySignature(key));
    std::string badSignature = jwt;
    // Changes the third character from the end, because the very last one can carry bits that
    // decoding drops, which would leave the signature bytes as they were.
    badSignature[badSignature.size() - 3] = badSignature[badSignature.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(IDToken(badSignature).VerifySignature(key));

    const auto payload = token.Payload();
    EXPECT_EQ(payload.sub, "user-42");
    EXPECT_EQ(payload.nonce, "n-0S6_WzA2Mj");
    EXPECT_EQ(payload.exp, 2000000000u);
    AuthToken access;
    access.access_token = "jHnGEmWYIS4KqHjW8lwVqTpcTwGMaEr9o7Q6av2OB7C";
    EXPECT_TRUE(access.VerifyAtHash(payload.at_hash));

    AuthInfo info = Settings();
    EXPECT_TRUE(payload.VerifyProviderUrl(info));
    // The token's issuer is the bare provider URL, while the base URL ends in "/v1", so one check
    // passes and the other does not.
    EXPECT_FALSE(payload.VerifyBaseUrl(info));
    EXPECT_TRUE(payload.VerifyClientId(info));
    EXPECT_FALSE(payload.Verify(info, 1900000000u)) << "the issuer is not the base URL";
    auto moved = payload;  // an issuer in Verify's form: the base URL with the version
    moved.iss = info.BaseUrl();
    EXPECT_TRUE(moved.Verify(info, 1900000000u));
    // The same payload passed at 1900000000; now the clock equals exp, which already counts as
    // expired.
    EXPECT_FALSE(moved.Verify(info, 2000000000u));
}

TEST(JsonWebTokenTest, ExpiryBoundaryAndAudienceForms) {
    JsonWebToken::Payload p;
    p.exp = 1000;
    // True means that the token has expired, the reverse of the other Verify methods, where true
    // means that the value matches.
    EXPECT_TRUE(p.VerifyExpired(1000)) << "expired at exactly exp";
    EXPECT_FALSE(p.VerifyExpired(999));
    EXPECT_GT(JsonWebToken::Payload::Now(), 1700000000u);
    // An audience list with one entry is unwrapped to plain text. Two entries are refused, as aud
    // holds a single value.
    EXPECT_EQ(JsonWebToken::Payload::FromJson(R"({"aud":["c"]})").aud, "c");
    EXPECT_THROW(JsonWebToken::Payload::FromJson(R"({"aud":["c","d"]})"), std::runtime_error);
    // 4294967296 is one more than 32 unsigned bits can hold, so it is refused; wrapped, it would
    // read as 0.
    EXPECT_THROW(JsonWebToken::Payload::FromJson(R"({"exp":4294967296})"), std::runtime_error);
}

TEST(JsonWebKeySetTest, FirstKeyOfAKidAndTheSentForm) {
    const auto set = JsonWebKeySet::FromJson(
        R"({"keys":[{"kid":"a","n":"first"},{"kid":"a","n":"second"},{"kid":"b","kty":"RSA"}]})");
    ASSERT_NE(set.GetFromKid("a"), nullptr);
    // When two keys share a kid, the earlier one wins. Lookup is case-sensitive and gives null for
    // an unknown kid.
    EXPECT_EQ(set.GetFromKid("a")->n, "first");
    EXPECT_EQ(set.GetFromKid("A"), nullptr);
    EXPECT_EQ(set.GetFromKid("c"), nullptr);
    EXPECT_EQ(JsonWebKeySet::FromJson(
                  R"({"keys":[{"kid":"k","kty":"RSA","alg":"RS256","use":"sig","e":"AQAB","n":"x"}]})")
                  .ToJson(),
              R"({"keys":[{"kid":"k","kty":"RSA","alg":"RS256","use":"sig","e":"AQAB","n":"x"}]})");
    // "keys" must be a list; an object in its place is an error, not an empty set.
    EXPECT_THROW(JsonWebKeySet::FromJson(R"({"keys":{}})"), std::runtime_error);
}

TEST(HttpUtilityTest, QueryParsing) {
    EXPECT_EQ(HttpUtility::ParseQueryString("").Count(), 0u);
    EXPECT_EQ(HttpUtility::ParseQueryString("?").Count(), 0u);
    const auto q = HttpUtility::ParseQueryString("?code=a%2Bb+c&state=s=1&x=1&x=2&lone&empty=");
    // "+" must become a space before the percent escapes are decoded: "a%2Bb+c" gives "a+b c",
    // while the other order would lose the real plus.
    EXPECT_EQ(q.Get("code").value_or("?"), "a+b c");
    EXPECT_EQ(q.Get("state").value_or("?"), "s=1") << "split at the first '=' only";
    // Values of a repeated name are joined with a comma in the order they came.
    EXPECT_EQ(q.Get("x").value_or("?"), "1,2");
    EXPECT_EQ(q.Get("empty").value_or("?"), "");
    EXPECT_FALSE(q.Get("lone")) << "a pair without '=' is a value without a name";
    EXPECT_FALSE(q.Get("missing"));
    // A code percent-encoded twice is whole after a second decoding.
    EXPECT_EQ(HttpUtility::UrlDecode(HttpUtility::ParseQueryString("code=ab%252Fcd").Get("code").value()),
              "ab/cd");
    // An escape without two hex digits is kept as written and does not throw.
    EXPECT_EQ(HttpUtility::UrlDecode("100%"), "100%");
    EXPECT_EQ(HttpUtility::UrlDecode("%zz%4"), "%zz%4");
}

TEST(TokenRequestTest, FormFieldsInOrderWithNoCacheHeaders) {
    const AuthInfo info = Settings();
    const auto code = TokenRequest::MakeAuthTokenRequest(info, "the-code", "the-verifier");
    EXPECT_EQ(code.url, "https://id.example.org/v1/ep/token");
    EXPECT_EQ(code.method, engine::net::HttpMethod::Post);
    // std::get throws if the body is of another kind, so this line also checks that the request
    // carries a form.
    const auto& form = std::get<engine::net::UrlEncodedForm>(code.body);
    std::vector<std::string> names;
    for (const auto& [name, value] : form.Fields()) names.push_back(name + "=" + value);
    // Joining name and value compares content and order at once. The redirect address appears
    // unescaped, as Fields() holds the plain values.
    EXPECT_EQ(names, (std::vector<std::string>{"grant_type=authorization_code", "code=the-code",
                                               "client_id=client-abc", "client_secret=very-secret",
                                               "code_challenge_method=S256", "code_verifier=the-verifier",
                                               "redirect_uri=mirova://account/v1/auth/callback"}));
    EXPECT_EQ(code.headers.Get("Cache-Control").value_or(""), "no-store");
    EXPECT_EQ(code.headers.Get("Pragma").value_or(""), "no-cache");

    AuthToken old;
    old.refresh_token = "old-refresh";
    const auto refresh = TokenRequest::MakeRefreshRequest(info, old);
    names.clear();
    for (const auto& [name, value] : std::get<engine::net::UrlEncodedForm>(refresh.body).Fields())
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"grant_type", "client_id", "client_secret", "refresh_token"}));
    EXPECT_EQ(refresh.headers.Get("Pragma").value_or(""), "no-cache");
}

// The message is built from the result kind, the status and the error text. Cancelled falls to the
// general wording, which leaves out the status number, though Status() still reports it. Comparing
// the whole message also proves that nothing from the body slipped in.
TEST(HttpRequestTest, FailureMessagesNameTheOutcomeAndStatusButNotTheBody) {
    using engine::net::HttpResultKind;
    struct Case {
        HttpResultKind kind;
        int status;
        std::string expected;
    };
    const Case cases[] = {
        {HttpResultKind::HttpError, 400, "HttpError: 400 HTTP status 400"},
        {HttpResultKind::ConnectionFailed, 0, "ConnectionFailed: 0 HTTP status 400"},
        {HttpResultKind::Cancelled, 0, "Unknown Exception: HTTP status 400"},
    };
    for (const auto& c : cases) {
        engine::net::HttpResponse response;
        response.result = c.kind;
        response.status = c.status;
        // The error text is the same in each case, which is why a failed connection with status 0
        // still reads "HTTP status 400" at the end.
        response.error = "HTTP status 400";
        response.body = R"({"error":"invalid_grant","code":"secret-code"})";
        try {
            HttpRequest::ErrorHandle(response);
            ADD_FAILURE() << "no exception";
        } catch (const HttpRequestException& e) {
            EXPECT_EQ(e.what(), c.expected);
            EXPECT_EQ(e.Status(), c.status);
        }
    }
    engine::net::HttpResponse ok;
    // Setting the result to Success is all it takes for ErrorHandle to return quietly.
    ok.result = HttpResultKind::Success;
    EXPECT_NO_THROW(HttpRequest::ErrorHandle(ok));
}

}  // namespace
}  // namespace mirova::VellAccount
