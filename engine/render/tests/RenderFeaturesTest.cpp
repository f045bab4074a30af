/*
 * Renders small scenes with a headless renderer and checks single pixels of the result, covering
 * screen capture, layers, render textures, camera effects, blending, cutout, lights, skinning and
 * shader keywords. A test builds its objects through the fixture's helpers, steps a frame, and
 * compares colours at points it picks by hand or projects from world space. Screen points count y
 * from the bottom while the pixels read back count rows from the top, so projected points are
 * flipped first. Several tests change one setting and draw again, so their later checks depend on
 * the state left by the earlier ones.
 */
#include "RenderTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraEffect.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Texture.h"

using namespace engine;
using namespace engine::render::testing;

namespace {
// Drops alpha, so a colour check does not depend on what blending left in that channel.
glm::ivec3 Rgb(const glm::ivec4& c) {
    return {c.r, c.g, c.b};
}

// Multiplies the picture by a colour through a material.
class TintEffect : public CameraEffect {
public:
    // Not owned: the tests put in materials that the World keeps.
    Material* material = nullptr;
    // Goes up once per OnRenderImage, which lets a test check that one frame runs the effect once.
    int calls = 0;
    void OnRenderImage(RenderTexture& source, RenderTexture* destination) override {
        ++calls;
        // The destination goes on as received, so the effect needs no knowledge of its place in
        // the chain.
        Graphics::Blit(&source, destination, material);
    }
};
}  // namespace

