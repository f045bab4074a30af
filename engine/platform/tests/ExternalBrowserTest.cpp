/*
 * Checks which addresses may be opened and how an accepted one reaches the opener program.
 * FakeOpener swaps the opener for a shell script in a temporary folder, so a test opens an
 * address, waits for the exit status and then compares the file the script wrote. The opener is a
 * process-wide setting, which is why it is put back to an empty value after use.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/platform/ExternalBrowser.h"
#include "engine/platform/tests/PlatformTestSupport.h"
#include "engine/testing/LogCapture.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using platformtest::ReadText;
using platformtest::TempDir;
using platformtest::WriteText;

// An opener that writes down how many arguments it got and each one, one a line.
class FakeOpener {
public:
    // With a single argument u the file ends up as "1\nu\n": the first printf truncates it and
    // writes the count, and the loop appends.
    FakeOpener() {
        WriteText(script_,
                  "#!/bin/sh\n"
                  "printf '%s\\n' \"$#\" > '" +
                      output_.string() +
                      "'\n"
                      "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                      output_.string() + "'; done\n");
        // The script is started as a program, so its owner needs the execute bit.
        chmod(script_.c_str(), 0700);
        ExternalBrowser::SetOpener(script_);
    }
    ~FakeOpener() { ExternalBrowser::SetOpener({}); }
    std::string Output() const { return ReadText(output_); }
    // The script's first redirection creates the file, so its existence shows that the opener was
    // started.
    bool Ran() const { return std::filesystem::exists(output_); }
    const TempDir& Dir() const { return tmp_; }

private:
    // Must stay declared before the two paths, which are built from it in declaration order.
    TempDir tmp_;
    std::filesystem::path script_ = tmp_ / "fake-open";
    std::filesystem::path output_ = tmp_ / "opened.txt";
};

TEST(ExternalBrowserTest, OnlyHttpAndHttpsAreOpened) {
    const char* good[] = {"https://example.test/support", "http://example.test",
                          "HTTPS://Example.Test:8443/a?b#c"};
    for (const char* url : good) EXPECT_EQ(ExternalBrowser::Check(url), std::nullopt) << url;
    const char* bad[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "mirova://auth/v1/auth/callback",
        "ftp://example.test/",
        "data:text/html,hi",
        "https:/no-host",
        "https://",
        "https://exa mple.test/",
        "-https://example.test/",
        "",
    };
    for (const char* url : bad) EXPECT_NE(ExternalBrowser::Check(url), std::nullopt) << url;
    // The prefix has 15 characters, so the address is 15 over the limit whatever MaxUrlLength is.
    EXPECT_NE(ExternalBrowser::Check("https://e.test/" + std::string(ExternalBrowser::MaxUrlLength, 'a')),
              std::nullopt);
}

TEST(ExternalBrowserTest, ARefusedAddressStartsNothing) {
    FakeOpener opener;
    testing::LogCapture logs(true);
    auto r = ExternalBrowser::Open("file:///etc/passwd");
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.error.find("only http and https"), std::string::npos);
    EXPECT_FALSE(opener.Ran());
    EXPECT_EQ(logs.Count(LogLevel::Error, "address refused"), 1);
}

TEST(ExternalBrowserTest, TheAddressReachesTheOpenerAsOneUntouchedArgument) {
    FakeOpener opener;
    // Everything here is legal in a URL and means something to a shell: a command
    // substitution that would make a folder, separators, quotes and a glob.
    const std::string marker = (opener.Dir() / "pwned").string();
    const std::string url =
        "https://example.test/search?q=$(mkdir$IFS'" + marker + "')&a=1;b=2&c='x'&d=*&e=%24(id)";
    ASSERT_EQ(ExternalBrowser::Check(url), std::nullopt);
    auto r = ExternalBrowser::Open(url);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_GT(r.pid, 0);
    // Open returns while the opener may still be running; its file is complete once it has exited,
    // so this wait must come before Output().
    ASSERT_EQ(r.exitStatus.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(r.exitStatus.get(), 0);
    EXPECT_EQ(opener.Output(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(ExternalBrowserTest, AMissingOpenerIsReported) {
    TempDir tmp;
    ExternalBrowser::SetOpener(tmp / "no-such-opener");
    testing::LogCapture logs(true);
    auto r = ExternalBrowser::Open("https://example.test/");
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.error.find("cannot start"), std::string::npos);
    ExternalBrowser::SetOpener({});
    EXPECT_EQ(ExternalBrowser::Opener(), "xdg-open");
}

}  // namespace
}  // namespace engine
