/*
 * Checks the camera manager against a scripted room and the conversion of CPU images. The manager
 * tests step an ARTestScene to chosen tracking frames and compare pose, light, picture and focus
 * with what the script says. The image tests use a picture whose pixels hold their own
 * coordinates, so an expected result reads as a list of source positions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ARTestScene.h"
#include "engine/ui/Texture.h"

using namespace engine;
using namespace engine::ar;
using engine::ar::testing::ARTestScene;

TEST(ARCameraManager, MovesItsObjectAlongThePath) {
    ARTestScene scene(ARTestScene::Room());
    scene.UntilTracking();
    auto* t = scene.cameraObject->GetTransform();
    EXPECT_NEAR(glm::length(t->Position() - glm::vec3(0, 1.5f, -2)), 0.0f, 1e-5f);
    // Two unit vectors have a dot product of 1 only when they point the same way, so this checks
    // that the camera looks at the origin.
    EXPECT_NEAR(glm::dot(t->Forward(), glm::normalize(-glm::vec3(0, 1.5f, -2))), 1.0f, 1e-5f);
    scene.UntilTrackingFrame(5);
    // Frame 5 stands halfway between x 0 and x 2, which shows that positions between keys are
    // interpolated.
    EXPECT_NEAR(glm::length(t->Position() - glm::vec3(1, 1.5f, -2)), 0.0f, 1e-5f);
    scene.UntilTrackingFrame(30);  // past the last key: it stays there
    EXPECT_NEAR(glm::length(t->Position() - glm::vec3(2, 1.5f, -2)), 0.0f, 1e-5f);
}

TEST(ARCameraManager, ALoopingPathStartsOver) {
    auto d = ARTestScene::Room();
    d.cameraLoop = true;
    SimulatedARProvider provider(d);
    // Exact equality is fair here: the frame is wrapped before any interpolation, so both calls
    // run the same arithmetic.
    EXPECT_EQ(provider.CameraPoseAt(13).position, provider.CameraPoseAt(3).position);
    EXPECT_EQ(provider.CameraPoseAt(10).position, provider.CameraPoseAt(0).position);
}

TEST(ARCameraManager, AnnouncesTrackedFramesWithTheLightOfTheirStep) {
    ARTestScene scene(ARTestScene::Room());
    // Subscribed before tracking starts, so that an event sent too early would be caught.
    std::vector<ARCameraFrameEventArgs> frames;
    auto sub = scene.cameraManager->FrameReceived().Subscribe(
        [&](const ARCameraFrameEventArgs& f) { frames.push_back(f); });
    int untracked = scene.UntilTracking();
    // Without some untracked steps first, the check for early events below would prove nothing.
    ASSERT_GT(untracked, 1);
    ASSERT_EQ(frames.size(), 1u);  // nothing before tracking
    EXPECT_EQ(frames[0].frame, 0);
    ASSERT_TRUE(frames[0].lightEstimation.averageBrightness);
    EXPECT_FLOAT_EQ(*frames[0].lightEstimation.averageBrightness, 0.25f);
    // The first light step gives only a brightness; values it leaves out must arrive empty and not
    // as zeros.
    EXPECT_FALSE(frames[0].lightEstimation.averageColorTemperature);
    EXPECT_FALSE(frames[0].lightEstimation.colorCorrection);
    scene.UntilTrackingFrame(8);
    const auto& last = frames.back();
    EXPECT_EQ(last.frame, 8);
    // Frames 0 to 8 make nine events, so none was skipped or sent twice.
    EXPECT_EQ(frames.size(), 9u);
    EXPECT_FLOAT_EQ(*last.lightEstimation.averageBrightness, 0.75f);
    EXPECT_FLOAT_EQ(*last.lightEstimation.averageColorTemperature, 4500.0f);
    EXPECT_EQ(*last.lightEstimation.colorCorrection, glm::vec4(1, 0.9f, 0.8f, 1));
    // This is the last use of the reference into frames; an event appended later could move the
    // vector's storage and leave it dangling.
    EXPECT_EQ(scene.cameraManager->CurrentLightEstimation(), last.lightEstimation);
    // A disabled manager announces nothing.
    scene.cameraManager->SetEnabled(false);
    scene.app.StepFrames(3);
    EXPECT_EQ(frames.size(), 9u);
    sub.Dispose();
}

TEST(ARCameraManager, GivesTheCameraPictureOnlyWhileTracking) {
    ARTestScene scene(ARTestScene::Room());
    ARCpuImage image;
    EXPECT_FALSE(scene.cameraManager->TryAcquireLatestCpuImage(image));
    scene.UntilTracking();
    ASSERT_TRUE(scene.cameraManager->TryAcquireLatestCpuImage(image));
    EXPECT_EQ(image.Width(), 8);
    EXPECT_EQ(image.Height(), 4);
    // Bytes 0 and 2 are the red and blue of the first pixel, so swapped channels would fail here.
    EXPECT_EQ(image.Pixels()[0], 10);
    EXPECT_EQ(image.Pixels()[2], 30);
}

TEST(ARCameraManager, AutoFocusFollowsTheRequestWhileTracking) {
    ARTestScene scene(ARTestScene::Room());
    scene.cameraManager->SetAutoFocusRequested(false);
    scene.UntilTracking();
    EXPECT_FALSE(scene.cameraManager->AutoFocusEnabled());
    scene.cameraManager->SetAutoFocusRequested(true);
    // No frame is stepped after the second request, so it has to show at once.
    EXPECT_TRUE(scene.cameraManager->AutoFocusEnabled());
}

namespace {
// A 4 x 2 picture whose pixel (x, y) has red x and green y.
ARCpuImage Numbered(int w = 4, int h = 2) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.insert(px.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
    return ARCpuImage(w, h, px);
}
// Reads red and green of each four-byte pixel back as the source position (x, y); blue and alpha
// are ignored.
std::vector<std::pair<int, int>> Coords(const std::vector<std::uint8_t>& out) {
    std::vector<std::pair<int, int>> c;
    for (size_t i = 0; i < out.size(); i += 4) c.emplace_back(out[i], out[i + 1]);
    return c;
}
}  // namespace

TEST(ARCpuImage, ConvertsMirroredAndAtReducedSize) {
    ARCpuImage image = Numbered();
    using P = ARCpuImage::ConversionParams;
    using T = ARCpuImage::Transformation;
    struct Case {
        P params;
        std::vector<std::pair<int, int>> expected;
    };
    // Each case gives the input rectangle (x, y, width, height), the output size and the
    // mirroring. MirrorY reverses the pixels within each row and MirrorX reverses the order of the
    // rows. At half size pixels are picked, not averaged: output column 1 takes source column 1 *
    // 4 / 2 = 2.
    const Case cases[] = {
        {P{{0, 0, 4, 2}, {4, 2}, T::None}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {P{{0, 0, 4, 2}, {4, 2}, T::MirrorY},
         {{3, 0}, {2, 0}, {1, 0}, {0, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}}},
        {P{{0, 0, 4, 2}, {4, 2}, T::MirrorX},
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {P{{0, 0, 4, 2}, {2, 1}, T::None}, {{0, 0}, {2, 0}}},  // half size
        {P{{0, 0, 4, 2}, {2, 1}, T::MirrorY}, {{2, 0}, {0, 0}}},
        {P{{1, 1, 2, 1}, {2, 1}, T::None}, {{1, 1}, {2, 1}}},  // a part
    };
    for (const auto& c : cases) {
        // Convert fills a buffer that the caller has already sized; it does not grow it.
        std::vector<std::uint8_t> out(ARCpuImage::GetConvertedDataSize(c.params));
        ASSERT_TRUE(image.Convert(c.params, out));
        EXPECT_EQ(Coords(out), c.expected);
    }
}

TEST(ARCpuImage, RefusesConversionsThatDoNotFit) {
    ARCpuImage image = Numbered();
    using P = ARCpuImage::ConversionParams;
    const P bad[] = {
        P{{0, 0, 5, 2}, {4, 2}, {}},   // wider than the image
        P{{-1, 0, 2, 2}, {2, 2}, {}},  // starts outside
        P{{3, 0, 2, 2}, {2, 2}, {}},   // ends outside
        P{{0, 0, 4, 2}, {8, 4}, {}},   // larger output
        P{{0, 0, 4, 2}, {0, 2}, {}},   // empty output
        P{{0, 0, 0, 0}, {1, 1}, {}},   // empty input
    };
    for (const auto& p : bad) {
        // The picture's bytes are only 0 to 3 and 255, so with a fill of 7 anything written by a
        // refused conversion shows up.
        std::vector<std::uint8_t> out(64, 7);
        std::string error;
        EXPECT_FALSE(image.Convert(p, out, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out, std::vector<std::uint8_t>(64, 7));  // untouched
    }
    // The parameters are valid this time, but a 4 x 2 output needs 4 * 2 * 4 = 32 bytes.
    std::vector<std::uint8_t> small(4);
    EXPECT_FALSE(image.Convert(P{{0, 0, 4, 2}, {4, 2}, {}}, small));
    // A 2 x 2 image needs 16 bytes of pixels, and the constructor must refuse any other amount
    // such as these 3.
    EXPECT_THROW(ARCpuImage(2, 2, std::vector<std::uint8_t>(3)), std::invalid_argument);
}

TEST(ARCpuImage, ConvertsIntoATextureOfTheOutputSize) {
    ARCpuImage image = Numbered();
    Texture texture(2, 1);
    ARCpuImage::ConversionParams p{{0, 0, 4, 2}, {2, 1}, ARCpuImage::Transformation::MirrorY};
    // Kept to show that a conversion marks the texture as changed, besides writing its pixels.
    auto version = texture.Version();
    ASSERT_TRUE(image.ConvertToTexture(p, texture));
    EXPECT_NE(texture.Version(), version);
    // Halving picks source columns 0 and 2, and MirrorY swaps them, so red reads 2 and then 0.
    EXPECT_EQ(texture.GetPixel(0, 0)[0], 2);
    EXPECT_EQ(texture.GetPixel(1, 0)[0], 0);
    // This size matches the input rectangle but not the 2 x 1 output, and the message has to say
    // which of the two counts.
    Texture wrong(4, 2);
    std::string error;
    EXPECT_FALSE(image.ConvertToTexture(p, wrong, &error));
    EXPECT_NE(error.find("output size"), std::string::npos);
}
