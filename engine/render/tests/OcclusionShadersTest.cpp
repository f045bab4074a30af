#include <algorithm>
#include <array>
#include <cmath>

#include "RenderTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraEffect.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/ui/Texture.h"

using namespace engine;
using namespace engine::render::testing;

namespace {

using Rgba = std::array<std::uint8_t, 4>;

glm::ivec3 Rgb(const glm::ivec4& c) {
    return {c.r, c.g, c.b};
}

// Draws the camera's picture through one material, as the AR camera's effect does.
class CompositeEffect : public CameraEffect {
public:
    Material* material = nullptr;
    void OnRenderImage(RenderTexture& source, RenderTexture* destination) override {
        Graphics::Blit(&source, destination, material);
    }
};

// A point-sampled texture; `texel(x, yFromTop)` gives each texel.
template <class F>
Texture* MakeTexture(int width, int height, F&& texel) {
    auto t = std::make_unique<Texture>(width, height, TextureFormat::RGBA8);
    t->SetFilterMode(Texture::FilterMode::Point);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) t->SetPixel(x, y, texel(x, y));
    return static_cast<Texture*>(World::Current().AdoptAsset(std::move(t)));
}

// Human depth as the occlusion manager writes it: millimetres, R high byte, G low byte.
Rgba Depth(float metres) {
    const auto mm = static_cast<unsigned>(std::lround(metres * 1000.0f));
    return {static_cast<std::uint8_t>(mm >> 8), static_cast<std::uint8_t>(mm & 0xff), 0, 255};
}

constexpr Rgba kSet{255, 255, 255, 255};
constexpr Rgba kClear{0, 0, 0, 0};
const glm::ivec3 kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255);

class OcclusionShadersTest : public RenderTest {
protected:
    void SetUp() override {
        Start(64, 64);
        camera_ = MakeCamera({0, 0, -3}, {0, 0, 0}, {0, 0, 0, 0});
        camera_->GetComponent<Camera>()->AddDepthTextureMode(DepthTextureMode::Depth);
    }

    // A red character wall 3 m in front of the camera filling the view, and
    // the composite with a green feed.
    Material* SetUpComposite() {
        MakeMeshObject("Character", Keep(Mesh::CreateQuad(4, 4)), MakeMaterial("Unlit", {1, 0, 0, 1}),
                       {0, 0, 0});
        auto* effect = camera_->AddComponent<CompositeEffect>();
        Shader* shader = Shader::Find("AR/PeopleOcclusion");
        EXPECT_NE(shader, nullptr);
        effect->material =
            static_cast<Material*>(World::Current().AdoptAsset(std::make_unique<Material>(shader)));
        effect->material->SetTexture("_CameraFeed", MakeTexture(1, 1, [](int, int) {
                                         return Rgba{0, 255, 0, 255};
                                     }));
        return effect->material;
    }

    // Screen quadrants' centres, y from the top: top-left, top-right, bottom-left, bottom-right.
    std::array<glm::ivec3, 4> Quadrants(const std::vector<std::uint8_t>& px) const {
        return {Rgb(PixelAt(px, 16, 16)), Rgb(PixelAt(px, 48, 16)), Rgb(PixelAt(px, 16, 48)),
                Rgb(PixelAt(px, 48, 48))};
    }

    GameObject* camera_ = nullptr;
};

}  // namespace

TEST_F(OcclusionShadersTest, TheOcclusionShadersAreFoundByName) {
    for (const char* name :
         {"AR/PeopleOcclusion", "AR/PeopleOcclusionNormal", "AR/PlaneOcclusion", "AR/PlaneNothing"})
        EXPECT_NE(Shader::Find(name), nullptr) << name;
    const auto& keywords = Shader::Find("AR/PlaneOcclusion")->Keywords();
    EXPECT_NE(std::find(keywords.begin(), keywords.end(), "Disable_Plane"), keywords.end());
    // The depth-only plane draws before the solid geometry whatever its mode.
    Material plane(Shader::Find("AR/PlaneOcclusion"));
    EXPECT_LT(plane.RenderQueue(), 2000);
    plane.SetInt("_Mode", 0);
    EXPECT_LT(plane.RenderQueue(), 2000);
}

