/*
 * Checks how incoming links are sorted, stored and published, and how a stored link steers the
 * title's first branch. Each test places a DeeplinkManager on a fresh object, feeds it links
 * directly, as a launch link or through DeepLinks, and steps frames so that they are handled. The
 * manager's link, launch type and streams are static, so the assertions read them without the
 * instance.
 */
#include <gtest/gtest.h>

#include "app/frame/title/CheckDeeplinkLaunch.h"
#include "app/frame/title/DeeplinkManager.h"
#include "app/frame/title/tests/TitleTestFixture.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/StateRegistry.h"

using namespace mirova;
using nlohmann::json;

namespace {

// Adds no behaviour and no links, so a graph that enters it stays there and its state name can be
// checked.
class WaitHere : public engine::State {};

class DeeplinkManagerTest : public titletest::TitleTest {
protected:
    void SetUp() override {
        TitleTest::SetUp();
        // The graph in LaunchCheck refers to this class by name, so it must be registered before
        // the graph is loaded.
        engine::StateRegistry::Register<WaitHere>("WaitHere");
    }
    DeeplinkManager* Place(const std::string& name = "DeeplinkManager") {
        auto* manager = engine::GameObject::Create(name)->AddComponent<DeeplinkManager>();
        app.StepFrames(1);  // Start reads the launch link
        return manager;
    }
    // Builds a small graph whose first state either follows launchDeeplink to state 2 or
    // normalLaunch to state 3. The name of the state it rests in tells which way the check went.
    engine::StateMachine& LaunchCheck() {
        auto* m = engine::GameObject::Create("TitleFSM")->AddComponent<engine::StateMachine>();
        m->LoadGraph(json::parse(R"({"states": [
            {"id": 1, "name": "Check", "class": "CheckDeeplinkLaunch", "links": {"launchDeeplink": 2, "normalLaunch": 3}},
            {"id": 2, "name": "Deeplink", "class": "WaitHere"}, {"id": 3, "name": "Normal", "class": "WaitHere"}]})"),
                     "launch check");
        return *m;
    }
};

// The cases fix the rule: a link needs a scheme, and its path must match whole and in the same
// letter case, while host and query are left open. A trailing slash therefore makes it Invalid,
// and the sign-out return is a separate Ignore.
TEST_F(DeeplinkManagerTest, OnlyTheSignInReturnPathIsAccepted) {
    auto* manager = Place();
    const std::pair<const char*, DeeplinkManager::LinkType> cases[] = {
        {"mirova://auth/v1/auth/callback?code=abc&state=xyz", DeeplinkManager::LinkType::Accept},
        {"https://id.example.org/v1/auth/callback", DeeplinkManager::LinkType::Accept},
        {"mirova:/v1/auth/callback", DeeplinkManager::LinkType::Accept},
        {"mirova://auth/v1/signout/callback?x=1", DeeplinkManager::LinkType::Ignore},
        {"mirova://auth/v1/auth/callback/", DeeplinkManager::LinkType::Invalid},
        {"mirova://auth/v1/AUTH/callback", DeeplinkManager::LinkType::Invalid},
        {"mirova://auth/other", DeeplinkManager::LinkType::Invalid},
        {"/v1/auth/callback", DeeplinkManager::LinkType::Invalid},
        {"not a link", DeeplinkManager::LinkType::Invalid},
        {"", DeeplinkManager::LinkType::Invalid},
    };
    for (const auto& [link, type] : cases) {
        SCOPED_TRACE(link);
        EXPECT_EQ(manager->checkUrl(link), type);
        manager->onDeeplinkActivated(link);
        // Ignore and Invalid look the same from here: neither stores anything, so the link stays
        // empty for both.
        EXPECT_EQ(DeeplinkManager::isLaunchDeeplink(), type == DeeplinkManager::LinkType::Accept);
        EXPECT_EQ(DeeplinkManager::url(), type == DeeplinkManager::LinkType::Accept ? link : "");
        // The stored link is static and would otherwise carry over from an accepted case into the
        // next one.
        DeeplinkManager::Clear();
    }
    EXPECT_EQ(DeeplinkManager::launchType(), DeeplinkManager::LaunchType::None);
}