TEST_F(RenderTest, ScreenCaptureHasTheScreenSizeAndRowsFromTheTop) {
    Start(96, 64);
    // Two cameras split the screen: red below, green above.
    auto* lower = MakeCamera({0, 0, 0}, {0, 0, 0}, {1, 0, 0, 1})->GetComponent<Camera>();
    // Camera rects count y from the bottom, so y = 0 is the lower half, though row 0 of a capture
    // is the top.
    lower->SetRect({0, 0, 1, 0.5f});
    auto* upper = MakeCamera({0, 0, 0}, {0, 0, 0}, {0, 1, 0, 1})->GetComponent<Camera>();
    upper->SetRect({0, 0.5f, 1, 0.5f});
    App().StepFrames(1);
    auto rgb = ScreenCapture::ReadScreen(TextureFormat::RGB8);
    ASSERT_EQ(rgb->Width(), 96);
    ASSERT_EQ(rgb->Height(), 64);
    EXPECT_EQ(rgb->Format(), TextureFormat::RGB8);
    // Rows are packed tightly: 96 * 64 * 3 = 18432 bytes.
    EXPECT_EQ(rgb->Pixels().size(), 96u * 64u * 3u);
    // Row 0 belongs to the upper camera and row 63 to the lower. GetPixel gives four channels even
    // for RGB8, with alpha as 255.
    auto top = rgb->GetPixel(10, 0), bottom = rgb->GetPixel(10, 63);
    EXPECT_EQ(top, (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(bottom, (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    auto* rgba = ScreenCapture::CaptureScreenshotAsTexture(TextureFormat::RGBA8);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->BytesPerPixel(), 4);
    // Of the 64 rows, 31 is the last green one and 32 the first red one, so a split that is off by
    // a single row fails here.
    EXPECT_EQ(rgba->GetPixel(95, 31), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(rgba->GetPixel(95, 32), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));

    // The screen follows a new size.
    Renderer().SetScreenSize(40, 30);
    App().StepFrames(1);
    auto small = ScreenCapture::ReadScreen();
    EXPECT_EQ(small->Width(), 40);
    EXPECT_EQ(small->Height(), 30);
}

TEST_F(RenderTest, EndOfFrameCaptureIsReadyForTasksAwaitingTheEndOfTheFrame) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1});
    Texture* grabbed = nullptr;
    bool sawGrab = false;
    // Both start at -1, so their equality below means something only once sawGrab has shown that
    // the callback ran.
    std::int64_t grabFrame = -1, taskFrame = -1;
    // The lambda needs a name: a coroutine reaches its captures through the closure object, which
    // must still exist when the body resumes after co_await. A temporary closure would be gone by
    // then.
    auto task = [&]() -> Task<void> {
        ScreenCapture::CaptureAtEndOfFrame([&](Texture* t) {
            grabbed = t;
            grabFrame = Time::FrameCount();
        });
        co_await EndOfFrame();
        // Recorded inside the task, right after it resumes. Checking grabbed after StepFrames
        // would only prove that the capture happened at some time in the frame, not that it came
        // before the waiting task.
        sawGrab = grabbed != nullptr;
        taskFrame = Time::FrameCount();
    };
    task().Forget();
    App().StepFrames(1);
    ASSERT_TRUE(sawGrab);
    EXPECT_EQ(grabFrame, taskFrame);
    EXPECT_EQ(grabbed->Width(), width_);
    EXPECT_EQ(grabbed->GetPixel(5, 5), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
}

TEST_F(RenderTest, CullingMaskLeavesOutALayer) {
    auto* cam = MakeCamera({0, 0, -3}, {0, 0, 0}, {0, 0, 0, 1})->GetComponent<Camera>();
    // At 0.8 wide and centred on x = -0.6 and 0.6, the quads span -1.0 to -0.2 and 0.2 to 1.0, so
    // neither covers the other's sample point.
    Mesh* quad = Keep(Mesh::CreateQuad(0.8f, 0.8f));
    MakeMeshObject("Left", quad, MakeMaterial("Unlit", {1, 1, 1, 1}), {-0.6f, 0, 0});
    auto* right = MakeMeshObject("Right", quad, MakeMaterial("Unlit", {1, 1, 0, 1}), {0.6f, 0, 0});
    right->SetLayer(10);
    // Projected once for all three frames, which holds because neither the camera nor the quads
    // move.
    glm::vec3 l = cam->WorldToScreenPoint({-0.6f, 0, 0}), r = cam->WorldToScreenPoint({0.6f, 0, 0});
    // Turns y over from bottom-up to top-down: with a height of 128, y = 64 becomes row 127 - 64 =
    // 63.
    auto at = [&](const std::vector<std::uint8_t>& px, glm::vec3 p) {
        return Rgb(PixelAt(px, static_cast<int>(p.x), height_ - 1 - static_cast<int>(p.y)));
    };

    auto all = DrawFrame();
    EXPECT_EQ(at(all, l), glm::ivec3(255, 255, 255));
    EXPECT_EQ(at(all, r), glm::ivec3(255, 255, 0));

    // Bit 10 stands for layer 10; clearing it alone keeps all other layers visible.
    cam->SetCullingMask(~(1 << 10));
    auto without = DrawFrame();
    EXPECT_EQ(at(without, l), glm::ivec3(255, 255, 255));
    EXPECT_EQ(at(without, r), glm::ivec3(0, 0, 0));

    // The reverse mask: the left quad was never put in layer 10, so now it is the one that
    // disappears.
    cam->SetCullingMask(1 << 10);
    auto only = DrawFrame();
    EXPECT_EQ(at(only, l), glm::ivec3(0, 0, 0));
    EXPECT_EQ(at(only, r), glm::ivec3(255, 255, 0));
}

TEST_F(RenderTest, CameraIntoRenderTextureReadsBackToTheCpu) {
    // The World owns the texture; AdoptAsset hands back a base pointer, hence the cast.
    auto* rt =
        static_cast<RenderTexture*>(World::Current().AdoptAsset(std::make_unique<RenderTexture>(32, 16)));
    auto* camGo = MakeCamera({0, 0, -3}, {0, 0, 0}, {0, 0.5f, 0, 1});
    auto* cam = camGo->GetComponent<Camera>();
    cam->SetTargetTexture(rt);
    cam->SetEnabled(false);  // drawn only when asked
    MakeMeshObject("Quad", Keep(Mesh::CreateQuad(0.5f, 0.5f)), MakeMaterial("Unlit", {1, 0, 1, 1}),
                   {0, 0, 0});
    // Constructing the texture does not create its GPU side; the first render into it does.
    EXPECT_FALSE(rt->IsCreated());
    cam->Render();
    EXPECT_TRUE(rt->IsCreated());
    auto px = rt->ReadPixels(3);
    ASSERT_EQ(px.size(), 32u * 16u * 3u);
    auto pixel = [&](int x, int y) {
        // Three bytes per pixel in rows of 32: pixel (16, 8) starts at (8 * 32 + 16) * 3 = 816.
        const auto* p = &px[(static_cast<size_t>(y) * 32 + static_cast<size_t>(x)) * 3];
        return glm::ivec3(p[0], p[1], p[2]);
    };
    // The corner shows the background: 0.5 * 255 = 127.5, stored as 128.
    EXPECT_EQ(pixel(0, 0), glm::ivec3(0, 128, 0));
    EXPECT_EQ(pixel(16, 8), glm::ivec3(255, 0, 255));
    // The screen was not touched by the texture's camera.
    auto screen = DrawFrame();
    EXPECT_EQ(Rgb(PixelAt(screen, 64, 64)), glm::ivec3(0, 0, 0));

    // Rendering after a release must create the texture again, which the reads below rely on.
    rt->Release();
    EXPECT_FALSE(rt->IsCreated());
    // Graphics::ReadPixels reads the active texture, so it has to be set before that call. It is
    // set back to null afterwards, so later reads do not use this texture.
    RenderTexture::SetActive(rt);
    cam->Render();
    auto tex = std::make_unique<Texture>(4, 4, TextureFormat::RGB8);
    // Source pixels 15..16 by 7..8 land on 1..2 by 1..2. The block is centred in the 32 x 16
    // picture, so counting rows from either end picks the same pixels.
    Graphics::ReadPixels(*tex, Rect{15, 7, 2, 2}, 1, 1);  // the centre, into the middle of the texture
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(tex->GetPixel(1, 1), (std::array<std::uint8_t, 4>{255, 0, 255, 255}));
    EXPECT_EQ(tex->GetPixel(2, 2), (std::array<std::uint8_t, 4>{255, 0, 255, 255}));
    EXPECT_EQ(tex->GetPixel(0, 0), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));  // untouched
    EXPECT_EQ(tex->GetPixel(3, 3), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
}

TEST_F(RenderTest, CameraEffectsChainAndSeeTheDepthTexture) {
    auto* camGo = MakeCamera({0, 0, -3}, {0, 0, 0}, {1, 1, 1, 1});
    auto* cam = camGo->GetComponent<Camera>();
    cam->SetRect({0, 0, 0.5f, 1});  // the effect's output stays in the camera's half
    // Added before depthView and so runs first. The background proves the order: halving first
    // gives red 255 and green 128, while the reverse order would halve the depth in red and leave
    // green at 255.
    auto* halve = camGo->AddComponent<TintEffect>();
    halve->material = MakeMaterial("Unlit", {0.5f, 1, 1, 1});
    auto* depthView = camGo->AddComponent<TintEffect>();
    // Shows the depth texture's value in red, the colour in green.
    Shader* depthShader = Shader::Create("Test/DepthView",
                                         {{"_MainTex", ShaderPropertyType::Texture, {}, "white"},
                                          {"_CameraDepthTexture", ShaderPropertyType::Texture, {}, "black"}},
                                         {}, Shader::StandardVertexSource(), R"(
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
out vec4 o_Color;
void main() { o_Color = vec4(texture(_CameraDepthTexture, v_UV).r, texture(_MainTex, v_UV).r, 0.0, 1.0); }
)");
    // The material below is built on this shader, so the test stops here if it could not be made.
    ASSERT_NE(depthShader, nullptr);
    depthView->material =
        static_cast<Material*>(World::Current().AdoptAsset(std::make_unique<Material>(depthShader)));
    MakeMeshObject("Near", Keep(Mesh::CreateQuad(0.4f, 0.4f)), MakeMaterial("Unlit", {1, 1, 1, 1}),
                   {-0.35f, 0, 0});

    cam->AddDepthTextureMode(DepthTextureMode::Depth);
    auto px = DrawFrame();
    EXPECT_EQ(halve->calls, 1);
    EXPECT_EQ(depthView->calls, 1);
    glm::vec3 q = cam->WorldToScreenPoint({-0.35f, 0, 0});
    glm::ivec4 onQuad = PixelAt(px, static_cast<int>(q.x), height_ - 1 - static_cast<int>(q.y));
    glm::ivec4 background = PixelAt(px, 2, 2);
    EXPECT_NEAR(background.g, 128, 2);  // halved white
    EXPECT_EQ(background.r, 255);       // far plane depth
    // Loose bounds are enough: the exact depth value depends on the camera's clip planes, which
    // this test does not set.
    EXPECT_LT(onQuad.r, 250);           // nearer than the far plane
    EXPECT_GT(onQuad.r, 100);
    EXPECT_EQ(Rgb(PixelAt(px, 100, 64)), glm::ivec3(0, 0, 0));  // right half: no camera there

    // Without the depth mode the effect reads the default (black) texture.
    cam->SetDepthTextureMode(0);
    px = DrawFrame();
    // With no depth texture supplied, the property's declared default "black" is sampled and red
    // falls from 255 to 0.
    EXPECT_EQ(PixelAt(px, 2, 2).r, 0);
}

TEST_F(RenderTest, TransparentSurfacesDrawBackToFrontAndBySortingOrder) {
    auto* cam = MakeCamera({0, 0, -3}, {0, 0, 0}, {0, 0, 0, 1})->GetComponent<Camera>();
    Mesh* quad = Keep(Mesh::CreateQuad(1, 1));
    Material* red = MakeMaterial("Unlit", {1, 0, 0, 0.5f});
    // Mode 2 makes the material blend by its alpha; both materials need it for the sums below.
    red->SetInt("_Mode", 2);
    Material* green = MakeMaterial("Unlit", {0, 1, 0, 0.5f});
    green->SetInt("_Mode", 2);
    // Made before the far quad on purpose: drawing in creation order would put green on top and
    // fail the first check.
    auto* nearRed = MakeMeshObject("NearRed", quad, red, {0, 0, -0.5f});
    MakeMeshObject("FarGreen", quad, green, {0, 0, 0.5f});
    glm::vec3 c = cam->WorldToScreenPoint({0, 0, 0});
    auto centre = [&](const std::vector<std::uint8_t>& px) {
        return Rgb(PixelAt(px, static_cast<int>(c.x), height_ - 1 - static_cast<int>(c.y)));
    };
    // Green first (far), red over it: red 0.5 + green 0.25.
    auto px = DrawFrame();
    EXPECT_NEAR(centre(px).r, 128, 2);
    EXPECT_NEAR(centre(px).g, 64, 2);
    // A lower sorting order draws the near one first, whatever the distance.
    nearRed->GetComponent<MeshRenderer>()->SetSortingOrder(-1);
    px = DrawFrame();
    // Now green blends over red: red 0.5 * 0.5 = 0.25, about 64, and green 0.5, about 128.
    EXPECT_NEAR(centre(px).r, 64, 2);
    EXPECT_NEAR(centre(px).g, 128, 2);
}

TEST_F(RenderTest, CutoutDiscardsBelowTheThresholdAndTexturesKeepTheirTopRowOnTop) {
    auto* cam = MakeCamera({0, 0, -2}, {0, 0, 0}, {0, 0, 0, 1})->GetComponent<Camera>();
    // Top row red, bottom row blue; the right column transparent.
    auto* tex = static_cast<Texture*>(World::Current().AdoptAsset(std::make_unique<Texture>(2, 2)));
    // Point filtering keeps each texel's colour whole; blending between neighbours would spoil the
    // exact comparisons.
    tex->SetFilterMode(Texture::FilterMode::Point);
    tex->SetPixel(0, 0, {255, 0, 0, 255});
    // Transparent but still red, so if the fragment were drawn instead of discarded, the check for
    // black would fail.
    tex->SetPixel(1, 0, {255, 0, 0, 0});
    tex->SetPixel(0, 1, {0, 0, 255, 255});
    tex->SetPixel(1, 1, {0, 0, 255, 0});
    Material* mat = MakeMaterial("Unlit", {1, 1, 1, 1});
    mat->SetMainTexture(tex);
    // Mode 1 turns on the alpha cutout.
    mat->SetInt("_Mode", 1);
    MakeMeshObject("Quad", Keep(Mesh::CreateQuad(1, 1)), mat, {0, 0, 0});
    auto at = [&](const std::vector<std::uint8_t>& px, glm::vec3 w) {
        glm::vec3 s = cam->WorldToScreenPoint(w);
        return Rgb(PixelAt(px, static_cast<int>(s.x), height_ - 1 - static_cast<int>(s.y)));
    };
    auto px = DrawFrame();
    // On a quad of size 1 this point has UV (0.25, 0.75), the middle of the upper-left texel.
    EXPECT_EQ(at(px, {-0.25f, 0.25f, 0}), glm::ivec3(255, 0, 0));
    EXPECT_EQ(at(px, {-0.25f, -0.25f, 0}), glm::ivec3(0, 0, 255));
    EXPECT_EQ(at(px, {0.25f, 0.25f, 0}), glm::ivec3(0, 0, 0));  // alpha 0: cut out

    // A change of pixels is uploaded again.
    tex->SetPixel(0, 0, {0, 255, 0, 255});
    px = DrawFrame();
    EXPECT_EQ(at(px, {-0.25f, 0.25f, 0}), glm::ivec3(0, 255, 0));
    // Scale and offset move the texture: a quarter of it, the lower-left (blue) pixel.
    mat->SetTextureScale("_MainTex", {0.5f, 0.5f});
    px = DrawFrame();
    EXPECT_EQ(at(px, {-0.25f, 0.25f, 0}), glm::ivec3(0, 0, 255));
    // Adding 0.5 to v gives (0.125, 0.875), back in the upper-left texel, which is green by now.
    mat->SetTextureOffset("_MainTex", {0.0f, 0.5f});
    px = DrawFrame();
    EXPECT_EQ(at(px, {-0.25f, 0.25f, 0}), glm::ivec3(0, 255, 0));
}

TEST_F(RenderTest, LightsFollowTheirCullingMaskAndColourTemperature) {
    auto* cam = MakeCamera({0, 0, -2}, {0, 0, 0}, {0, 0, 0, 1})->GetComponent<Camera>();
    // Without ambient light, only the light made below can brighten the quad.
    RenderSettings::SetAmbientLight(glm::vec3(0.0f));
    auto* lightGo = GameObject::Create("Light");  // shines along +z, at the quad's face
    auto* light = lightGo->AddComponent<Light>();
    Material* mat = MakeMaterial("Toon", {1, 1, 1, 1});
    // A black shade colour makes unlit areas fully dark, so any brightness measured comes from the
    // light or the ambient term.
    mat->SetColor("_ShadeColor", {0, 0, 0, 1});
    auto* quad = MakeMeshObject("Quad", Keep(Mesh::CreateQuad(1, 1)), mat, {0, 0, 0});
    glm::vec3 s = cam->WorldToScreenPoint({0, 0, 0});
    // Draws a new frame at every call, so each check sees the settings made just before it.
    auto centre = [&] {
        auto px = DrawFrame();
        return Rgb(PixelAt(px, static_cast<int>(s.x), height_ - 1 - static_cast<int>(s.y)));
    };
    EXPECT_EQ(centre(), glm::ivec3(255, 255, 255));
    light->SetUseColorTemperature(true);
    light->SetColorTemperature(2000);
    glm::ivec3 warm = centre();
    EXPECT_EQ(warm.r, 255);
    EXPECT_LT(warm.b, warm.g);
    EXPECT_LT(warm.g, warm.r);
    light->SetIntensity(0.5f);
    // Switched off so the light is white again and green shows the intensity alone: 0.5 * 255,
    // about 128.
    light->SetUseColorTemperature(false);
    EXPECT_NEAR(centre().g, 128, 2);
    quad->SetLayer(3);
    // The mask is matched against the layer of the lit object, not that of the light.
    light->SetCullingMask(~(1 << 3));
    EXPECT_EQ(centre(), glm::ivec3(0, 0, 0));  // unlit and no ambient: the black shade colour
    RenderSettings::SetAmbientLight(glm::vec3(0.25f));
    // Ambient light still reaches an object the light leaves out: 0.25 * 255 = 63.75, about 64.
    EXPECT_NEAR(centre().r, 64, 2);

    // Around 6600 K the conversion is close to neutral white; lower values lean to red and higher
    // ones to blue.
    glm::vec3 white = Light::ColorTemperatureToRGB(6600);
    EXPECT_NEAR(white.r, 1.0f, 0.01f);
    EXPECT_NEAR(white.g, 1.0f, 0.02f);
    EXPECT_NEAR(white.b, 1.0f, 0.02f);
    glm::vec3 blue = Light::ColorTemperatureToRGB(15000);
    EXPECT_GT(blue.b, blue.r);
}

TEST_F(RenderTest, BrokenMeshesAreSkippedWithOneErrorAndMissingBonesHoldStill) {
    auto* cam = MakeCamera({0, 0, -2}, {0, 0, 0}, {0, 0, 0, 1})->GetComponent<Camera>();
    auto bad = Mesh::CreateQuad(1, 1);
    bad->SetName("Broken");
    // A quad has four vertices, 0 to 3, so index 7 points past the end.
    bad->SetTriangles({0, 1, 7});
    Mesh* broken = Keep(std::move(bad));
    MakeMeshObject("Bad", broken, MakeMaterial("Unlit", {1, 1, 1, 1}), {0, 0, 0});
    auto px = DrawFrame();
    // The second frame matters: it shows that the error is logged once for the mesh and not once
    // per frame.
    DrawFrame();
    EXPECT_EQ(Rgb(PixelAt(px, 64, 64)), glm::ivec3(0, 0, 0));
    EXPECT_EQ(App().Logs().Count(LogLevel::Error, "mesh \"Broken\" is not drawn"), 1);

    // A skinned quad whose only bone is destroyed: drawn where its renderer is.
    auto skinnedMesh = Mesh::CreateQuad(0.5f, 0.5f);
    // All four vertices follow bone 0 with full weight, so the bone alone decides where the quad
    // appears.
    skinnedMesh->SetBoneWeights(std::vector<BoneWeight>(4, BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}));
    // With an identity bind pose, the bone's own transform carries the quad to (5, 5, 0).
    skinnedMesh->SetBindPoses({glm::mat4(1.0f)});
    auto* bone = GameObject::Create("Bone");
    bone->GetTransform()->SetPosition({5, 5, 0});  // far off screen
    auto* go = GameObject::Create("Skinned");
    go->GetTransform()->SetPosition({0.5f, 0, 0});
    auto* smr = go->AddComponent<SkinnedMeshRenderer>();
    smr->SetSharedMesh(Keep(std::move(skinnedMesh)));
    smr->SetSharedMaterial(MakeMaterial("Unlit", {0, 1, 0, 1}));
    smr->SetBones({bone->GetTransform()});
    glm::vec3 s = cam->WorldToScreenPoint({0.5f, 0, 0});
    auto here = [&](const std::vector<std::uint8_t>& p) {
        return Rgb(PixelAt(p, static_cast<int>(s.x), height_ - 1 - static_cast<int>(s.y)));
    };
    EXPECT_EQ(here(DrawFrame()), glm::ivec3(0, 0, 0));  // it follows the far bone
    // The bone must be gone before the next frame is drawn. The renderer's bone list is left as it
    // was, so it has to cope with an entry whose transform no longer exists.
    DestroyImmediate(bone);
    EXPECT_EQ(here(DrawFrame()), glm::ivec3(0, 255, 0));
}

TEST_F(RenderTest, KeywordsThatAreNotIdentifiersNeverReachTheShaderText) {
    auto* cam = MakeCamera({0, 0, -2}, {0, 0, 0}, {0, 0, 0, 1})->GetComponent<Camera>();
    Material* mat = MakeMaterial("Unlit", {0, 1, 0, 1});
    // In a #define line, the newline would end the directive and leave a second main in the shader
    // text.
    mat->EnableKeyword("FOO\nvoid main() {}");
    // A valid keyword beside the bad one: the material must still draw with both enabled.
    mat->EnableKeyword("GOOD_ONE");
    MakeMeshObject("Quad", Keep(Mesh::CreateQuad(1, 1)), mat, {0, 0, 0});
    glm::vec3 s = cam->WorldToScreenPoint({0, 0, 0});
    auto px = DrawFrame();
    EXPECT_EQ(Rgb(PixelAt(px, static_cast<int>(s.x), height_ - 1 - static_cast<int>(s.y))),
              glm::ivec3(0, 255, 0));
    // The colour alone could come from a fallback, so the log is checked for compile errors too.
    EXPECT_EQ(App().Logs().Count(LogLevel::Error, "does not compile"), 0);
}
