/*
 * Steps a simulated room to a chosen tracking frame and reads back the pixels the occlusion
 * manager measured. Tests build an ARTestScene from PersonInFront, then compare the human stencil,
 * human depth or plane depth textures with distances worked out by hand from the camera's place.
 * The person appears at frame 2, so the frame a test stops at decides what there is to measure.
 */
#include <gtest/gtest.h>

#include "ARTestScene.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Texture.h"

using namespace engine;
using namespace engine::ar;
using engine::ar::testing::ARTestScene;

namespace {
// A camera at (0, 1.5, -2) looking at the origin; a child 0.4 wide and 1.2
// tall at (0, 0, -0.5) from frame 2; a floor from the start.
ARSceneDescription PersonInFront(bool segmentation = true) {
    auto d = ARSceneDescription::Parse(R"({
        "camera": {"path": [{"frame": 0, "position": [0, 1.5, -2], "lookAt": [0, 0, 0]}]},
        "planes": [{"id": 1, "position": [0, 0, 0], "size": [10, 10]}],
        "people": [{"position": [0, 0, -0.5], "radius": 0.2, "height": 1.2, "appearFrame": 2}]
    })");
    d.humanSegmentation = segmentation;
    return d;
}

// Depth is packed as whole millimetres, red the high byte and green the low one: red 6 and green
// 89 give 6 * 256 + 89 = 1625, so 1.625 m. Alpha 0 marks a pixel without a measurement, which
// reads as 0 here.
float DecodeMetres(const Texture& t, int x, int y) {
    auto px = t.GetPixel(x, y);
    if (px[3] == 0) return 0.0f;
    return static_cast<float>((px[0] << 8) | px[1]) / 1000.0f;
}
}  // namespace

