/*
 * Exercises the sandbox's HTTP API from outside: identities, account linking, injected faults,
 * request recording, provisioning, news and asset files. Each fixture test starts with a new
 * in-process server, and tests that need a data or asset folder fill a TempDir and call Restart.
 * Most begin with Anonymous, whose pair goes into ApiHeaders for later calls, and Connect turns
 * that pair into a registered login. Faults and recorded requests are state of the server, so the
 * order of calls within a test matters. The last test runs the executable as a child process
 * instead.
 */
#include "tools/sandbox/SandboxServer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "engine/crypto/Base64.h"
#include "tools/sandbox/tests/SandboxTestSupport.h"

namespace sandbox {
namespace {

using nlohmann::json;
using testsupport::ApiHeaders;
using testsupport::Json;
using testsupport::TempDir;

class SandboxServerTest : public ::testing::Test {
protected:
    void SetUp() override { Restart({}); }

    // Swaps in a server with the given options and a client for its port. Request logging is
    // switched off whatever the caller passed. Identities have to be requested again from the new
    // server.
    void Restart(SandboxOptions options) {
        server_.reset();
        options.logRequests = false;
        server_ = std::make_unique<SandboxServer>(std::move(options));
        server_->Start();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
        client_->set_read_timeout(5, 0);
    }

    // Asking for the user with empty identity headers makes the server issue a new pair, so two
    // calls give two separate users.
    IssuedPair Anonymous() {
        auto r = client_->Get("/api/user", ApiHeaders());
        EXPECT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        const auto j = Json(r);
        return {j["login_id"], j["login_token"]};
    }

    // Links the pair to an outside account. The subject comes from user_info; the ID token here is
    // a placeholder, which the server accepts under the default options.
    httplib::Result Connect(const IssuedPair& who, const std::string& sub) {
        httplib::MultipartFormDataItems form{{"birthdate", "1900-01", "", ""},
                                             {"id_token", "header.payload.sig", "", ""},
                                             {"jwks", R"({"keys":[]})", "", ""},
                                             {"user_info", json{{"sub", sub}}.dump(), "", ""}};
        return client_->Post("/api/user", ApiHeaders(who.id, who.token), form);
    }

    // The ASSERTs leave this helper alone, not the calling test, which carries on with the failure
    // recorded.
    void Fault(const json& fault) {
        auto r = client_->Post("/_control/fault", fault.dump(), "application/json");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200) << r->body;
    }

