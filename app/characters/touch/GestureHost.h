#pragma once

#include <memory>
#include <vector>

#include "app/characters/touch/GestureRecognizer.h"
#include "engine/core/Component.h"

namespace mirova {

// Feeds the touches of every frame to its recognizers, in the order they were
// added, during the frame's input phase (order GestureHost::kHookOrder,
// after the input system has read the touches). The recognizers' callbacks
// run there, on the main thread.
class GestureHost : public engine::Component {
public:
    static constexpr int kHookOrder = 0;

    void AddGesture(std::shared_ptr<GestureRecognizer> gesture);
    void RemoveGesture(const GestureRecognizer* gesture);
    const std::vector<std::shared_ptr<GestureRecognizer>>& Gestures() const { return gestures_; }

    // Whether `gesture` may begin now: no other recognizer of this host that
    // it may not run with has begun or is executing.
    bool CanBegin(const GestureRecognizer& gesture) const;

    // One frame of touches (the hook passes the input system's).
    void ProcessFrame(const std::vector<engine::Touch>& touches);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
    int hook_ = 0;
};

}  // namespace mirova