TEST(AROcclusionManager, MeasuresThePersonInFrontOfTheCamera) {
    ARTestScene scene(PersonInFront(), true);
    scene.UntilTrackingFrame(1);
    ASSERT_TRUE(scene.occlusion->SubsystemRunning());
    Texture* stencil = scene.occlusion->HumanStencilTexture();
    ASSERT_NE(stencil, nullptr);
    // An eighth of the 1080 x 1920 screen gives 135 x 240, so the centre pixel read below is (67,
    // 120).
    EXPECT_EQ(stencil->Width(), 1080 / 8);
    EXPECT_EQ(stencil->Height(), 1920 / 8);
    const int cx = stencil->Width() / 2, cy = stencil->Height() / 2;
    EXPECT_EQ(stencil->GetPixel(cx, cy)[0], 0);  // nobody there yet

    scene.UntilTrackingFrame(2);
    stencil = scene.occlusion->HumanStencilTexture();
    Texture* depth = scene.occlusion->HumanDepthTexture();
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(stencil->GetPixel(cx, cy), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_EQ(stencil->GetPixel(0, 0)[3], 0);
    // The view axis meets the child's near side (z = -0.7) 1.625 m from the eye.
    EXPECT_NEAR(DecodeMetres(*depth, cx, cy), 1.625f, 0.03f);
    // The array holds the same measurement in metres, row by row: the centre is at 120 * 135 + 67
    // = 16267.
    EXPECT_NEAR(scene.occlusion->HumanDepthMetres()[static_cast<size_t>(cy * stencil->Width() + cx)], 1.625f,
                0.03f);
    EXPECT_EQ(DecodeMetres(*depth, 0, 0), 0.0f);
    // Above the child's head and beside it the picture stays clear.
    EXPECT_EQ(stencil->GetPixel(2, cy)[0], 0);
}

TEST(AROcclusionManager, GivesNoHumanTexturesWhenSwitchedOffOrUnsupported) {
    {
        ARTestScene scene(PersonInFront(), true);
        scene.occlusion->SetEnabled(false);
        scene.UntilTrackingFrame(3);
        EXPECT_FALSE(scene.occlusion->SubsystemRunning());
        EXPECT_EQ(scene.occlusion->HumanStencilTexture(), nullptr);
        EXPECT_EQ(scene.occlusion->HumanDepthTexture(), nullptr);
        scene.occlusion->SetEnabled(true);
        // Enabling is followed by a frame in which to measure again, while disabling below has to
        // take the textures away without one.
        scene.app.StepFrames(1);
        EXPECT_NE(scene.occlusion->HumanStencilTexture(), nullptr);
        scene.occlusion->SetEnabled(false);
        EXPECT_EQ(scene.occlusion->HumanStencilTexture(), nullptr);
    }
    {
        ARTestScene scene(PersonInFront(false), true);
        scene.UntilTrackingFrame(3);
        EXPECT_FALSE(scene.occlusion->SubsystemRunning());
        EXPECT_EQ(scene.occlusion->HumanDepthTexture(), nullptr);
    }
    {
        ARTestScene scene(PersonInFront(), true);
        // Each human texture follows its own mode, so switching off the stencil must leave the
        // depth.
        scene.occlusion->requestedHumanStencilMode = OcclusionMode::Disabled;
        scene.UntilTrackingFrame(3);
        EXPECT_EQ(scene.occlusion->HumanStencilTexture(), nullptr);
        EXPECT_NE(scene.occlusion->HumanDepthTexture(), nullptr);
    }
}

TEST(AROcclusionManager, PlaneOcclusionMeasuresTheFloorWhenSwitchedOn) {
    ARTestScene scene(PersonInFront(), true);
    scene.UntilTrackingFrame(1);
    EXPECT_EQ(scene.occlusion->PlaneDepthTexture(), nullptr);
    scene.occlusion->SetPlaneOcclusionEnabled(true);
    scene.app.StepFrames(1);
    Texture* planes = scene.occlusion->PlaneDepthTexture();
    ASSERT_NE(planes, nullptr);
    const int cx = planes->Width() / 2, cy = planes->Height() / 2;
    // The view axis meets the floor at the origin, 2.5 m from the eye.
    EXPECT_NEAR(DecodeMetres(*planes, cx, cy), 2.5f, 0.05f);
    // The camera looks 37 degrees down with a 30 degree half view: the top row
    // looks past the floor's far edge, the bottom row meets it nearer.
    EXPECT_EQ(DecodeMetres(*planes, cx, 0), 0.0f);
    // At 37 + 30 = 67 degrees down, the eye 1.5 m up meets the floor after about 1.5 / sin 67 =
    // 1.6 m, inside these loose bounds whether measured along the ray or along the view axis.
    const float nearFloor = DecodeMetres(*planes, cx, planes->Height() - 1);
    EXPECT_GT(nearFloor, 0.5f);
    EXPECT_LT(nearFloor, 2.5f);
    scene.occlusion->SetPlaneOcclusionEnabled(false);
    scene.app.StepFrames(1);
    EXPECT_EQ(scene.occlusion->PlaneDepthTexture(), nullptr);
}

TEST(AROcclusionManager, KeepsItsTexturesAndRemakesThemOnlyForANewSize) {
    ARTestScene scene(PersonInFront(), true);
    scene.UntilTrackingFrame(3);
    Texture* first = scene.occlusion->HumanStencilTexture();
    scene.app.StepFrames(2);
    // An equal pointer means that no new texture was made while the size stayed the same.
    EXPECT_EQ(scene.occlusion->HumanStencilTexture(), first);
    Screen::SetSize(540, 960);
    scene.app.StepFrames(1);
    Texture* resized = scene.occlusion->HumanStencilTexture();
    ASSERT_NE(resized, nullptr);
    // Integer division drops the half: 540 / 8 is 67.
    EXPECT_EQ(resized->Width(), 540 / 8);
    EXPECT_EQ(resized->Height(), 960 / 8);
    EXPECT_EQ(AROcclusionManager::SizeFor(OcclusionMode::Best, {1080, 1920}), glm::ivec2(540, 960));
    EXPECT_EQ(AROcclusionManager::SizeFor(OcclusionMode::Disabled, {1080, 1920}), glm::ivec2(0, 0));
}