    std::unique_ptr<SandboxServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(SandboxServerTest, AnonymousUserThenEveryAuthenticatedEndpoint) {
    const auto anon = Anonymous();
    EXPECT_FALSE(anon.id.empty());
    EXPECT_EQ(anon.token.size(), 64u);

    for (const char* path : {"/api/characters", "/api/user/info", "/api/login"}) {
        auto r = client_->Get(path, ApiHeaders(anon.id, anon.token));
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 200) << path << ": " << r->body;
    }
    auto h = ApiHeaders(anon.id, anon.token);
    // This endpoint needs the avatar id on top of the identity; without it the answer is 400, as
    // the next test checks.
    h.emplace("X-mirova-avatar-id", "31");
    auto assets = client_->Get("/api/characterAssets", h);
    ASSERT_TRUE(assets);
    EXPECT_EQ(assets->status, 200);
    EXPECT_EQ(Json(assets)["avatar_id"], "31");
    EXPECT_EQ(Json(client_->Get("/api/user/info", ApiHeaders(anon.id, anon.token)))["account_type"], 0);
    // An anonymous login refreshes nothing.
    const auto login = Json(client_->Get("/api/login", ApiHeaders(anon.id, anon.token)));
    EXPECT_EQ(login["login_token"], "");
    EXPECT_EQ(login["session"], "");
}

TEST_F(SandboxServerTest, RefusesMissingWrongOrMalformedRequests) {
    const auto anon = Anonymous();
    auto noPlatform = ApiHeaders(anon.id, anon.token);
    // The headers are a multimap, so a changed value has to be erased first. Adding "3" without
    // that would send it next to the "0" from ApiHeaders.
    noPlatform.erase("X-mirova-platform");
    auto badPlatform = ApiHeaders(anon.id, anon.token);
    badPlatform.erase("X-mirova-platform");
    badPlatform.emplace("X-mirova-platform", "3");
    auto badAvatar = ApiHeaders(anon.id, anon.token);
    badAvatar.emplace("X-mirova-avatar-id", "1; DROP");
    struct Case {
        const char* path;
        httplib::Headers headers;
        int status;
    };
    // /api/user and /api/news also answer callers without an identity, but an identity that is
    // given must be right: wrong credentials get 401 there, while the last row with empty ones
    // gets 200.
    const Case cases[] = {
        {"/api/characters", ApiHeaders(), 401},
        {"/api/characters", ApiHeaders(anon.id, "0000"), 401},
        {"/api/characters", ApiHeaders("nobody", anon.token), 401},
        {"/api/user", ApiHeaders(anon.id, "wrong"), 401},
        {"/api/news", ApiHeaders(anon.id, "wrong"), 401},
        {"/api/characters", noPlatform, 400},
        {"/api/characters", badPlatform, 400},
        {"/api/characterAssets", ApiHeaders(anon.id, anon.token), 400},
        {"/api/characterAssets", badAvatar, 400},
        {"/api/news", ApiHeaders(), 200},
    };
    for (const auto& c : cases) {
        auto r = client_->Get(c.path, c.headers);
        ASSERT_TRUE(r) << c.path;
        EXPECT_EQ(r->status, c.status) << c.path << ": " << r->body;
        // With exceptions turned off, text that is not JSON gives a discarded value whose
        // contains() is false, so the check fails normally instead of throwing.
        EXPECT_TRUE(json::parse(r->body, nullptr, false).contains("message")) << "every answer is JSON";
    }
}

// Walks one user through its states in order. account_type is 2 once linked and 1 after unlinking,
// while the anonymous pair stays valid beside the registered one to the end.
TEST_F(SandboxServerTest, LinkLoginUnlinkAndDeleteTheRegisteredLogin) {
    const auto anon = Anonymous();
    auto linked = Connect(anon, "ext-1");
    ASSERT_TRUE(linked);
    ASSERT_EQ(linked->status, 200) << linked->body;
    const auto reg = Json(linked);
    // Linking issues a second pair for the registered login; the anonymous pair is not replaced.
    const IssuedPair login{reg["login_id"], reg["login_token"]};
    const std::string session = reg["session"];
    EXPECT_FALSE(session.empty());
    EXPECT_EQ(
        Json(client_->Get("/api/user/info", ApiHeaders(login.id, login.token, session)))["account_type"], 2);

    // Login refreshes token and session; the old token stops working.
    const auto again = Json(client_->Get("/api/login", ApiHeaders(login.id, login.token, session)));
    const IssuedPair fresh{again["login_id"], again["login_token"]};
    EXPECT_EQ(fresh.id, login.id);
    EXPECT_NE(fresh.token, login.token);
    EXPECT_EQ(client_->Get("/api/user/info", ApiHeaders(login.id, login.token))->status, 401);
    // A session that is not the user's fails the registered request; anonymous ones ignore it.
    EXPECT_EQ(client_->Get("/api/user/info", ApiHeaders(fresh.id, fresh.token, "feed"))->status, 401);
    EXPECT_EQ(client_->Get("/api/characters", ApiHeaders(anon.id, anon.token, "feed"))->status, 200);

    // Unlinking needs the registered login, so the anonymous pair of the same user is refused with
    // 401.
    EXPECT_EQ(client_->Delete("/api/vellaccount", ApiHeaders(anon.id, anon.token))->status, 401);
    EXPECT_EQ(client_->Delete("/api/vellaccount", ApiHeaders(fresh.id, fresh.token))->status, 200);
    EXPECT_EQ(Json(client_->Get("/api/user/info", ApiHeaders(fresh.id, fresh.token)))["account_type"], 1);
    // The login itself is still valid after the unlink, so repeating it is a bad request (400) and
    // not a failed login (401).
    EXPECT_EQ(client_->Delete("/api/vellaccount", ApiHeaders(fresh.id, fresh.token))->status, 400);

    // Deleting removes the registered login alone: its pair stops working and the anonymous pair
    // still answers.
    EXPECT_EQ(client_->Delete("/api/user", ApiHeaders(fresh.id, fresh.token))->status, 200);
    EXPECT_EQ(client_->Get("/api/user/info", ApiHeaders(fresh.id, fresh.token))->status, 401);
    EXPECT_EQ(client_->Get("/api/user/info", ApiHeaders(anon.id, anon.token))->status, 200);
}

TEST_F(SandboxServerTest, ConnectNeedsEveryFieldAndASubject) {
    const auto anon = Anonymous();
    // Neither source yields a subject: the profile is an empty object and the ID token has no
    // payload segment to read.
    httplib::MultipartFormDataItems noSubject{{"birthdate", "1900-01", "", ""},
                                              {"id_token", "not-a-jwt", "", ""},
                                              {"jwks", "{}", "", ""},
                                              {"user_info", "{}", "", ""}};
    EXPECT_EQ(client_->Post("/api/user", ApiHeaders(anon.id, anon.token), noSubject)->status, 400);
    httplib::MultipartFormDataItems noBirthdate{
        {"id_token", "x", "", ""}, {"jwks", "{}", "", ""}, {"user_info", R"({"sub":"s"})", "", ""}};
    EXPECT_EQ(client_->Post("/api/user", ApiHeaders(anon.id, anon.token), noBirthdate)->status, 400);
    // The creating endpoint takes the same form without a birthdate. It succeeds for this pair, so
    // the pair is linked from here on.
    EXPECT_EQ(client_->Post("/api/create/user", ApiHeaders(anon.id, anon.token), noBirthdate)->status, 200);

    // The subject may come from the ID token's payload when the profile has none.
    const auto payload = engine::crypto::Base64UrlEncode(engine::crypto::AsBytes(R"({"sub":"from-token"})"));
    httplib::MultipartFormDataItems fromToken{{"birthdate", "1900-01", "", ""},
                                              {"id_token", "e30." + payload + ".sig", "", ""},
                                              {"jwks", "{}", "", ""},
                                              {"user_info", "{}", "", ""}};
    // A new user is needed because the first one was already linked to the subject "s".
    const auto other = Anonymous();
    auto r = client_->Post("/api/user", ApiHeaders(other.id, other.token), fromToken);
    EXPECT_EQ(r->status, 200) << r->body;
}

TEST_F(SandboxServerTest, FaultsAnswerWithStatusBodyDelayOrACutBody) {
    Fault({{"path", "/api/news"},
           {"status", 502},
           {"body", {{"message", "定期メンテナンス中です"}}},
           {"times", 1}});
    auto r = client_->Get("/api/news", ApiHeaders());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 502);
    EXPECT_EQ(Json(r)["message"], "定期メンテナンス中です");
    EXPECT_EQ(client_->Get("/api/news", ApiHeaders())->status, 200) << "a fault for one request is used up";
    // skip counts requests let through before the fault starts and times how many it then hits.
    // With 1 and 1, three requests give 200, 500 and 200.
    Fault({{"path", "/api/news"}, {"status", 500}, {"skip", 1}, {"times", 1}});
    EXPECT_EQ(client_->Get("/api/news", ApiHeaders())->status, 200) << "skipped";
    EXPECT_EQ(client_->Get("/api/news", ApiHeaders())->status, 500);
    EXPECT_EQ(client_->Get("/api/news", ApiHeaders())->status, 200);

