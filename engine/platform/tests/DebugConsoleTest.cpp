/*
 * Drives the debug console through its text commands and its direct calls, using four options, one
 * of each kind, that are tied to members of the fixture. A change made through the console
 * therefore shows up in timeScale_, flag_ or actions_, and a refused one must leave them alone.
 * Execute needs a started console, and Start needs a development build; Options, GetValue and
 * SetValue work without either step.
 */
#include <gtest/gtest.h>

#include "engine/platform/BuildInfo.h"
#include "engine/platform/DebugConsole.h"
#include "engine/testing/LogCapture.h"

namespace engine {
namespace {

class DebugConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugConsole::Reset();
        BuildInfo::SetDevelopmentBuild(true);
        // The options are registered out of listing order on purpose of the sorting test. Their
        // lambdas hold `this`, so they must not outlive the fixture.
        DebugConsole::SetOptionsPage({
            DebugOption::Text(
                "ApplicationVersion", [] { return std::string("1.2.3"); }, "General", 1),
            DebugOption::Number(
                "TimeScale", [this] { return timeScale_; }, [this](double v) { timeScale_ = v; }, 0, 10, 0.1,
                "Command", 0),
            DebugOption::Action(
                "DisplayDateTime", [this] { ++actions_; }, "Command", 1),
            DebugOption::Bool(
                "forceLoggedIn", [this] { return flag_; }, [this](bool v) { flag_ = v; }),
        });
    }
    // Reset drops the options while the members they refer to still exist.
    void TearDown() override {
        DebugConsole::Reset();
        BuildInfo::ResetDevelopmentBuild();
    }
    double timeScale_ = 1;
    bool flag_ = false;
    int actions_ = 0;
    testing::LogCapture logs_{true};
};

TEST_F(DebugConsoleTest, StartsOnlyInADevelopmentBuild) {
    BuildInfo::SetDevelopmentBuild(false);
    EXPECT_FALSE(DebugConsole::Start());
    EXPECT_FALSE(DebugConsole::IsStarted());
    // A command sent to a stopped console answers with a message and changes nothing, so
    // timeScale_ keeps its initial 1.
    EXPECT_EQ(DebugConsole::Execute("set TimeScale 5"), "the debug console is not running\n");
    EXPECT_EQ(timeScale_, 1);

    BuildInfo::SetDevelopmentBuild(true);
    EXPECT_TRUE(DebugConsole::Start());
    EXPECT_TRUE(DebugConsole::IsStarted());
}

TEST_F(DebugConsoleTest, ListsOptionsByCategoryThenSortOrder) {
    std::vector<std::string> names;
    for (const DebugOption* o : DebugConsole::Options()) names.push_back(o->name);
    // The empty category sorts first, then "Command" and "General". Inside "Command" the sort
    // order decides: TimeScale has 0 and DisplayDateTime has 1. The list command prints the empty
    // category as "-".
    EXPECT_EQ(names, (std::vector<std::string>{"forceLoggedIn", "TimeScale", "DisplayDateTime",
                                               "ApplicationVersion"}));
    ASSERT_TRUE(DebugConsole::Start());
    EXPECT_EQ(DebugConsole::Execute("list"),
              "[-] forceLoggedIn = false\n"
              "[Command] TimeScale = 1\n"
              "[Command] DisplayDateTime = (action)\n"
              "[General] ApplicationVersion = 1.2.3\n");
}

TEST_F(DebugConsoleTest, NumbersStayInRangeOnTheirStep) {
    struct Case {
        const char* input;
        double expected;
    };
    // The range is 0 to 10 in steps of 0.1: 3.14 goes to 3.1 and 0.06 to 0.1, while 12 and -1 are
    // pulled to the ends instead of being refused.
    const Case cases[] = {{"2.5", 2.5}, {"3.14", 3.1}, {"12", 10}, {"-1", 0}, {"0.06", 0.1}, {"10", 10}};
    for (const auto& c : cases) {
        ASSERT_TRUE(DebugConsole::SetValue("TimeScale", c.input)) << c.input;
        // Steps of 0.1 have no exact binary form, hence the tolerance.
        EXPECT_NEAR(timeScale_, c.expected, 1e-9) << c.input;
    }
    // The whole input must be a finite number: "1.5x" fails for its tail, and "nan" and "inf" fail
    // although number parsers commonly accept them.
    for (const char* bad : {"", "abc", "1.5x", "nan", "inf"})
        EXPECT_FALSE(DebugConsole::SetValue("TimeScale", bad));
    // Still 10 from the last good case, so no bad input reached the setter.
    EXPECT_NEAR(timeScale_, 10, 1e-9);
}

TEST_F(DebugConsoleTest, CommandsReadSetAndRun) {
    ASSERT_TRUE(DebugConsole::Start());
    EXPECT_EQ(DebugConsole::Execute("set forceLoggedIn on"), "forceLoggedIn = true\n");
    EXPECT_TRUE(flag_);
    EXPECT_EQ(DebugConsole::Execute("get ApplicationVersion"), "ApplicationVersion = 1.2.3\n");
    EXPECT_EQ(DebugConsole::Execute("run DisplayDateTime"), "DisplayDateTime done\n");
    EXPECT_EQ(actions_, 1);
    EXPECT_EQ(DebugConsole::Execute("run TimeScale"), "TimeScale is not an action\n");
    // A Text option has a getter and no setter, so it can be read but not set.
    EXPECT_EQ(DebugConsole::Execute("set ApplicationVersion 2"), "cannot set ApplicationVersion to \"2\"\n");
    EXPECT_EQ(DebugConsole::Execute("set forceLoggedIn maybe"), "cannot set forceLoggedIn to \"maybe\"\n");
    EXPECT_EQ(DebugConsole::Execute("get nothing"), "no option nothing\n");
    EXPECT_EQ(DebugConsole::Execute("dance"), "usage: list | get NAME | set NAME VALUE | run NAME\n");
    // The refused commands above changed neither the flag nor the action count.
    EXPECT_TRUE(flag_);
    EXPECT_EQ(actions_, 1);
}

TEST_F(DebugConsoleTest, AddingANameAgainReplacesTheOption) {
    DebugConsole::AddOption(DebugOption::Text(
        "ApplicationVersion", [] { return std::string("9.9.9"); }, "General", 1));
    // Still four options: the name is the key, and the later one takes the place of the earlier.
    EXPECT_EQ(DebugConsole::Options().size(), 4u);
    EXPECT_EQ(DebugConsole::GetValue("ApplicationVersion"), "9.9.9");
}

}  // namespace
}  // namespace engine
