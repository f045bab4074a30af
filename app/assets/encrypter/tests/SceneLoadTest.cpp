/*
 * Tests scene switching through the store on a headless app that the tests advance frame by frame,
 * so they can look before and after a switch. Each test starts in scene First. A request only
 * becomes pending at first and is carried out in a later frame step. The tests then check the
 * active scene and, for asynchronous loads, the operation's state, its handler and the error log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/assets/encrypter/EncrypterCore.h"
#include "app/assets/encrypter/EncrypterSceneOperation.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/TempDir.h"

using namespace Tumbra::Encrypter;
namespace fs = std::filesystem;

namespace {

// Two scene files in a content folder of the test's own, on a step clock.
class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"First", "Second"}) {
            fs::create_directories(temp.Path() / "scenes");
            std::ofstream(temp.Path() / "scenes" / (std::string(name) + ".json"))
                << R"({"name": ")" << name << R"(", "objects": [{"name": "In)" << name << R"("}]})";
        }
        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, temp.Path());
        // Messages follow the culture, and the check for "additively" below needs the English
        // text.
        EncrypterCore::currentCultureName = [] { return std::string("en-US"); };
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("First"));
    }
    void TearDown() override {
        // The hook is static and would otherwise stay in force for tests that run later in the
        // same process.
        EncrypterCore::currentCultureName = nullptr;
        app.reset();
    }
    static std::string Active() { return engine::SceneManager::ActiveSceneName(); }

    // Declared before app and so destroyed after it: the folder outlasts the app that reads from
    // it.
    engine::testing::TempDir temp;
    std::unique_ptr<engine::testing::HeadlessApp> app;
};

TEST_F(SceneLoadTest, LoadSceneSwitchesAtTheEndOfTheFrame) {
    EncrypterCore::LoadScene("Second");
    EXPECT_EQ(Active(), "First");
    app->StepFrames(1);
    EXPECT_EQ(Active(), "Second");
}

TEST_F(SceneLoadTest, AsyncLoadTakesTheExtensionOffAndEndsWithTheSwitch) {
    for (const char* asked : {"Second.json", "Second"}) {
        // Back to First, or the second round would ask for the scene already active and prove no
        // switch.
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("First"));
        // A list rather than a flag, so that a second call of the handler would show.
        std::vector<bool> outcomes;
        auto op = EncrypterCore::LoadSceneAsync(asked);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->SceneName(), "Second") << asked;
        op->AddCompleted([&](bool ok) { outcomes.push_back(ok); });
        EXPECT_FALSE(op->isDone());
        EXPECT_EQ(op->progress(), 0.0f);
        app->StepFrames(1);
        EXPECT_EQ(Active(), "Second") << asked;
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->IsSucceeded());
        EXPECT_EQ(op->progress(), 1.0f);
        app->StepFrames(2);
        EXPECT_EQ(outcomes, std::vector<bool>{true}) << "completion runs once";
        // Asking after the end answers at once.
        bool late = false;
        op->AddCompleted([&](bool ok) { late = ok; });
        EXPECT_TRUE(late);
    }
}

TEST_F(SceneLoadTest, AsyncLoadThatCannotHappenEndsAsFailed) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<EncrypterSceneOperation>()> start;
        const char* activeAfter;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"missing file", [] { return EncrypterCore::LoadSceneAsync("Nowhere.json"); }, "First", "Nowhere"},
        {"replaced by a later request",
         [] {
             // Both requests are made before a frame runs, so First takes the pending place and
             // the operation for Second has to fail.
             auto op = EncrypterCore::LoadSceneAsync("Second");
             engine::SceneManager::LoadScene("First");
             return op;
         },
         "First", "Second"},
        {"additive", [] { return EncrypterCore::LoadSceneAsync("Second", LoadSceneMode::Additive); }, "First",
         "additively"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("First"));
        app->Logs().Clear();
        auto op = c.start();
        // Starts as true, so only a handler call with false can satisfy the check. AddCompleted
        // also answers when the operation has already ended.
        bool outcome = true;
        op->AddCompleted([&](bool ok) { outcome = ok; });
        app->StepFrames(3);
        EXPECT_TRUE(op->isDone()) << c.what;
        EXPECT_FALSE(op->IsSucceeded()) << c.what;
        EXPECT_FALSE(outcome) << c.what;
        EXPECT_EQ(Active(), c.activeAfter) << c.what;
        EXPECT_GE(app->Logs().Count(engine::LogLevel::Error, c.logged), 1) << c.what;
    }
    // With no operation to ask, the active scene alone shows that nothing was switched.
    EncrypterCore::LoadScene("Second", LoadSceneMode::Additive);
    app->StepFrames(1);
    EXPECT_EQ(Active(), "First");
}

TEST_F(SceneLoadTest, ARequestMadeDuringASwitchEndsWithTheNextSwitch) {
    std::shared_ptr<EncrypterSceneOperation> second;
    auto first = EncrypterCore::LoadSceneAsync("Second");
    // The handler runs while the first switch is being reported, so its request waits for the next
    // frame. There the second operation's own check finds First still pending and keeps waiting
    // instead of failing.
    first->AddCompleted([&](bool) { second = EncrypterCore::LoadSceneAsync("First"); });
    app->StepFrames(1);
    ASSERT_TRUE(first->IsSucceeded());
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->isDone());
    app->StepFrames(1);
    EXPECT_TRUE(second->isDone());
    EXPECT_TRUE(second->IsSucceeded());
    EXPECT_EQ(Active(), "First");
}

}  // namespace
