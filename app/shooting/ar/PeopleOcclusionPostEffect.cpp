/*
 * Draws the camera's frames through one of two materials, chosen anew for each frame. Two paths
 * meet in the occlusion material: AR camera frames refresh the camera picture through
 * FrameReceived, and rendered frames set the picture's scale, the orientation flags and the human
 * textures through MaterialForFrame. They share cameraWidth and cameraHeight, which the first path
 * writes and UpdateScaleOffset reads. Awake has to run before either path, as it fills in
 * materials the scene left empty.
 */
#include "app/shooting/ar/PeopleOcclusionPostEffect.h"

#include <algorithm>

#include "engine/ar/ARCameraManager.h"
#include "engine/ar/ARCpuImage.h"
#include "engine/ar/AROcclusionManager.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/ui/Texture.h"

namespace mirova {

namespace {
// The world takes ownership of the new material, so callers hold it through a Ref and never delete
// it.
engine::Material* MakeMaterial(const std::string& shaderName, const char* name) {
    auto made = std::make_unique<engine::Material>(engine::Shader::Find(shaderName));
    made->SetName(name);
    return static_cast<engine::Material*>(engine::World::Current().AdoptAsset(std::move(made)));
}
}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// engine::Texture, and destroying the unique_ptr member needs the complete type.
PeopleOcclusionPostEffect::PeopleOcclusionPostEffect() = default;
PeopleOcclusionPostEffect::~PeopleOcclusionPostEffect() = default;

void PeopleOcclusionPostEffect::Awake() {
    // The occlusion shader compares people with the scene's depth.
    if (auto* camera = GetGameObject()->GetComponent<engine::Camera>())
        camera->AddDepthTextureMode(engine::DepthTextureMode::Depth);
    // A material set in the scene wins; its shader name is then not used.
    if (!m_material)
        m_material = engine::Ref<engine::Material>(MakeMaterial(occlusionShader, "PeopleOcclusion"));
    if (!normalMaterial)
        normalMaterial = engine::Ref<engine::Material>(MakeMaterial(normalShader, "ARCameraNormal"));
}

void PeopleOcclusionPostEffect::OnEnable() {
    // Dropping the old subscription first keeps a repeated enable from handling each frame twice.
    frameSubscription_.Dispose();
    auto* manager = m_cameraManager.Get();
    if (!manager) return;
    engine::Ref<PeopleOcclusionPostEffect> self(this);
    frameSubscription_ =
        manager->FrameReceived().Subscribe([self](const engine::ar::ARCameraFrameEventArgs& args) {
            if (auto* s = self.Get()) s->FrameReceived(args);
        });
}

void PeopleOcclusionPostEffect::OnDisable() {
    frameSubscription_.Dispose();
}

void PeopleOcclusionPostEffect::SetMultiplyColor(const glm::vec4& color) {
    // Both materials get the colour so that it survives a change between them from one frame to
    // the next. A material that does not exist yet is skipped and the colour is not kept for it.
    if (auto* m = normalMaterial.Get()) m->SetColor("_MultiplyColor", color);
    if (auto* m = m_material.Get()) m->SetColor("_MultiplyColor", color);
}

bool PeopleOcclusionPostEffect::PeopleOcclusionSupported() const {
    auto* manager = m_occlusionManager.Get();
    // Both textures are required, since MaterialForFrame passes the depth and the stencil
    // together.
    return manager && manager->SubsystemRunning() && manager->HumanDepthTexture() &&
           manager->HumanStencilTexture();
}

void PeopleOcclusionPostEffect::FrameReceived(const engine::ar::ARCameraFrameEventArgs&) {
    if (PeopleOcclusionSupported()) RefreshCameraImage();
}

void PeopleOcclusionPostEffect::RefreshCameraImage() {
    auto* manager = m_cameraManager.Get();
    engine::ar::ARCpuImage image;
    // With no new picture, the material keeps the feed it had.
    if (!manager || !manager->TryAcquireLatestCpuImage(image) || !image.Valid()) return;
    // The texture is reused from frame to frame and made again only when the picture's size
    // changes.
    if (!m_cameraFeedTexture || m_cameraFeedTexture->Width() != image.Width() ||
        m_cameraFeedTexture->Height() != image.Height())
        m_cameraFeedTexture = std::make_unique<engine::Texture>(image.Width(), image.Height());
    engine::ar::ARCpuImage::ConversionParams params;
    params.inputRect = {0, 0, image.Width(), image.Height()};
    params.outputDimensions = {image.Width(), image.Height()};
    params.transformation = DeviceOrientationSource::Current() == DeviceOrientation::LandscapeRight
                                ? engine::ar::ARCpuImage::Transformation::MirrorY
                                : engine::ar::ARCpuImage::Transformation::MirrorX;
    std::string error;
    if (!image.ConvertToTexture(params, *m_cameraFeedTexture, &error)) {
        engine::Log::Warning("PeopleOcclusionPostEffect: the camera picture is not converted: {}", error);
        return;
    }
    // The override replaces the converted picture only at this point, so it too reaches the
    // material only after a successful conversion.
    engine::Texture* feed = overrideTexture.Get() ? overrideTexture.Get() : m_cameraFeedTexture.get();
    if (auto* m = m_material.Get()) m->SetTexture("_CameraFeed", feed);
    // The size is that of the feed in use, so an override brings its own proportions into
    // UpdateScaleOffset.
    cameraWidth = static_cast<float>(feed->Width());
    cameraHeight = static_cast<float>(feed->Height());
}

void PeopleOcclusionPostEffect::UpdateScaleOffset() {
    // cameraWidth is 0 until the first picture arrives; leaving here avoids dividing by it and
    // keeps the scale at 1 and the offset at 0.
    if (sourceWidth == 0 || cameraWidth == 0) return;
    // Short side over long side makes the ratio the same in portrait and landscape. A 1080 x 1920
    // frame gives r = 0.5625; with a 640 x 480 feed (0.75) scale.y is 0.75 and offset.y 0.125,
    // which centres the range from 0.125 to 0.875.
    const float r = std::min(sourceWidth, sourceHeight) / std::max(sourceWidth, sourceHeight);
    scale = glm::vec2(1.0f, r / (cameraHeight / cameraWidth));
    offset = glm::vec2(0.0f, (1.0f - scale.y) * 0.5f);
    if (auto* m = m_material.Get()) {
        m->SetTextureScale("_CameraFeed", scale);
        m->SetTextureOffset("_CameraFeed", offset);
    }
}

engine::Material* PeopleOcclusionPostEffect::MaterialForFrame(int width, int height) {
    sourceWidth = static_cast<float>(width);
    sourceHeight = static_cast<float>(height);
    UpdateScaleOffset();
    auto* material = m_material.Get();
    // Past this line the occlusion manager is known to exist, which is why it is used below
    // without a null check.
    if (!PeopleOcclusionSupported() || !material) return normalMaterial.Get();

    // Upside down keeps the last orientation: the picture would otherwise flip with every wobble.
    auto orientation = DeviceOrientationSource::Current();
    // If no other orientation has been seen yet, this gives Portrait, the field's initial value.
    if (orientation == DeviceOrientation::PortraitUpsideDown)
        orientation = lastOrientation;
    else
        lastOrientation = orientation;
    int flipVert = 0, flipHor = 0, rotate90 = 0;
    // An orientation without a case of its own leaves all three flags at 0.
    switch (orientation) {
        case DeviceOrientation::Portrait:
            flipVert = 1, flipHor = 1, rotate90 = 1;
            break;
        case DeviceOrientation::LandscapeLeft:
            flipVert = 1;
            break;
        case DeviceOrientation::LandscapeRight:
            flipHor = 1;
            break;
        default:
            break;
    }
    auto* manager = m_occlusionManager.Get();
    // The flags turn sensor-oriented human textures to the screen; textures already measured in
    // screen orientation must not be turned.
    if (!manager->humanTexturesInSensorOrientation) flipVert = flipHor = rotate90 = 0;
    material->SetInt("_FlagFlipVert", flipVert);
    material->SetInt("_FlagFlipHor", flipHor);
    material->SetInt("_FlagRotate90", rotate90);
    // The human textures are fetched from the manager for each frame rather than kept between
    // frames.
    material->SetTexture("_OcclusionDepth", manager->HumanDepthTexture());
    material->SetTexture("_OcclusionStencil", manager->HumanStencilTexture());
    return material;
}

void PeopleOcclusionPostEffect::OnRenderImage(engine::RenderTexture& source,
                                              engine::RenderTexture* destination) {
    engine::Graphics::Blit(&source, destination, MaterialForFrame(source.Width(), source.Height()));
}

// Only references and shader names are visited; sizes, scale, offset and last orientation are
// worked out at run time.
void PeopleOcclusionPostEffect::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_arOrigin", m_arOrigin);
    v.Field("m_occlusionManager", m_occlusionManager);
    v.Field("m_cameraManager", m_cameraManager);
    v.Field("overrideTexture", overrideTexture);
    v.Field("m_material", m_material);
    v.Field("normalMaterial", normalMaterial);
    v.Field("occlusionShader", occlusionShader);
    v.Field("normalShader", normalShader);
}

}  // namespace mirova
