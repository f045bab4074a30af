#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

class Transform;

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

// A bone follows a blend of two sources.
class BlendConstraint : public RigConstraint {
public:
    struct Data {
        Ref<Transform> constrainedObject, sourceObjectA, sourceObjectB;
        bool blendPosition = true, blendRotation = true;
        float positionWeight = 0.5f, rotationWeight = 0.5f;
        bool maintainPositionOffsets = false, maintainRotationOffsets = false;
    } data;

    void Bind() override;
    void Evaluate(float rigWeight) override;
    void VisitFields(FieldVisitor& v) override;

private:
    glm::vec3 offsetAPos_{0.0f}, offsetBPos_{0.0f};
    glm::quat offsetARot_{1, 0, 0, 0}, offsetBRot_{1, 0, 0, 0};
};

// Twist bones take a share of a source bone's twist about one axis.
class TwistCorrection : public RigConstraint {
public:
    struct Data {
        Ref<Transform> sourceObject;
        TwistAxis twistAxis = TwistAxis::X;
        std::vector<WeightedTransform> twistNodes;
    } data;

    void Bind() override;
    void Evaluate(float rigWeight) override;
    void VisitFields(FieldVisitor& v) override;

private:
    glm::quat sourceInverseBind_{1, 0, 0, 0};
    std::vector<glm::quat> nodeBind_;
};

// A bone follows a weighted set of parents.
class MultiParentConstraint : public RigConstraint {
public:
    struct Data {
        Ref<Transform> constrainedObject;
        std::vector<WeightedTransform> sourceObjects;
        bool maintainPositionOffset = true, maintainRotationOffset = true;
        bool constrainedPositionXAxis = true, constrainedPositionYAxis = true,
             constrainedPositionZAxis = true;
        bool constrainedRotationXAxis = true, constrainedRotationYAxis = true,
             constrainedRotationZAxis = true;
    } data;

    void Bind() override;
    void Evaluate(float rigWeight) override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::vector<glm::vec3> offsetPos_;
    std::vector<glm::quat> offsetRot_;
};

// Evaluates the constraints below it (its object and descendants, in
// hierarchy order) every late update, after animation. Models whose own
// code evaluates the constraints turn `evaluate` off.
class RigBuilder : public Component {
public:
    float weight = 1;
    bool evaluate = true;

    // Re-reads the constraints and their bind offsets from the current pose.
    void Build();
    void LateUpdate() override;
    void Start() override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::vector<Ref<RigConstraint>> constraints_;
    bool built_ = false;
};

void RegisterAnimComponents();

}  // namespace engine
