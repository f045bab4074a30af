#pragma once

#include <array>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/rx/Disposable.h"

namespace engine {
class Light;
namespace ar {
class ARCameraManager;
struct ARCameraFrameEventArgs;
}  // namespace ar
}  // namespace engine

namespace mirova {

// Lights the character like the room: on every AR camera frame the light's
// intensity follows the estimated brightness (through brightnessCurve), its
// colour temperature the estimated temperature and its colour the colour
// correction. A value the estimate lacks leaves the light as it was; without
// a light the estimates are ignored.
class LightEstimationCustom : public engine::Component {
public:
    // Keys (brightness, intensity), rising in brightness, linear between, held at the ends.
    std::vector<std::array<float, 2>> brightnessCurve{{0.0f, 0.0f}, {1.0f, 1.0f}};
    std::optional<float> brightness;
    std::optional<float> colorTemperature;
    std::optional<glm::vec4> colorCorrection;

    engine::ar::ARCameraManager* cameraManager() const;
    // Moves the frame subscription to the new manager (when enabled).
    void SetCameraManager(engine::ar::ARCameraManager* manager);
    engine::Light* m_Light() const;
    void SetLight(engine::Light* light);

    float EvaluateBrightnessCurve(float b) const;

    void VisitFields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    void FrameChanged(const engine::ar::ARCameraFrameEventArgs& args);

    engine::Ref<engine::ar::ARCameraManager> m_CameraManager;
    engine::Ref<engine::Light> light_;
    engine::Disposable frameSubscription_;
};

}  // namespace mirova
