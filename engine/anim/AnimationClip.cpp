/*
 * Samples a clip's curves into an AnimationStream and builds clips from JSON. Sample fills the
 * human pose when isHuman is set, then the expressions and the generic curves, and passes the time
 * on unchanged without looking at wrapMode. FromJson fills just the generic curves and throws on
 * malformed input; it ends by taking the clip's length from its curves.
 */
#include "engine/anim/AnimationClip.h"

#include <cmath>
#include <stdexcept>

#include "engine/anim/AnimationStream.h"

namespace engine {
namespace {
// Applied separately to the number of curves in a clip and to the number of keys in each curve.
constexpr size_t kMaxJsonKeys = 100000;

glm::vec3 Horizontal(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

std::vector<float> ReadTimes(const nlohmann::json& c, const std::string& where) {
    const auto& t = c.at("times");
    if (!t.is_array() || t.empty() || t.size() > kMaxJsonKeys)
        throw std::runtime_error(where + ": bad \"times\"");
    std::vector<float> times;
    times.reserve(t.size());
    for (auto& v : t) {
        float f = v.get<float>();
        // Equal neighbours are accepted: 0, 0.5, 0.5, 1 passes, while 0, 0.5, 0.4 throws.
        if (!std::isfinite(f) || f < 0 || (!times.empty() && f < times.back()))
            throw std::runtime_error(where + ": times must be finite, non-negative and increasing");
        times.push_back(f);
    }
    return times;
}
}  // namespace

void AnimationClip::Sample(float time, AnimationStream& out) const {
    // Empties the stream first so that nothing from an earlier sample remains in it.
    out.Clear();
    if (isHuman) {
        out.hasHuman = true;
        out.humanWeight = 1;
        for (int i = 0; i < kHumanBoneCount; ++i) {
            const auto& c = boneRotations[static_cast<size_t>(i)];
            // A bone without a curve gets the identity rotation, so the whole pose is written
            // whatever the clip animates.
            out.pose.boneRotations[static_cast<size_t>(i)] =
                c.Empty() ? glm::quat(1, 0, 0, 0) : c.Evaluate(time);
        }
        // The hips rotation is also the body rotation, so this must come after the loop that fills
        // the bones.
        out.pose.bodyRotation = out.pose.Bone(HumanBodyBones::Hips);
        out.pose.bodyPosition = bodyPosition.Empty() ? glm::vec3(0, 1, 0) : bodyPosition.Evaluate(time);
        out.rootMotionOffset = RootOffset(time);
    }
    for (auto& [name, curve] : expressions)
        out.expressions[name] = GenericValue{glm::vec4(curve.Evaluate(time), 0, 0, 0), 1};
    for (auto& c : generic) {
        GenericValue v;
        v.weight = 1;
        switch (c.property) {
            case GenericProperty::LocalPosition:
            case GenericProperty::LocalScale:
                v.value = glm::vec4(c.vector.Evaluate(time), 0);
                break;
            case GenericProperty::LocalRotation: {
                glm::quat q = c.rotation.Empty() ? glm::quat(1, 0, 0, 0) : c.rotation.Evaluate(time);
                // Stored as x, y, z, w, although the glm constructor takes w first. Readers of a
                // rotation value must use this order.
                v.value = glm::vec4(q.x, q.y, q.z, q.w);
                break;
            }
            case GenericProperty::Active:
            case GenericProperty::BlendShape:
                v.value = glm::vec4(c.scalar.Evaluate(time), 0, 0, 0);
                break;
        }
        // The stream keeps a pointer to the curve inside this clip, so it must not be used once
        // the clip is gone or its generic list has changed. If two curves share a key, the later
        // one wins.
        out.generic[AnimationStream::GenericKey(c)] = {&c, v};
    }
}

// Horizontal movement since the first key. From (1, 1, 2) to (1.5, 1.2, 4) the offset is (0.5, 0,
// 2): the change in height is dropped.
glm::vec3 AnimationClip::RootOffset(float time) const {
    if (bodyPosition.Empty()) return glm::vec3(0.0f);
    return Horizontal(bodyPosition.Evaluate(time) - bodyPosition.values.front());
}

// The longest curve sets the length, and a clip without curves gets 0. Call it again after
// changing any curve.
void AnimationClip::RecalculateLength() {
    float l = 0;
    for (auto& c : boneRotations) l = std::max(l, c.Duration());
    l = std::max(l, bodyPosition.Duration());
    for (auto& [n, c] : expressions) l = std::max(l, c.Duration());
    for (auto& g : generic)
        l = std::max({l, g.vector.Duration(), g.rotation.Duration(), g.scalar.Duration()});
    length = l;
}

std::unique_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) throw std::runtime_error("animation clip: not a JSON object");
    auto clip = std::make_unique<AnimationClip>();
    clip->SetName(j.value("name", std::string()));
    std::string wrap = j.value("wrapMode", std::string("once"));
    if (wrap == "loop") {
        clip->wrapMode = ClipWrapMode::Loop;
    } else if (wrap == "clamp") {
        clip->wrapMode = ClipWrapMode::ClampForever;
    } else if (wrap != "once") {
        throw std::runtime_error("animation clip: unknown wrapMode \"" + wrap + "\"");
    }
    const auto& curves = j.at("curves");
    if (!curves.is_array() || curves.size() > kMaxJsonKeys)
        throw std::runtime_error("animation clip: bad \"curves\"");
    for (size_t i = 0; i < curves.size(); ++i) {
        const auto& c = curves[i];
        std::string where = "animation clip curve " + std::to_string(i);
        GenericCurve g;
        g.path = c.value("path", std::string());
        std::string prop = c.at("property").get<std::string>();
        auto times = ReadTimes(c, where);
        const auto& values = c.at("values");
        if (!values.is_array() || values.size() != times.size())
            throw std::runtime_error(where + ": \"values\" must have one entry per time");
        // Reads exactly n numbers and leaves the other components at zero. n must not exceed 4,
        // the size of the vector it fills.
        auto vec = [&](const nlohmann::json& v, size_t n) {
            if (!v.is_array() || v.size() != n)
                throw std::runtime_error(where + ": expected arrays of " + std::to_string(n) + " numbers");
            glm::vec4 r(0.0f);
            for (size_t k = 0; k < n; ++k) r[static_cast<glm::length_t>(k)] = v[k].get<float>();
            return r;
        };
        if (prop == "localPosition" || prop == "localScale") {
            g.property =
                prop == "localPosition" ? GenericProperty::LocalPosition : GenericProperty::LocalScale;
            g.vector.times = times;
            for (auto& v : values) g.vector.values.push_back(glm::vec3(vec(v, 3)));
        } else if (prop == "localRotation") {
            g.property = GenericProperty::LocalRotation;
            g.rotation.times = times;
            for (auto& v : values) {
                glm::vec4 q = vec(v, 4);
                // The file lists x, y, z, w, so the order is changed for glm. Normalizing lets a
                // file hold unscaled values: 0, 0, 0, 2 becomes the identity.
                g.rotation.values.push_back(glm::normalize(glm::quat(q.w, q.x, q.y, q.z)));
            }
        } else if (prop == "active" || prop == "blendShape") {
            g.property = prop == "active" ? GenericProperty::Active : GenericProperty::BlendShape;
            if (prop == "blendShape") g.blendShape = c.at("shape").get<std::string>();
            g.scalar.times = times;
            for (auto& v : values) g.scalar.values.push_back(v.get<float>());
            // An on/off state has to hold until the next key. Blending from 1 at 0 s to 0 at 1 s
            // would give 0.5 halfway.
            if (prop == "active") g.scalar.interpolation = CurveInterpolation::Step;
        } else {
            throw std::runtime_error(where + ": unknown property \"" + prop + "\"");
        }
        // Sets all three curves because just the one chosen above holds keys. Any other text
        // leaves the mode alone, so "linear" does not undo the step mode of an "active" curve.
        if (c.value("interpolation", std::string("linear")) == "step") {
            g.vector.interpolation = g.rotation.interpolation = g.scalar.interpolation =
                CurveInterpolation::Step;
        }
        clip->generic.push_back(std::move(g));
    }
    clip->RecalculateLength();
    // The file can lengthen the clip but not cut it short: with curves ending at 2 s, a "length"
    // of 3 gives 3 and a "length" of 1 still gives 2.
    if (j.contains("length")) clip->length = std::max(clip->length, j.at("length").get<float>());
    return clip;
}

}  // namespace engine
