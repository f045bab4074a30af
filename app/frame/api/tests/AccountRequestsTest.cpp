// The account requests against the sandbox, and how the identities are kept.
#include "app/frame/api/RequestAnonymous.h"
#include "app/frame/api/RequestCreateUser.h"
#include "app/frame/api/RequestGetUserInfo.h"
#include "app/frame/api/RequestLogin.h"
#include "app/frame/api/RequestUser.h"
#include "app/frame/api/RequestVellAccount.h"
#include "app/frame/api/tests/ApiTestFixture.h"

namespace mirova::apitest {
namespace {

// Adds a probe that asks the server what kind of account the current identity belongs to. Tests
// use it to check the identity that is really sent, beside the one MirovaWebApi says it has
// stored.
class AccountRequestsTest : public ApiTest {
protected:
    // Both actions have to run before Send returns, as the result is read from a local right after
    // it. If no type arrives, the caller gets -1 cast to the enum.
    RequestGetUserInfo::AccountType AccountType() {
        std::optional<RequestGetUserInfo::AccountType> got;
        Send(std::make_shared<RequestGetUserInfo>([&](auto t) { got = t; },
                                                  [] { ADD_FAILURE() << "user/info failed"; }));
        return got.value_or(static_cast<RequestGetUserInfo::AccountType>(-1));
    }
};

// One story whose steps depend on their order, each acting on the identity the one before left
// behind. The account type goes from Anonymous to MirovaWithVellAccount, then to MirovaOnly after
// unlinking, and back to Anonymous after deletion.
TEST_F(AccountRequestsTest, TheAccountLifeFromAnonymousToLinkedToDeleted) {
    Send(std::make_shared<RequestAnonymous>(nullptr, nullptr));
    const std::string anonId = MirovaWebApi::AnonymousUserId();
    EXPECT_EQ(engine::Preferences::GetString("anonymousUserId"), anonId);
    EXPECT_EQ(AccountType(), RequestGetUserInfo::AccountType::Anonymous);

    // Login without a login id: the result action runs and nothing is stored.
    bool loggedIn = false;
    Send(std::make_shared<RequestLogin>([&](const auto&) { loggedIn = true; }, nullptr));
    EXPECT_TRUE(loggedIn);
    EXPECT_FALSE(MirovaWebApi::IsLogin());
    EXPECT_EQ(MirovaWebApi::Session(), "");

    Send(RequestUser::ConnectVellAccount("h.p.s", nlohmann::json{{"keys", nlohmann::json::array()}},
                                         nlohmann::json{{"sub", "external-7"}}, nullptr,
                                         [](const MirovaWebApiException& e) { ADD_FAILURE() << e.what(); }));
    // An assertion that stops the test, because every later step needs the registered identity.
    ASSERT_TRUE(MirovaWebApi::IsLogin());
    // The JSON objects select the template overload, which writes them with dump(). That gives
    // compact text without spaces, so the field can be compared literally.
    EXPECT_EQ(Received("user").back().form.at("user_info"), R"({"sub":"external-7"})");
    EXPECT_EQ(AccountType(), RequestGetUserInfo::AccountType::MirovaWithVellAccount);

    // Login refreshes the token and the session; the old token is no longer accepted.
    const std::string oldToken = MirovaWebApi::LoginToken();
    const std::string oldSession = MirovaWebApi::Session();
    Send(std::make_shared<RequestLogin>(nullptr, [] { ADD_FAILURE() << "login failed"; }));
    // Both values were copied before the login, as the getters now return the new ones. The
    // account type asked next shows that the server accepts the new token.
    EXPECT_NE(MirovaWebApi::LoginToken(), oldToken);
    EXPECT_NE(MirovaWebApi::Session(), oldSession);
    EXPECT_EQ(AccountType(), RequestGetUserInfo::AccountType::MirovaWithVellAccount);

    bool unlinked = false;
    Send(RequestVellAccount::Disconnect([&] { unlinked = true; }, nullptr));
    EXPECT_TRUE(unlinked);
    // Unlinking removes only the external account: the stored login still works and the server
    // still knows the user as registered.
    EXPECT_EQ(AccountType(), RequestGetUserInfo::AccountType::MirovaOnly);

    bool deleted = false;
    Send(RequestUser::DeleteUser([&] { deleted = true; }, [] { ADD_FAILURE() << "delete failed"; }));
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(MirovaWebApi::IsLogin());
    EXPECT_EQ(MirovaWebApi::Session(), "");
    EXPECT_EQ(MirovaWebApi::AnonymousUserId(), anonId) << "the anonymous identity stays";
    // Looks into the credential store directly, since an empty value from MirovaWebApi alone would
    // not show that the stored copy was deleted as well.
    EXPECT_FALSE(CredentialManager::Instance().Get("org.mirova.test-loginToken"))
        << "the token is gone from the store";
    // With no login id left, requests go out with the anonymous pair again, and the server still
    // accepts it.
    EXPECT_EQ(AccountType(), RequestGetUserInfo::AccountType::Anonymous);
}

TEST_F(AccountRequestsTest, IdentitiesSurviveARestartOfTheApp) {
    Send(std::make_shared<RequestAnonymous>(nullptr, nullptr));
    Send(RequestUser::ConnectVellAccount("t", "{}", R"({"sub":"s"})", nullptr, nullptr));
    const std::string id = MirovaWebApi::LoginId(), token = MirovaWebApi::LoginToken();
    // Without this, an empty token before and after the reset would compare equal and the test
    // would prove nothing.
    ASSERT_FALSE(token.empty());
    MirovaWebApi::ResetCacheForTests();  // as after a restart: read again from the stores
    EXPECT_EQ(MirovaWebApi::LoginId(), id);
    EXPECT_EQ(MirovaWebApi::LoginToken(), token);
    EXPECT_EQ(MirovaWebApi::Session(), "") << "the session lives in memory only";
    EXPECT_EQ(AccountType(), RequestGetUserInfo::AccountType::MirovaWithVellAccount);
}

TEST_F(AccountRequestsTest, TokensLeftInThePreferencesMoveToTheCredentialStore) {
    // An older install kept the tokens as preferences.
    Send(std::make_shared<RequestAnonymous>(nullptr, nullptr));
    const std::string anonId = MirovaWebApi::AnonymousUserId(),
                      anonToken = MirovaWebApi::AnonymousUserToken();
    // Rebuilds the older layout: the token just received is removed from the credential store and
    // written to the preferences. The cache is reset afterwards, or the getters could answer from
    // memory and never look at either store.
    CredentialManager::Instance().Delete("org.mirova.test-anonymousUserToken");
    engine::Preferences::SetString("anonymousUserToken", anonToken);
    engine::Preferences::SetString("loginToken", "");
    MirovaWebApi::ResetCacheForTests();

    // The token is read before the stores are inspected, so the move only has to be finished by
    // the time of the first read.
    EXPECT_EQ(MirovaWebApi::AnonymousUserToken(), anonToken);
    EXPECT_FALSE(engine::Preferences::HasKey("anonymousUserToken"));
    EXPECT_EQ(CredentialManager::Instance().Get("org.mirova.test-anonymousUserToken").value_or(""),
              anonToken);
    EXPECT_EQ(MirovaWebApi::LoginToken(), "");
    EXPECT_FALSE(engine::Preferences::HasKey("loginToken"));
    // The moved token is the one sent.
    EXPECT_EQ(AccountType(), RequestGetUserInfo::AccountType::Anonymous);
    // The header of the last request is checked, because a right value from the getter does not
    // show which token was sent.
    EXPECT_EQ(Received("user/info").back().headers.at("x-mirova-login-token"), anonToken);
    EXPECT_EQ(MirovaWebApi::AnonymousUserId(), anonId);
}

// Each bad reply comes with HTTP status 200, so it is the content that must be refused. The error
// action then reports code 200, the status of the reply; a code still at -1 would mean that the
// action never ran.
TEST_F(AccountRequestsTest, BadRepliesLeaveTheStoredIdentityAsItWas) {
    MirovaWebApi::InitializeAnonymousAccount("anon-kept", "token-kept");
    struct Case {
        const char* body;
        const char* why;
    };
    for (const auto& c : {Case{R"({"message":"ok","login_id":"x"})", "no token"},
                          Case{R"({"message":"ok","login_token":"y"})", "no id"}, Case{"[]", "not an object"},
                          Case{R"({"login_id":5,"login_token":"y"})", "an id that is not text"}}) {
        Fault("user", Answer(200, c.body));
        std::int64_t code = -1;
        bool result = false;
        Send(std::make_shared<RequestAnonymous>(
            [&](const LoginData&) { result = true; },
            [&](const MirovaWebApiException& e) { code = e.responseCode(); }));
        EXPECT_FALSE(result) << c.why;
        EXPECT_EQ(code, 200) << c.why;
        EXPECT_EQ(MirovaWebApi::AnonymousUserId(), "anon-kept") << c.why;
        EXPECT_EQ(MirovaWebApi::AnonymousUserToken(), "token-kept") << c.why;
    }
    // A link reply without an identity is no link.
    Fault("user", Answer(200, R"({"message":"ok","session":"s"})"));
    // The body has a session but neither id nor token, so StoreRegisteredIdentity throws before
    // anything is stored and the result action must stay silent.
    std::int64_t code = -1;
    Send(RequestUser::ConnectVellAccount(
        "t", "{}", "{}", [](const auto&) { ADD_FAILURE() << "reported linked"; },
        [&](const MirovaWebApiException& e) { code = e.responseCode(); }));
    EXPECT_EQ(code, 200);
    EXPECT_FALSE(MirovaWebApi::IsLogin());
}

// The second call lacks the id and the third the token, and each brings a new session. Finding
// "session-1" afterwards shows that such a call is dropped as a whole and not stored in part.
TEST_F(AccountRequestsTest, InitializeAccountIgnoresAnEmptyIdOrToken) {
    MirovaWebApi::InitializeAccount("user-1", "token-1", "session-1");
    MirovaWebApi::InitializeAccount("", "token-2", "session-2");
    MirovaWebApi::InitializeAccount("user-3", "", "session-3");
    EXPECT_EQ(MirovaWebApi::LoginId(), "user-1");
    EXPECT_EQ(MirovaWebApi::LoginToken(), "token-1");
    EXPECT_EQ(MirovaWebApi::Session(), "session-1");
    MirovaWebApi::Deauthorization();
    EXPECT_FALSE(MirovaWebApi::IsLogin());
    EXPECT_EQ(MirovaWebApi::Session(), "");
    // No anonymous identity is stored in this test, so once the registered one is gone the user
    // counts as unknown.
    EXPECT_TRUE(MirovaWebApi::IsUnknownUser());
}

TEST_F(AccountRequestsTest, CreateUserAndTheAnonymousUserFormOfTheUserEndpoint) {
    Send(std::make_shared<RequestAnonymous>(nullptr, nullptr));
    const std::string anonId = MirovaWebApi::AnonymousUserId();
    bool created = false;
    Send(std::make_shared<RequestCreateUser>(
        "t", nlohmann::json::object(), nlohmann::json{{"sub", "new-user"}},
        [&](const auto&) { created = true; }, [] { ADD_FAILURE(); }));
    EXPECT_TRUE(created);
    EXPECT_TRUE(MirovaWebApi::IsLogin());
    const auto form = Received("create/user").at(0).form;
    // Creating a user goes to "create/user" and sends no birth date, unlike the link request to
    // "user", which always has one.
    EXPECT_EQ(form.count("birthdate"), 0u);
    EXPECT_EQ(form.at("jwks"), "{}");

    // The anonymous form, sent registered, stores the user's anonymous pair anew.
    const std::string oldAnonToken = MirovaWebApi::AnonymousUserToken();
    bool got = false;
    Send(RequestUser::GetAnonymousUser([&](const auto&) { got = true; }, [] { ADD_FAILURE(); }));
    EXPECT_TRUE(got);
    // The same anonymous id comes back with a fresh token, so the old token has to be copied
    // before the request. The header checked below shows that the registered login id was sent.
    EXPECT_EQ(MirovaWebApi::AnonymousUserId(), anonId);
    EXPECT_NE(MirovaWebApi::AnonymousUserToken(), oldAnonToken);
    EXPECT_EQ(Received("user").back().headers.at("x-mirova-login-id"), MirovaWebApi::LoginId());
}

TEST_F(AccountRequestsTest, TheExternalAccountCountsAsSignedInOnlyWithACredential) {
    EXPECT_FALSE(MirovaWebApi::IsVellAccountLogin());
    CredentialManager::Put("");
    EXPECT_FALSE(MirovaWebApi::IsVellAccountLogin());
    CredentialManager::Put(R"({"access_token":"a"})");
    EXPECT_TRUE(MirovaWebApi::IsVellAccountLogin());
}

TEST(MirovaWebApiUrlTest, JoinsBaseAndPathAsPathParts) {
    struct Case {
        const char* base;
        const char* path;
        const char* joined;
    };
    for (const auto& c : {Case{"http://h/api", "user", "http://h/api/user"},
                          Case{"http://h/api/", "user", "http://h/api/user"},
                          Case{"http://h/api", "user/info", "http://h/api/user/info"},
                          Case{"http://h/api", "/user", "/user"}, Case{"", "user", "user"}}) {
        EXPECT_EQ(MirovaWebApi::JoinUrl(c.base, c.path), c.joined) << c.base << " + " << c.path;
    }
}

}  // namespace
}  // namespace mirova::apitest
