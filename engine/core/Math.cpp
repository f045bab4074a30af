#include "engine/core/Math.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kEpsilon = 1e-6f;
}

float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;  // fmod of a value just below 0 can round up to 360
    return d;
}

glm::quat QuaternionFromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 EulerFromQuaternion(const glm::quat& qIn) {
    glm::mat3 m = glm::mat3_cast(SafeNormalize(qIn));
    // glm is column major: m[col][row]. For R = Ry * Rx * Rz, row 1 column 2 is -sin(x).
    auto at = [&](int row, int col) { return m[col][row]; };
    float sx = -at(1, 2);
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: only y + z (or y - z) is defined; put it all in y.
        z = 0.0f;
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

glm::vec3 SafeNormalize(const glm::vec3& v) {
    float len = glm::length(v);
    if (!(len > kEpsilon) || !std::isfinite(len)) return glm::vec3(0.0f);
    return v / len;
}

glm::quat SafeNormalize(const glm::quat& q) {
    float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (!(len > kEpsilon) || !std::isfinite(len)) return glm::quat(1, 0, 0, 0);
    return glm::quat(q.w / len, q.x / len, q.y / len, q.z / len);
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = SafeNormalize(forward);
    if (f == glm::vec3(0.0f)) return glm::quat(1, 0, 0, 0);
    glm::vec3 u = SafeNormalize(up);
    if (u == glm::vec3(0.0f)) u = glm::vec3(0, 1, 0);
    glm::vec3 r = glm::cross(u, f);
    if (glm::length(r) < 1e-4f) {
        // Looking straight along up: any perpendicular right axis will do.
        glm::vec3 alt = std::fabs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
        r = glm::cross(alt, f);
    }
    r = glm::normalize(r);
    u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: local x, y, z in world space
    return SafeNormalize(glm::quat_cast(m));
}

glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat bb = glm::dot(a, b) < 0 ? -b : b;
    return SafeNormalize(glm::quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                   a.z + (bb.z - a.z) * t));
}

float Clamp01(float v) { return std::fmin(1.0f, std::fmax(0.0f, v)); }

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    float d = std::fabs(glm::dot(SafeNormalize(a), SafeNormalize(b)));
    d = std::fmin(1.0f, d);
    return glm::degrees(2.0f * std::acos(d));
}

}  // namespace engine
