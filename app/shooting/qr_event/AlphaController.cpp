/*
 * Runs a linear fade over frames, publishing the exact start value first and the exact end value
 * last.
 */
#include "app/shooting/qr_event/AlphaController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tasks/Awaiters.h"

namespace mirova {

engine::Task<> AlphaController::Update(float from, float to, float endTime, engine::CancellationToken token) {
    _onUpdateAlpha.OnNext(from);
    float timer = 0.0f;
    while (timer <= endTime) {
        timer += engine::Time::DeltaTime();
        // With an endTime of 0, t is 1 at once, which avoids a division by zero. The clamp keeps a
        // long frame from overshooting.
        const float t = endTime > 0.0f ? std::clamp(timer / endTime, 0.0f, 1.0f) : 1.0f;
        _onUpdateAlpha.OnNext(from + (to - from) * t);
        co_await engine::NextFrame(engine::Phase::Update, token);
    }
    _onUpdateAlpha.OnNext(to);
}

}  // namespace mirova