TEST_F(OcclusionShadersTest, PeopleNearerThanTheCharacterShowTheFeedOverIt) {
    Material* material = SetUpComposite();
    // The person covers the left half of the human textures.
    material->SetTexture("_OcclusionStencil",
                         MakeTexture(2, 1, [](int x, int) { return x == 0 ? kSet : kClear; }));
    struct Case {
        float personMetres;
        glm::ivec3 left;  // where the stencil is set
    };
    const Case cases[] = {
        {1.0f, kGreen},  // in front of the character (3 m): the feed hides it
        {2.9f, kGreen},
        {3.2f, kRed},  // behind: the character stays
        {6.0f, kRed},
    };
    for (const Case& c : cases) {
        material->SetTexture("_OcclusionDepth",
                             MakeTexture(2, 1, [&](int, int) { return Depth(c.personMetres); }));
        auto px = DrawFrame();
        auto q = Quadrants(px);
        EXPECT_EQ(q[0], c.left) << c.personMetres;
        EXPECT_EQ(q[2], c.left) << c.personMetres;
        EXPECT_EQ(q[1], kRed) << c.personMetres;  // no person there
        EXPECT_EQ(q[3], kRed) << c.personMetres;
    }
}

TEST_F(OcclusionShadersTest, TheFeedLiesUnderTheSceneWithItsScaleAndOffset) {
    // A small character in the middle; the rest of the frame is the feed.
    MakeMeshObject("Character", Keep(Mesh::CreateQuad(0.3f, 0.3f)), MakeMaterial("Unlit", {1, 0, 0, 1}),
                   {0, 0, 0});
    auto* effect = camera_->AddComponent<CompositeEffect>();
    effect->material = static_cast<Material*>(
        World::Current().AdoptAsset(std::make_unique<Material>(Shader::Find("AR/PeopleOcclusion"))));
    // Top texel row blue, bottom green.
    effect->material->SetTexture("_CameraFeed", MakeTexture(1, 2, [](int, int y) {
                                     return y == 0 ? Rgba{0, 0, 255, 255} : Rgba{0, 255, 0, 255};
                                 }));
    auto px = DrawFrame();
    EXPECT_EQ(Rgb(PixelAt(px, 32, 32)), kRed);
    EXPECT_EQ(Rgb(PixelAt(px, 4, 4)), kBlue);
    EXPECT_EQ(Rgb(PixelAt(px, 4, 60)), kGreen);

    // Only the feed's upper half, stretched over the frame.
    effect->material->SetTextureScale("_CameraFeed", {1.0f, 0.5f});
    effect->material->SetTextureOffset("_CameraFeed", {0.0f, 0.5f});
    px = DrawFrame();
    EXPECT_EQ(Rgb(PixelAt(px, 4, 60)), kBlue);
    EXPECT_EQ(Rgb(PixelAt(px, 32, 32)), kRed);
}

TEST_F(OcclusionShadersTest, TheFlagsOrientTheHumanTextures) {
    Material* material = SetUpComposite();
    // Only the human textures' top-left texel holds a person, 1 m away.
    material->SetTexture("_OcclusionStencil",
                         MakeTexture(2, 2, [](int x, int y) { return x == 0 && y == 0 ? kSet : kClear; }));
    material->SetTexture("_OcclusionDepth", MakeTexture(2, 2, [](int, int) { return Depth(1.0f); }));
    struct Case {
        int flipVert, flipHor, rotate90;
        int quadrant;  // the screen quadrant that shows the feed
    };
    const Case cases[] = {
        {0, 0, 0, 0},  // as they are: top-left
        {1, 0, 0, 2},  // upside down: bottom-left
        {0, 1, 0, 1},  // left to right: top-right
        {0, 0, 1, 2},  // a quarter turn: screen x runs along the textures' y
        {1, 1, 1, 1},  // portrait
    };
    for (const Case& c : cases) {
        material->SetInt("_FlagFlipVert", c.flipVert);
        material->SetInt("_FlagFlipHor", c.flipHor);
        material->SetInt("_FlagRotate90", c.rotate90);
        auto q = Quadrants(DrawFrame());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(q[static_cast<size_t>(i)], i == c.quadrant ? kGreen : kRed)
                << c.flipVert << c.flipHor << c.rotate90 << " quadrant " << i;
    }
}

