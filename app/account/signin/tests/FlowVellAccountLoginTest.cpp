/*
 * Plays sign-in, token renewal, sign-out and the return from the browser against a sandbox ID
 * service, then checks what was sent, stored, published and logged. A typical case calls Start,
 * which opens the page and keeps the link the service redirected to, and hands that link to
 * Deliver, which runs the code exchange. Failure cases act between the two calls, setting a fault
 * or a crafted token reply for the exchange to meet. Two cases replace the component the fixture
 * made, and the last test calls the request classes directly.
 */
#include <gtest/gtest.h>

#include "app/account/AuthToken.h"
#include "app/account/HttpRequestException.h"
#include "app/account/HttpUtility.h"
#include "app/account/IDToken.h"
#include "app/account/JsonWebKeySet.h"
#include "app/account/JsonWebKeySetRequest.h"
#include "app/account/ProfileRequest.h"
#include "app/account/TokenRequest.h"
#include "app/account/signin/tests/SignInFixture.h"
#include "engine/net/HttpForm.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/ScopedEnv.h"

namespace mirova::signintest {
namespace {

using nlohmann::json;
using VellAccount::AuthToken;
using VellAccount::HttpUtility;

class FlowVellAccountLoginTest : public SignInTest {
protected:
    // Starts a sign-in; the browser has visited the page. Returns the return link.
    std::string Start() {
        const auto* closed = FlowVellAccountLogin::OpenAuthWebBrowser();
        EXPECT_NE(closed, nullptr);
        EXPECT_TRUE(flow->isOpenBrowser);
        EXPECT_FALSE(browser->lastReturn.empty());
        return browser->lastReturn;
    }

    // A parameter that is absent reads as an empty string. The address must contain a '?': without
    // one, find gives npos and substr throws std::out_of_range.
    static std::string Query(const std::string& url, const char* name) {
        return HttpUtility::ParseQueryString(url.substr(url.find('?'))).Get(name).value_or("");
    }

    // A token reply the service did not make: its ID token signed by the service's key with the
    // given claims (or with a signature of other claims).
    std::string CraftedReply(const json& claims, bool breakSignature = false, bool matchAtHash = true) {
        const std::string access = "crafted-access-token";
        json c = claims;
        // With matchAtHash off the claim holds the hash of a different token, yet the signature
        // still covers it, so the at_hash check is the one left to refuse the reply.
        c["at_hash"] = matchAtHash ? AtHash(access) : AtHash("another-token");
        const json header{{"alg", "RS256"}, {"typ", "JWT"}, {"kid", server->Idp().KeyId()}};
        std::string jwt = server->Idp().SignToken(header.dump(), c.dump());
        // Swaps the middle part of header.claims.signature and keeps the other two, so the
        // signature still belongs to the old claims. In "aa.bb.cc" first is 2 and second is 5:
        // "aa." and ".cc" stay and "bb" is replaced. at_hash is copied along and still fits the
        // access token.
        if (breakSignature) {
            json changed = c;
            changed["sub"] = "someone-else";
            const auto first = jwt.find('.'), second = jwt.find('.', first + 1);
            jwt = jwt.substr(0, first + 1) +
                  engine::crypto::Base64UrlEncode(engine::crypto::AsBytes(changed.dump())) +
                  jwt.substr(second);
        }
        return json{{"access_token", access},    {"token_type", "Bearer"},
                    {"expires_in", 3600},        {"refresh_token", "crafted-refresh"},
                    {"scope", "openid profile"}, {"id_token", jwt}}
            .dump();
    }

    // Claims the flow accepts for the sign-in now running, valid for ten minutes. The nonce is
    // read from the flow at the moment of the call, so call this after the Start whose return the
    // reply will answer.
    json GoodClaims() const {
        const auto now = VellAccount::JsonWebToken::Payload::Now();
        return json{{"iss", server->ProviderUrl()},
                    {"sub", "sandbox-user-1"},
                    {"aud", server->Idp().Client().clientId},
                    {"exp", now + 600},
                    {"iat", now},
                    {"nonce", flow->loginNonce()}};
    }