    Fault({{"path", "/api/news"}, {"truncate", true}});
    auto cut = client_->Get("/api/news", ApiHeaders());
    // A body shorter than announced makes the client report an error, so the result is empty and
    // there is no status to compare.
    EXPECT_FALSE(cut) << "the body was cut short, the client must not see a whole answer";

    Fault({{"path", "/api/news"}, {"delayMs", 1500}});
    // The timeout is given in seconds and microseconds: 200000 is 0.2 s, well under the delay of
    // 1.5 s, so the read gives up first.
    client_->set_read_timeout(0, 200000);
    auto slow = client_->Get("/api/news", ApiHeaders());
    EXPECT_FALSE(slow) << "the answer came before the delay";
    EXPECT_EQ(slow.error(), httplib::Error::Read);

    // Clears the remaining faults, as the delay was set without a count. The long timeout is then
    // restored so that the normal request is not cut off.
    ASSERT_EQ(client_->Delete("/_control/fault")->status, 200);
    client_->set_read_timeout(5, 0);
    EXPECT_EQ(client_->Get("/api/news", ApiHeaders())->status, 200);

    // Definitions to be refused: no path, a path without a leading slash, a status of two digits,
    // a delay of ten minutes, and a count of zero.
    for (const json& bad : {json{{"status", 500}}, json{{"path", "x"}}, json{{"path", "/a"}, {"status", 42}},
                            json{{"path", "/a"}, {"delayMs", 600000}}, json{{"path", "/a"}, {"times", 0}}}) {
        EXPECT_EQ(client_->Post("/_control/fault", bad.dump(), "application/json")->status, 400)
            << bad.dump();
    }
}