TEST_F(OcclusionShadersTest, TheMultiplyColourDarkensBothCompositesByItsAlpha) {
    Material* occlusion = SetUpComposite();
    Material* normal = static_cast<Material*>(
        World::Current().AdoptAsset(std::make_unique<Material>(Shader::Find("AR/PeopleOcclusionNormal"))));
    struct Case {
        glm::vec4 multiply;
        int red;  // the character's red after the composite
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, 255},           // the default: unchanged
        {{0.5f, 0.5f, 0.5f, 1}, 128},  // multiplied
        {{0, 0, 0, 0}, 255},           // a black-out at zero strength leaves the picture
        {{0, 0, 0, 0.75f}, 64},        // fading in
        {{0, 0, 0, 1}, 0},
    };
    auto* effect = camera_->GetComponent<CompositeEffect>();
    for (Material* m : {occlusion, normal}) {
        effect->material = m;
        for (const Case& c : cases) {
            m->SetColor("_MultiplyColor", c.multiply);
            auto px = DrawFrame();
            EXPECT_NEAR(PixelAt(px, 32, 32).r, c.red, 2) << m->GetShader()->Name() << " " << c.multiply.a;
            EXPECT_EQ(PixelAt(px, 32, 32).g, 0);
        }
    }
}

TEST_F(OcclusionShadersTest, TheOcclusionPlaneHidesWhatIsBehindItAndDrawsNoColour) {
    auto* cam = camera_->GetComponent<Camera>();
    cam->SetBackgroundColor({0, 0, 1, 1});
    // A plane over the left half of the view, a red cube behind it, a green
    // cube to the right and a yellow one in front of the plane.
    Material* planeMaterial = static_cast<Material*>(
        World::Current().AdoptAsset(std::make_unique<Material>(Shader::Find("AR/PlaneOcclusion"))));
    auto* plane = MakeMeshObject("Plane", Keep(Mesh::CreateQuad(1.5f, 3)), planeMaterial, {-0.75f, 0, 0});
    Mesh* cube = Keep(Mesh::CreateCube(0.4f));
    MakeMeshObject("Behind", cube, MakeMaterial("Unlit", {1, 0, 0, 1}), {-0.6f, 0, 1});
    MakeMeshObject("Aside", cube, MakeMaterial("Unlit", {0, 1, 0, 1}), {0.6f, 0, 1});
    MakeMeshObject("InFront", cube, MakeMaterial("Unlit", {1, 1, 0, 1}), {-0.6f, 0.8f, -1});

    auto at = [&](const std::vector<std::uint8_t>& px, glm::vec3 world) {
        glm::vec3 s = cam->WorldToScreenPoint(world);
        return Rgb(PixelAt(px, static_cast<int>(s.x), height_ - 1 - static_cast<int>(s.y)));
    };
    const glm::vec3 behind(-0.6f, 0, 0.8f), aside(0.6f, 0, 0.8f), inFront(-0.6f, 0.8f, -1.2f),
        planeOnly(-0.6f, -0.9f, 0);

    auto px = DrawFrame();
    EXPECT_EQ(at(px, behind), kBlue);  // hidden; the background shows
    EXPECT_EQ(at(px, planeOnly), kBlue);
    EXPECT_EQ(at(px, aside), kGreen);
    EXPECT_EQ(at(px, inFront), glm::ivec3(255, 255, 0));

    // The global keyword takes the plane out.
    Shader::EnableKeyword("Disable_Plane");
    px = DrawFrame();
    Shader::DisableKeyword("Disable_Plane");
    EXPECT_EQ(at(px, behind), kRed);

    // The shader that draws nothing leaves the frame as without the plane.
    planeMaterial->SetShader(Shader::Find("AR/PlaneNothing"));
    auto withNothing = DrawFrame();
    EXPECT_EQ(at(withNothing, behind), kRed);
    plane->GetComponent<MeshRenderer>()->SetEnabled(false);
    EXPECT_EQ(withNothing, DrawFrame());
}

TEST_F(OcclusionShadersTest, InTheARPictureTheOcclusionPlaneShowsTheFeed) {
    SetUpComposite();
    // The character wall stands behind a floor-like plane over the lower half.
    Material* planeMaterial = static_cast<Material*>(
        World::Current().AdoptAsset(std::make_unique<Material>(Shader::Find("AR/PlaneOcclusion"))));
    MakeMeshObject("Plane", Keep(Mesh::CreateQuad(4, 2)), planeMaterial, {0, -1, -1});
    auto q = Quadrants(DrawFrame());
    EXPECT_EQ(q[0], kRed);
    EXPECT_EQ(q[1], kRed);
    EXPECT_EQ(q[2], kGreen);
    EXPECT_EQ(q[3], kGreen);
}
