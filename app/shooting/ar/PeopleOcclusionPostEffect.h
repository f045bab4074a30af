#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "app/shooting/ar/DeviceOrientation.h"
#include "engine/render/CameraEffect.h"
#include "engine/rx/Disposable.h"

namespace engine {
class Material;
class Texture;
class Transform;
namespace ar {
class ARCameraManager;
class AROcclusionManager;
struct ARCameraFrameEventArgs;
}  // namespace ar
}  // namespace engine

namespace mirova {

// The AR camera's post effect that hides the character behind people: while
// the occlusion manager segments people, the camera picture (the CPU image,
// or overrideTexture), the human depth and stencil textures and the
// orientation flags go to the occlusion material, through which every frame
// is drawn; otherwise frames go through the plain material. Both materials
// take the black-out's "_MultiplyColor".
//
// Materials are set in the scene; one left empty is made from the shader
// named in `occlusionShader` / `normalShader` (the renderer's unlit shader
// when no such shader exists).
class PeopleOcclusionPostEffect : public engine::CameraEffect {
public:
    engine::Ref<engine::Transform> m_arOrigin;
    engine::Ref<engine::ar::AROcclusionManager> m_occlusionManager;
    engine::Ref<engine::ar::ARCameraManager> m_cameraManager;
    engine::Ref<engine::Texture> overrideTexture;
    engine::Ref<engine::Material> m_material;
    engine::Ref<engine::Material> normalMaterial;
    std::string occlusionShader;
    std::string normalShader;

    float sourceWidth = 0, sourceHeight = 0;
    float cameraWidth = 0, cameraHeight = 0;
    glm::vec2 scale{1.0f, 1.0f};
    glm::vec2 offset{0.0f, 0.0f};
    DeviceOrientation lastOrientation = DeviceOrientation::Portrait;

    // Sets "_MultiplyColor" of both materials.
    void SetMultiplyColor(const glm::vec4& color);
    // The occlusion manager runs and has both human textures.
    bool PeopleOcclusionSupported() const;
    // The CPU camera picture as last converted (nullptr before the first).
    engine::Texture* CameraFeedTexture() const { return m_cameraFeedTexture.get(); }

    // Prepares the material for a rendered frame of that size and answers the
    // one the frame is drawn through.
    engine::Material* MaterialForFrame(int width, int height);

    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture* destination) override;
    void VisitFields(engine::FieldVisitor& v) override;
    PeopleOcclusionPostEffect();
    ~PeopleOcclusionPostEffect() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FrameReceived(const engine::ar::ARCameraFrameEventArgs& args);
    void RefreshCameraImage();
    void UpdateScaleOffset();

    std::unique_ptr<engine::Texture> m_cameraFeedTexture;
    engine::Disposable frameSubscription_;
};

}  // namespace mirova
