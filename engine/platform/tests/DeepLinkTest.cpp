/*
 * Follows a deep link along its ways into the app: as the launch link, through Deliver, and over a
 * local socket from a second process. Links are checked against the one configured scheme, and
 * those that pass reach the subscriber, which collects them in received_. DeepLinkListener::Claim
 * makes a process the single instance that holds the socket, and Send hands a link to it. Socket
 * links arrive while the app runs frames, so tests wait for them with WaitForLinks before they
 * compare.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "engine/platform/DeepLinkListener.h"
#include "engine/platform/DeepLinks.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/tests/PlatformTestSupport.h"
#include "engine/testing/HeadlessApp.h"

extern char** environ;

namespace engine {
namespace {

using namespace std::chrono_literals;
using platformtest::ScopedEnv;
using platformtest::TempDir;
using SendResult = DeepLinkListener::SendResult;

// Holds an escape, '-' and '_', so comparing it on arrival shows that the link was passed on
// unchanged.
const std::string kAccept = "mirova://auth/v1/auth/callback?code=4Qx-_9&state=a%2Fb";

class DeepLinkTest : public ::testing::Test {
protected:
    // The scheme must be configured first, since without one every link is refused.
    void SetUp() override {
        DeepLinks::Reset();
        ASSERT_TRUE(DeepLinks::Configure("mirova"));
        subscription_ =
            DeepLinks::Activated().Subscribe([this](const std::string& url) { received_.push_back(url); });
    }
    // The handler writes to received_ through `this`, and received_ is destroyed before
    // subscription_, so the subscription has to end here.
    void TearDown() override {
        subscription_.Dispose();
        DeepLinks::Reset();
    }
    // The "run" folder does not exist at first: Claim creates it, unless a test makes it
    // beforehand to control its mode.
    std::filesystem::path Socket() const { return tmp_ / "run" / "deeplink.sock"; }
    // Waits in real time because the link comes through a socket, not from the app's own frames.
    // Gives up after five seconds and returns false.
    bool WaitForLinks(std::size_t n) {
        return app_.RunUntilRealtime([&] { return received_.size() >= n; }, 5000ms);
    }

    TempDir tmp_;
    testing::HeadlessApp app_;
    Disposable subscription_;
    std::vector<std::string> received_;
};

TEST_F(DeepLinkTest, OnlyLinksOfTheAppsSchemeGetThrough) {
    struct Case {
        std::string url;
        bool ok;
    };
    const Case cases[] = {
        {kAccept, true},
        {"MIROVA://auth/v1/auth/callback", true},
        {"mirova:/v1/signout/callback", true},  // which paths matter is the app's business
        {"https://auth/v1/auth/callback", false},
        {"mirovax://auth/v1/auth/callback", false},
        {"mirova", false},
        {"mirova://auth/v1/auth/callback?code=a b", false},
        {"mirova://auth/v1/auth/callback\r\nX: y", false},
        {"mirova://auth/" + std::string(DeepLinks::DefaultMaxLength - 14, 'a'), true},
        {"mirova://auth/" + std::string(DeepLinks::DefaultMaxLength - 13, 'a'), false},
    };
    // Check returns the reason for a refusal, so no value means the link is good. The output is
    // cut to 60 bytes because two of the links are very long.
    for (const auto& c : cases) EXPECT_EQ(!DeepLinks::Check(c.url).has_value(), c.ok) << c.url.substr(0, 60);

    DeepLinks::Reset();
    EXPECT_TRUE(DeepLinks::Check(kAccept).has_value());  // no scheme configured: nothing is ours
    EXPECT_FALSE(DeepLinks::Configure("mi rova"));
    EXPECT_FALSE(DeepLinks::Configure(""));
}

TEST_F(DeepLinkTest, TheLaunchLinkComesFromTheLaunchOptions) {
    auto options = LaunchOptions::Parse({"--deeplink", kAccept});
    ASSERT_TRUE(options.deepLink);
    EXPECT_TRUE(DeepLinks::SetLaunchUrl(*options.deepLink));
    EXPECT_EQ(DeepLinks::LaunchUrl(), kAccept);

    EXPECT_FALSE(DeepLinks::SetLaunchUrl("javascript:alert(1)"));
    // A refused launch link also clears the good one set before it, so a stale link cannot be
    // taken for this launch.
    EXPECT_EQ(DeepLinks::LaunchUrl(), "");
    EXPECT_EQ(app_.Logs().Count(LogLevel::Warning, "launch link refused"), 1);
}

TEST_F(DeepLinkTest, DeliveredLinksArePublishedAndRefusedOnesAreNot) {
    EXPECT_TRUE(DeepLinks::Deliver(kAccept));
    EXPECT_FALSE(DeepLinks::Deliver("https://example.test/"));
    EXPECT_TRUE(DeepLinks::Deliver("mirova://second"));
    EXPECT_EQ(received_, (std::vector<std::string>{kAccept, "mirova://second"}));
}

TEST_F(DeepLinkTest, OneInstanceHoldsTheSocketInAPrivateFolder) {
    // Starts as true to show that a successful Claim writes false into it.
    bool other = true;
    std::string error;
    auto first = DeepLinkListener::Claim(Socket(), &other, &error);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(other);

    struct stat folder {
    }, socket{};
    ASSERT_EQ(stat(Socket().parent_path().c_str(), &folder), 0);
    // lstat looks at the entry itself, so a symbolic link to a socket would not pass for one.
    ASSERT_EQ(lstat(Socket().c_str(), &socket), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_TRUE(S_ISSOCK(socket.st_mode));
    EXPECT_EQ(socket.st_mode & 0777, 0600u);

    auto second = DeepLinkListener::Claim(Socket(), &other, &error);
    EXPECT_FALSE(second);
    // Tells the two kinds of failure apart: true means another instance holds the socket, false
    // means Claim failed for another reason.
    EXPECT_TRUE(other);

    first.reset();  // the first one ends: the next start becomes the instance
    // Ending the listener removes the socket file, which lets the next Claim succeed.
    EXPECT_FALSE(std::filesystem::exists(Socket()));
    auto third = DeepLinkListener::Claim(Socket(), &other, &error);
    EXPECT_TRUE(third) << error;
}

TEST_F(DeepLinkTest, AFolderOthersCanEnterIsRefused) {
    std::filesystem::create_directory(tmp_ / "run");
    // The mode is set by chmod because create_directory is subject to the umask of the test run.
    chmod((tmp_ / "run").c_str(), 0755);
    bool other = false;
    std::string error;
    EXPECT_FALSE(DeepLinkListener::Claim(Socket(), &other, &error));
    EXPECT_FALSE(other);
    EXPECT_NE(error.find("not a private folder"), std::string::npos) << error;
}

TEST_F(DeepLinkTest, ASocketLeftByACrashIsReplaced) {
    std::filesystem::create_directory(tmp_ / "run");
    chmod((tmp_ / "run").c_str(), 0700);
    {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, Socket().c_str());
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        // Closing a bound socket leaves its file in place, just as a crash would.
        close(fd);  // bound, never listening, never removed
    }
    // The file alone does not count as an instance: nothing listens behind it, so Send must not
    // report a delivery.
    EXPECT_EQ(DeepLinkListener::Send(Socket(), kAccept), SendResult::NoInstance);
    auto listener = DeepLinkListener::Claim(Socket(), nullptr);
    ASSERT_TRUE(listener);
    EXPECT_EQ(DeepLinkListener::Send(Socket(), kAccept), SendResult::Delivered);
    EXPECT_TRUE(WaitForLinks(1));
}

TEST_F(DeepLinkTest, TheListenerChecksWhatItIsHanded) {
    auto listener = DeepLinkListener::Claim(Socket(), nullptr);
    ASSERT_TRUE(listener);
    // The answer comes back while this thread is still inside Send and the app runs no frames, so
    // the listener replies without waiting for one.
    EXPECT_EQ(DeepLinkListener::Send(Socket(), "https://example.test/"), SendResult::Refused);
    EXPECT_EQ(DeepLinkListener::Send(Socket(), "mirova://" + std::string(5000, 'a')), SendResult::Refused);
    // Two links joined by a newline are refused as a whole; the first is not taken out and
    // delivered.
    EXPECT_EQ(DeepLinkListener::Send(Socket(), "mirova://a\nmirova://b"), SendResult::Refused);
    {
        // A client that gives up halfway: nothing is delivered, and the next one is heard.
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, Socket().c_str());
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(write(fd, "mirova://half", 13), 13);
        close(fd);
    }
    EXPECT_EQ(DeepLinkListener::Send(Socket(), kAccept), SendResult::Delivered);
    ASSERT_TRUE(WaitForLinks(1));
    // Two more frames give a wrongly accepted link the time to show up before the comparison.
    app_.StepFrames(2);
    EXPECT_EQ(received_, (std::vector<std::string>{kAccept}));
    // Refused and unfinished messages are not counted.
    EXPECT_EQ(listener->LinksReceived(), 1);
}

TEST_F(DeepLinkTest, NoInstanceToHandTo) {
    EXPECT_EQ(DeepLinkListener::Send(Socket(), kAccept), SendResult::NoInstance);
}

// Runs the second-start program and returns its exit code.
int SecondStart(const std::vector<std::string>& args) {
    // The program path goes in first because argv[0] is by convention the program's name.
    std::vector<std::string> all = {MIROVA_SECOND_START};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of `all`, so `all` must not change until the spawn is done.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // Returns -1 when the spawn fails, and below when the child ends by a signal; an exit code is
    // 0 or more, so the two cannot be confused. The child gets this process's environment.
    if (posix_spawn(&pid, MIROVA_SECOND_START, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // The child bounds its own waits (its send timeout), so this returns.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(DeepLinkTest, ASecondProcessHandsItsLinkToTheRunningOne) {
    auto start = DeepLinkListener::Start(Socket(), std::nullopt);
    ASSERT_TRUE(start.listener) << start.error;
    ASSERT_FALSE(start.handedOff);

    // The child's exit codes as used here: 0 when the link was handed over or there was none, 3
    // when the running instance refused it, and 4 when the child became the instance itself.
    EXPECT_EQ(SecondStart({"--deeplink-socket", Socket().string(), "--deeplink", kAccept}), 0);
    ASSERT_TRUE(WaitForLinks(1));
    EXPECT_EQ(received_, (std::vector<std::string>{kAccept}));

    // A link that is not the app's is refused by the running instance, which says so.
    EXPECT_EQ(SecondStart({"--deeplink-socket", Socket().string(), "--deeplink", "file:///etc/passwd"}), 3);
    // A second start with no link just ends.
    EXPECT_EQ(SecondStart({"--deeplink-socket", Socket().string(), "--platform", "android"}), 0);
    app_.StepFrames(2);
    EXPECT_EQ(received_.size(), 1u);
    // Three starts reached the running instance, but one brought an acceptable link.
    EXPECT_EQ(start.listener->LinksReceived(), 1);
}

TEST_F(DeepLinkTest, TheFirstProcessToStartBecomesTheInstance) {
    // Nobody runs: the other process claims the socket itself (and ends, releasing it).
    EXPECT_EQ(SecondStart({"--deeplink-socket", Socket().string(), "--deeplink", kAccept}), 4);
    // The child has released the socket, so this Start claims it. The link was given to Start but
    // went to nobody else, hence handedOff is false.
    auto start = DeepLinkListener::Start(Socket(), kAccept);
    EXPECT_TRUE(start.listener) << start.error;
    EXPECT_FALSE(start.handedOff);
}

TEST_F(DeepLinkTest, TheDefaultSocketLivesInTheRuntimeFolder) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", tmp_.Path().string());
    EXPECT_EQ(DeepLinkListener::DefaultSocketPath(), tmp_ / "mirova" / "deeplink.sock");
}

}  // namespace
}  // namespace engine
