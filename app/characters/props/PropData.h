#pragma once

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

namespace mirova {

// What a show-prop marker asks for: which template, where it hangs and how it
// is placed. Later markers reach the prop by its management id.
class PropData {
public:
    PropData(std::int32_t managementId, std::string propName, std::int32_t followBone, float positionX,
             float positionY, float positionZ, float rotationX, float rotationY, float rotationZ, float scaleX,
             float scaleY, float scaleZ, bool isFollowCharacterRoot)
        : managementId(managementId),
          propName(std::move(propName)),
          followBone(followBone),
          position(positionX, positionY, positionZ),
          rotation(rotationX, rotationY, rotationZ),
          scale(scaleX, scaleY, scaleZ),
          isFollowCharacterRoot(isFollowCharacterRoot) {}

    // Copies the fields of a show-prop marker (its Rotate becomes Rotation).
    template <class Marker>
    static PropData InstanceByShowPropMarker(const Marker& marker) {
        const glm::vec3 p = marker.GetPosition(), r = marker.GetRotation(), s = marker.GetScale();
        return PropData(marker.GetManagementId(), marker.GetPropName(), marker.GetFollowBone(), p.x, p.y, p.z, r.x,
                        r.y, r.z, s.x, s.y, s.z, marker.IsFollowCharacterRoot());
    }

    std::int32_t ManagementId() const { return managementId; }
    const std::string& PropName() const { return propName; }
    // A humanoid bone number (0 hips ... 54 upper chest).
    std::int32_t FollowBone() const { return followBone; }
    const glm::vec3& Position() const { return position; }
    // Euler angles in degrees.
    const glm::vec3& Rotation() const { return rotation; }
    const glm::vec3& Scale() const { return scale; }
    bool IsFollowCharacterRoot() const { return isFollowCharacterRoot; }

private:
    std::int32_t managementId;
    std::string propName;
    std::int32_t followBone;
    glm::vec3 position;
    glm::vec3 rotation;
    glm::vec3 scale;
    bool isFollowCharacterRoot;
};

}  // namespace mirova
