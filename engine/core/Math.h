#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Rotations follow the engine's convention: y up, z forward, Euler angles in
// degrees applied in Z, then X, then Y order (q = qY * qX * qZ).
glm::quat QuaternionFromEuler(const glm::vec3& degrees);
// Euler angles in degrees, each within [0, 360).
glm::vec3 EulerFromQuaternion(const glm::quat& q);
// A rotation whose z axis points along `forward` and whose y axis is as near
// `up` as possible. A zero forward gives the identity; a forward parallel to
// `up` picks another up, so the result is always finite.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
// The unit vector, or zero when the length is (nearly) zero.
glm::vec3 SafeNormalize(const glm::vec3& v);
// The unit quaternion, or the identity when the length is (nearly) zero.
glm::quat SafeNormalize(const glm::quat& q);
// Normalised linear interpolation of rotations along the shorter arc; `t` is used as given.
glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t);
// `v` held to [0, 1].
float Clamp01(float v);
// Angle in degrees wrapped into [0, 360).
float WrapDegrees(float degrees);
// The angle in degrees between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b);

}  // namespace engine
