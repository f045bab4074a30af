#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

// A transform with a weight (a source or a twist node of a constraint).
struct WeightedTransform {
    Ref<Transform> transform;
    float weight = 1;
};

template <>
struct FieldCodec<WeightedTransform> {
    static void Read(const nlohmann::json& j, WeightedTransform& v, FieldVisitor& fv) {
        if (!j.is_object()) throw FieldError("expected {\"transform\": ..., \"weight\": ...}");
        if (j.contains("transform")) FieldCodec<Ref<Transform>>::Read(j.at("transform"), v.transform, fv);
        v.weight = j.value("weight", 1.0f);
    }
    static nlohmann::json Write(const WeightedTransform& v, FieldVisitor& fv) {
        return {{"transform", FieldCodec<Ref<Transform>>::Write(v.transform, fv)}, {"weight", v.weight}};
    }
};

enum class TwistAxis { X = 0, Y = 1, Z = 2 };

// Base of the rig constraints: a weight, and the rig's evaluation hooks.
class RigConstraint : public Component {
public:
    float weight = 1;
    // Captures bind-time offsets from the current pose.
    virtual void Bind() = 0;
    // Writes the constrained bone(s) with the given overall weight.
    virtual void Evaluate(float rigWeight) = 0;
    bool IsBound() const { return bound_; }

protected:
    bool bound_ = false;
};

}  // namespace engine
