/*
 * Checks the script player at two levels. The parse tests hand JSON and command-line text to
 * ScriptDriver's static functions and need no app. The fixture tests build a small canvas in a
 * headless app, give a driver a list of steps and run frames until it finishes. The result is then
 * read from the driver: exit code 0 or 3, and the reason for a failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/main/ScriptDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Text.h"

using mirova::ScriptDriver;
using nlohmann::json;

namespace {

TEST(ScriptParseTest, RefusesScriptsItCannotPlay) {
    // nlohmann::json takes a braced list for an object when every element is a pair that starts
    // with a string, so {{"press", "A"}, {"frames", 0}} is one step with two keys. The names reach
    // the failure message through SCOPED_TRACE.
    const std::pair<const char*, json> cases[] = {
        {"not an object", json::array()},
        {"no steps", json::object()},
        {"a step that is not an object", {{"steps", {"press"}}}},
        {"an unknown action", {{"steps", {{{"wander", "Home"}}}}}},
        {"two actions", {{"steps", {{{"press", "A"}, {"waitScene", "B"}}}}}},
        {"an empty target", {{"steps", {{{"press", ""}}}}}},
        {"a target that is not text", {{"steps", {{{"press", 3}}}}}},
        {"no frames", {{"steps", {{{"press", "A"}, {"frames", 0}}}}}},
        {"frames as text", {{"steps", {{{"press", "A"}, {"frames", "10"}}}}}},
        {"only frames", {{"steps", {{{"frames", 10}}}}}},
    };
    for (const auto& [name, script] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(ScriptDriver::Parse(script), std::runtime_error);
    }
    // The accepted counterpart: the first step gives no limit and gets the default, the second
    // sets its own, and quit takes true instead of a target.
    const auto steps = ScriptDriver::Parse(
        {{"steps",
          {{{"waitScene", "Title"}}, {{"press", "AgreeButton"}, {"frames", 42}}, {{"quit", true}}}}});
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, ScriptDriver::Kind::WaitScene);
    EXPECT_EQ(steps[0].frames, ScriptDriver::kDefaultFrames);
    EXPECT_EQ(steps[1].target, "AgreeButton");
    EXPECT_EQ(steps[1].frames, 42);
    EXPECT_EQ(steps[2].kind, ScriptDriver::Kind::Quit);
}

TEST(ScriptParseTest, CommandLineStepsAndTheirFrameLimits) {
    std::vector<ScriptDriver::Step> steps;
    // "frames=" changes the step appended last, so it is refused while the list is empty. The
    // three calls below therefore leave two steps, the first with a limit of 30.
    EXPECT_THROW(ScriptDriver::AppendCommandLineStep(steps, "frames=10"), std::runtime_error);
    ScriptDriver::AppendCommandLineStep(steps, "waitText=ステータスコード:0101");
    ScriptDriver::AppendCommandLineStep(steps, "frames=30");
    ScriptDriver::AppendCommandLineStep(steps, "quit");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].target, "ステータスコード:0101");
    EXPECT_EQ(steps[0].frames, 30);
    // The list already holds steps here, so the frames entries are refused for their values and
    // not for want of a step. "frames=3x" begins with a valid number: the whole text has to be
    // checked.
    for (const char* bad : {"frames=abc", "frames=0", "frames=3x", "press=", "wander=Home"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ScriptDriver::AppendCommandLineStep(steps, bad), std::runtime_error);
    }
}

class ScriptDriverTest : public ::testing::Test {
protected:
    void SetUp() override { engine::RegisterUiComponents(); }

    // Boxes with the same pos cover the same area. Each gets an Image, button or not; the covering
    // test needs a plain box that stops the pointer.
    engine::GameObject* Box(const std::string& name, engine::Transform* parent, glm::vec2 pos, bool button) {
        auto* go = engine::GameObject::Create(name, parent);
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetSizeDelta({300, 120});
        rect->SetAnchoredPosition(pos);
        go->AddComponent<engine::Image>();
        if (button) go->AddComponent<engine::Button>();
        return go;
    }
    engine::Transform* Canvas() {
        auto* go = engine::GameObject::Create("Canvas");
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::Canvas>();
        return go->GetTransform();
    }
    // Step() allows 60 frames by default, below the 200 here, so a single stuck step ends as a
    // failure of the driver with a reason. The result of RunUntil is dropped; tests ask the
    // driver.
    void Run(std::vector<ScriptDriver::Step> steps, int frames = 200) {
        driver = std::make_unique<ScriptDriver>(app.App(), std::move(steps));
        app.RunUntil([&] { return driver->Finished(); }, frames);
    }
    static ScriptDriver::Step Step(ScriptDriver::Kind kind, std::string target, int frames = 60) {
        return {kind, std::move(target), frames};
    }

    engine::testing::HeadlessApp app;
    // Declared after app and so destroyed before it, since the driver is built on app.App().
    std::unique_ptr<ScriptDriver> driver;
};

TEST_F(ScriptDriverTest, PressesThroughThePointerAndWaitsForWhatFollows) {
    auto* canvas = Canvas();
    auto* go = Box("OkButton", canvas, {0, 0}, true);
    int clicks = 0;
    // The log line and the label come into being only in this handler, so the last two steps can
    // pass only if the press really clicked the button.
    go->GetComponent<engine::Button>()->OnClick().Subscribe([&](const engine::Unit&) {
        ++clicks;
        engine::Log::Info("pressed ok");
        auto* label = engine::GameObject::Create("Label", canvas);
        label->AddComponent<engine::RectTransform>();
        label->AddComponent<engine::Text>()->SetText("完了しました");
    });
    // WaitActive takes a path from the root, Press a bare name, and WaitText is content with a
    // part of the label's text.
    Run({Step(ScriptDriver::Kind::WaitActive, "Canvas/OkButton"), Step(ScriptDriver::Kind::Press, "OkButton"),
         Step(ScriptDriver::Kind::WaitLog, "pressed ok"), Step(ScriptDriver::Kind::WaitText, "完了")});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(driver->Finished());
    EXPECT_EQ(driver->ExitCode(), 0) << driver->FailureReason();
    EXPECT_TRUE(app.App().QuitRequested()) << "the app ends after the last step";
}

TEST_F(ScriptDriverTest, ACoveredButtonOrAWaitThatNeverEndsFailsTheScript) {
    auto* canvas = Canvas();
    Box("Hidden", canvas, {0, 0}, true);
    Box("Cover", canvas, {0, 0}, false);  // later in the hierarchy: on top
    // Both boxes lie at the centre, so a pointer aimed at Hidden meets Cover. The press has to
    // fail and not click through.
    Run({Step(ScriptDriver::Kind::Press, "Hidden")});
    EXPECT_TRUE(driver->Failed());
    EXPECT_EQ(driver->ExitCode(), 3);
    EXPECT_NE(driver->FailureReason().find("did not reach the button"), std::string::npos)
        << driver->FailureReason();

    // Run() constructs the new driver before its assignment destroys the old one; the reset keeps
    // two drivers from sharing the app.
    driver.reset();
    Run({Step(ScriptDriver::Kind::WaitScene, "Nowhere", 5)});
    EXPECT_EQ(driver->ExitCode(), 3);
    EXPECT_EQ(driver->FailureReason(), "not done within 5 frames");
    driver.reset();
    // The headless app draws nothing, so a screenshot step must fail with a reason.
    Run({Step(ScriptDriver::Kind::Screenshot, "shot.png")});
    EXPECT_NE(driver->FailureReason().find("no renderer"), std::string::npos);
}

}  // namespace
