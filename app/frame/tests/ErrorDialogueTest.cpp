/*
 * Drives the error dialogue from end to end: a request state or the sender raises an error, the
 * main graph reacts, and the dialogue canvas shows a text with buttons that lead on. There are two
 * routes. A network error given to ErrorAction opens a dialogue over the request state, which
 * stays current, and offers the title or a retry. Other errors go into the shared queue and fire
 * the error trigger, so the popup state shows the oldest entry. A trigger changes the state at
 * once, but tests step a frame before they read the popup's text.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/frame/CommonDataProvider.h"
#include "app/frame/CommonGeneralDialogueController.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/frame/ShowErrorPopup.h"
#include "app/frame/SingleButtonPopup.h"
#include "app/frame/WebRequestStateBehaviour.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/fsm/StateGraph.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Text.h"
#include "engine/uinav/UiNavigationData.h"
#include "engine/uinav/UiNavigator.h"
#include "engine/uinav/UiPopup.h"

using namespace mirova;
using nlohmann::json;

namespace {

// Adds no behaviour, so a graph stays here until a trigger arrives.
class IdleState : public engine::State {};

// A request state that counts its sends.
class CountingRequest : public WebRequestStateBehaviour {
public:
    int sends = 0;
    // Nothing is really sent, so each test decides the outcome by calling the result methods
    // itself.
    void TryWebRequest() override { ++sends; }
};

class ErrorDialogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes before the template is loaded and before a graph is parsed, because
        // graphs name their state classes by string and the canvas is built from registered
        // components.
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        engine::RegisterUiNavComponents();
        engine::RegisterFsmComponents();
        RegisterFrameComponents();
        RegisterAppUiComponents();
        engine::StateRegistry::Register<IdleState>("Idle");
        engine::StateRegistry::Register<CountingRequest>("CountingRequest");
        // The provider holds the error queue; a message left by an earlier test would be shown
        // first.
        CommonDataProvider::ResetInstanceForTests();
        auto* tmpl = engine::Resources::Load<engine::Template>(CommonDialogueCanvasBehaviour::TEMPLATE_PATH);
        // A fatal failure in SetUp also skips the test body, so no test runs with a null canvas.
        ASSERT_NE(tmpl, nullptr);
        engine::Instantiate(*tmpl);
        canvas = CommonDialogueCanvasBehaviour::Instance(false);
        ASSERT_NE(canvas, nullptr);
    }
    void TearDown() override { CommonDataProvider::ResetInstanceForTests(); }

    // Builds the graph and makes it the sender's target. The argument is spliced into the JSON as
    // the id of the retry link: 7 leads to Retried, while 0 matches no state and leaves the link
    // unconnected.
    engine::StateMachine& MainGraph(int retryTarget = 0) {
        auto* go = engine::GameObject::Create("MainFSM");
        auto* m = go->AddComponent<engine::StateMachine>();
        m->LoadGraph(json::parse(R"({
          "states": [
            {"id": 1, "name": "Idle", "class": "Idle"},
            {"id": 2, "name": "ShowError", "class": "ShowErrorPopup", "links": {"nextState": 3}},
            {"id": 3, "name": "AfterError", "class": "Idle"},
            {"id": 4, "name": "Title", "class": "Idle"},
            {"id": 5, "name": "Request", "class": "CountingRequest",
             "links": {"successToState": 6, "retryToState": )" +
                                 std::to_string(retryTarget) + R"(}},
            {"id": 6, "name": "Done", "class": "Idle"},
            {"id": 7, "name": "Retried", "class": "Idle"}
          ],
          "triggers": {"error": 2, "toTitle": 4, "request": 5}
        })"),
                     "test main graph");
        app.StepFrames(1);
        // The sender is one shared object, so the graph built last receives its errors.
        ErrorStateSender::Instance().SetTargetStateMachine(m);
        return *m;
    }
    // Enters the request state and returns the live object held by the graph, which must not be
    // used after the machine is destroyed. The frame lets the begin hook reset the status to None,
    // so a test sets its own status only after this call.
    CountingRequest& Request(engine::StateMachine& m) {
        m.SendTrigger("request");
        app.StepFrames(1);
        return *dynamic_cast<CountingRequest*>(m.Graph()->FindState("Request"));
    }
    GeneralDialogue& Dialogue() { return *canvas->GetGeneralDialogue(); }
    std::string ShownText() { return Dialogue().dialogueMainText->GetText(); }
    std::string ShownTitle() { return Dialogue().dialogueTitleText->GetText(); }
    // A null button gives an empty label, which lets a test compare without checking for the
    // button first.
    std::string ButtonLabel(DialogButtonBase* b) {
        return b ? b->GetGameObject()->GetComponentInChildren<engine::Text>(true)->GetText() : "";
    }
    ErrorMessageQueue& Queue() { return CommonDataProvider::Instance().ErrorMessageQueue(); }

    engine::testing::HeadlessApp app;
    CommonDialogueCanvasBehaviour* canvas = nullptr;
};

TEST_F(ErrorDialogueTest, AnEmptyQueueShowsTheDefaultMessageAndTheButtonMovesOn) {
    auto& m = MainGraph();
    ErrorStateSender::Instance().SendMessageError();
    app.StepFrames(1);
    ASSERT_EQ(m.CurrentStateName(), "ShowError");
    EXPECT_TRUE(Dialogue().GetGameObject()->ActiveSelf());
    EXPECT_EQ(ShownTitle(), "エラー");
    EXPECT_EQ(ShownText(), "エラーが発生しました。\nステータスコード:0001");
    EXPECT_EQ(ButtonLabel(Dialogue().GetDialogButton1()), "閉じる");
    EXPECT_EQ(Dialogue().GetDialogButton2(), nullptr);
    // The push itself follows the link and hides the dialogue, so no frame is stepped before the
    // checks.
    Dialogue().GetDialogButton1()->PushButton();
    EXPECT_EQ(m.CurrentStateName(), "AfterError");
    EXPECT_FALSE(Dialogue().GetGameObject()->ActiveSelf());
}

TEST_F(ErrorDialogueTest, EachEntryShowsTheOldestQueuedMessage) {
    auto& m = MainGraph();
    Queue().EnqueueErrorMessage(ErrorMessage::InstanceByErrorCode(
        ErrorCode::WebRequestHttpError, ErrorSubCode::InstanceByString("24102-500")));
    Queue().EnqueueErrorMessage(
        ErrorMessage::InstanceByErrorCode(ErrorCode::Unknown, ErrorSubCode::InstanceByString("24102")));
    // Two messages are queued but three texts expected: the third round finds the queue empty and
    // gets the default. A sub code is joined by a dash, so 1002 with 24102-500 gives
    // 1002-24102-500.
    const char* expected[] = {
        "サーバーエラーが発生しました。\nしばらくしてから、もう一度お試しください。\nステータスコード:1002-"
        "24102-500",
        "エラーが発生しました。\nステータスコード:9999-24102",
        "エラーが発生しました。\nステータスコード:0001",
    };
    for (const char* text : expected) {
        ErrorStateSender::Instance().SendMessageError();
        app.StepFrames(1);
        ASSERT_EQ(m.CurrentStateName(), "ShowError");
        EXPECT_EQ(ShownText(), text);
        Dialogue().GetDialogButton1()->PushButton();
        app.StepFrames(1);
        EXPECT_EQ(m.CurrentStateName(), "AfterError");
    }
}

TEST_F(ErrorDialogueTest, ANetworkErrorOffersTitleAndRetryInsteadOfQueueing) {
    auto& m = MainGraph();
    auto& request = Request(m);
    // 201 gives SubNormal, which differs from both the None of the begin hook and the Error of the
    // fail methods, so a change by ErrorAction would be noticed.
    request.statusCode = StatusCode(201);
    request.ErrorAction(ErrorMessage::InstanceByErrorCode(ErrorCode::WebRequestNetworkError));
    EXPECT_EQ(ShownTitle(), "エラー");
    EXPECT_EQ(ShownText(),
              "通信に失敗しました。\n通信環境をご確認のうえ、再度お試しください。\nステータスコード:1001");
    EXPECT_EQ(ButtonLabel(Dialogue().GetDialogButton1()), "タイトルへ");
    EXPECT_EQ(ButtonLabel(Dialogue().GetDialogButton2()), "リトライ");
    EXPECT_TRUE(request.statusCode.IsSubNormal());  // left as it was
    EXPECT_EQ(Queue().DequeueOrDefaultErrorMessage().GetErrorCode(),
              ErrorCode::EmptyError);  // nothing queued
    app.StepFrames(2);
    EXPECT_EQ(m.CurrentStateName(), "Request");  // the state stays current

    // Retry with no retry link sends the request again.
    Dialogue().GetDialogButton2()->PushButton();
    EXPECT_EQ(request.sends, 1);
    EXPECT_EQ(m.CurrentStateName(), "Request");

    // The retry used up the first dialogue, so a second error is raised to reach the other button.
    // That one goes to Title and leaves the send count at 1.
    request.ErrorAction(ErrorMessage::InstanceByErrorCode(ErrorCode::WebRequestNetworkError));
    Dialogue().GetDialogButton1()->PushButton();  // タイトルへ
    EXPECT_EQ(m.CurrentStateName(), "Title");
    EXPECT_EQ(request.sends, 1);
}

TEST_F(ErrorDialogueTest, RetryFollowsAConnectedRetryLinkWithoutResending) {
    auto& m = MainGraph(/*retryTarget=*/7);
    auto& request = Request(m);
    request.ErrorAction(ErrorMessage::InstanceByErrorCode(ErrorCode::WebRequestNetworkError));
    // Sending again is the fallback for an unconnected link; with the link set to 7 the graph
    // moves and nothing is sent.
    Dialogue().GetDialogButton2()->PushButton();
    EXPECT_EQ(m.CurrentStateName(), "Retried");
    EXPECT_EQ(request.sends, 0);
}