TEST_F(DeeplinkManagerTest, ALaunchLinkTakesTheTitleDownTheDeeplinkPathAtOnce) {
    // The launch link has to be set before Place, because the manager reads it in Start.
    ASSERT_TRUE(engine::DeepLinks::SetLaunchUrl("mirova://auth/v1/auth/callback?code=1"));
    Place();
    EXPECT_TRUE(DeeplinkManager::isLaunchDeeplink());
    EXPECT_EQ(DeeplinkManager::launchType(), DeeplinkManager::LaunchType::VellAccount);
    auto& m = LaunchCheck();
    app.StepFrames(2);
    EXPECT_EQ(m.CurrentStateName(), "Deeplink");
}

TEST_F(DeeplinkManagerTest, WithoutALinkTheTitleLaunchesNormally) {
    Place();
    // Uses an Ignore link, to show that a known but ignored return does not send the title down
    // the deeplink path either.
    engine::DeepLinks::Deliver("mirova://auth/v1/signout/callback");
    app.StepFrames(2);
    auto& m = LaunchCheck();
    app.StepFrames(2);
    EXPECT_EQ(m.CurrentStateName(), "Normal");
}

TEST_F(DeeplinkManagerTest, EveryAcceptedLinkIsPublishedOnBothStreamsAndTheLastIsKept) {
    Place();
    std::vector<std::string> replayed, plain;
    // This stream hands its current value to a new subscriber at once, hence the empty string at
    // the front of the expected list; the plain stream below starts with the first delivered link.
    DeeplinkManager::activatedVellAccountBehaviorSubject().Subscribe(
        [&](const std::string& s) { replayed.push_back(s); });
    DeeplinkManager::activatedVellAccountSubject().Subscribe(
        [&](const std::string& s) { plain.push_back(s); });
    engine::DeepLinks::Deliver("mirova://auth/v1/auth/callback?code=first");
    // The middle link has the wrong path, so both lists must pass from first to second without a
    // gap or an empty entry.
    engine::DeepLinks::Deliver("mirova://auth/v1/nothing");
    engine::DeepLinks::Deliver("mirova://auth/v1/auth/callback?code=second");
    app.StepFrames(2);
    EXPECT_EQ(DeeplinkManager::url(), "mirova://auth/v1/auth/callback?code=second");
    EXPECT_EQ(replayed, (std::vector<std::string>{"", "mirova://auth/v1/auth/callback?code=first",
                                                  "mirova://auth/v1/auth/callback?code=second"}));
    EXPECT_EQ(plain, (std::vector<std::string>{"mirova://auth/v1/auth/callback?code=first",
                                               "mirova://auth/v1/auth/callback?code=second"}));
    std::string late;
    DeeplinkManager::activatedVellAccountBehaviorSubject().Subscribe([&](const std::string& s) { late = s; });
    EXPECT_EQ(late, "mirova://auth/v1/auth/callback?code=second") << "the replaying stream gives the latest";
    EXPECT_TRUE(app.Logs().Contains("a link that is not the sign-in return was dropped"));
    EXPECT_FALSE(app.Logs().Contains("code=")) << "links may carry a sign-in code and stay out of the log";
}

TEST_F(DeeplinkManagerTest, ALaterCopyRemovesItselfAndNeverListens) {
    auto* first = Place("First");
    engine::GameObject::Create("Second")->AddComponent<DeeplinkManager>();
    app.StepFrames(1);
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
    EXPECT_EQ(DeeplinkManager::Instance(false), first);
    // Counts publications for one delivered link: if the second manager had also begun to listen,
    // this would reach 2.
    int published = 0;
    DeeplinkManager::activatedVellAccountSubject().Subscribe([&](const std::string&) { ++published; });
    engine::DeepLinks::Deliver("mirova://auth/v1/auth/callback");
    app.StepFrames(2);
    EXPECT_EQ(published, 1);
}

}  // namespace
