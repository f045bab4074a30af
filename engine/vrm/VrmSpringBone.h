#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class VrmSpringBoneColliderGroup;
class Transform;

// One chain of swinging bones (hair, a ribbon, a skirt panel): a verlet
// step per joint in late update, after animation and constraints. Tails are
// kept in the centre's space when a centre is set, so moving the centre
// (the character as a whole) does not swing the chain.
class VrmSpringBone : public Component {
public:
    struct Joint {
        Ref<Transform> transform;
        Ref<Transform> tail;        // the next joint; empty for a virtual tail
        glm::vec3 tailLocal{0.0f};  // the tail in this joint's local space at rest
        float hitRadius = 0, stiffness = 1, gravityPower = 0, dragForce = 0.5f;
        glm::vec3 gravityDir{0, -1, 0};
        // State.
        glm::quat initialLocalRotation{1, 0, 0, 0};
        glm::vec3 boneAxis{0, 1, 0};
        glm::vec3 currentTail{0.0f}, prevTail{0.0f};  // centre space
    };

    std::string comment;
    std::vector<Joint> joints;
    std::vector<Ref<VrmSpringBoneColliderGroup>> colliderGroups;

    Transform* GetCenter() const { return center_.Get(); }
    // Moves the simulation into the space of `center` (nullptr: world), keeping the tails where they are.
    void SetCenter(Transform* center);
    // Captures the rest pose; the builder calls it once the hierarchy is in place.
    void Setup();
    // Back to the rest pose, tails at rest, no motion left.
    void Reset();
    // One step of dt seconds.
    virtual void Simulate(float dt);
    // Joints for each root and everything below it: a chain along first
    // children, a new one from every further child; leaves get a tail 7 cm
    // along their bone. Parameters are those of `proto`.
    void BuildFromRoots(const std::vector<Transform*>& roots, const Joint& proto);

    void Awake() override;

protected:
    glm::vec3 ToCenterPoint(const glm::vec3& p) const { return ToCenter(p); }

private:
    glm::vec3 ToWorld(const glm::vec3& p) const;
    glm::vec3 ToCenter(const glm::vec3& p) const;
    Ref<Transform> center_;
    bool setup_ = false;
};

}  // namespace engine
