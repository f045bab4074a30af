/*
 * Runs the HTTP client against a local test server and checks what each side saw. Most tests send
 * one request with SendAndWait and look at the response; those about owners, cancelling and
 * progress call Send themselves and turn the main loop with RunUntil until the completion is in.
 * Where the timing matters, WaitForSlow first confirms that the requests have reached the server,
 * and Release then lets the held answers go. The last tests cover the same ground through
 * co_await.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/net/tests/NetTestFixture.h"

namespace engine::net {
namespace {
using namespace std::chrono_literals;
using nlohmann::json;
using testsupport::Hex;
using testsupport::NetTest;

// Adds nothing to the fixture; the subclass gives these tests a suite name of their own.
class HttpClientTest : public NetTest {};

TEST_F(HttpClientTest, RequestHeadersArriveAndResponseHeadersAreRead) {
    auto r = SendAndWait(HttpRequest::Get(server_.Url("/echo"))
                             .SetHeader("X-mirova-login-id", "user-1")
                             .SetHeader("X-mirova-version", "1.2.3")
                             .SetHeader("X-mirova-platform", "0"));
    ASSERT_EQ(r.result, HttpResultKind::Success) << r.error;
    EXPECT_EQ(r.status, 200);
    // The /echo route answers with the headers it received as a JSON object, so these checks show
    // what really went over the wire.
    const json seen = json::parse(r.Text());
    EXPECT_EQ(seen.value("X-mirova-login-id", ""), "user-1");
    EXPECT_EQ(seen.value("X-mirova-version", ""), "1.2.3");
    EXPECT_EQ(seen.value("X-mirova-platform", ""), "0");
    EXPECT_FALSE(seen.contains("Expect"));

    EXPECT_EQ(r.headers.Get("x-reply"), "yes") << "names compare without case";
    // A header that comes twice keeps both values, in the order they were sent.
    EXPECT_EQ(r.headers.GetAll("Set-Cookie"), (std::vector<std::string>{"a=1", "b=2"}));
    EXPECT_EQ(r.headers.Get("Content-Type"), "application/json");
}

TEST_F(HttpClientTest, UrlEncodedFieldsArriveAsSent) {
    // Each value breaks if it is not escaped: a bare & or = would split the field, a bare + would
    // be decoded as a space, and % would start an escape. The empty value must still arrive as a
    // field.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"plain", "value"}, {"space and&amp", "a b&c=d"},
        {"plus", "1+1%2"},  {"unicode", "ミロヴァ"},
        {"empty", ""},      {"repeat", "1"},
    };
    UrlEncodedForm form;
    for (const auto& [k, v] : fields) form.Add(k, v);
    auto r = SendAndWait(HttpRequest::Post(server_.Url("/body"), form));
    ASSERT_TRUE(r.Ok()) << r.error;
    const json seen = json::parse(r.Text());
    EXPECT_EQ(seen["method"], "POST");
    EXPECT_EQ(seen["content_type"], "application/x-www-form-urlencoded");
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& p : seen["params"]) got.emplace_back(p[0], p[1]);
    // Both lists are sorted, so the test does not depend on the order in which the server lists
    // the fields.
    auto sorted = fields;
    std::sort(sorted.begin(), sorted.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, sorted);
}

TEST_F(HttpClientTest, MultipartFieldsAndFilesArriveAsSent) {
    // The explicit length keeps the string from ending at its first byte, a NUL. It counts the 18
    // bytes written here and the literal's closing NUL, 19 in all. The line breaks and dashes
    // imitate a part boundary, which must not end the part early.
    const std::string binary("\x00\x01\xff\r\n--boundary?\r\n", 19);
    MultipartForm form;
    form.AddField("name", "ミロヴァ")
        .AddField("empty", "")
        .AddFile("photo", binary, "photo.png", "image/png");
    auto r = SendAndWait(HttpRequest::Post(server_.Url("/body"), form));
    ASSERT_TRUE(r.Ok()) << r.error;
    const json seen = json::parse(r.Text());
    // rfind with position 0 can match only at the start, so this is a prefix test; the boundary
    // after it is left open.
    EXPECT_EQ(seen["content_type"].get<std::string>().rfind("multipart/form-data; boundary=", 0), 0u);
    std::map<std::string, json> parts;
    // Keyed by name, because the order of the parts is not what is tested. Two parts of one name
    // would collapse into one entry and fail the count below.
    for (const auto& f : seen["files"]) parts[f["name"]] = f;
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts["name"]["content"], Hex("ミロヴァ"));
    EXPECT_EQ(parts["name"]["filename"], "");
    EXPECT_EQ(parts["empty"]["content"], "");
    // Contents are compared as hex, since a byte such as 0xff is not valid UTF-8 and cannot stand
    // in a JSON string.
    EXPECT_EQ(parts["photo"]["content"], Hex(binary));
    EXPECT_EQ(parts["photo"]["filename"], "photo.png");
    EXPECT_EQ(parts["photo"]["content_type"], "image/png");
}

TEST_F(HttpClientTest, RawBodyAndDeleteReachTheServer) {
    auto post = SendAndWait(HttpRequest::Post(server_.Url("/body"), R"({"a":1})", "application/json"));
    ASSERT_TRUE(post.Ok()) << post.error;
    json seen = json::parse(post.Text());
    EXPECT_EQ(seen["content_type"], "application/json");
    EXPECT_EQ(seen["body"], Hex(R"({"a":1})"));

    auto del = SendAndWait(HttpRequest::Delete(server_.Url("/body")));
    ASSERT_TRUE(del.Ok()) << del.error;
    EXPECT_EQ(json::parse(del.Text())["method"], "DELETE");
}

TEST_F(HttpClientTest, HeadGivesHeadersWithoutBody) {
    auto r = SendAndWait(HttpRequest::Head(server_.Url("/file")));
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.body.empty());
    // The header announces the size of the whole file although no body follows. The client must
    // not take that for an answer cut short, which the Ok() check above confirms.
    EXPECT_EQ(r.headers.Get("Content-Length"), std::to_string(testsupport::FileContent().size()));
}

TEST_F(HttpClientTest, StatusesAreSeenAndAreNotNetworkFailures) {
    const struct {
        int status;
        HttpResultKind kind;
    } cases[] = {
        {200, HttpResultKind::Success},
        {401, HttpResultKind::HttpError},
        {404, HttpResultKind::HttpError},
        {500, HttpResultKind::HttpError},
    };
    for (const auto& c : cases) {
        // Names the failing case in the output, as the checks in the loop share the same lines.
        SCOPED_TRACE(c.status);
        auto r = SendAndWait(HttpRequest::Get(server_.Url("/status/" + std::to_string(c.status))));
        EXPECT_EQ(r.result, c.kind) << r.error;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.Text(), "status " + std::to_string(c.status)) << "the error page is kept";
        EXPECT_FALSE(r.IsNetworkFailure());
    }
}

TEST_F(HttpClientTest, RedirectsAreFollowed) {
    auto r = SendAndWait(HttpRequest::Get(server_.Url("/redirect")));
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.Text(), "status 200");
    // url is the address after the redirect, not the one that was asked for.
    EXPECT_EQ(r.url, server_.Url("/status/200"));

    HttpRequest noFollow = HttpRequest::Get(server_.Url("/redirect"));
    // With no redirects allowed, the 302 itself is the final answer. It counts as Success because
    // its status is below 400, and the Location header is handed over as the server wrote it,
    // still relative.
    noFollow.maxRedirects = 0;
    auto r2 = SendAndWait(noFollow);
    EXPECT_EQ(r2.result, HttpResultKind::Success);
    EXPECT_EQ(r2.status, 302);
    EXPECT_EQ(r2.headers.Get("Location"), "/status/200");
}

TEST_F(HttpClientTest, NetworkFailuresAreToldApart) {
    const struct {
        const char* name;
        std::string url;
        // Only the /slow case is meant to run out of time, so its limit is short; the others get
        // seconds, so that their own failure comes first.
        std::chrono::milliseconds timeout;
        HttpResultKind kind;
    } cases[] = {
        {"refused", "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/", 2000ms,
         HttpResultKind::ConnectionFailed},
        {"timeout", server_.Url("/slow"), 300ms, HttpResultKind::Timeout},
        {"cut short", server_.Url("/cut"), 2000ms, HttpResultKind::CutShort},
        // .invalid never resolves (RFC 6761).
        {"dns", "http://mirova-test.invalid/", 3000ms, HttpResultKind::HostNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = SendAndWait(HttpRequest::Get(c.url).SetTimeout(c.timeout));
        EXPECT_EQ(r.result, c.kind) << ToString(r.result) << ": " << r.error;
        EXPECT_TRUE(r.IsNetworkFailure());
        EXPECT_FALSE(r.error.empty());
        // A cut answer may already have delivered its status line, so its status is left
        // unchecked. In the other cases no answer arrived and the status stays 0.
        if (c.kind != HttpResultKind::CutShort) {
            EXPECT_EQ(r.status, 0);
        }
    }
}

TEST_F(HttpClientTest, UnsafeOrBrokenRequestsAreNotSent) {
    const struct {
        const char* name;
        HttpRequest request;
    } cases[] = {
        {"file scheme", HttpRequest::Get("file:///etc/passwd")},
        {"other scheme", HttpRequest::Get("ftp://127.0.0.1/")},
        {"no url", HttpRequest::Get("")},
        {"line break in a value",
         HttpRequest::Get(server_.Url("/echo")).SetHeader("X-A", "v\r\nX-Injected: 1")},
        {"colon in a name", HttpRequest::Get(server_.Url("/echo")).SetHeader("X-A: b", "v")},
        {"no timeout", HttpRequest::Get(server_.Url("/echo")).SetTimeout(0ms)},
        {"body on a GET",
         [&] {
             auto r = HttpRequest::Get(server_.Url("/echo"));
             r.body = RawBody{"x", "text/plain"};
             return r;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = SendAndWait(c.request);
        EXPECT_EQ(r.result, HttpResultKind::InvalidRequest) << ToString(r.result) << ": " << r.error;
        EXPECT_FALSE(r.error.empty());
    }
}

TEST_F(HttpClientTest, DestroyedOwnerGetsNoCallback) {
    GameObject* owner = GameObject::Create("owner");
    // The request without an owner is the control: its callback proves that completions were
    // delivered, so the silence of the owned one means something.
    bool ownedCalled = false, freeCalled = false;
    client_.Send(HttpRequest::Get(server_.Url("/slow")).BindTo(owner),
                 [&](const HttpResponse&) { ownedCalled = true; });
    client_.Send(HttpRequest::Get(server_.Url("/slow")), [&](const HttpResponse&) { freeCalled = true; });
    // Both requests must be under way before the owner goes, and the answers are released only
    // after that, so the owned one finishes with its owner already gone.
    ASSERT_TRUE(server_.WaitForSlow(2));
    DestroyImmediate(owner);
    server_.Release();
    // Waits on the count rather than on a callback, because the owned request ends without calling
    // one.
    ASSERT_TRUE(RunUntil([&] { return client_.PendingCount() == 0; }));
    EXPECT_TRUE(freeCalled) << "the same main loop delivered the other completion";
    EXPECT_FALSE(ownedCalled);
}

// The counterpart of the test above: binding to an owner must not swallow the callback while the
// owner lives.
TEST_F(HttpClientTest, OwnerAliveGetsItsCallback) {
    GameObject* owner = GameObject::Create("owner");
    bool called = false;
    client_.Send(HttpRequest::Get(server_.Url("/status/200")).BindTo(owner),
                 [&](const HttpResponse& r) { called = r.Ok(); });
    ASSERT_TRUE(RunUntil([&] { return client_.PendingCount() == 0; }));
    EXPECT_TRUE(called);
}

TEST_F(HttpClientTest, CancelCompletesWithCancelled) {
    std::optional<HttpResponse> got;
    const auto id =
        client_.Send(HttpRequest::Get(server_.Url("/slow")), [&](const HttpResponse& r) { got = r; });
    // Makes sure that Cancel meets a request the server is already handling, not one still waiting
    // to be sent.
    ASSERT_TRUE(server_.WaitForSlow(1));
    EXPECT_TRUE(client_.Cancel(id));
    // Cancel returning true means that it took effect; the callback still comes, with Cancelled as
    // its result.
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->result, HttpResultKind::Cancelled);
    EXPECT_FALSE(client_.Cancel(id)) << "a completed request cannot be cancelled";
    server_.Release();
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsWhatRuns) {
    // Declared outside the block, because the callback may write to it after the client is gone.
    std::optional<HttpResponse> got;
    {
        HttpClient local;
        local.Send(HttpRequest::Get(server_.Url("/slow")), [&](const HttpResponse& r) { got = r; });
        ASSERT_TRUE(server_.WaitForSlow(1));
    }
    // Accepts a completion made during the client's destruction as well as one the main loop
    // delivers later.
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->result, HttpResultKind::Cancelled);
    server_.Release();
}

TEST_F(HttpClientTest, WorkerHookRunsOffTheMainThreadAndFillsThePayload) {
    std::thread::id hookThread;
    HttpRequest request = HttpRequest::Get(server_.Url("/file"));
    // The hook may change the response: what it puts in payload reaches the caller.
    // DownloadTexture passes its decoded image the same way.
    request.onWorkerDone = [&](HttpResponse& r) {
        hookThread = std::this_thread::get_id();
        r.payload = static_cast<int>(r.body.size());
    };
    auto r = SendAndWait(request);
    ASSERT_TRUE(r.Ok()) << r.error;
    // SendAndWait has returned by now, so the hook is done and hookThread can be read.
    EXPECT_NE(hookThread, std::this_thread::get_id());
    EXPECT_EQ(std::any_cast<int>(r.payload), static_cast<int>(testsupport::FileContent().size()));

    HttpRequest failing = HttpRequest::Get(server_.Url("/file"));
    failing.onWorkerDone = [](HttpResponse&) { throw std::runtime_error("not an image"); };
    auto f = SendAndWait(failing);
    // The server answered well, yet an exception from the hook turns the result into LocalError,
    // with the exception's text as the error.
    EXPECT_EQ(f.result, HttpResultKind::LocalError);
    EXPECT_EQ(f.error, "not an image");

    HttpRequest notRun = HttpRequest::Get(server_.Url("/status/404"));
    bool ran = false;
    notRun.onWorkerDone = [&](HttpResponse&) { ran = true; };
    SendAndWait(notRun);
    EXPECT_FALSE(ran) << "the hook is for successful answers";
}

TEST_F(HttpClientTest, ProgressRisesToOneOnTheMainLoopBeforeCompletion) {
    std::vector<float> seen;
    bool mainThreadOnly = true;
    bool completedAfterOne = false;
    HttpRequest request = HttpRequest::Get(server_.Url("/file")).OnProgress([&](float p) {
        seen.push_back(p);
        // Once false it stays false, so a single report from another thread fails the test.
        mainThreadOnly = mainThreadOnly && MainThread::IsMainThread();
    });
    std::optional<HttpResponse> got;
    client_.Send(request, [&](const HttpResponse& r) {
        got = r;
        // Checked inside the completion, as a look at seen afterwards could not tell whether 1.0
        // came before or after it.
        completedAfterOne = !seen.empty() && seen.back() == 1.0f;
    });
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    ASSERT_TRUE(got->Ok()) << got->error;
    ASSERT_FALSE(seen.empty());
    // is_sorted allows equal neighbours, so a repeated value passes and only a step back fails.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.front(), 0.0f);
    EXPECT_TRUE(completedAfterOne);
    EXPECT_TRUE(mainThreadOnly);
}

// --- the awaitable form ---

Task<> Fetch(HttpClient& client, HttpRequest request, std::optional<HttpResponse>& out,
             CancellationToken token = {}) {
    // out is assigned only when the wait yields a response, so after a cancellation it stays
    // empty. It is a reference, so the caller's variable must outlive the task.
    out = co_await client.SendAsync(std::move(request), token);
}

TEST_F(HttpClientTest, AwaitableResumesWithTheResponse) {
    std::optional<HttpResponse> ok, missing;
    Task<> a = Fetch(client_, HttpRequest::Get(server_.Url("/status/200")), ok);
    Task<> b = Fetch(client_, HttpRequest::Get(server_.Url("/status/404")), missing);
    // Both tasks are started before the loop turns, so the two requests are pending together and
    // may finish in either order.
    ASSERT_TRUE(RunUntil([&] { return a.IsCompleted() && b.IsCompleted(); }));
    ASSERT_TRUE(ok && missing);
    EXPECT_EQ(ok->Text(), "status 200");
    EXPECT_EQ(missing->result, HttpResultKind::HttpError) << "an HTTP error is a response, not an exception";
    EXPECT_EQ(missing->status, 404);
}

TEST_F(HttpClientTest, AwaitableIsCanceledByItsTokenOrItsOwner) {
    CancellationTokenSource source;
    std::optional<HttpResponse> byToken, byOwner;
    // One task is tied to a token and the other to an owner, so each way of cancelling is seen on
    // its own.
    Task<> a = Fetch(client_, HttpRequest::Get(server_.Url("/slow")), byToken, source.Token());
    GameObject* owner = GameObject::Create("owner");
    Task<> b = Fetch(client_, HttpRequest::Get(server_.Url("/slow")).BindTo(owner), byOwner);
    ASSERT_TRUE(server_.WaitForSlow(2));
    source.Cancel();
    DestroyImmediate(owner);
    server_.Release();
    ASSERT_TRUE(RunUntil([&] { return a.IsCompleted() && b.IsCompleted(); }));
    // Unlike the callback form, which gets a response marked Cancelled, the awaiting task itself
    // ends as canceled and no response is stored.
    EXPECT_TRUE(a.IsCanceled());
    EXPECT_TRUE(b.IsCanceled());
    EXPECT_FALSE(byToken.has_value());
    EXPECT_FALSE(byOwner.has_value());
}

}  // namespace
}  // namespace engine::net