TEST_F(ErrorDialogueTest, OtherErrorsAreQueuedAndShownByTheErrorGraph) {
    auto& m = MainGraph();
    auto& request = Request(m);
    request.ErrorAction(ErrorMessage::InstanceByErrorCode(ErrorCode::WebRequestHttpError,
                                                          ErrorSubCode::InstanceByString("24101-404")));
    EXPECT_EQ(m.CurrentStateName(), "ShowError");
    app.StepFrames(1);
    EXPECT_EQ(ShownText(),
              "サーバーエラーが発生しました。\nしばらくしてから、もう一度お試しください。\nステータスコード:"
              "1002-24101-404");
    EXPECT_EQ(Dialogue().GetDialogButton2(), nullptr);
}

TEST_F(ErrorDialogueTest, TheFailPathsQueueTheirCodeAndSetTheStatus) {
    struct Case {
        void (WebRequestStateBehaviour::*fail)();
        ErrorCode code;
    };
    // Unlike ErrorAction, the fail method for network errors takes the queue route as well, so
    // both rows end in the one-button dialogue.
    for (const Case& c :
         {Case{&WebRequestStateBehaviour::TransitionFailStateForHttpError, ErrorCode::WebRequestHttpError},
          Case{&WebRequestStateBehaviour::TransitionFailStateForNetworkError,
               ErrorCode::WebRequestNetworkError}}) {
        auto& m = MainGraph();
        auto& request = Request(m);
        (request.*c.fail)();
        EXPECT_TRUE(request.statusCode.IsError());
        EXPECT_EQ(m.CurrentStateName(), "ShowError");
        app.StepFrames(1);
        EXPECT_EQ(Dialogue().GetDialogButton2(), nullptr);  // the plain error dialogue, no retry
        // The text ends in the bare code, 1002 or 1001. A sub code added behind it would change
        // the last four characters.
        EXPECT_EQ(ShownText().substr(ShownText().size() - 4), std::to_string(ToInt(c.code)));
        // The next pass creates another MainFSM, so this one goes first; request must not be used
        // from here on.
        engine::DestroyImmediate(m.GetGameObject());
    }
}

