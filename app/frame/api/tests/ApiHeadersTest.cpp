// The headers of every request as the sandbox received them, for both identities.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "app/frame/api/RequestAnonymous.h"
#include "app/frame/api/RequestGetCharacterAssets.h"
#include "app/frame/api/RequestGetCharacters.h"
#include "app/frame/api/RequestGetUserInfo.h"
#include "app/frame/api/RequestLogin.h"
#include "app/frame/api/RequestNews.h"
#include "app/frame/api/RequestUser.h"
#include "app/frame/api/RequestVellAccount.h"
#include "app/frame/api/tests/ApiTestFixture.h"

namespace mirova::apitest {
namespace {

using Headers = std::map<std::string, std::string>;

// The lookup is exact, so callers must pass the name in lower case. A missing field comes back as
// "<absent>" instead of failing, which lets one EXPECT_EQ cover both presence and absence. A field
// that was sent with an empty value also reads as "<absent>" here.
std::string Header(const sandbox::ReceivedRequest& r, const std::string& lowerName) {
    auto it = r.headers.find(lowerName);
    return it == r.headers.end() ? std::string("<absent>") : it->second;
}

struct Pair {
    std::string id, token;
};

// A peer on 127.0.0.1 that takes one request and keeps its raw head: the sandbox's HTTP library
// drops header fields with empty values, so whether one was sent is seen here.
class RawPeer {
public:
    // The zeroed address leaves the port at 0, so the system picks a free one and getsockname
    // reads it back for BaseUrl(). Listening starts before the thread does, so a client that
    // connects right after construction waits in the backlog even if accept has not been reached
    // yet.
    RawPeer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        listen(fd_, 1);
        // The thread works on this object's members through `this`, so the peer must stay at one
        // address. It is the only writer of head_, and other code may read head_ only after
        // joining the thread.
        thread_ = std::thread([this] {
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            // A client that connects but never finishes its head makes recv give up after five
            // seconds, so a later join cannot wait forever.
            timeval tv{5, 0};
            setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            char buf[4096];
            // TCP may deliver the head in pieces. The search runs over everything gathered so far,
            // so a blank line split between two reads is still found. A closed connection, an
            // error or the timeout ends the loop with whatever has arrived.
            while (head_.find("\r\n\r\n") == std::string::npos) {
                const auto n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                head_.append(buf, static_cast<std::size_t>(n));
            }
            // The declared length of 2 matches the body "{}", and "Connection: close" tells the
            // client not to reuse a connection that is closed right after the send.
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
            send(c, reply.data(), reply.size(), 0);
            close(c);
        });
    }
    ~RawPeer() {
        // If no request ever came, the thread is still blocked in accept. On Linux, shutting down
        // the listening socket makes accept return with an error, so the join below can finish.
        // Destroying a thread that is still joinable would terminate the process.
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        if (thread_.joinable()) thread_.join();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The head as received, after the peer has answered.
    std::string Head() {
        // The join is what makes head_ complete and readable from this thread. It blocks until the
        // peer has served its request, so call it only after sending one. The joinable check lets
        // it be called again and leaves the destructor nothing to wait for.
        if (thread_.joinable()) thread_.join();
        return head_;
    }

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string head_;
};

class ApiHeadersTest : public ApiTest {
protected:
    // An empty `session` means that the session header must be missing, not that it must be empty.
    // The expected version and platform are constants, so this helper suits only tests that keep
    // the fixture's device profile. `what` names the request in a failure message.
    void ExpectIdentity(const sandbox::ReceivedRequest& r, const Pair& pair, const std::string& session,
                        const std::string& what) {
        EXPECT_EQ(Header(r, "x-mirova-login-id"), pair.id) << what;
        EXPECT_EQ(Header(r, "x-mirova-login-token"), pair.token) << what;
        EXPECT_EQ(Header(r, "x-mirova-session"), session.empty() ? "<absent>" : session) << what;
        EXPECT_EQ(Header(r, "x-mirova-version"), "1.0.0") << what;
        EXPECT_EQ(Header(r, "x-mirova-platform"), "0") << what;
    }
    // Both helpers return copies of the values at the time of the call. A test can therefore keep
    // a pair from before a login or deletion and compare it with requests sent afterwards.
    Pair Anonymous() const { return {MirovaWebApi::AnonymousUserId(), MirovaWebApi::AnonymousUserToken()}; }
    Pair Registered() const { return {MirovaWebApi::LoginId(), MirovaWebApi::LoginToken()}; }

