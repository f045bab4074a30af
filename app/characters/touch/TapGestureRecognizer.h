#pragma once

#include "app/characters/touch/GestureRecognizer.h"

namespace mirova {

// One finger that goes down and lifts again within ThresholdSeconds, having
// moved less than ThresholdUnits inches. It is ended (state 8) in the frame
// the finger lifts, with the focus where it lifted; a second finger, a
// longer press, a wider move or a cancelled touch fail it.
class TapGestureRecognizer : public GestureRecognizer {
public:
    float ThresholdUnits = 0.35f;
    float ThresholdSeconds = 0.5f;

protected:
    void ProcessTouches(const std::vector<engine::Touch>& touches) override;
    void OnReset() override { tracking_ = false; }

private:
    void Fail();

    bool tracking_ = false;
    int fingerId_ = 0;
    glm::vec2 start_{0.0f};
    double elapsed_ = 0.0;
};

}  // namespace mirova
