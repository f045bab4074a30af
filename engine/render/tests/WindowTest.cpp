// Needs a display: skipped without one; CTest also runs it under xvfb-run.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/Screen.h"

using namespace engine;
using namespace engine::render;

namespace {
// Runs against a real window. Injected SDL events wait in the queue until StepFrames runs the
// frame that reads them, so each check follows a step.
class WindowTest : public ::testing::Test {
protected:
    // GTEST_SKIP returns from here and the test body does not run, so renderer_ is never used
    // while null.
    void SetUp() override {
        if (!Display::DisplayPresent()) GTEST_SKIP() << "no display (DISPLAY or WAYLAND_DISPLAY)";
        DisplayOptions options;
        options.width = 180;
        options.height = 320;
        options.vsync = false;
        // The margins above and below are both 40 (40 + 560 + 40 = 640), so y is the same measured
        // from either edge. The window is half the device size with the same 9:16 shape.
        options.safeArea = PixelRect{0, 40, 360, 560};  // measured on a 360 x 640 device
        options.safeAreaScreenWidth = 360;
        options.safeAreaScreenHeight = 640;
        renderer_ = &app_.App().GetService<RenderSystem>();
        renderer_->Init(options);
    }
    // The event is zeroed first, and SDL copies it into its queue, so a local is enough. Motion
    // carries the left-button mask, as it would during a drag.
    void Push(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    engine::testing::HeadlessApp app_;
    RenderSystem* renderer_ = nullptr;
};
}  // namespace

TEST_F(WindowTest, OpensAPhoneShapedWindowAndDrawsIntoIt) {
    ASSERT_FALSE(renderer_->IsHeadless());
    // Major and minor are folded into one number to compare: 3.3 gives 33 and 4.1 gives 41.
    EXPECT_GE(renderer_->GetDisplay().Info().major * 10 + renderer_->GetDisplay().Info().minor, 33);
    EXPECT_EQ(Screen::Width(), renderer_->ScreenWidth());
    EXPECT_EQ(Screen::Height(), renderer_->ScreenHeight());
    EXPECT_NEAR(static_cast<double>(Screen::Height()) / Screen::Width(), 16.0 / 9.0, 0.02);
    // The device's safe area, scaled to the window.
    Rect safe = Screen::SafeArea();
    // The top margin is 40 / 640 = 1/16 of the height: 20 on a screen 320 high, where the safe
    // height is 280.
    EXPECT_NEAR(safe.y, Screen::Height() / 16.0f, 1.0f);
    EXPECT_NEAR(safe.height, Screen::Height() * 560.0f / 640.0f, 1.0f);

    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor({0, 0.5f, 1, 1});
    app_.StepFrames(2);
    // The capture is the frame as drawn, without the safe-area shading of the window.
    auto shot = ScreenCapture::ReadScreen();
    EXPECT_EQ(shot->Width(), Screen::Width());
    // Green is 0.5 * 255 = 127.5, expected as 128.
    EXPECT_EQ(shot->GetPixel(1, 1), (std::array<std::uint8_t, 4>{0, 128, 255, 255}));
}

TEST_F(WindowTest, TheMouseIsOneTouchAndClosingQuits) {
    app_.StepFrames(1);
    Push(SDL_MOUSEBUTTONDOWN, 10, 20);
    app_.StepFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // Window y runs down, the screen's up.
    EXPECT_NEAR(t.position.x, 10.5f * Screen::Width() / 180.0f, 1.0f);
    // The extra half aims at the pixel's centre. On a screen 320 high, window y 20 becomes 320 -
    // 20.5 = 299.5.
    EXPECT_NEAR(t.position.y, Screen::Height() - 20.5f * Screen::Height() / 320.0f, 1.0f);
    // Only x changes, from 10 to 30, so the touch must report a positive x delta.
    Push(SDL_MOUSEMOTION, 30, 20);
    app_.StepFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_GT(Input::GetTouch(0).deltaPosition.x, 0.0f);
    Push(SDL_MOUSEBUTTONUP, 30, 20);
    app_.StepFrames(1);
    // The released touch can still be read in the frame that handles the release.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    EXPECT_FALSE(app_.App().QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    app_.StepFrames(1);
    EXPECT_TRUE(app_.App().QuitRequested());
}
