#pragma once

#include "app/characters/touch/GestureRecognizer.h"

namespace mirova {

// A drag with a number of fingers between the minimum and the maximum. It
// looks only at fingers that went down while it watches (a finger left over
// from another gesture starts nothing), begins once their centre has moved
// ThresholdUnits inches from where it started, then raises one executing
// update per frame in which the centre moves (DeltaX/DeltaY since the last
// update). It ends when the count of fingers leaves its range.
class PanGestureRecognizer : public GestureRecognizer {
public:
    float ThresholdUnits = 0.2f;

protected:
    void ProcessTouches(const std::vector<engine::Touch>& touches) override;
    void OnReset() override { tracking_ = false; }

private:
    bool tracking_ = false;
    int count_ = 0;
    glm::vec2 start_{0.0f};
    glm::vec2 previous_{0.0f};
};

}  // namespace mirova
