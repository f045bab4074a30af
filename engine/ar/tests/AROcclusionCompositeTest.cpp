#include <gtest/gtest.h>

#include "ARTestScene.h"
#include "engine/core/World.h"
#include "engine/render/CameraEffect.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "engine/ui/Texture.h"

using namespace engine;
using namespace engine::ar;
using engine::ar::testing::ARTestScene;

namespace {

// The AR camera's composite: the simulated human textures and a green camera feed.
class OcclusionComposite : public CameraEffect {
public:
    Material* material = nullptr;
    AROcclusionManager* occlusion = nullptr;
    void OnRenderImage(RenderTexture& source, RenderTexture* destination) override {
        material->SetTexture("_OcclusionStencil", occlusion->HumanStencilTexture());
        material->SetTexture("_OcclusionDepth", occlusion->HumanDepthTexture());
        Graphics::Blit(&source, destination, material);
    }
};

// The camera at (0, 1.5, -2) looks at the origin; a child stands at (0, 0, -0.5),
// its near side 1.6 m along the view axis.
ARSceneDescription ChildInFront() {
    return ARSceneDescription::Parse(R"({
        "camera": {"path": [{"frame": 0, "position": [0, 1.5, -2], "lookAt": [0, 0, 0]}]},
        "people": [{"position": [0, 0, -0.5], "radius": 0.2, "height": 1.2, "appearFrame": 0}]
    })");
}

}  // namespace

TEST(AROcclusionComposite, TheSimulatedChildHidesTheCharacterOnlyWhenNearer) {
    ARTestScene scene(ChildInFront(), true);
    render::DisplayOptions options;
    options.headless = true;
    options.width = 64;
    options.height = 64;
    scene.app.App().GetService<render::RenderSystem>().Init(options);
    scene.camera->SetClearFlags(CameraClearFlags::SolidColor);
    scene.camera->SetBackgroundColor({0, 0, 0, 0});
    scene.camera->AddDepthTextureMode(DepthTextureMode::Depth);

    auto* effect = scene.cameraObject->AddComponent<OcclusionComposite>();
    effect->occlusion = scene.occlusion;
    effect->material = static_cast<Material*>(
        World::Current().AdoptAsset(std::make_unique<Material>(Shader::Find("AR/PeopleOcclusion"))));
    auto feed = std::make_unique<Texture>(1, 1, TextureFormat::RGBA8);
    feed->SetPixel(0, 0, {0, 255, 0, 255});
    effect->material->SetTexture("_CameraFeed", World::Current().AdoptAsset(std::move(feed)));

    // A red character wall facing the camera.
    auto* wallMaterial = static_cast<Material*>(
        World::Current().AdoptAsset(std::make_unique<Material>(Shader::Find("Unlit"))));
    wallMaterial->SetColor("_Color", {1, 0, 0, 1});
    wallMaterial->SetInt("_CullMode", 0);
    auto* mesh = static_cast<Mesh*>(World::Current().AdoptAsset(Mesh::CreateQuad(4, 4)));
    auto* wall = GameObject::Create("Character");
    wall->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    wall->AddComponent<MeshRenderer>()->SetSharedMaterial(wallMaterial);

    struct Case {
        float wallZ;             // the view axis meets the wall 3.1 m (z 0.5) or 1.0 m (z -1.2) away
        std::uint8_t centreRed;  // where the child is
    };
    const Case cases[] = {{0.5f, 0}, {-1.2f, 255}};
    scene.UntilTracking();
    for (const Case& c : cases) {
        wall->GetTransform()->SetPosition({0, 0.5f, c.wallZ});
        scene.app.StepFrames(2);  // measured, then drawn with the measurement
        ASSERT_NE(scene.occlusion->HumanStencilTexture(), nullptr);
        auto shot = ScreenCapture::ReadScreen(TextureFormat::RGBA8);
        auto centre = shot->GetPixel(32, 32);
        EXPECT_EQ(centre[0], c.centreRed) << c.wallZ;
        EXPECT_EQ(centre[1], 255 - c.centreRed) << c.wallZ;  // the feed where the child hides the wall
        auto beside = shot->GetPixel(4, 32);                 // no child there: the wall
        EXPECT_EQ(beside[0], 255) << c.wallZ;
        EXPECT_EQ(beside[1], 0) << c.wallZ;
    }
}
