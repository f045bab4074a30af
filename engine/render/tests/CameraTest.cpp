/*
 * Checks the camera's conversions between world and screen, its pixel rectangle, and which cameras
 * are listed and in what order. Each test starts its own HeadlessApp, whose screen gives the
 * camera its size unless a render texture is set as the target. Screen points are in pixels with y
 * running upwards, and their z is the distance along the view axis. An unturned camera looks along
 * +z.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/Screen.h"

using namespace engine;

namespace {
// Compares each axis on its own with an absolute tolerance, so a failure names the axis. Callers
// choose a tolerance to suit the size of the numbers.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// One camera set-up for the round trips. fovOrSize is the field of view in degrees, or the
// orthographic size when ortho is set; rect is given in fractions of the target.
struct CameraCase {
    const char* name;
    glm::vec3 position, euler;
    bool ortho;
    float fovOrSize;
    glm::vec4 rect;
    glm::ivec2 target;  // 0: the screen
};
}  // namespace

// No renderer is needed for the camera's arithmetic: the screen size comes
// from the Application's screen (1080 x 1920 unless set).
TEST(CameraMath, KnownAnswersOnAPortraitScreen) {
    engine::testing::HeadlessApp app;
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    EXPECT_EQ(cam->PixelWidth(), 1080);
    EXPECT_EQ(cam->PixelHeight(), 1920);
    EXPECT_FLOAT_EQ(cam->Aspect(), 1080.0f / 1920.0f);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {540, 960, 10}, 1e-3f);
    // The top edge of a 60 degree view, 10 units ahead.
    float top = 10 * std::tan(glm::radians(30.0f));
    // The field of view is vertical: 10 * tan(30°) is about 5.77, which lands on the top row,
    // 1920. The right edge is that times the aspect of 0.5625, about 3.25.
    ExpectNear(cam->WorldToScreenPoint({0, top, 10}), {540, 1920, 10}, 1e-2f);
    float right = top * 1080.0f / 1920.0f;
    ExpectNear(cam->WorldToScreenPoint({right, 0, 10}), {1080, 960, 10}, 1e-2f);
    // Behind the camera the distance is negative.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0);

    Ray ray = cam->ScreenPointToRay({540, 960});
    ExpectNear(ray.direction, {0, 0, 1}, 1e-5f);
    // The ray starts on the near plane, not at the camera's position.
    ExpectNear(ray.origin, {0, 0, cam->NearClipPlane()}, 1e-4f);
    Ray corner = cam->ScreenPointToRay({1080, 1920});
    glm::vec3 expected = glm::normalize(glm::vec3(right, top, 10));
    ExpectNear(corner.direction, expected, 1e-4f);

    // The camera follows a new screen size without being told, so the centre moves to (100, 50).
    Screen::SetSize(200, 100);
    EXPECT_EQ(cam->PixelWidth(), 200);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 3}), {100, 50, 3}, 1e-3f);
}

// Goes from screen to world and back, then from world to screen and back, for each set-up. An
// error made the same way in both directions would cancel out, so the depth is also checked
// against the camera's forward vector.
TEST(CameraMath, ScreenAndWorldInvertEachOther) {
    const CameraCase cases[] = {
        {"perspective", {0, 0, 0}, {0, 0, 0}, false, 60, {0, 0, 1, 1}, {0, 0}},
        {"turned and moved", {1, 2, -3}, {20, -35, 10}, false, 40, {0, 0, 1, 1}, {0, 0}},
        {"orthographic", {0, 1, -5}, {0, 15, 0}, true, 2.5f, {0, 0, 1, 1}, {0, 0}},
        {"viewport rectangle", {0, 0, -2}, {5, 5, 0}, false, 70, {0.25f, 0.1f, 0.5f, 0.6f}, {0, 0}},
        {"render texture", {3, 0, 0}, {0, -90, 0}, false, 50, {0, 0, 1, 1}, {320, 200}},
    };
    engine::testing::HeadlessApp app;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* go = GameObject::Create(c.name);
        go->GetTransform()->SetPosition(c.position);
        go->GetTransform()->SetEulerAngles(c.euler);
        auto* cam = go->AddComponent<Camera>();
        cam->SetOrthographic(c.ortho);
        if (c.ortho) {
            cam->SetOrthographicSize(c.fovOrSize);
        } else {
            cam->SetFieldOfView(c.fovOrSize);
        }
        cam->SetRect(c.rect);
        // With a target texture the pixel size comes from the texture and no longer from the
        // screen.
        if (c.target.x > 0) {
            auto* rt = static_cast<RenderTexture*>(
                World::Current().AdoptAsset(std::make_unique<RenderTexture>(c.target.x, c.target.y)));
            cam->SetTargetTexture(rt);
            EXPECT_EQ(cam->PixelWidth(), c.target.x);
        }
        // The points are taken from the actual pixel rectangle, so they stay inside a partial
        // viewport. For the viewport case it starts at (270, 192) and measures 540 x 1152, which
        // puts the middle point at (540, 768).
        glm::ivec4 r = cam->PixelRect();
        for (glm::vec3 s :
             {glm::vec3(r.x + 1.0f, r.y + 2.0f, 0.5f), glm::vec3(r.x + r.z * 0.5f, r.y + r.w * 0.5f, 4.0f),
              glm::vec3(r.x + r.z * 0.9f, r.y + r.w * 0.3f, 37.5f)}) {
            glm::vec3 world = cam->ScreenToWorldPoint(s);
            // The tolerance grows with the depth, as float error does: 0.002 up to a depth of 1,
            // and 0.075 at 37.5.
            ExpectNear(cam->WorldToScreenPoint(world), s, 2e-3f * std::max(1.0f, s.z));
            // The depth is the distance along the view axis.
            EXPECT_NEAR(glm::dot(world - c.position, go->GetTransform()->Forward()), s.z,
                        1e-3f * std::max(1.0f, s.z));
        }
        for (glm::vec3 w :
             {c.position + go->GetTransform()->Forward() * 5.0f + glm::vec3(0.3f, -0.2f, 0.1f),
              c.position + go->GetTransform()->Forward() * 12.0f + go->GetTransform()->Up() * 1.5f}) {
            ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w)), w, 2e-3f);
        }
        // Removed before the next case, so that only one camera exists at a time.
        DestroyImmediate(go);
    }
}

TEST(CameraMath, OrderMainAndViewportPixels) {
    engine::testing::HeadlessApp app;
    auto* a = GameObject::Create("A")->AddComponent<Camera>();
    auto* b = GameObject::Create("B")->AddComponent<Camera>();
    auto* c = GameObject::Create("C")->AddComponent<Camera>();
    a->SetDepth(5);
    b->SetDepth(-1);
    c->SetDepth(5);
    auto all = Camera::AllCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], a);  // equal depths keep hierarchy order
    EXPECT_EQ(all[2], c);
    // Depth does not make a camera the main one: without the tag there is none. Disabling the
    // tagged camera takes it out of both Main() and the list.
    EXPECT_EQ(Camera::Main(), nullptr);
    c->GetGameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), c);
    c->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras().size(), 2u);

    a->SetRect({0.5f, 0.25f, 0.75f, 0.5f});  // runs off the right edge: clipped
    // From x = 540 only 540 of the 1080 pixels are left, although a width of 0.75 asks for 810.
    EXPECT_EQ(a->PixelRect(), glm::ivec4(540, 480, 540, 960));
    a->SetRect({0.2f, 0.2f, 0, 0.5f});
    EXPECT_EQ(a->PixelWidth(), 0);
    // With no width the ratio would be 0, so the aspect falls back to 1.
    EXPECT_FLOAT_EQ(a->Aspect(), 1.0f);
}
