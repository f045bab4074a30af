/*
 * Copies the AR camera's light estimates to one engine light. A frame subscription brings camera
 * frames to FrameChanged, which passes brightness through the curve and hands temperature and
 * colour straight on. Subscribing needs both a manager and an enabled component, so OnEnable,
 * OnDisable and SetCameraManager all work on frameSubscription_. The light is looked up afresh on
 * every frame, so it can be swapped without subscribing again.
 */
#include "app/shooting/ar/LightEstimationCustom.h"

#include "engine/ar/ARCameraManager.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/Light.h"

namespace mirova {

engine::ar::ARCameraManager* LightEstimationCustom::cameraManager() const {
    return m_CameraManager.Get();
}
engine::Light* LightEstimationCustom::m_Light() const {
    return light_.Get();
}
void LightEstimationCustom::SetLight(engine::Light* light) {
    light_ = engine::Ref<engine::Light>(light);
}

void LightEstimationCustom::SetCameraManager(engine::ar::ARCameraManager* manager) {
    // Setting the same manager again must not drop a running subscription.
    if (m_CameraManager.Get() == manager) return;
    frameSubscription_.Dispose();
    m_CameraManager = engine::Ref<engine::ar::ARCameraManager>(manager);
    if (manager && IsActiveAndEnabled()) Subscribe();
}

void LightEstimationCustom::Subscribe() {
    frameSubscription_.Dispose();
    auto* manager = m_CameraManager.Get();
    if (!manager) return;
    // The callback keeps a Ref instead of a bare this and does nothing once Get gives null.
    engine::Ref<LightEstimationCustom> self(this);
    frameSubscription_ =
        manager->FrameReceived().Subscribe([self](const engine::ar::ARCameraFrameEventArgs& args) {
            if (auto* s = self.Get()) s->FrameChanged(args);
        });
}

float LightEstimationCustom::EvaluateBrightnessCurve(float b) const {
    if (brightnessCurve.empty()) return b;
    // With keys (0, 0.2) and (0.5, 1), b = 0.25 gives u = 0.5 and so 0.6, while b = 0.8 lies past
    // the last key and gives 1.
    if (b <= brightnessCurve.front()[0]) return brightnessCurve.front()[1];
    for (std::size_t i = 1; i < brightnessCurve.size(); ++i) {
        const auto& k0 = brightnessCurve[i - 1];
        const auto& k1 = brightnessCurve[i];
        if (b <= k1[0]) {
            const float span = k1[0] - k0[0];
            const float u = span > 0.0f ? (b - k0[0]) / span : 1.0f;
            return k0[1] + (k1[1] - k0[1]) * u;
        }
    }
    return brightnessCurve.back()[1];
}

void LightEstimationCustom::FrameChanged(const engine::ar::ARCameraFrameEventArgs& args) {
    auto* light = light_.Get();
    // Without a light the stored estimates keep their old values too.
    if (!light) return;
    const auto& estimate = args.lightEstimation;
    if (estimate.averageBrightness) {
        brightness = *estimate.averageBrightness;
        light->SetIntensity(EvaluateBrightnessCurve(*brightness));
    }
    if (estimate.averageColorTemperature) {
        colorTemperature = *estimate.averageColorTemperature;
        light->SetColorTemperature(*colorTemperature);
    }
    if (estimate.colorCorrection) {
        colorCorrection = *estimate.colorCorrection;
        light->SetColor(*colorCorrection);
    }
}

void LightEstimationCustom::OnEnable() {
    if (m_CameraManager) Subscribe();
}

void LightEstimationCustom::OnDisable() {
    frameSubscription_.Dispose();
}

void LightEstimationCustom::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_CameraManager", m_CameraManager);
    v.Field("brightnessCurve", brightnessCurve);
    v.Field("m_Light", light_);
}

}  // namespace mirova
