/*
 * Box arithmetic on a centre and half-size, with the corners derived on demand; growing the box
 * goes through the corners and back.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box by centre and half-size.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.0f; }
    static Bounds FromMinMax(const glm::vec3& lo, const glm::vec3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    // A default box is the single point at the origin, so growing one always keeps the origin
    // inside.
    void Encapsulate(const glm::vec3& p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
    bool Contains(const glm::vec3& p) const {
        auto lo = Min(), hi = Max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    // The box around this one moved by `m` (rotation and scale included).
    Bounds Transformed(const glm::mat4& m) const {
        glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
        glm::vec3 e(0.0f);
        // Absolute values make each axis add its full reach: a quarter turn about z takes extents
        // (1, 2, 3) to (2, 1, 3).
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * extents[j];
        return {c, e};
    }
};

}  // namespace engine
