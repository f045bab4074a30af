#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace mirova {

// Blinks the eyes of a face mesh at random intervals, and at once when asked
// (Request). While a closed-eye expression shows, it does not blink.
class EyeBlinker : public engine::Component {
public:
    engine::Ref<engine::SkinnedMeshRenderer> faceSkinnedMeshRenderer;
    // Eye shapes of expressions, scaled down while the eyes close.
    std::vector<int> eyeBlendShapeIndexList;
    // The blink shapes, set to 100 times the blink value.
    std::vector<int> eyeBlinkBlendShapeIndexList;
    // Closed-eye expression shapes: any of them above 0.001 suppresses blinking.
    std::vector<int> closeEyeBlendShapeIndexList;
    float interVal = 5;
    float closingTime = 0.06f;
    float openingSeconds = 0.03f;
    float closeSeconds = 0.1f;

    bool Request() const { return request; }
    // Ignored within a second of the last accepted request.
    void SetRequest(bool value);

    // A uniform number from 0 to 1 for the wait between blinks (replaceable in tests).
    std::function<float()> randomValue;

    // Where the routine is (read by tests and tools).
    enum class Phase { Stopped, Waiting, Closing, Holding, Opening };
    Phase GetPhase() const { return phase; }
    float GetCurrentValue() const { return currentValue; }
    double GetWakeTime() const { return wakeTime; }

    void UpdateEyeBlink(float faceWait, float blinkValue);

    void VisitFields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ScheduleWake();
    // The waiting check; starts closing in this frame when it is time.
    void CheckWake(float deltaTime);
    void StepClosing(float deltaTime);
    void StepOpening(float deltaTime);

    Phase phase = Phase::Stopped;
    float currentValue = 0;
    double nextRequest = 0;
    bool request = false;
    double wakeTime = 0;
    double holdEnd = 0;
    float blink = 0;
};

}  // namespace mirova
