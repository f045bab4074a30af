#pragma once

#include "engine/tasks/CancellationToken.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace mirova {

// Ties a cancellation source to an object's life: when `target` (a component's object, in the
// second form) is destroyed, `cts` is cancelled, once. Nothing waits for it. A target already
// gone (or missing) cancels at once. The tie shares the source's state, so the tokens it gave out
// see the cancellation even when the source object itself has gone by then.
void CancelWith(const engine::CancellationTokenSource& cts, engine::GameObject* target);
void CancelWith(const engine::CancellationTokenSource& cts, engine::Component* target);

}  // namespace mirova
