#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/vrm/VrmSpringBoneCollider.h"

namespace engine {

// Colliders that springs name together.
class VrmSpringBoneColliderGroup : public Component {
public:
    std::string groupName;
    std::vector<Ref<VrmSpringBoneCollider>> colliders;
};

}  // namespace engine
