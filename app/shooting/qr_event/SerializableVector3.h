#pragma once

#include <glm/glm.hpp>

namespace mirova {

// Three floats as the event settings files write them ("X", "Y", "Z").
struct SerializableVector3 {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;

    SerializableVector3() = default;
    SerializableVector3(float x, float y, float z) : X(x), Y(y), Z(z) {}
    explicit SerializableVector3(const glm::vec3& v) : X(v.x), Y(v.y), Z(v.z) {}
    glm::vec3 ToVector3() const { return {X, Y, Z}; }
};

}  // namespace mirova
