/*
 * Cancels a source when its target object is destroyed, or immediately if there is no live target.
 */
#include "app/frame/CancelWith.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace mirova {

void CancelWith(const engine::CancellationTokenSource& cts, engine::GameObject* target) {
    // The listener outlives this call, so it keeps its own copy of the handle.
    engine::CancellationTokenSource shared = cts;
    if (!engine::Ref<engine::GameObject>(target)) {
        shared.Cancel();
        return;
    }
    target->AddDestroyListener([shared]() mutable { shared.Cancel(); });
}

void CancelWith(const engine::CancellationTokenSource& cts, engine::Component* target) {
    CancelWith(cts, target ? target->GetGameObject() : nullptr);
}

}  // namespace mirova
