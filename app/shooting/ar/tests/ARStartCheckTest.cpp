/*
 * Runs the AR start check and the error dialogues as small state machines, stepped frame by frame
 * against a simulated device and AR service. In the parameterised test the first state is the
 * check and the others only park, so the name of the state reached tells which branch was taken.
 * The flow tests cover a session switched off while it initialises, and the dialogues, where a
 * test pushes the panel's own buttons and looks at the state that follows. The device answers, the
 * rig or the dialogue canvas are set up before the machine is made, because the first state may
 * act on them as soon as frames run.
 */
#include <string>
#include <vector>

#include "app/shooting/ar/OpenArCoreUrl.h"
#include "app/shooting/ar/PrepareARController.h"
#include "app/shooting/ar/ShowCanNotUseArDialogueForAndroid.h"
#include "app/shooting/ar/ShowCanNotUseArDialogueForIos.h"
#include "app/shooting/ar/ShowDontAgreeCameraDialogue.h"
#include "app/shooting/ar/tests/ARRigFixture.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/DialogButtonBase.h"
#include "app/ui/GeneralDialogue.h"
#include "engine/ar/ARSession.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/ExternalBrowser.h"
#include "engine/platform/Permissions.h"
#include "engine/ui/Text.h"

using namespace mirova;

namespace {

// State 1 has no name, so the machine reports its class, "PrepareARController", and the tests
// compare against that. The three ends share the class Park and can only be told apart by their
// names.
nlohmann::json CheckGraph() {
    return {{"states",
             {{{"id", 1},
               {"class", "PrepareARController"},
               {"links", {{"successToState", 2}, {"cantUseAr", 3}, {"dontAgreeCamera", 4}}}},
              {{"id", 2}, {"name", "Success"}, {"class", "Park"}},
              {{"id", 3}, {"name", "CantUseAr"}, {"class", "Park"}},
              {{"id", 4}, {"name", "DontAgreeCamera"}, {"class", "Park"}}}}};
}

// Starts from the desktop profile and replaces only what the check depends on: the platform and
// the camera answer.
engine::DeviceProfile Device(engine::PlatformKind kind, engine::PermissionAnswer camera) {
    auto profile = engine::DeviceProfile::DesktopDefault();
    profile.platform = kind;
    // For the other platforms the SDK level of the desktop profile stands.
    if (kind == engine::PlatformKind::Android) profile.androidSdkLevel = 30;
    profile.permissions["camera"] = camera;
    return profile;
}

// One row of the device table. The name becomes part of the test's name through the generator at
// the end of the table, so it must be unique and hold only letters, digits or underscores.
struct CheckCase {
    const char* name;
    bool supported;
    engine::PlatformKind platform;
    engine::PermissionAnswer camera;
    // Must be one of the end names in CheckGraph, since it is compared with the machine's current
    // state name.
    const char* expected;
};

class ARStartCheckTest : public artest::ARTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ARStartCheckTest, LeadsToOneBranchByTheDevice) {
    const auto& c = GetParam();
    // A named local, so the profile lives to the end of the body and covers the five frames after
    // the branch too. A temporary would be gone before the first frame.
    engine::ScopedDeviceProfile device(Device(c.platform, c.camera));
    // The two counts add up to 7 frames, well inside the limit of 60 below, so a supported device
    // has time to reach tracking.
    rig.Make(std::string(R"({"checkingFrames": 3, "initializingFrames": 4, "supported": )") +
             (c.supported ? "true" : "false") + "}");
    auto* machine = Machine(CheckGraph());
    // Whatever the branch, it is taken in the first frame the service's answer shows.
    std::string before;
    ASSERT_TRUE(app.RunUntil(
        [&] {
            const auto name = machine->CurrentStateName();
            // The condition also records: while the check is current, each look overwrites the
            // last one. When a branch is seen, `before` therefore holds the session state from the
            // last look at which the check was still waiting.
            if (name == "PrepareARController") before = engine::ar::ToString(engine::ar::ARSession::State());
            return name == "Success" || name == "CantUseAr" || name == "DontAgreeCamera";
        },
        60));
    EXPECT_EQ(machine->CurrentStateName(), c.expected);
    // The frame before, the answer was not there yet: the branch came in the first frame it was.
    EXPECT_NE(before, engine::ar::ToString(engine::ar::ARSession::State()));
    // An empty string would mean the check was never seen as the current state, and the inequality
    // above would then hold without proving anything.
    EXPECT_FALSE(before.empty());
    const auto state = engine::ar::ARSession::State();
    // The session state follows support alone. AndroidRefused, for example, ends in
    // DontAgreeCamera although its session is tracking.
    if (c.supported)
        EXPECT_EQ(state, engine::ar::ARSessionState::SessionTracking);
    else
        EXPECT_EQ(state, engine::ar::ARSessionState::Unsupported);
    // The branch stays taken: later frames move nothing.
    app.StepFrames(5);
    EXPECT_EQ(machine->CurrentStateName(), c.expected);
    EXPECT_EQ(engine::Permissions::DialoguesShown(), 0);  // the check asks, it never requests
}

