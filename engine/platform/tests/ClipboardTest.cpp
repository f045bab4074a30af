/*
 * Runs the same round trip of set, get and clear against both clipboard backends. The environment
 * picks the backend, so each test sets its variables after SetUp's Reset and before its first
 * clipboard call.
 */
#include <gtest/gtest.h>

#include "engine/platform/Clipboard.h"
#include "engine/platform/tests/PlatformTestSupport.h"

namespace engine {
namespace {

using platformtest::ScopedEnv;

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { Clipboard::Reset(); }
    void TearDown() override { Clipboard::Reset(); }

    // Must start with an empty clipboard, which SetUp's Reset provides, and leaves it empty again.
    void RoundTrips() {
        EXPECT_FALSE(Clipboard::HasText());
        Clipboard::SetText("ユーザーID: 12345-abc");
        EXPECT_TRUE(Clipboard::HasText());
        EXPECT_EQ(Clipboard::GetText(), "ユーザーID: 12345-abc");
        // The length 12 is 6 for "before", 1 for the zero byte and 5 for "after"; without it the
        // string would end at the zero byte before SetText saw it. What comes back stops there.
        Clipboard::SetText(std::string("before\0after", 12));
        EXPECT_EQ(Clipboard::GetText(), "before");
        Clipboard::SetText("");
        EXPECT_FALSE(Clipboard::HasText());
    }
};

TEST_F(ClipboardTest, WithoutADisplayTheBufferServes) {
    ScopedEnv display("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
    EXPECT_STREQ(Clipboard::BackendName(), "buffer");
    RoundTrips();
}

TEST_F(ClipboardTest, SdlsClipboardWhenAVideoSubsystemStarts) {
    ScopedEnv display("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");  // starts anywhere, keeps the text inside SDL
    ASSERT_STREQ(Clipboard::BackendName(), "sdl");
    RoundTrips();
}

}  // namespace
}  // namespace engine
