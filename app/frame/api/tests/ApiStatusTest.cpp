// The app-wide handling of statuses, failures that end a request exactly once, and requests that
// are not sent.
#include "app/frame/ErrorMessage.h"
#include "app/frame/api/MirovaWebApiSubCode.h"
#include "app/frame/api/RequestGetUserInfo.h"
#include "app/frame/api/RequestNews.h"
#include "app/frame/api/RequestVellAccount.h"
#include "app/frame/api/tests/ApiTestFixture.h"

namespace mirova::apitest {
namespace {

// Counts how a request ended.
struct Outcome {
    int results = 0;
    int errors = 0;
    // Starts at -1 because 0 is a real outcome, the code for a request that got no whole answer.
    std::int64_t errorCode = -1;
    std::string errorMessage;
    std::optional<std::vector<News>> news;

    // The callbacks write through `this`, so the Outcome must stay in place until the request has
    // ended. The tests keep it on the stack and wait for the task before leaving the scope.
    std::shared_ptr<RequestNews> Request() {
        return std::make_shared<RequestNews>(
            [this](const std::optional<std::vector<mirova::News>>& n) {
                ++results;
                news = n;
            },
            [this](const MirovaWebApiException& e) {
                ++errors;
                errorCode = e.responseCode();
                errorMessage = e.what();
            });
    }
};

class ApiStatusTest : public ApiTest {};

// A reply with one news item. The title and message are JSON arrays stored as strings inside the
// JSON, hence the escaped quotes. The compiler joins the three literals into one text.
constexpr const char* kOneNews =
    R"({"message":"ok","news":[{"id":1,"announce_id":1,"office":1,"title":"[{\"lang\":\"def\",\"text\":\"t\"}]",)"
    R"("message":"[{\"lang\":\"def\",\"text\":\"m\"}]","display_date":"2030-01-01T00:00:00Z",)"
    R"("push_notification_date":"2000-01-01T00:00:00Z"}]})";

// Each case makes the sandbox answer one news request with a given status and body, then checks
// who hears about it: the request's own callbacks, the error queue or the state machine. These are
// checked together, because an app-wide status must leave the callbacks silent.
TEST_F(ApiStatusTest, StatusesGoToTheRequestOrToTheWholeApp) {
    enum class Path { Result, RequestError, Unauthorized, NeedUpdate, Maintenance };
    struct Case {
        int status;
        std::string body;
        Path path;
        std::string shownText;  // the queued message's text for the app-wide paths
    };
    const std::string suffix101 = "\nステータスコード:0101";
    // The cases sit at the edges: 399 is still a result while 400 is an error, and 501 leaves the
    // request-error path that 500 takes. For 502 the text comes from the body's "message" when
    // there is one. An empty body, HTML, or JSON without that member falls back to the default
    // text.
    const Case cases[] = {
        {200, kOneNews, Path::Result, ""},
        {201, kOneNews, Path::Result, ""},
        {399, kOneNews, Path::Result, ""},
        {400, R"({"message":"bad"})", Path::RequestError, ""},
        {401, R"({"message":"no"})", Path::Unauthorized,
         "接続に失敗しました\nタイトルに戻ります。\nステータスコード:9999-401"},
        {404, "not here", Path::RequestError, ""},
        {500, "", Path::RequestError, ""},
        {501, "", Path::NeedUpdate, ""},
        {502, R"({"message":"ただいまメンテナンス中です"})", Path::Maintenance,
         "ただいまメンテナンス中です" + suffix101},
        {502, "", Path::Maintenance, "メンテナンス中" + suffix101},
        {502, "<html><body>Bad Gateway</body></html>", Path::Maintenance, "メンテナンス中" + suffix101},
        {502, R"({"note":"no message member"})", Path::Maintenance, "メンテナンス中" + suffix101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        // Starting each case from Title also gives the state checks meaning: a request error must
        // leave the machine there, and an app-wide status must move it away.
        machine->SendTrigger("toTitle");  // away from any earlier error state
        Fault("news", Answer(c.status, c.body));
        Outcome outcome;
        Send(outcome.Request());
        // The message is taken once before the switch. The take after the switch must find
        // nothing, which shows that at most one was queued and leaves the queue empty for the next
        // case.
        const auto queued = TakeQueued();
        switch (c.path) {
            case Path::Result:
                EXPECT_EQ(outcome.results, 1);
                EXPECT_EQ(outcome.errors, 0);
                ASSERT_TRUE(outcome.news);
                EXPECT_EQ(outcome.news->size(), 1u);
                EXPECT_FALSE(queued);
                break;
            case Path::RequestError: {
                EXPECT_EQ(outcome.results, 0);
                EXPECT_EQ(outcome.errors, 1);
                EXPECT_EQ(outcome.errorCode, c.status);
                // The text is the status, a slash and the raw body: "404/not here" for the 404
                // case, and "500/" when the body is empty.
                EXPECT_EQ(outcome.errorMessage, std::to_string(c.status) + "/" + c.body);
                EXPECT_FALSE(queued);
                EXPECT_EQ(FsmState(), "Title");
                // What the home's request state shows for it.
                const auto shown = ErrorMessage::InstanceByErrorCode(
                    ErrorCode::WebRequestHttpError, ErrorSubCode::InstanceByString(MakeSubCodeText(
                                                        MirovaWebApiSubCode::GetHome, outcome.errorCode)));
                // The response code becomes the last part of the displayed code, so the 404 case
                // ends in "1002-24103-404".
                EXPECT_EQ(shown.GetMessage(),
                          "サーバーエラーが発生しました。\nしばらくしてから、もう一度お試しください。\nステー"
                          "タスコード:1002-24103-" +
                              std::to_string(c.status));
                break;
            }
            case Path::Unauthorized:
            case Path::Maintenance:
                // One sum covers both callbacks, since neither count can be negative.
                EXPECT_EQ(outcome.results + outcome.errors, 0) << "the request hears nothing";
                ASSERT_TRUE(queued);
                EXPECT_EQ(queued->GetMessage(), c.shownText);
                EXPECT_EQ(queued->GetTitle(), c.path == Path::Unauthorized ? "エラー" : "メンテナンス");
                EXPECT_EQ(queued->GetErrorCode(),
                          c.path == Path::Unauthorized ? ErrorCode::Unknown : ErrorCode::Maintenance);
                EXPECT_EQ(queued->GetErrorSubCode().GetValue(), c.path == Path::Unauthorized ? "401" : "");
                EXPECT_EQ(queued->GetDialogueButtonData().GetButtonName(), "閉じる");
                EXPECT_EQ(FsmState(), "ShowErrorPopup");
                break;
            case Path::NeedUpdate:
                // This path only triggers the state machine. No message is queued, unlike for 401
                // and 502.
                EXPECT_EQ(outcome.results + outcome.errors, 0);
                EXPECT_FALSE(queued);
                EXPECT_EQ(FsmState(), "UpdateDialogue");
                break;
        }
        EXPECT_FALSE(TakeQueued()) << "one message at most";
    }
}

// Three different failures must look the same to the caller: one error with code 0 and nothing in
// the app-wide queue.
TEST_F(ApiStatusTest, NoWholeAnswerEndsWithCodeZeroOnce) {
    // The limit is far below the 3000 ms delay set next, so the timeout has to come first.
    MirovaWebApi::SetRequestTimeout(std::chrono::milliseconds(300));
    {
        sandbox::Fault slow;
        slow.delayMs = 3000;
        slow.times = 1;
        Fault("news", slow);
        Outcome outcome;
        Send(outcome.Request());
        EXPECT_EQ(outcome.results, 0);
        EXPECT_EQ(outcome.errors, 1);
        EXPECT_EQ(outcome.errorCode, 0) << "a timeout";
    }
    // The longer limit is restored so that the next case fails because its body is cut, not
    // because time ran out.
    MirovaWebApi::SetRequestTimeout(std::chrono::seconds(10));
    {
        sandbox::Fault cut;
        cut.truncate = true;
        cut.times = 1;
        Fault("news", cut);
        Outcome outcome;
        Send(outcome.Request());
        EXPECT_EQ(outcome.results, 0);
        EXPECT_EQ(outcome.errors, 1);
        EXPECT_EQ(outcome.errorCode, 0) << "a body cut short";
    }
    {
        // This has to be the last case. The provisioning still holds the old address, so the
        // request goes to a port without a listener, and `sandbox` is null from here on, so Fault
        // and Received can no longer be called.
        StopSandbox();  // nobody listens any more
        Outcome outcome;
        Send(outcome.Request());
        EXPECT_EQ(outcome.errors, 1);
        EXPECT_EQ(outcome.errorCode, 0) << "no connection";
    }
    EXPECT_FALSE(TakeQueued());
}

// The two counters run on through all three sends, so each check also shows that the earlier
// requests did not call back again. The error action takes no argument here, so only the number of
// calls can be checked.
TEST_F(ApiStatusTest, AReplyThatCannotBeUsedFailsWithItsSuccessStatus) {
    Fault("user/info", Answer(200, "this is not JSON"));
    int results = 0, errors = 0;
    Send(std::make_shared<RequestGetUserInfo>([&](auto) { ++results; }, [&] { ++errors; }));
    EXPECT_EQ(results, 0);
    EXPECT_EQ(errors, 1);
    // An account type outside 0 to 2 is the error action's too.
    MirovaWebApi::InitializeAnonymousAccount("a", "b");
    // The body is valid JSON with status 200, but 3 is just past the last account type. The error
    // count rises from 1 to 2 and no result is given.
    Fault("user/info", Answer(200, R"({"message":"ok","account_type":3})"));
    Send(std::make_shared<RequestGetUserInfo>([&](auto) { ++results; }, [&] { ++errors; }));
    EXPECT_EQ(results, 0);
    EXPECT_EQ(errors, 2);
    Fault("user/info", Answer(200, R"({"message":"ok","account_type":2})"));
    RequestGetUserInfo::AccountType got{};
    Send(std::make_shared<RequestGetUserInfo>([&](auto t) { ++results, got = t; }, [&] { ++errors; }));
    EXPECT_EQ(results, 1);
    EXPECT_EQ(got, RequestGetUserInfo::AccountType::MirovaWithVellAccount);
}

// The result action throws after counting itself. The exception must end up in the log exactly
// once and must not reach the error action, which would give one request two endings. Send also
// asserts that the task is not faulted, so the exception may not escape that way either.
TEST_F(ApiStatusTest, AFailureInsideTheCallersResultActionIsNotARequestFailure) {
    Fault("news", Answer(200, kOneNews));
    int errors = 0, results = 0;
    Send(std::make_shared<RequestNews>(
        [&](const auto&) {
            ++results;
            throw std::runtime_error("the caller's own bug");
        },
        [&](const MirovaWebApiException&) { ++errors; }));
    EXPECT_EQ(results, 1);
    EXPECT_EQ(errors, 0) << "the request ended once, with its result";
    EXPECT_EQ(app->Logs().Count(engine::LogLevel::Error, "the caller's own bug"), 1);
    EXPECT_FALSE(TakeQueued());
}

// The missing login is noticed before anything goes out, yet it ends like a 401 from the server: a
// queued message, the popup state and silent callbacks. The task itself still completes without a
// fault, as Send asserts.
TEST_F(ApiStatusTest, ARegisteredRequestWithoutALoginIdIsNotSentAndTakesThe401Path) {
    ASSERT_FALSE(MirovaWebApi::IsLogin());
    int results = 0, errors = 0;
    Send(RequestVellAccount::Disconnect([&] { ++results; }, [&](const MirovaWebApiException&) { ++errors; }));
    EXPECT_TRUE(Received("vellaccount").empty()) << "nothing may be sent";
    EXPECT_EQ(results + errors, 0);
    const auto queued = TakeQueued();
    ASSERT_TRUE(queued);
    EXPECT_EQ(queued->GetErrorSubCode().GetValue(), "401");
    EXPECT_EQ(FsmState(), "ShowErrorPopup");
}

TEST_F(ApiStatusTest, ARequestWhoseOwnerIsDestroyedEndsWithoutCallingBack) {
    sandbox::Fault slow;
    slow.delayMs = 400;
    slow.times = 1;
    Fault("news", slow);
    auto* owner = engine::GameObject::Create("HomeState");
    Outcome outcome;
    // The task is started directly because Send would wait for the end, leaving no moment to
    // destroy the owner in between. With the answer delayed by 400 ms, the request is still open
    // when the owner goes.
    auto task = MirovaWebApi::SendRequestAsync(outcome.Request(), engine::Ref<engine::Object>(owner));
    engine::DestroyImmediate(owner);
    // The task must still complete, so code that waits for it is not left hanging. Waiting also
    // keeps `outcome` alive for as long as the request could touch it.
    ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(outcome.results + outcome.errors, 0);
    EXPECT_FALSE(TakeQueued());
}

}  // namespace
}  // namespace mirova::apitest
