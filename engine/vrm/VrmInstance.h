#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/vrm/VrmModelData.h"

namespace engine {

class Transform;
class Animator;
class VrmSpringBone;
class VrmSpringBoneColliderGroup;
class VrmExpressions;
class VrmLookAtComponent;

// On the root of a built VRM model: the imported data and the parts the
// builder made, for code that needs to reach them.
class VrmInstance : public Component {
public:
    std::shared_ptr<const VrmModelData> data;
    std::vector<Ref<Transform>> nodes;  // by node index
    std::vector<Ref<VrmSpringBone>> springBones;
    std::vector<Ref<VrmSpringBoneColliderGroup>> colliderGroups;
    Ref<Animator> animator;
    Ref<VrmExpressions> expressions;
    Ref<VrmLookAtComponent> lookAt;

    const VrmMeta& Meta() const { return data->meta; }
    Transform* Node(int index) const {
        return index >= 0 && static_cast<size_t>(index) < nodes.size()
                   ? nodes[static_cast<size_t>(index)].Get()
                   : nullptr;
    }
    // Every spring back to rest (after a jump of the model).
    void ResetSpringBones();
};

}  // namespace engine
