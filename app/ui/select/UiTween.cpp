/*
 * Drives a tween as a detached coroutine that shares a counter with the caller's handle. Run
 * raises the counter, applies the first value and starts Animate, which adds up frame time until
 * progress reaches 1.
 */
#include "app/ui/select/UiTween.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"

namespace mirova {

namespace {

engine::Task<> Animate(std::shared_ptr<int> handle, int generation, engine::Ref<engine::Object> owner,
                       float duration, UiTween::Ease ease, std::function<void(float)> apply) {
    float elapsed = 0;
    while (true) {
        co_await engine::NextFrame(engine::Phase::Update);
        if (!owner || *handle != generation) co_return;
        elapsed += static_cast<float>(engine::Time::DeltaTime());
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        apply(ease(t));
        if (t >= 1) co_return;
    }
}

}  // namespace

void UiTween::Run(Handle& handle, engine::Object* owner, float duration, Ease ease,
                  std::function<void(float)> apply) {
    if (!handle) handle = std::make_shared<int>(0);
    // The raised count makes an earlier loop on this handle find its generation stale and stop
    // before its next apply.
    const int generation = ++*handle;
    if (duration <= 0) {
        apply(1);
        return;
    }
    apply(ease(0));
    Animate(handle, generation, engine::Ref<engine::Object>(owner), duration, ease ? ease : DefaultEase,
            std::move(apply))
        .Forget();
}

}  // namespace mirova