    void FaultTokenReply(const std::string& body, int status = 200) {
        sandbox::Fault f;
        f.status = status;
        f.body = body;
        // One use: the next token request gets this body and later ones reach the service itself,
        // which the refresh test relies on when it renews after a crafted reply.
        f.times = 1;
        server->Faults().Set("/idp/v1/ep/token", f);
    }

    // A failed exchange leaves three marks: no data for the caller, an empty credential store and
    // a single false on the completion subject. Comparing the whole vector also catches a second
    // publication.
    void ExpectNothingStoredAndFalsePublished(const Outcome& out, const std::vector<bool>& published) {
        EXPECT_TRUE(out.done);
        EXPECT_FALSE(out.data);
        EXPECT_FALSE(CredentialManager::Get());
        EXPECT_EQ(published, std::vector<bool>{false});
    }
};

TEST_F(FlowVellAccountLoginTest, AFullSignInWithPkceHandsOverCheckedTokenKeysAndProfile) {
    // Capturing starts before the sign-in, so the later search for secrets covers the whole
    // exchange.
    engine::testing::LogCapture logs;
    std::vector<bool> published;
    flow->completeAuthSubject().Subscribe([&](bool v) { published.push_back(v); });
    const std::string link = Start();

    // The sign-in page was asked with PKCE S256, a GUID state and a padded Base64 nonce.
    ASSERT_EQ(browser->opened.size(), 1u);
    const std::string page = browser->opened[0];
    EXPECT_EQ(page.rfind(server->ProviderUrl() + "/v1/ep/auth?", 0), 0u);
    EXPECT_EQ(Query(page, "code_challenge_method"), "S256");
    EXPECT_EQ(Query(page, "state"), flow->loginState());
    EXPECT_EQ(flow->loginState().size(), 36u);
    EXPECT_EQ(Query(page, "nonce"), flow->loginNonce());
    // Twelve characters is what eight bytes come to in padded Base64: groups of three, three and
    // two bytes give 3 x 4 characters, the last one '='.
    EXPECT_EQ(flow->loginNonce().size(), 12u);
    EXPECT_EQ(Query(page, "scope"), "openid profile");
    const std::string challenge = Query(page, "code_challenge");
    EXPECT_EQ(link.rfind("mirova://account/v1/auth/callback?", 0), 0u) << link;

    const Outcome out = Deliver(link);
    ASSERT_TRUE(out.done);
    EXPECT_TRUE(out.errors.empty());
    ASSERT_TRUE(out.data);
    EXPECT_FALSE(flow->isOpenBrowser);
    EXPECT_TRUE(published.empty()) << "a fresh sign-in publishes nothing on completion";

    // The verifier sent with the code is the one whose S256 was the challenge.
    const auto token = Received("/idp/v1/ep/token");
    ASSERT_EQ(token.size(), 1u);
    const std::string verifier = token[0].form.at("code_verifier");
    // Recomputes the S256 challenge as the Base64Url form of the verifier's SHA-256. The page
    // carried the challenge and the token request the verifier, so equality ties both requests to
    // one sign-in.
    EXPECT_EQ(engine::crypto::Base64UrlEncode(engine::crypto::Sha256(engine::crypto::AsBytes(verifier))),
              challenge);
    EXPECT_EQ(token[0].form.at("code"), Query(link, "code"));
    EXPECT_EQ(token[0].headers.at("cache-control"), "no-store");
    // userinfo went with the access token as a bearer token.
    const auto info = Received("/idp/v1/ep/userinfo");
    ASSERT_EQ(info.size(), 1u);

    // What is handed over: the ID token, the service's key set and the profile.
    const auto& data = *out.data;
    const VellAccount::IDToken idToken(data.id_token);
    const auto keys = VellAccount::JsonWebKeySet::FromJson(data.jwks);
    EXPECT_EQ(data.jwks, server->Idp().JwksJson());
    EXPECT_TRUE(idToken.VerifySignature(keys.GetFromKid(idToken.Header().kid)));
    EXPECT_EQ(idToken.Payload().nonce, flow->loginNonce());
    EXPECT_EQ(json::parse(data.user_info)["sub"], "sandbox-user-1");
    EXPECT_EQ(json::parse(data.user_info).size(), 6u);

    // The credential is the token record in the credential store, never in the preferences.
    const auto stored = CredentialManager::Get();
    ASSERT_TRUE(stored);
    const auto record = AuthToken::FromJson(*stored);
    EXPECT_EQ(record.id_token, data.id_token);
    EXPECT_EQ(info[0].headers.at("authorization"), "Bearer " + record.access_token);
    EXPECT_FALSE(engine::Preferences::HasKey(CredentialManager::Key()));

    // Nothing secret reached the log.
    for (const std::string& secret :
         {record.access_token, record.refresh_token, data.id_token, Query(link, "code"), verifier}) {
        EXPECT_FALSE(logs.Contains(secret));
    }
    EXPECT_EQ(logs.Count(engine::LogLevel::Info, "### GetAuthToken FormData"), 1);

    // The same return link again fails: a sign-in takes one return.
    const Outcome again = Deliver(link);
    // The first delivery spent the state, so even a genuine link ends in the state error.
    EXPECT_EQ(again.errors, std::vector<int>{FlowVellAccountLogin::ERROR_STATE});

    // The app's server takes what was handed over: the account-link request checks the ID token
    // against the service's own keys.
    httplib::Client api("127.0.0.1", server->Port());
    const httplib::Headers headers{{"X-mirova-version", "1.0.0"}, {"X-mirova-platform", "0"}};
    auto anon = json::parse(api.Get("/api/user", headers)->body);
    httplib::Headers withId = headers;
    withId.emplace("X-mirova-login-id", anon["login_id"].get<std::string>());
    withId.emplace("X-mirova-login-token", anon["login_token"].get<std::string>());
    // The items are name, content, file name and content type; the last two stay empty because
    // these are plain form fields.
    httplib::MultipartFormDataItems form{{"birthdate", "1900-01", "", ""},
                                         {"id_token", data.id_token, "", ""},
                                         {"jwks", data.jwks, "", ""},
                                         {"user_info", data.user_info, "", ""}};
    auto linked = api.Post("/api/user", withId, form);
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->status, 200) << linked->body;
}

TEST_F(FlowVellAccountLoginTest, AReturnWithAnotherStateOrWithoutASignInIsRefusedBeforeAnyExchange) {
    std::vector<bool> published;
    flow->completeAuthSubject().Subscribe([&](bool v) { published.push_back(v); });
    // No sign-in started in this process (the app was started by the link).
    Outcome out = Deliver("mirova://account/v1/auth/callback?code=abc&state=whatever");
    EXPECT_EQ(out.errors, std::vector<int>{FlowVellAccountLogin::ERROR_STATE});

    const std::string link = Start();
    const std::string state = Query(link, "state");
    std::string forged = link;
    // Same length and GUID shape as a real state, with the rest of the link left alone, so the
    // refusal comes from comparing the values and not from the format.
    forged.replace(forged.find(state), state.size(), "00000000-0000-4000-8000-000000000000");
    out = Deliver(forged);
    EXPECT_EQ(out.errors, std::vector<int>{FlowVellAccountLogin::ERROR_STATE});
    out = Deliver(link.substr(0, link.find("&state=")));
    EXPECT_EQ(out.errors, std::vector<int>{FlowVellAccountLogin::ERROR_STATE}) << "no state at all";
    EXPECT_FALSE(out.data);
    // A refused state publishes nothing, unlike a failed exchange, which publishes false.
    EXPECT_TRUE(published.empty());
    EXPECT_TRUE(Received("/idp/v1/ep/token").empty());
    EXPECT_FALSE(CredentialManager::Get());

    // A later start replaces the state: the first start's return fails.
    const std::string second = Start();
    EXPECT_NE(Query(second, "state"), state);
    // This link is genuine and its code unused; it fails because the second Start replaced the
    // state it carries.
    EXPECT_EQ(Deliver(link).errors, std::vector<int>{FlowVellAccountLogin::ERROR_STATE});
}

TEST_F(FlowVellAccountLoginTest, AFailedExchangeOrARefusedIdTokenStoresNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;  // after the start, before the return
        int error;
    };
    // Each case spoils one thing and leaves the rest valid, so the expected error points to the
    // check that refused it. The lambdas run inside the loop, after Start, and so pick up the
    // nonce of their own round.
    const Case cases[] = {
        {"token endpoint 400", [&] { FaultTokenReply(R"({"error":"invalid_grant"})", 400); },
         FlowVellAccountLogin::ERROR_NO_TOKEN},
        {"at_hash of another token", [&] { FaultTokenReply(CraftedReply(GoodClaims(), false, false)); },
         FlowVellAccountLogin::ERROR_AT_HASH},
        {"tampered claims", [&] { FaultTokenReply(CraftedReply(GoodClaims(), true)); },
         FlowVellAccountLogin::ERROR_ID_TOKEN},
        {"expired", [&] { server->Idp().SetIdTokenLifetime(std::chrono::seconds(-60)); },
         FlowVellAccountLogin::ERROR_ID_TOKEN},
        {"another nonce",
         [&] {
             auto c = GoodClaims();
             // Twelve characters of padded Base64 like a real nonce, so the value differs and not
             // the shape.
             c["nonce"] = "AAAAAAAAAAA=";
             FaultTokenReply(CraftedReply(c));
         },
         FlowVellAccountLogin::ERROR_ID_TOKEN},
        {"another audience",
         [&] {
             auto c = GoodClaims();
             c["aud"] = "another-client";
             FaultTokenReply(CraftedReply(c));
         },
         FlowVellAccountLogin::ERROR_ID_TOKEN},
        {"another issuer",
         [&] {
             auto c = GoodClaims();
             // The true issuer with a suffix: a comparison by prefix would accept it, so this case
             // demands an exact match.
             c["iss"] = server->ProviderUrl() + "/v1";
             FaultTokenReply(CraftedReply(c));
         },
         FlowVellAccountLogin::ERROR_ID_TOKEN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> published;
        auto subscription = flow->completeAuthSubject().Subscribe([&](bool v) { published.push_back(v); });
        const std::string link = Start();
        c.arrange();
        const Outcome out = Deliver(link);
        EXPECT_EQ(out.errors, std::vector<int>{c.error});
        ExpectNothingStoredAndFalsePublished(out, published);
        EXPECT_TRUE(Received("/idp/v1/ep/userinfo").empty()) << "no profile for a refused token";
        // The subject outlives this round but published does not, so the callback has to be
        // detached before the vector goes out of scope.
        subscription.Dispose();
        // Puts the shared service back for the next case: the token lifetime, a fault that may be
        // left over, and the request list, which the userinfo check expects to hold this round's
        // requests alone.
        server->Idp().SetIdTokenLifetime(std::chrono::seconds(3600));
        server->Faults().ClearAll();
        server->ClearRequests();
    }
}

TEST_F(FlowVellAccountLoginTest, ARefreshKeepsTheRefreshTokenAndAnEndedSessionDropsTheCredential) {
    // A real sign-in comes first, so the store holds a record with a live refresh token. The
    // subscription follows it, so published counts what the later checks and refreshes do.
    ASSERT_TRUE(Deliver(Start()).data);
    const auto first = AuthToken::FromJson(CredentialManager::Get().value());
    std::vector<bool> published;
    flow->completeAuthSubject().Subscribe([&](bool v) { published.push_back(v); });

    // A credential that still holds is confirmed without a refresh.
    auto check = flow->refreshCredentialIfNeeded();
    app.RunUntilRealtime([&] { return check.IsCompleted(); }, std::chrono::seconds(10));
    EXPECT_EQ(published, std::vector<bool>{true});
    EXPECT_TRUE(Received("/idp/v1/ep/token").size() == 1u) << "only the sign-in's exchange";

    // The reply's new refresh token is not taken: the sign-in's stays.
    FaultTokenReply(CraftedReply(GoodClaims()));
    // Asks for the refresh directly, since the check above found the credential still valid. The
    // crafted reply offers "crafted-refresh"; the access token is replaced while the refresh token
    // of the sign-in stays.
    auto refresh = flow->refreshToken(first.ToJson());
    app.RunUntilRealtime([&] { return refresh.IsCompleted(); }, std::chrono::seconds(10));
    ASSERT_FALSE(refresh.IsFaulted());
    auto now = AuthToken::FromJson(CredentialManager::Get().value());
    EXPECT_EQ(now.access_token, "crafted-access-token");
    EXPECT_EQ(now.refresh_token, first.refresh_token);
    EXPECT_EQ(published, (std::vector<bool>{true, true}));

    // An expired stored ID token is refreshed at the service.
    AuthToken stale = first;
    // Reuses the header and claims of the real token and signs them again with the service's key,
    // so expiry is the one thing wrong with it. With iat 1000, exp becomes 990, which is past no
    // matter when the test runs.
    auto claims = Part(first.id_token, 1);
    claims["exp"] = claims["iat"].get<long>() - 10;
    stale.id_token = server->Idp().SignToken(Part(first.id_token, 0).dump(), claims.dump());
    CredentialManager::Put(stale.ToJson());
    auto renew = flow->refreshCredentialIfNeeded();
    app.RunUntilRealtime([&] { return renew.IsCompleted(); }, std::chrono::seconds(10));
    now = AuthToken::FromJson(CredentialManager::Get().value());
    EXPECT_NE(now.id_token, stale.id_token);
    EXPECT_TRUE(server->Idp().VerifyIdToken(now.id_token, nullptr));
    EXPECT_EQ(now.refresh_token, first.refresh_token);
    EXPECT_EQ(published.size(), 3u);

    // After the service's sign-out the refresh token is dead: the stale credential is dropped.
    ASSERT_EQ(browser->Visit(server->ProviderUrl() + "/v1/signout?redirect_uri=" +
                             engine::net::UrlEncodedForm::Escape(server->Idp().Client().signoutRedirectUri)),
              server->Idp().Client().signoutRedirectUri);
    // The renewal above replaced the stale record, so it is stored again; with a valid ID token
    // the check would confirm it without asking the service.
    CredentialManager::Put(stale.ToJson());
    auto dropped = flow->refreshCredentialIfNeeded();
    app.RunUntilRealtime([&] { return dropped.IsCompleted(); }, std::chrono::seconds(10));
    EXPECT_FALSE(CredentialManager::Get());
    // Still three: dropping the credential publishes neither true nor false.
    EXPECT_EQ(published.size(), 3u);
}

TEST_F(FlowVellAccountLoginTest, SignOutOpensTheServicesPageForgetsTheCredentialAndReportsNoReturn) {
    ASSERT_TRUE(Deliver(Start()).data);
    std::vector<bool> closed;
    flow->onCloseBrowserSubject().Subscribe([&](bool v) { closed.push_back(v); });
    browser->opened.clear();
    flow->SignoutVellAccount();
    ASSERT_EQ(browser->opened.size(), 1u);
    EXPECT_EQ(browser->opened[0],
              server->ProviderUrl() + "/v1/signout?redirect_uri=" +
                  engine::net::UrlEncodedForm::Escape(server->Idp().Client().signoutRedirectUri));
    EXPECT_EQ(browser->lastReturn, server->Idp().Client().signoutRedirectUri);
    EXPECT_FALSE(CredentialManager::Get());
    EXPECT_FALSE(flow->isOpenBrowser);
    // Pause true and then false is the app going to the background and coming back. After a
    // sign-out this stays silent, as no sign-in is waiting for a result.
    flow->OnApplicationPause(true);
    flow->OnApplicationPause(false);
    EXPECT_TRUE(closed.empty()) << "coming back from the sign-out page reports nothing";
}

TEST_F(FlowVellAccountLoginTest, ComingBackWithoutSigningInIsReportedOncePerResume) {
    // The page is opened but not fetched, so no return link comes into being, as when the user
    // leaves without signing in.
    browser->visitOnOpen = false;
    std::vector<bool> closed;
    FlowVellAccountLogin::OpenAuthWebBrowser()->Subscribe([&](bool v) { closed.push_back(v); });
    flow->OnApplicationPause(true);
    EXPECT_TRUE(closed.empty());
    // The report comes on the resume and not on the pause. It does not end the wait either: the
    // second pause and resume reports again, which gives the two values below.
    flow->OnApplicationPause(false);
    flow->OnApplicationPause(true);
    flow->OnApplicationPause(false);
    EXPECT_EQ(closed, (std::vector<bool>{true, true}));
    // A return link that has arrived is not a return without a result.
    DeeplinkManager::DeeplinkEmulated("mirova://account/v1/auth/callback?code=c&state=s");
    // Both ways of noticing that the browser is gone, the resume and the direct call, stay quiet
    // once the link is in.
    flow->OnApplicationPause(false);
    flow->OnBrowserClosed();
    EXPECT_EQ(closed.size(), 2u);
    EXPECT_FALSE(flow->isOpenBrowser);
}

TEST_F(FlowVellAccountLoginTest, WithoutSettingsNoPageOpensAndFalseArrivesAfterTheCallerSubscribed) {
    CommonDataProvider::ResetInstanceForTests();  // no provisioning yet
    std::vector<bool> closed;
    // The caller gets a stream even though no page can open. The false is held back until frames
    // run, because sent at once it would come before the caller had a stream to subscribe to.
    const auto* stream = FlowVellAccountLogin::OpenAuthWebBrowser();
    ASSERT_NE(stream, nullptr);
    stream->Subscribe([&](bool v) { closed.push_back(v); });
    EXPECT_TRUE(closed.empty());
    app.StepFrames(2);
    EXPECT_EQ(closed, std::vector<bool>{false});
    EXPECT_TRUE(browser->opened.empty());
    EXPECT_FALSE(flow->isOpenBrowser);
}

TEST_F(FlowVellAccountLoginTest, TheEnvironmentPicksItsSettingsOnceForTheProcess) {
    auto review = Settings();
    review.clientId = "review-client";
    auto staging = Settings();
    staging.clientId = "staging-client";
    auto* other = engine::GameObject::Create("Flow2")->AddComponent<FlowVellAccountLogin>();
    EXPECT_EQ(FlowVellAccountLogin::Instance(), flow) << "a second copy removes itself";
    // The Ref turns false once its object is destroyed, where the raw pointer would dangle. The
    // second copy is gone by the next frame, hence the step before the check.
    engine::Ref<FlowVellAccountLogin> second(other);
    app.StepFrames(1);
    EXPECT_FALSE(second.Get());
    // The old component has to be gone at once, or the new one would count as the second copy and
    // remove itself.
    engine::DestroyImmediate(flow->GetGameObject());
    CommonDataProvider::ResetInstanceForTests();
    flow = engine::GameObject::Create("FlowVellAccountLogin")->AddComponent<FlowVellAccountLogin>();
    flow->SetAuthInfo(ProvisioningType::Review, review);
    flow->SetAuthInfo(ProvisioningType::Staging, staging);
    EXPECT_FALSE(flow->authInfo()) << "nothing is chosen before the provisioning arrives";
    CommonDataProvider::Instance().SetProvisioning(Provisioning(ProvisioningType::Review, "", "", ""));
    ASSERT_TRUE(flow->authInfo());
    EXPECT_EQ(flow->authInfo()->clientId, "review-client");
    // The staging settings are present, yet the first choice stands, so a running app does not
    // switch its ID service.
    CommonDataProvider::Instance().SetProvisioning(Provisioning(ProvisioningType::Staging, "", "", ""));
    EXPECT_EQ(flow->authInfo()->clientId, "review-client");
}

TEST_F(FlowVellAccountLoginTest, TheDevelopSettingsFilePointsAtTheSandbox) {
    // Set before the new component is made and held until the test ends. No SetAuthInfo follows,
    // so the component has to find its Develop settings by itself, with the sandbox's address in
    // them.
    engine::testing::ScopedEnv env("MIROVA_SANDBOX_URL", server->BaseUrl());
    engine::DestroyImmediate(flow->GetGameObject());
    flow = engine::GameObject::Create("FlowVellAccountLogin")->AddComponent<FlowVellAccountLogin>();
    CommonDataProvider::Instance().SetProvisioning(Provisioning(ProvisioningType::Develop, "", "", ""));
    const auto info = flow->authInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->providerUrl, server->ProviderUrl());
    EXPECT_EQ(info->clientId, server->Idp().Client().clientId);
    EXPECT_EQ(info->redirectUri, server->Idp().Client().redirectUri);
    EXPECT_TRUE(Deliver(Start()).data) << "the shipped settings sign in against the sandbox";
}

}  // namespace
}  // namespace mirova::signintest

