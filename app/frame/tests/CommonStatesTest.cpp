/*
 * Runs small shared graph states one graph at a time and checks where each graph ends and what it
 * changed on the way. A test hands a graph to Machine, steps frames or calls RunTo, then reads the
 * current state, the dialogue, the recorded events or an engine setting. In the one-state graphs
 * link target 2 is the state named Next and 3 is Other, so the name reached tells which link was
 * taken. The error queue, build flag and browser opener are reached through static calls and
 * outlive a single machine, so order within a test matters.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "app/frame/ApplicationConfigs.h"
#include "app/frame/DebugOptions.h"
#include "app/frame/ErrorMessage.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/ForceUpdateShowInfoPrefs.h"
#include "app/frame/OpenInquireUrl.h"
#include "app/frame/ShowIfDebugBuild.h"
#include "app/frame/tests/FrameTestFixture.h"
#include "app/ui/PrimaryDialogueButton.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/DebugConsole.h"
#include "engine/platform/ExternalBrowser.h"
#include "engine/render/Light.h"

using namespace mirova;
using nlohmann::json;

namespace {

class CommonStatesTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        // The base set-up runs before Place is used. OverlayShown looks up the second canvas by
        // name and would dereference null without it.
        FrameTest::SetUp();
        Place("Common/UI/CommonDialogueCanvas");
        Place("Common/UI/CommonUpperLayerCanvas");
    }
    void TearDown() override {
        // These settings are static, so a value left here would carry over into the next test in
        // the same process. They are put back before the base fixture goes, as the opener script
        // lies in its temp folder.
        engine::ExternalBrowser::SetOpener({});
        engine::BuildInfo::ResetDevelopmentBuild();
        engine::DebugConsole::Reset();
        FrameTest::TearDown();
    }
    // An opener that writes the address it was given next to itself.
    std::filesystem::path RecordingOpener() {
        // The script appends its first argument as one line, so several openings add up in the
        // file in order.
        const auto script = temp.path / "opener.sh";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \""
                              << (temp.path / "opened.txt").string() << "\"\n";
        // A file made by ofstream has no execute permission, and the script is started as a
        // program. The stream above is a temporary that closes at the end of its statement, so the
        // text is already written.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        engine::ExternalBrowser::SetOpener(script);
        return temp.path / "opened.txt";
    }
    std::string Opened(const std::filesystem::path& file) {
        // The opener is a real process: wait for it briefly.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::string line;
        while (std::chrono::steady_clock::now() < until) {
            // The file is opened afresh on each turn because it does not exist until the first
            // address arrives; a failed open makes getline fail and the loop tries again.
            std::ifstream in(file);
            if (std::getline(in, line)) return line;
            // The predicate never holds, so this serves as a short pause between two looks.
            app.RunUntilRealtime([] { return false; }, std::chrono::milliseconds(20));
        }
        return "";
    }
    bool OverlayShown(const char* name) {
        auto* go = engine::GameObject::Find("CommonUpperLayerCanvas")->FindChild(name);
        return go && go->ActiveSelf();
    }
};

// ShowSimpleLoading has two rows because its isCommunication field picks the event: true sends the
// same one as ShowCommunicationLoading, false sends its own.
TEST_F(CommonStatesTest, LoadingStatesSendTheirEventsAndShowLoadingWaitsAFrame) {
    struct Case {
        const char* cls;
        json fields;
        const char* event;
        const char* overlay;
        int frames;  // until the graph has moved on
    };
    const Case cases[] = {
        {"ShowCommunicationLoading", nullptr, "ShowCommunicationLoading", "CommunicationLoading", 1},
        {"ShowSimpleLoading",
         {{"isCommunication", true}},
         "ShowCommunicationLoading",
         "CommunicationLoading",
         1},
        {"ShowSimpleLoading", {{"isCommunication", false}}, "ShowSimpleLoading", "SimpleLoading", 1},
        {"ShowLoading", nullptr, "ShowLoading", "Loading", 2},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.fields.dump());
        // Events collect across machines; uncleared, the second row would still hold the first
        // row's show and hide events and the exact comparison below would fail.
        events.clear();
        auto& m = Machine(OneState(c.cls, {{"nextState", 2}}, c.fields), "Loading" + std::to_string(n++));
        // For ShowLoading, frames is 2: one frame is stepped here and the graph must still be in
        // its first state, then the step below moves it. With frames 1 there is no earlier frame
        // to look at.
        if (c.frames > 1) {
            app.StepFrames(c.frames - 1);
            EXPECT_EQ(m.CurrentStateName(), "Under");
        }
        app.StepFrames(1);
        EXPECT_EQ(m.CurrentStateName(), "Next");
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        EXPECT_TRUE(OverlayShown(c.overlay));
        auto& hide = Machine(OneState("HideLoading", {{"nextState", 2}}), "Hide" + std::to_string(n));
        ASSERT_TRUE(RunTo(hide, "Next"));
        EXPECT_EQ(Count("HideLoading"), 1);
        EXPECT_FALSE(OverlayShown(c.overlay));
    }
}

TEST_F(CommonStatesTest, GeneralDialogStatesShowTheirTextsAndFollowThePushedButton) {
    // The message refers to a graph variable while title and button are literals, so the text
    // shown proves that the reference was resolved.
    json one = OneState(
        "ShowGeneralDialogOneButton", {{"onButtonState", 2}},
        {{"titleString", "確認"}, {"messageString", {{"variable", "message"}}}, {"buttonString", "閉じる"}});
    one["variables"] = json::array({{{"name", "message"}, {"type", "string"}, {"value", "保存しました"}}});
    auto& m1 = Machine(one, "One");
    app.StepFrames(2);
    ASSERT_TRUE(DialogueShown());
    EXPECT_EQ(DialogueTitle(), "確認");
    EXPECT_EQ(DialogueText(), "保存しました");
    EXPECT_EQ(ButtonLabel(1), "閉じる");
    EXPECT_EQ(ButtonLabel(2), "");
    Push(1);
    EXPECT_EQ(m1.CurrentStateName(), "Next");
    EXPECT_FALSE(DialogueShown());

    // Each button needs a fresh graph, as a push takes the graph out of its dialogue state. Button
    // 1 is the left one and leads by link 2 to Next; button 2 is the right one and leads by link 3
    // to Other.
    for (int which : {1, 2}) {
        auto& m2 = Machine(
            OneState("ShowGeneralDialogTwoButton", {{"onButtonLeftState", 2}, {"onButtonRightState", 3}},
                     {{"titleString", "確認"},
                      {"messageString", "よろしいですか？"},
                      {"buttonLeftString", "いいえ"},
                      {"buttonRightString", "はい"}}),
            "Two" + std::to_string(which));
        app.StepFrames(2);
        EXPECT_EQ(ButtonLabel(1), "いいえ");
        EXPECT_EQ(ButtonLabel(2), "はい");
        EXPECT_EQ(
            Dialogue().GetDialogButton2()->GetGameObject()->GetComponent<PrimaryDialogueButton>() != nullptr,
            true);
        Push(which);
        EXPECT_EQ(m2.CurrentStateName(), which == 1 ? "Next" : "Other");
    }
}

TEST_F(CommonStatesTest, UpdateDialoguesDropOneQueuedMessageAndOpenTheStorePage) {
    const auto opened = RecordingOpener();
    // Two messages tell dropping one apart from clearing the queue: WebRequestHttpError is the
    // oldest and is taken, leaving Unknown.
    auto& queue = CommonDataProvider::Instance().ErrorMessageQueue();
    queue.EnqueueErrorMessage(ErrorMessage::InstanceByErrorCode(ErrorCode::WebRequestHttpError));
    queue.EnqueueErrorMessage(ErrorMessage::InstanceByErrorCode(ErrorCode::Unknown));
    auto& m = Machine(OneState("ShowUpdatePopupForAndroid", {{"nextState", 2}}), "Android");
    app.StepFrames(2);
    EXPECT_EQ(DialogueTitle(), "アップデート");
    EXPECT_EQ(DialogueText(), "新しいバージョンがあります。\nGooglePlayストアで更新を行ってください");
    EXPECT_EQ(ButtonLabel(1), "更新する");
    // The first message was dropped, not shown; the second is still queued.
    EXPECT_EQ(queue.DequeueOrDefaultErrorMessage().GetErrorCode(), ErrorCode::Unknown);
    // The queue is empty by now and answers with a default message whose code is EmptyError.
    EXPECT_EQ(queue.DequeueOrDefaultErrorMessage().GetErrorCode(), ErrorCode::EmptyError);
    Push(1);
    app.StepFrames(2);
    EXPECT_EQ(m.CurrentStateName(), "Next");
    EXPECT_EQ(Opened(opened), "https://play.google.com/store/apps/details?id=org.mirova.app");

    // With an empty queue nothing else changes.
    auto& ios = Machine(OneState("ShowUpdatePopupForIos", {{"nextState", 2}}), "Ios");
    app.StepFrames(2);
    EXPECT_EQ(DialogueText(), "新しいバージョンがあります。\nAppStoreで更新を行ってください");
    EXPECT_EQ(queue.DequeueOrDefaultErrorMessage().GetErrorCode(), ErrorCode::EmptyError);
    Push(1);
    app.StepFrames(2);
    EXPECT_EQ(ios.CurrentStateName(), "Next");
}

TEST_F(CommonStatesTest, PlatformSwitchFollowsTheSharedPlatformType) {
    // Each link leads to an idle state of its own that has no way out, so the graph rests there
    // and its name shows which link was followed.
    const json graph = {
        {"states",
         {{{"id", 1},
           {"name", "Switch"},
           {"class", "SwitchMyPlatformType"},
           {"links", {{"androidState", 2}, {"iphonePlayerState", 3}, {"pcAndOtherState", 4}}}},
          {{"id", 2}, {"name", "Android"}, {"class", "FrameIdle"}},
          {{"id", 3}, {"name", "IPhone"}, {"class", "FrameIdle"}},
          {{"id", 4}, {"name", "Other"}, {"class", "FrameIdle"}}}}};
    const std::pair<PlatformType, const char*> cases[] = {{PlatformType::Android, "Android"},
                                                          {PlatformType::IPhonePlayer, "IPhone"},
                                                          {PlatformType::PcAndOther, "Other"}};
    for (const auto& [type, expected] : cases) {
        CommonDataProvider::Instance().MyPlatformType() = MyPlatformType(type);
        auto& m = Machine(graph, expected);
        app.StepFrames(2);
        EXPECT_EQ(m.CurrentStateName(), expected);
    }
}

TEST_F(CommonStatesTest, OfflineSwitchAndItsCheck) {
    // The expected path is 1, 2, 3, 5. A first check that is already true goes to 4, and so does a
    // second check that is still false, so Offline is reached only if the switch changed the
    // answer.
    const json graph = {
        {"states",
         {{{"id", 1},
           {"name", "Check"},
           {"class", "IsOffline"},
           {"links", {{"trueToState", 4}, {"falseToState", 2}}}},
          {{"id", 2}, {"name", "Switch"}, {"class", "SwitchToOffline"}, {"links", {{"nextState", 3}}}},
          {{"id", 3},
           {"name", "CheckAgain"},
           {"class", "IsOffline"},
           {"links", {{"trueToState", 5}, {"falseToState", 4}}}},
          {{"id", 4}, {"name", "Online"}, {"class", "FrameIdle"}},
          {{"id", 5}, {"name", "Offline"}, {"class", "FrameIdle"}}}}};
    auto& m = Machine(graph);
    ASSERT_TRUE(RunTo(m, "Offline", 10)) << m.Dump();
    EXPECT_TRUE(CommonDataProvider::Instance().NetworkTypeData().IsOffline());
}

TEST_F(CommonStatesTest, ToDontDestroyFsmKeepsTheGraphAcrossSceneLoads) {
    auto& m = Machine(OneState("ToDontDestroyFsm", {{"nextState", 2}}), "KeptFSM");
    ASSERT_TRUE(RunTo(m, "Next", 5));
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Empty"));
    // The lookup by name has to succeed before m is used again: if the object had been destroyed
    // with its scene, the reference would dangle.
    ASSERT_NE(engine::StateMachine::FindByObjectName("KeptFSM"), nullptr);
    EXPECT_EQ(m.CurrentStateName(), "Next");
}

TEST_F(CommonStatesTest, DebugChecksFollowTheBuild) {
    // Each pass sets the flag first and then makes new objects, so nothing decided in the
    // development pass is reused in the release pass.
    for (bool development : {true, false}) {
        engine::BuildInfo::SetDevelopmentBuild(development);
        auto& m = Machine(OneState("IsDebug", {{"trueToState", 2}, {"falseToState", 3}}),
                          development ? "Dev" : "Rel");
        app.StepFrames(2);
        EXPECT_EQ(m.CurrentStateName(), development ? "Next" : "Other");
        auto* shown = engine::GameObject::Create(development ? "DevOnly" : "RelOnly");
        shown->AddComponent<ShowIfDebugBuild>();
        app.StepFrames(1);
        EXPECT_EQ(shown->ActiveSelf(), development);
        auto& console =
            Machine(OneState("EnableDebugConsole", {{"nextState", 2}}), development ? "ConD" : "ConR");
        ASSERT_TRUE(RunTo(console, "Next", 5));
        EXPECT_EQ(engine::DebugConsole::IsStarted(), development);
        // Without this, the console started in the development pass would still count as started
        // when the release pass checks that it is not.
        engine::DebugConsole::Reset();
    }
}

TEST_F(CommonStatesTest, CauseErrorForDebugShowsTheDefaultMessage) {
    // State 4 has no links, so the graph leaves it by a trigger: cause enters 4, and the error
    // raised there enters 3.
    const json graph = {
        {"states",
         {{{"id", 1},
           {"name", "Target"},
           {"class", "InstanceErrorStateSender"},
           {"links", {{"nextState", 2}}}},
          {{"id", 2}, {"name", "Idle"}, {"class", "FrameIdle"}},
          {{"id", 3}, {"name", "Error"}, {"class", "ShowErrorPopup"}, {"links", {{"nextState", 2}}}},
          {{"id", 4}, {"name", "Cause"}, {"class", "CauseErrorForDebug"}}}},
        {"triggers", {{"error", 3}, {"cause", 4}}}};
    auto& m = Machine(graph, "MainFSM");
    // The first state has to run before cause is sent, so that the error sender has this machine
    // as its target.
    ASSERT_TRUE(RunTo(m, "Idle", 5));
    m.SendTrigger("cause");
    ASSERT_TRUE(RunTo(m, "Error", 5));
    app.StepFrames(1);
    EXPECT_EQ(DialogueTitle(), "エラー");
    EXPECT_EQ(DialogueText(), "エラーが発生しました。\nステータスコード:0001");
    EXPECT_EQ(ButtonLabel(1), "閉じる");
}

TEST_F(CommonStatesTest, DeleteAssetCacheAllEmptiesOnlyTheCacheFolder) {
    const auto cache = engine::DataFolders::CachePath();
    // A nested file, a top-level file and a link to a file outside mean that deletion has to
    // descend into folders but must not follow links.
    std::filesystem::create_directories(cache / "bundles");
    std::ofstream(cache / "bundles" / "a.bundle") << "x";
    std::ofstream(cache / "index") << "y";
    const auto kept = engine::DataFolders::PersistentDataPath() / "-12345";
    std::ofstream(kept) << "downloaded";
    std::filesystem::create_symlink(kept, cache / "link");
    auto& m = Machine(OneState("DeleteAssetCacheAll", {{"nextState", 2}}));
    app.StepFrames(2);
    EXPECT_EQ(DialogueTitle(), "キャッシュ削除");
    EXPECT_EQ(DialogueText(), "キャッシュ削除が完了しました。");
    EXPECT_EQ(ButtonLabel(1), "はい");
    // is_empty throws for a path that does not exist, so this also requires the cache folder
    // itself to remain.
    EXPECT_TRUE(std::filesystem::is_empty(cache));
    EXPECT_TRUE(std::filesystem::exists(kept)) << "what a link pointed to is not the cache's";
    Push(1);
    app.StepFrames(2);
    EXPECT_EQ(m.CurrentStateName(), "Next");

    // A cache that cannot be listed (here: a file where the folder should be) fails, and the
    // flow goes on the same way.
    std::ofstream(temp.path / "not-a-folder") << "z";
    engine::DataFolders::SetCachePath(temp.path / "not-a-folder");
    auto& failing = Machine(OneState("DeleteAssetCacheAll", {{"nextState", 2}}), "Failing");
    app.StepFrames(2);
    EXPECT_EQ(DialogueText(), "キャッシュ削除に失敗しました。");
    Push(1);
    app.StepFrames(2);
    EXPECT_EQ(failing.CurrentStateName(), "Next");
}

TEST_F(CommonStatesTest, NoticeFlagAndSupportPage) {
    auto& flag = Machine(OneState("ForceUpdateShowInfoPrefs", {{"nextState", 2}}), "Flag");
    ASSERT_TRUE(RunTo(flag, "Next", 5));
    // The default of 0 makes this fail when the state has written nothing.
    EXPECT_EQ(engine::Preferences::GetInt(ForceUpdateShowInfoPrefs::STARTUP_SHOW_INFO_KEY, 0), 1);

    const auto opened = RecordingOpener();
    EXPECT_EQ(OpenInquireUrl::LUMO_CONTACT_URL(), "https://www.mirova.example/support");
    auto& support = Machine(OneState("OpenInquireUrl", {{"nextState", 2}}), "Support");
    ASSERT_TRUE(RunTo(support, "Next", 5));
    EXPECT_EQ(Opened(opened), "https://www.mirova.example/support");
}

TEST_F(CommonStatesTest, DebugOptionsPageReadsAndSetsWhatItShows) {
    engine::BuildInfo::SetDevelopmentBuild(true);
    DebugOptions::Register();
    ASSERT_TRUE(engine::DebugConsole::Start());
    // With no provisioning set, the API and asset addresses print as a dash; SetProvisioning below
    // replaces both.
    EXPECT_EQ(DebugOptions::ProvisioningApiUrl(),
              "Key : develop\nURL : http://127.0.0.1:8780/storage/\nApiURL : -\nAssetURL : -");
    CommonDataProvider::Instance().SetProvisioning(
        Provisioning(ProvisioningType::Develop, "http://api.example/api", "http://assets.example", ""));
    EXPECT_NE(DebugOptions::ProvisioningApiUrl().find(
                  "ApiURL : http://api.example/api\nAssetURL : http://assets.example"),
              std::string::npos);
    EXPECT_EQ(DebugOptions::PrefsData(),
              "Account : \nSoundAndVoiceVolume : 1\nHasPlaneOcclusion : True\nHasHumanOcclusion : True\n");
    EXPECT_EQ(engine::DebugConsole::GetValue("ApplicationVersion"), "1.0.0");

    // The first light: true and nothing to set without one.
    EXPECT_TRUE(DebugOptions::LightEnabled());
    DebugOptions::SetLightEnabled(false);
    EXPECT_TRUE(DebugOptions::LightEnabled());
    auto* light = engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
    engine::DebugConsole::Execute("set LightEnabled false");
    EXPECT_FALSE(light->Enabled());

    // The option keeps one decimal: 2.34 goes in and the engine gets 2.3.
    engine::DebugConsole::Execute("set TimeScale 2.34");
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 2.3f);
    engine::DebugConsole::Execute("set ヴェルアカデバッグ true");
    EXPECT_TRUE(DebugOptions::Current().isDebugVellAccount);
    // The options are shared and this fixture's TearDown does not reset them, so the flag is put
    // back by hand.
    DebugOptions::Current().isDebugVellAccount = false;

    // A stored key is needed first, or its absence after the clear would prove nothing.
    engine::Preferences::SetInt("STARTUP_SHOW_INFO", 1);
    engine::DebugConsole::Execute("run PrefsClear");
    EXPECT_FALSE(engine::Preferences::HasKey("STARTUP_SHOW_INFO"));

    EXPECT_EQ(DebugOptions::StateMachineStatus(), "");
    // Machines are found by object name. The second object is called ARFSM, but its label prints
    // as ArFSM.
    Machine(OneState("GotoNextState", {{"nextState", 2}}), "MainFSM");
    Machine(OneState("GotoNextState", {{"nextState", 2}}), "ARFSM");
    app.StepFrames(3);
    EXPECT_EQ(DebugOptions::StateMachineStatus(), "MainFSM : Next\nArFSM : Next");
    // The time scale is global too and would change how later tests run.
    engine::Time::SetTimeScale(1);
}

}  // namespace
