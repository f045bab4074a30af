#pragma once

#include <glm/vec3.hpp>

#include "app/characters/special/MakerBase.h"

namespace mirova {

// Shows a prop: which template, the bone (or the character's root) it hangs on and its placement.
class ShowPropMarker : public MakerBase<EMakerType::CreateProp> {
public:
    std::string PropName;
    std::int32_t FollowBone = 0;
    glm::vec3 Position{0.0f};
    glm::vec3 Rotate{0.0f};  // Euler angles in degrees
    glm::vec3 Scale{1.0f};
    bool FollowCharacterRoot = false;

    void Read(const nlohmann::json& fields, const std::string& remark);

    const std::string& GetPropName() const { return PropName; }
    std::int32_t GetFollowBone() const { return FollowBone; }
    const glm::vec3& GetPosition() const { return Position; }
    const glm::vec3& GetRotation() const { return Rotate; }
    const glm::vec3& GetScale() const { return Scale; }
    bool IsFollowCharacterRoot() const { return FollowCharacterRoot; }
};

}  // namespace mirova