namespace mirova::signintest {
namespace {

// The library's own requests against the service, outside the flow.
TEST_F(SignInTest, TheLibraryRequestsReadRecordsAndFailWithTheStatus) {
    const auto info = Settings();
    auto keys = VellAccount::JsonWebKeySetRequest(info.JwksEndpoint()).Get();
    app.RunUntilRealtime([&] { return keys.IsCompleted(); }, std::chrono::seconds(10));
    ASSERT_FALSE(keys.IsFaulted());
    EXPECT_EQ(keys.Result().ToJson(), server->Idp().JwksJson());

    auto profile = VellAccount::ProfileRequest(info).Get("not-a-token");
    app.RunUntilRealtime([&] { return profile.IsCompleted(); }, std::chrono::seconds(10));
    ASSERT_TRUE(profile.IsFaulted());
    // rethrow_exception leaves the block by throwing, so the checks in the handler run for the
    // expected type, while an exception of another type escapes and fails the test.
    try {
        std::rethrow_exception(profile.Error());
    } catch (const VellAccount::HttpRequestException& e) {
        EXPECT_EQ(e.Status(), 401);
        EXPECT_NE(std::string(e.what()).find("401"), std::string::npos);
    }

    // A refused code: the status, and the body is not read as a token.
    auto token = VellAccount::TokenRequest(info).GetAuthToken("unknown-code", std::string(43, 'a'));
    // The verifier passed above has 43 characters, the shortest PKCE allows, so its length gives
    // no ground for refusal and the unknown code is what fails.
    app.RunUntilRealtime([&] { return token.IsCompleted(); }, std::chrono::seconds(10));
    ASSERT_TRUE(token.IsFaulted());
    try {
        std::rethrow_exception(token.Error());
    } catch (const VellAccount::HttpRequestException& e) {
        EXPECT_EQ(e.Status(), 400);
        // npos means the text was not found: the message gives the status without repeating the
        // OAuth error code.
        EXPECT_EQ(std::string(e.what()).find("invalid_grant"), std::string::npos);
    }
}

}  // namespace
}  // namespace mirova::signintest
