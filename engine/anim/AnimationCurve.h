/*
 * Holds keyframes as parallel arrays of times and values and samples them at a given time. One
 * template serves floats, vectors and quaternions, with overloads of Lerp choosing how two
 * neighbouring keys are mixed.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

enum class CurveInterpolation { Linear, Step };

// Keys sorted by time; sampled with clamping at both ends. Rotations are
// interpolated along the shorter arc.
template <class T>
struct AnimationCurve {
    std::vector<float> times;
    std::vector<T> values;
    CurveInterpolation interpolation = CurveInterpolation::Linear;

    // Arrays of different lengths count as empty too, so Evaluate returns T{} instead of indexing
    // past the shorter one.
    bool Empty() const { return times.empty() || values.size() != times.size(); }
    float Duration() const { return times.empty() ? 0.0f : times.back(); }

    T Evaluate(float t) const {
        if (Empty()) return T{};
        if (t <= times.front() || times.size() == 1) return values.front();
        if (t >= times.back()) return values.back();
        // Finds the first key later than t. The clamps above leave a key on both sides: for times
        // 0, 1, 3 and t = 2, i1 is 2, i0 is 1 and u is 0.5.
        auto it = std::upper_bound(times.begin(), times.end(), t);
        size_t i1 = static_cast<size_t>(it - times.begin());
        size_t i0 = i1 - 1;
        if (interpolation == CurveInterpolation::Step) return values[i0];
        float span = times[i1] - times[i0];
        float u = span > 0 ? (t - times[i0]) / span : 0.0f;
        return Lerp(values[i0], values[i1], u);
    }

private:
    static float Lerp(float a, float b, float u) { return a + (b - a) * u; }
    static glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float u) { return a + (b - a) * u; }
    static glm::quat Lerp(const glm::quat& a, glm::quat b, float u) {
        if (glm::dot(a, b) < 0) b = -b;
        return glm::normalize(glm::slerp(a, b, u));
    }
};

using FloatCurve = AnimationCurve<float>;
using Vector3Curve = AnimationCurve<glm::vec3>;
using QuaternionCurve = AnimationCurve<glm::quat>;

}  // namespace engine
