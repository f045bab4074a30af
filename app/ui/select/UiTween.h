#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"

namespace mirova {

// Small tweens for the selection views: a value from 0 to 1 over a duration of
// game time, eased, handed to an apply step each frame (update phase). A new
// tween on the same handle replaces the running one; a tween ends without
// further steps once its owner object is gone.
class UiTween {
public:
    using Ease = float (*)(float);
    // One tween slot: starting a tween on it stops the one it held.
    using Handle = std::shared_ptr<int>;

    static float Linear(float t) { return t; }
    static float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }
    static float OutQuart(float t) {
        const float u = 1 - t;
        return 1 - u * u * u * u;
    }
    // The ease used when a caller names none.
    static constexpr Ease DefaultEase = OutQuad;

    // `apply(eased progress)`: at once with 1 for a duration of 0 or less, else each frame.
    static void Run(Handle& handle, engine::Object* owner, float duration, Ease ease,
                    std::function<void(float)> apply);
};

}  // namespace mirova
