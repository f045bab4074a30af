/*
 * Checks, with no app or scene, how error codes, sub codes and server answers become the texts a
 * user reads. A message is a body followed by a status line that carries the code and, if there is
 * one, the sub code. The body comes from the code table, a default or the server's own text. The
 * queue hands such messages out oldest first, and StatusCode reduces raw numbers to a few
 * outcomes, which decide whether a server's text is used.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/frame/ApiResponseBase.h"
#include "app/frame/ErrorCodeMessage.h"
#include "app/frame/ErrorMessage.h"
#include "app/frame/ErrorMessageQueue.h"
#include "app/frame/GenerateErrorMessageByApiResponse.h"
#include "app/frame/StatusCode.h"

using namespace mirova;

namespace {

// The bodies are written out here instead of being read from the table under test, so a changed
// table text makes the tests fail.
const std::string kNetwork = "通信に失敗しました。\n通信環境をご確認のうえ、再度お試しください。";
const std::string kHttp = "サーバーエラーが発生しました。\nしばらくしてから、もう一度お試しください。";
const std::string kDefault = "エラーが発生しました。";
// Begins with a line break because the status stands on its own line below the body.
const std::string kStatus = "\nステータスコード:";

struct CodeCase {
    ErrorCode code;
    // No value and an explicitly empty sub code give the same text, with no dash after the code.
    std::optional<ErrorSubCode> sub;
    std::string expected;
};

TEST(ErrorMessageTest, CodesAndSubCodesGiveTheExactTexts) {
    // Codes are padded with zeros to four digits but not cut: 7 prints as 0007 and 12345 in full.
    // Numbers outside the named codes are accepted and get the default body. A sub code follows
    // after a dash, so 9999 with 401 becomes 9999-401.
    const std::vector<CodeCase> cases = {
        {ErrorCode::Ok, {}, kDefault + kStatus + "0000"},
        {ErrorCode::EmptyError, {}, kDefault + kStatus + "0001"},
        {ErrorCode::Maintenance, {}, kDefault + kStatus + "0101"},  // no text of its own
        {ErrorCode::IsNeedUpdate, {}, kDefault + kStatus + "0102"},
        {ErrorCode::WebRequestNetworkError, {}, kNetwork + kStatus + "1001"},
        {ErrorCode::WebRequestHttpError, ErrorSubCode::InstanceByString("24102-500"),
         kHttp + kStatus + "1002-24102-500"},
        {ErrorCode::WebRequestHttpError, ErrorSubCode::InstanceEmpty(), kHttp + kStatus + "1002"},
        {ErrorCode::WebRequestOtherError, {}, kDefault + kStatus + "1099"},
        {ErrorCode::SignInWithAppleFailed, {}, kDefault + kStatus + "4001"},
        {ErrorCode::SignInWithGoogleFailed, {}, kDefault + kStatus + "4002"},
        {ErrorCode::SignInCustomIdFailed, {}, kDefault + kStatus + "4003"},
        {ErrorCode::Unknown, ErrorSubCode::InstanceByString("24102"), kDefault + kStatus + "9999-24102"},
        {ErrorCode::Unknown, ErrorSubCode::InstanceByString("401"), kDefault + kStatus + "9999-401"},
        {static_cast<ErrorCode>(7), {}, kDefault + kStatus + "0007"},
        {static_cast<ErrorCode>(12345), {}, kDefault + kStatus + "12345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToInt(c.code));
        ErrorMessage m = ErrorMessage::InstanceByErrorCode(c.code, c.sub);
        EXPECT_EQ(m.GetMessage(), c.expected);
        EXPECT_EQ(m.GetTitle(), "エラー");
        EXPECT_EQ(m.GetErrorCode(), c.code);
        EXPECT_EQ(m.GetDialogueButtonData(), DialogueButtonData::InstanceForGeneralDialogueButton("閉じる"));
        EXPECT_TRUE(m.GetDialogueButtonData().GetDialogButtonType().IsGeneral());
    }
}

TEST(ErrorMessageTest, FactoriesHaveTheirTitlesTextsAndCodes) {
    // The maintenance factory takes its body from the response, and the status line with 0101 is
    // added behind the server's text.
    ApiResponseBase maintenance;
    maintenance.statusCode = StatusCode(502);
    maintenance.responseContent.message = "ただいまメンテナンス中です。";

    struct Case {
        ErrorMessage message;
        std::string title;
        std::string text;
        ErrorCode code;
    };
    const std::vector<Case> cases = {
        {ErrorMessage::InstanceForDefault(), "エラー", kDefault + kStatus + "0001", ErrorCode::EmptyError},
        {ErrorMessage::InstanceForNormal(), "エラー", "不明なエラーが発生しました" + kStatus + "0000",
         ErrorCode::Ok},
        {ErrorMessage::InstanceForMaintenance(maintenance), "メンテナンス",
         "ただいまメンテナンス中です。" + kStatus + "0101", ErrorCode::Maintenance},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.message.GetTitle(), c.title);
        EXPECT_EQ(c.message.GetMessage(), c.text);
        EXPECT_EQ(c.message.GetErrorCode(), c.code);
        EXPECT_TRUE(c.message.GetErrorSubCode().IsEmpty());
        EXPECT_EQ(c.message.GetDialogueButtonData().GetButtonName(), "閉じる");
    }
}

TEST(ErrorMessageTest, TableTextOfEveryCode) {
    EXPECT_EQ(ErrorCodeMessage::GetValue(ErrorCode::WebRequestNetworkError), kNetwork);
    EXPECT_EQ(ErrorCodeMessage::GetValue(ErrorCode::WebRequestHttpError), kHttp);
    EXPECT_EQ(ErrorCodeMessage::GetValue(ErrorCode::Maintenance), ErrorCodeMessage::DEFAULT_MESSAGE);
    // Counted after the Maintenance lookup above: if that inserted the key it did not find, as
    // operator[] of a std::map does, the size and the check below would show it.
    EXPECT_EQ(ErrorCodeMessage::ErrorMessageDic().size(), 6u);
    EXPECT_FALSE(ErrorCodeMessage::ErrorMessageDic().contains(ErrorCode::Maintenance));
}

TEST(ErrorMessageQueueTest, OldestFirstThenTheDefaultWithoutChangingTheQueue) {
    ErrorMessageQueue queue;
    // Two calls in a row on an empty queue must both give the default.
    EXPECT_EQ(queue.DequeueOrDefaultErrorMessage().GetMessage(), kDefault + kStatus + "0001");
    EXPECT_EQ(queue.DequeueOrDefaultErrorMessage().GetErrorCode(), ErrorCode::EmptyError);

    queue.EnqueueErrorMessage(ErrorMessage::InstanceByErrorCode(ErrorCode::WebRequestHttpError));
    queue.EnqueueErrorMessage(ErrorMessage::InstanceByErrorCode(ErrorCode::Unknown));
    EXPECT_EQ(queue.DequeueOrDefaultErrorMessage().GetErrorCode(), ErrorCode::WebRequestHttpError);
    EXPECT_EQ(queue.DequeueOrDefaultErrorMessage().GetErrorCode(), ErrorCode::Unknown);
    EXPECT_EQ(queue.DequeueOrDefaultErrorMessage().GetErrorCode(), ErrorCode::EmptyError);
    // The default did not go into the queue: a new message comes out next.
    queue.EnqueueErrorMessage(ErrorMessage::InstanceForNormal());
    EXPECT_EQ(queue.DequeueOrDefaultErrorMessage().GetErrorCode(), ErrorCode::Ok);
}

TEST(ErrorMessageTest, MessagesFromTheOlderResponseEnvelope) {
    ApiResponseBase response;
    response.responseContent.message = "サーバーの説明";
    // For these four outcomes the server's message is ignored and the default text comes back.
    for (int status : {0, 200, 501, 502}) {
        response.statusCode = StatusCode(status);
        EXPECT_EQ(GenerateErrorMessageByApiResponse::MakeErrorMessage(response).GetMessage(),
                  kDefault + kStatus + "0001");
    }
    // The error outcome does use the server's text, yet the code stays EmptyError, so the status
    // line still reads 0001.
    response.statusCode = StatusCode::InstanceError();
    auto m = GenerateErrorMessageByApiResponse::MakeErrorMessage(response);
    EXPECT_EQ(m.GetTitle(), "エラー");
    EXPECT_EQ(m.GetMessage(), "サーバーの説明" + kStatus + "0001");
    EXPECT_EQ(m.GetErrorCode(), ErrorCode::EmptyError);
    EXPECT_EQ(m.GetDialogueButtonData().GetButtonName(), "閉じる");
}

TEST(StatusCodeTest, NumbersToOutcomes) {
    struct Case {
        int value;
        EStatusCode expected;
    };
    // A number without an outcome of its own falls to Error. This includes -1, and also 202
    // although it lies in the HTTP success range.
    const std::vector<Case> cases = {
        {0, EStatusCode::None},           {200, EStatusCode::Success}, {201, EStatusCode::SubNormal},
        {401, EStatusCode::Unauthorized}, {500, EStatusCode::Error},   {501, EStatusCode::NeedUpdate},
        {502, EStatusCode::Maintenance},  {404, EStatusCode::Error},   {-1, EStatusCode::Error},
        {202, EStatusCode::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        StatusCode s(c.value);
        EXPECT_EQ(s.GetValue(), c.expected);
        // ToInt gives the number of the outcome, not the one passed in: 404 becomes Error and
        // comes back as 500.
        EXPECT_EQ(s.ToInt(), static_cast<int>(c.expected));
    }
    EXPECT_TRUE(StatusCode(404).IsError());
    EXPECT_TRUE(StatusCode(201).IsSubNormal());
    EXPECT_TRUE(StatusCode(501).IsNeedUpdate());
    EXPECT_TRUE(StatusCode(502).IsMaintenance());
    EXPECT_TRUE(StatusCode::InstanceSuccess().IsSuccess());
    EXPECT_FALSE(StatusCode::InstanceNone().IsSuccess());
    EXPECT_EQ(StatusCode::InstanceError().ToInt(), 500);
}

}  // namespace
