/*
 * Climbs to the root before asking the engine to keep the object, so the whole hierarchy above and
 * beside this component survives too.
 */
#include "app/frame/DontDestroyObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace mirova {

void DontDestroyObject::Awake() {
    engine::DontDestroyOnLoad(GetGameObject()->GetTransform()->Root()->GetGameObject());
}

}  // namespace mirova