TEST_F(ErrorDialogueTest, SuccessIsFollowedOnlyWhenTheStatusSaysSo) {
    auto& m = MainGraph();
    auto& request = Request(m);
    EXPECT_EQ(request.statusCode.GetValue(), EStatusCode::None);  // set by the begin hook
    // This call with None and the one below with Error must both leave the graph in Request; after
    // Success the same call follows the link to Done.
    request.TransitionSuccessStateForApi();
    request.statusCode = StatusCode::InstanceError();
    request.TransitionSuccessStateForApi();
    EXPECT_EQ(m.CurrentStateName(), "Request");
    request.statusCode = StatusCode::InstanceSuccess();
    request.TransitionSuccessStateForApi();
    EXPECT_EQ(m.CurrentStateName(), "Done");
}

TEST_F(ErrorDialogueTest, TransitionFailStateOnlySendsTheTrigger) {
    auto& m = MainGraph();
    auto& request = Request(m);
    // The bare transition fires the error trigger without touching the status, which keeps the
    // None it was given on entry.
    request.TransitionFailState();
    EXPECT_EQ(m.CurrentStateName(), "ShowError");
    EXPECT_EQ(request.statusCode.GetValue(), EStatusCode::None);
}

TEST_F(ErrorDialogueTest, PopupComponentsHideBeforeTheirActionAndSendNavigationEvents) {
    auto* popupObject = engine::GameObject::Create("Popup");
    auto* popup = popupObject->AddComponent<engine::UiPopup>();
    // The popup has to be visible first, or finding it hidden during the action would prove
    // nothing.
    popup->Show();
    auto* single = popupObject->AddComponent<SingleButtonPopup>();
    single->uiPopup = engine::Ref<engine::UiPopup>(popup);
    // Starts as true so that an action that is never called also fails the check.
    bool shownDuringAction = true;
    single->SetPushButtonAction([&] { shownDuringAction = popup->IsShown(); });
    single->PushButton();
    EXPECT_FALSE(shownDuringAction);

    std::vector<std::string> sent;
    // Events are kept in sending order, so one comparison at the end covers their names, number
    // and order.
    engine::UiNavigator::Current().OnEventSent().Subscribe([&](const std::string& e) { sent.push_back(e); });
    CommonGeneralDialogueController::ShowGeneralDialogue();
    EXPECT_TRUE(canvas->GetGeneralDialogue()->GetGameObject()->ActiveSelf());  // the canvas's navigation data
    CommonGeneralDialogueController::Hide();
    EXPECT_FALSE(canvas->GetGeneralDialogue()->GetGameObject()->ActiveSelf());
    CommonGeneralDialogueController::ShowScrollGeneralDialogue();
    EXPECT_EQ(sent, (std::vector<std::string>{"ShowGeneralDialogue", "Hide", "ShowScrollGeneralDialogue"}));
}

}  // namespace
