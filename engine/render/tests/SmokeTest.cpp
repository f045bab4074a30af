/*
 * Checks that a headless context starts and that an empty scene shows the camera's background in
 * opposite corners.
 */
#include "RenderTestSupport.h"

#include "engine/render/Camera.h"

using namespace engine;
using namespace engine::render::testing;

TEST_F(RenderTest, HeadlessContextIsCoreAndClearsToTheCameraColour) {
    const auto& info = Renderer().GetDisplay().Info();
    // Folds the version into one number: 3.3 becomes 33.
    EXPECT_GE(info.major * 10 + info.minor, 33);
    EXPECT_TRUE(Renderer().IsHeadless());
    MakeCamera({0, 0, -5}, {0, 0, 0}, {1, 0, 0, 1});
    auto px = DrawFrame();
    EXPECT_EQ(PixelAt(px, 0, 0), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(PixelAt(px, 127, 127), glm::ivec4(255, 0, 0, 255));
}