TEST_F(SandboxServerTest, RecordsTheHeadersAndFormsItReceived) {
    const auto anon = Anonymous();
    // Drops the request made by Anonymous, so that the link request is the single entry left.
    server_->ClearRequests();
    ASSERT_EQ(Connect(anon, "s")->status, 200);
    const auto got = server_->Requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, "/api/user");
    // Names are looked up in lower case although ApiHeaders sends "X-mirova-login-id": the
    // recorded names are lower-cased.
    EXPECT_EQ(got[0].headers.at("x-mirova-login-id"), anon.id);
    EXPECT_EQ(got[0].form.at("birthdate"), "1900-01");
    auto remote = Json(client_->Get("/_control/requests"));
    ASSERT_EQ(remote.size(), 1u) << "control requests are not recorded";
    EXPECT_EQ(remote[0]["headers"]["x-mirova-platform"], "0");
}

TEST_F(SandboxServerTest, ProvisioningIsMadeOrReadFromTheDataFolder) {
    auto made = client_->Get("/Provisioning/dev.json");
    ASSERT_TRUE(made);
    ASSERT_EQ(made->status, 200);
    EXPECT_EQ(Json(made)["api"], server_->BaseUrl());
    EXPECT_EQ(Json(made)["assetBundle"], server_->BaseUrl() + "/assets");
    EXPECT_EQ(Json(made)["provisioningType"], 0);
    EXPECT_EQ(Json(client_->Get("/storage/Provisioning/dev.json"))["api"], server_->BaseUrl());
    // The escaped slash turns into "../secret.json" once decoded, a name that would leave the
    // provisioning folder.
    EXPECT_EQ(client_->Get("/Provisioning/..%2Fsecret.json")->status, 404);

    TempDir data;
    // ${BASE_URL} is filled in when the file is served. The test could not write the address
    // itself, since the server that reads the file is not running yet.
    data.Write("Provisioning/ended.json",
               R"({"provisioningType":3,"api":"out","assetBundle":"${BASE_URL}/a","formUrl":""})");
    SandboxOptions o;
    o.dataDir = data.Path();
    Restart(o);
    const auto ended = Json(client_->Get("/Provisioning/ended.json"));
    EXPECT_EQ(ended["api"], "out");
    EXPECT_EQ(ended["assetBundle"], server_->BaseUrl() + "/a");
    auto h = ApiHeaders();
    // The key header selects the file by its name without the extension, here
    // Provisioning/ended.json.
    h.emplace("X-mirova-key", "ended");
    EXPECT_EQ(Json(client_->Get("/api/get/provisioningURL", h))["api"], "out");
}

