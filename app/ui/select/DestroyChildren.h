#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace mirova {

// Destroys every child object of a container (at the end of the frame).
inline void DestroyChildren(engine::Transform* container) {
    if (!container) return;
    for (auto& child : container->GetGameObject()->Children()) engine::Destroy(child.get());
}

}  // namespace mirova