    // Links the current anonymous user to an account, which gives the device its registered pair
    // and session. The callbacks may capture a local by reference because Send returns only once
    // the send has ended. Tests call this after RequestAnonymous.
    void Connect() {
        bool linked = false;
        Send(RequestUser::ConnectVellAccount(
            "header.payload.signature", R"({"keys":[]})", R"({"sub":"external-1"})",
            [&](const RequestUser::CreateUserRequest::UserInfo&) { linked = true; },
            [](const MirovaWebApiException& e) { ADD_FAILURE() << e.what(); }));
        ASSERT_TRUE(linked);
    }
};

// The same unknown state is looked at twice: first as raw bytes, where an empty field differs from
// a missing one, then through the sandbox, where the two look alike. The anonymous request in the
// middle ends the unknown state, so the raw check has to come first.
TEST_F(ApiHeadersTest, AnUnknownDeviceSendsEmptyIdentityValuesThenItsAnonymousPair) {
    EXPECT_TRUE(MirovaWebApi::IsUnknownUser());
    {
        RawPeer peer;
        // Only the provisioning decides where requests go, so this sends the next one to the raw
        // peer while the sandbox keeps running.
        CommonDataProvider::Instance().SetProvisioning(
            Provisioning(ProvisioningType::Develop, peer.BaseUrl() + "/api", "", ""));
        // No callbacks are given because the outcome of the "{}" reply does not matter here; only
        // the sent head is examined.
        Send(std::make_shared<RequestGetUserInfo>(nullptr, nullptr));
        const std::string head = peer.Head();
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test on the request line.
        EXPECT_EQ(head.rfind("GET /api/user/info HTTP/1.1\r\n", 0), 0u) << head;
        // The line breaks on both sides make the pattern match a whole field with nothing after
        // the colon. The session check below is different: that name must not occur at all.
        EXPECT_NE(head.find("\r\nX-mirova-login-id:\r\n"), std::string::npos) << head;
        EXPECT_NE(head.find("\r\nX-mirova-login-token:\r\n"), std::string::npos) << head;
        EXPECT_EQ(head.find("X-mirova-session"), std::string::npos) << head;
        EXPECT_NE(head.find("\r\nX-mirova-version: 1.0.0\r\n"), std::string::npos) << head;
        EXPECT_NE(head.find("\r\nX-mirova-platform: 0\r\n"), std::string::npos) << head;
        // Requests must go to the sandbox again before the block ends, because the peer and its
        // port disappear with it.
        CommonDataProvider::Instance().SetProvisioning(
            Provisioning(ProvisioningType::Develop, sandbox->BaseUrl() + "/api", "", ""));
    }
    bool done = false;
    Send(std::make_shared<RequestAnonymous>([&](const LoginData&) { done = true; }, nullptr));
    ASSERT_TRUE(done);
    auto sent = Received("user");
    ASSERT_EQ(sent.size(), 1u);
    ExpectIdentity(sent[0], {"<absent>", "<absent>"}, "", "first anonymous request (empty fields)");
    EXPECT_FALSE(MirovaWebApi::IsUnknownUser());
    EXPECT_FALSE(MirovaWebApi::IsLogin());

    // The pair is read after the anonymous request has ended, since that request is what creates
    // it.
    const Pair anon = Anonymous();
    EXPECT_FALSE(anon.id.empty());
    EXPECT_EQ(anon.token.size(), 64u);
    bool listed = false;
    Send(std::make_shared<RequestGetCharacters>([&](const auto&) { listed = true; }, nullptr));
    EXPECT_TRUE(listed);
    ASSERT_EQ(Received("characters").size(), 1u) << "an anonymous user's list takes one call";
    ExpectIdentity(Received("characters")[0], anon, "", "characters");
    // A news request goes with the registered identity: empty values without one.
    Send(std::make_shared<RequestNews>(nullptr, nullptr));
    ExpectIdentity(Received("news").at(0), {"<absent>", "<absent>"}, "",
                   "news without a login (empty fields)");
}

// Follows one device from anonymous to linked to deleted. The anonymous pair is saved at the start
// and must still be the one used after the deletion.
TEST_F(ApiHeadersTest, ARegisteredDeviceSendsEachRequestWithTheIdentityItGoesWith) {
    Send(std::make_shared<RequestAnonymous>(nullptr, nullptr));
    const Pair anon = Anonymous();
    // The anonymous request and the link both use the path "user". Clearing here makes the link
    // the first entry under that path.
    sandbox->ClearRequests();
    Connect();
    {
        const auto link = Received("user").at(0);
        EXPECT_EQ(link.method, "POST");
        ExpectIdentity(link, anon, "", "the link itself goes before any login exists");
        // Connect passes no birthdate, so this value is supplied by the request itself.
        EXPECT_EQ(link.form.at("birthdate"), "1900-01");
        EXPECT_EQ(link.form.at("id_token"), "header.payload.signature");
        EXPECT_EQ(link.form.at("jwks"), R"({"keys":[]})");
        EXPECT_EQ(link.form.at("user_info"), R"({"sub":"external-1"})");
    }
    ASSERT_TRUE(MirovaWebApi::IsLogin());
    ASSERT_FALSE(MirovaWebApi::Session().empty());

    // `make` builds a fresh request whose result action sets the caller's flag. The flag is
    // captured by reference, so it must outlive the request and any follow-up call.
    struct Case {
        const char* path;
        std::function<std::shared_ptr<IMirovaWebRequest>(bool& done)> make;
        bool anonymousFirst;  // sent anonymous, then again registered
    };
    // "vellaccount" has to stay last. The log is cleared at the start of each pass, so only the
    // last case's requests are left for the DELETE check after the loop.
    const Case cases[] = {
        {"login",
         [](bool& d) { return std::make_shared<RequestLogin>([&d](const auto&) { d = true; }, nullptr); },
         false},
        {"user/info",
         [](bool& d) { return std::make_shared<RequestGetUserInfo>([&d](auto) { d = true; }, nullptr); },
         false},
        {"news",
         [](bool& d) { return std::make_shared<RequestNews>([&d](const auto&) { d = true; }, nullptr); },
         false},
        {"characters",
         [](bool& d) {
             return std::make_shared<RequestGetCharacters>([&d](const auto&) { d = true; }, nullptr);
         },
         true},
        {"characterAssets",
         [](bool& d) {
             return std::make_shared<RequestGetCharacterAssets>(
                 31, [&d](const auto&) { d = true; }, nullptr);
         },
         true},
        {"vellaccount", [](bool& d) { return RequestVellAccount::Disconnect([&d] { d = true; }, nullptr); },
         false},
    };
    for (const auto& c : cases) {
        sandbox->ClearRequests();
        // The pair and the session are read before sending because the headers carry the values
        // held at that moment. For "login", reading them afterwards would compare against the new
        // session.
        const Pair registered = Registered();
        const std::string session = MirovaWebApi::Session();  // a login brings a new one
        bool done = false;
        Send(c.make(done));
        // Send waits only for the send it started. A request that goes out twice reports its
        // result after the second call, so the loop runs on until the flag is set.
        ASSERT_TRUE(RunUntil([&] { return done; })) << c.path;
        const auto sent = Received(c.path);
        if (c.anonymousFirst) {
            // Both calls carry the session, including the one with the anonymous pair, so the
            // session does not depend on which pair is used.
            ASSERT_EQ(sent.size(), 2u) << c.path;
            ExpectIdentity(sent[0], anon, session, std::string(c.path) + " (anonymous call)");
            ExpectIdentity(sent[1], registered, session, std::string(c.path) + " (registered call)");
        } else {
            ASSERT_EQ(sent.size(), 1u) << c.path;
            ExpectIdentity(sent[0], registered, session, c.path);
        }
        // The path is a C string, so it is wrapped to compare text and not pointers.
        if (std::string(c.path) == "characterAssets") {
            for (const auto& r : sent) EXPECT_EQ(Header(r, "x-mirova-avatar-id"), "31");
        }
    }
    EXPECT_EQ(Received("vellaccount").at(0).method, "DELETE");

    // After the account is deleted, requests that follow the login go anonymous, without a session.
    bool deleted = false;
    Send(RequestUser::DeleteUser([&] { deleted = true; }, nullptr));
    ASSERT_TRUE(deleted);
    EXPECT_FALSE(MirovaWebApi::IsLogin());
    sandbox->ClearRequests();
    Send(std::make_shared<RequestGetUserInfo>(nullptr, nullptr));
    ExpectIdentity(Received("user/info").at(0), anon, "", "after deletion");
}

TEST_F(ApiHeadersTest, SecretsStayOutOfThePreferencesAndTheLog) {
    Send(std::make_shared<RequestAnonymous>(nullptr, nullptr));
    Connect();
    Send(std::make_shared<RequestLogin>(nullptr, nullptr));
    // Collected after the last login, so the session is the one in use. The order matters: the
    // credential checks at the end rely on index 0 being the anonymous token and index 1 the login
    // token.
    const std::vector<std::string> secrets = {MirovaWebApi::AnonymousUserToken(), MirovaWebApi::LoginToken(),
                                              MirovaWebApi::Session()};
    EXPECT_FALSE(engine::Preferences::HasKey(MirovaWebApi::LOGIN_TOKEN_KEY));
    EXPECT_FALSE(engine::Preferences::HasKey(MirovaWebApi::ANONYMOUS_USER_TOKEN_KEY));
    EXPECT_EQ(engine::Preferences::GetString(MirovaWebApi::LOGIN_ID_KEY), MirovaWebApi::LoginId());
    engine::Preferences::Close();  // everything on disk
    std::ifstream in(dir / "prefs.sqlite", std::ios::binary);
    // The braces make a default iterator, which stands for the end of the stream, so the whole
    // file is read as raw bytes.
    const std::string prefsBytes((std::istreambuf_iterator<char>(in)), {});
    // Without this, a missing or empty file would let all the searches below succeed without
    // proving anything.
    ASSERT_FALSE(prefsBytes.empty());
    for (const auto& secret : secrets) {
        // An empty string is found at position 0 of any text, so an empty secret would be reported
        // as a leak instead of as a missing value.
        ASSERT_FALSE(secret.empty());
        EXPECT_EQ(prefsBytes.find(secret), std::string::npos) << "a secret is in the preferences file";
        EXPECT_FALSE(app->Logs().Contains(secret)) << "a secret is in the log";
    }
    // The tokens are in the credential store, under the package's keys.
    EXPECT_EQ(CredentialManager::Instance().Get("org.mirova.test-loginToken").value_or(""), secrets[1]);
    EXPECT_EQ(CredentialManager::Instance().Get("org.mirova.test-anonymousUserToken").value_or(""),
              secrets[0]);
}

TEST_F(ApiHeadersTest, PlatformHeaderFollowsTheDevice) {
    struct Case {
        engine::PlatformKind kind;
        const char* header;
    };
    for (const auto& c : {Case{engine::PlatformKind::IOS, "1"}, Case{engine::PlatformKind::Android, "2"},
                          Case{engine::PlatformKind::Other, "0"}}) {
        auto p = engine::DeviceProfile::Current();
        p.platform = c.kind;
        if (c.kind == engine::PlatformKind::Android) p.androidSdkLevel = 30;
        // The scoped profile lives until the end of the pass, so both the request and the
        // PlatformType() call run under it.
        engine::ScopedDeviceProfile scoped(p);
        // Without clearing, at(0) would return the first pass's request each time and the later
        // platforms would not be tested.
        sandbox->ClearRequests();
        Send(std::make_shared<RequestNews>(nullptr, nullptr));
        EXPECT_EQ(Header(Received("news").at(0), "x-mirova-platform"), c.header);
        EXPECT_EQ(MirovaWebApi::PlatformType(), c.header);
    }
}

// The same header object is filled twice, so the second call must replace the anonymous values
// rather than keep them. The session is set to "session-1" in between, yet no session field may
// appear.
TEST_F(ApiHeadersTest, WebViewHeadersCarryTheRegisteredPairWhenThereIsOneAndNoSession) {
    MirovaWebApi::InitializeAnonymousAccount("anon-1", "anon-token");
    engine::net::HttpHeaders h;
    MirovaWebApi::SetDefaultHeader(h);
    EXPECT_EQ(h.Get("X-mirova-login-id").value_or(""), "anon-1");
    EXPECT_EQ(h.Get("X-mirova-login-token").value_or(""), "anon-token");
    MirovaWebApi::InitializeAccount("user-1", "user-token", "session-1");
    MirovaWebApi::SetDefaultHeader(h);
    EXPECT_EQ(h.Get("X-mirova-login-id").value_or(""), "user-1");
    EXPECT_EQ(h.Get("X-mirova-login-token").value_or(""), "user-token");
    EXPECT_EQ(h.Get("X-mirova-version").value_or(""), "1.0.0");
    EXPECT_EQ(h.Get("X-mirova-platform").value_or(""), "0");
    EXPECT_FALSE(h.Has("X-mirova-session"));
}

}  // namespace
}  // namespace mirova::apitest