TEST_F(SandboxServerTest, NewsCarryTitleAndMessageAsJsonText) {
    TempDir data;
    // The file gives the title as a JSON array and the message as text that already holds JSON.
    // Both have to reach the client as strings, which is why the checks below parse them a second
    // time.
    data.Write("news.json", R"({"news":[{"id":4,"announce_id":1,"office":1,
        "title":[{"lang":"def","text":"お知らせ"},{"lang":"en","text":"Notice"}],
        "message":"[{\"lang\":\"def\",\"text\":\"本文\"}]",
        "display_date":"2030-01-02T03:04:05Z","push_notification_date":"2030-01-03T00:00:00Z"}]})");
    SandboxOptions o;
    o.dataDir = data.Path();
    Restart(o);
    const auto news = Json(client_->Get("/api/news", ApiHeaders()))["news"];
    ASSERT_EQ(news.size(), 1u);
    ASSERT_TRUE(news[0]["title"].is_string());
    EXPECT_EQ(json::parse(news[0]["title"].get<std::string>())[1]["text"], "Notice");
    EXPECT_EQ(json::parse(news[0]["message"].get<std::string>())[0]["text"], "本文");
    EXPECT_EQ(news[0]["push_notification_date"], "2030-01-03T00:00:00Z");
}

TEST_F(SandboxServerTest, ServesTheAssetTreeUnderItsBasePathOnly) {
    TempDir dir;
    dir.Write("tree/Thumbnail/a.png", "PNG");
    // Lies next to the served tree, so one ".." from its root or two from Thumbnail would reach
    // it. Its text is what the loop below looks for in the answers.
    dir.Write("outside.txt", "secret");
    SandboxOptions o;
    o.assetsDir = dir.Path() / "tree";
    Restart(o);
    auto ok = client_->Get("/assets/Thumbnail/a.png");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(ok->body, "PNG");
    EXPECT_EQ(ok->get_header_value("Content-Type"), "image/png");
    // Covers plain and percent-encoded parent steps, a folder instead of a file, and a path
    // outside /assets.
    for (const char* bad :
         {"/assets/../outside.txt", "/assets/%2e%2e/outside.txt",
          "/assets/Thumbnail/%2e%2e/%2e%2e/outside.txt", "/assets/Thumbnail", "/outside.txt"}) {
        auto r = client_->Get(bad);
        ASSERT_TRUE(r) << bad;
        EXPECT_EQ(r->status, 404) << bad;
        EXPECT_EQ(r->body.find("secret"), std::string::npos) << bad;
    }
}

// The executable itself: --port 0 prints the port it took, answers there, and stops on SIGTERM.
TEST(SandboxExecutableTest, PortZeroPrintsThePortAndServesIt) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Makes the pipe the child's standard output. The original descriptors are then closed, as
        // the duplicate survives the exec.
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(SANDBOX_EXE, SANDBOX_EXE, "--port", "0", "--quiet", static_cast<char*>(nullptr));
        // Reached when exec fails. _exit skips the exit handlers and stream buffers copied from
        // the test process, which exit would run and flush a second time.
        _exit(127);
    }
    // The parent has to give up its write end; otherwise fgets would wait forever if the child
    // ended without printing, because the pipe would never report its end.
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    char line[128] = {};
    // Blocks until the child has printed its line, which also serves as the signal that it is
    // listening.
    ASSERT_NE(std::fgets(line, sizeof line, in), nullptr);
    int port = 0;
    ASSERT_EQ(std::sscanf(line, "sandbox listening on 127.0.0.1:%d", &port), 1) << line;
    EXPECT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    auto r = client.Get("/Provisioning/dev.json");
    ASSERT_TRUE(r);
    EXPECT_EQ(Json(r)["api"], "http://127.0.0.1:" + std::to_string(port));
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A process killed by SIGTERM's default action would not count as exited, so this shows that
    // the executable handled the signal and ended by itself with status 0.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::fclose(in);
}

}  // namespace
}  // namespace sandbox