// Both unsupported rows grant the camera, so CantUseAr can only come from the missing support. The
// supported phone rows vary the camera answer: Denied, Ask and DeniedDontAskAgain all lead to
// DontAgreeCamera. The desktop row refuses the camera too and still succeeds, which shows that the
// answer counts only on phones.
INSTANTIATE_TEST_SUITE_P(
    Devices, ARStartCheckTest,
    ::testing::Values(CheckCase{"AndroidUnsupported", false, engine::PlatformKind::Android,
                                engine::PermissionAnswer::Granted, "CantUseAr"},
                      CheckCase{"IosUnsupported", false, engine::PlatformKind::IOS,
                                engine::PermissionAnswer::Granted, "CantUseAr"},
                      CheckCase{"AndroidGranted", true, engine::PlatformKind::Android,
                                engine::PermissionAnswer::Granted, "Success"},
                      CheckCase{"AndroidRefused", true, engine::PlatformKind::Android,
                                engine::PermissionAnswer::Denied, "DontAgreeCamera"},
                      CheckCase{"AndroidNotAskedYet", true, engine::PlatformKind::Android,
                                engine::PermissionAnswer::Ask, "DontAgreeCamera"},
                      CheckCase{"IosGranted", true, engine::PlatformKind::IOS,
                                engine::PermissionAnswer::Granted, "Success"},
                      CheckCase{"IosRefused", true, engine::PlatformKind::IOS,
                                engine::PermissionAnswer::DeniedDontAskAgain, "DontAgreeCamera"},
                      CheckCase{"DesktopHasNoPermissionModel", true, engine::PlatformKind::Other,
                                engine::PermissionAnswer::Denied, "Success"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

class ARStartCheckFlowTest : public artest::ARTest {
protected:
    // Throws because the fatal assertions of GoogleTest work only in functions returning void. The
    // dialogue tests call this first, so the canvas exists before a state wants to show its panel.
    CommonDialogueCanvasBehaviour* Dialogues() {
        auto* canvas = CommonDialogueCanvasBehaviour::CreateResident();
        if (!canvas) throw std::runtime_error("no dialogue canvas");
        return canvas;
    }
    // A missing button or text gives an empty label, so a wrong panel fails as a mismatch and not
    // as a null access.
    static std::string Label(DialogButtonBase* button) {
        auto* text = button ? button->GetGameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
        return text ? text->GetText() : "";
    }
};

TEST_F(ARStartCheckFlowTest, TheSessionSwitchedOffBeforeTrackingCannotUseAr) {
    // Tracking would need 2 + 50 = 52 frames, so after the 10 frames below the session is still
    // initialising.
    rig.Make(R"({"checkingFrames": 2, "initializingFrames": 50})");
    auto* machine = Machine(CheckGraph());
    app.StepFrames(10);
    ASSERT_EQ(machine->CurrentStateName(), "PrepareARController");  // still initialising: waits
    rig.origin->GetComponent<engine::ar::ARSession>()->SetEnabled(false);
    app.StepFrames(2);
    EXPECT_EQ(machine->CurrentStateName(), "CantUseAr");
}

TEST_F(ARStartCheckFlowTest, TheAndroidDialogueLeadsToTheStorePageOrBack) {
    auto* canvas = Dialogues();
    // `true` is the standard command that does nothing and succeeds. No real browser starts, and
    // the test can ask for a log without the warning.
    engine::ExternalBrowser::SetOpener("true");
    nlohmann::json graph = {{"states",
                             {{{"id", 1},
                               {"class", "ShowCanNotUseArDialogueForAndroid"},
                               {"links", {{"nextState", 2}, {"toUpdateState", 3}}}},
                              {{"id", 2}, {"name", "Back"}, {"class", "Park"}},
                              {{"id", 3}, {"class", "OpenArCoreUrl"}, {"links", {{"nextState", 4}}}},
                              {{"id", 4}, {"name", "AfterStore"}, {"class", "Park"}}}}};
    auto* machine = Machine(graph);
    app.StepFrames(2);
    auto* panel = canvas->GetGeneralDialogue();
    ASSERT_TRUE(panel->GetGameObject()->ActiveSelf());
    EXPECT_EQ(panel->dialogueTitleText->GetText(), "エラー");
    EXPECT_EQ(panel->dialogueMainText->GetText(),
              "AR機能の起動に失敗しました。\nお使いの端末がARCore対応端末であるか\nご確認頂いた上、\nARCoreの"
              "アップデートをお試し下さい。");
    EXPECT_EQ(Label(panel->GetDialogButton1()), "アップデート");
    EXPECT_EQ(Label(panel->GetDialogButton2()), "戻る");
    panel->GetDialogButton1()->PushButton();
    // One frame more than the way back needs below, because this path passes through OpenArCoreUrl
    // before it parks.
    app.StepFrames(3);
    EXPECT_EQ(machine->CurrentStateName(), "AfterStore");
    EXPECT_EQ(OpenArCoreUrl::StoreUrl(), "https://play.google.com/store/apps/details?id=com.google.ar.core");
    EXPECT_EQ(app.Logs().Count(engine::LogLevel::Warning, "store page is not opened"), 0);
    // The opener is set through a static call and would outlast this test, so it is cleared once
    // the store path is done.
    engine::ExternalBrowser::SetOpener({});

    // The other button goes back.
    auto* again = Machine(graph, "Again");
    app.StepFrames(2);
    // The panel pointer from the first half still serves: both machines show their dialogue on the
    // same canvas.
    panel->GetDialogButton2()->PushButton();
    app.StepFrames(2);
    EXPECT_EQ(again->CurrentStateName(), "Back");
}

TEST_F(ARStartCheckFlowTest, TheIosAndCameraDialoguesGoBackWithTheirOneButton) {
    auto* canvas = Dialogues();
    struct Case {
        const char* cls;
        const char* text;
    };
    // Each class name goes into the graph as state 1 and also names the machine, so the two passes
    // stay apart.
    for (const Case& c : {Case{"ShowCanNotUseArDialogueForIos", "この端末ではAR機能を\nご利用頂けません。"},
                          Case{"ShowDontAgreeCameraDialogue", "カメラの権限をONにしてください。"}}) {
        SCOPED_TRACE(c.cls);
        auto* machine = Machine({{"states",
                                  {{{"id", 1}, {"class", c.cls}, {"links", {{"nextState", 2}}}},
                                   {{"id", 2}, {"name", "Back"}, {"class", "Park"}}}}},
                                c.cls);
        app.StepFrames(2);
        auto* panel = canvas->GetGeneralDialogue();
        ASSERT_TRUE(panel->GetGameObject()->ActiveSelf());
        EXPECT_EQ(panel->dialogueTitleText->GetText(), "エラー");
        EXPECT_EQ(panel->dialogueMainText->GetText(), c.text);
        EXPECT_EQ(Label(panel->GetDialogButton1()), "戻る");
        // No second button at all, where the Android dialogue above has two.
        EXPECT_EQ(panel->GetDialogButton2(), nullptr);
        panel->GetDialogButton1()->PushButton();
        app.StepFrames(2);
        EXPECT_EQ(machine->CurrentStateName(), "Back");
    }
}

}  // namespace
