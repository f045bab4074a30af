/*
 * Stores a position, rotation and scale relative to the parent, and derives world values from them
 * on demand. Setters change the local values and mark the subtree dirty; the world matrix is
 * rebuilt only when next read. World-space setters convert through the parent and then use the
 * local setters, so the change tracking stays in one place. The hierarchy itself belongs to the
 * GameObjects and the World, which the parent, child and sibling calls go through.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

// The hook runs for each change, even when the matrix is already dirty. The early return relies on
// a rule kept by LocalToWorldMatrix: a clean transform has clean ancestors, because computing a
// child's matrix cleans its parents first.
void Transform::MarkDirty() {
    OnTransformChanged();
    if (dirty_) return;  // descendants of a dirty transform are dirty already
    dirty_ = true;
    if (auto* go = GetGameObject()) {
        for (auto& child : go->Children()) child->GetTransform()->MarkDirty();
    }
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // Kept at unit length, so the matrix made from it adds no scale and its inverse is a pure
    // rotation.
    localRotation_ = SafeNormalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const { return EulerFromQuaternion(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuaternionFromEuler(degrees)); }

// Translation * rotation * scale: a point is scaled first, then turned, then moved.
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (dirty_) {
        Transform* p = Parent();
        // Climbs until it meets a clean ancestor or the root, so several changes between two reads
        // cost one rebuild.
        localToWorld_ = p ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
        dirty_ = false;
    }
    return localToWorld_;
}
glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }
glm::quat Transform::Rotation() const {
    Transform* p = Parent();
    // Composed from the rotations and not taken from the matrix, which also carries scale.
    // Normalising at each level stops rounding errors from growing down a deep hierarchy.
    return p ? SafeNormalize(p->Rotation() * localRotation_) : localRotation_;
}
glm::vec3 Transform::EulerAngles() const { return EulerFromQuaternion(Rotation()); }
glm::vec3 Transform::LossyScale() const {
    // Remove the world rotation; what is left on the diagonal is the scale.
    glm::mat3 m = glm::mat3(LocalToWorldMatrix());
    // Under a rotated parent with uneven scale the result can also hold shear, which the diagonal
    // leaves out; the scale is then only approximate.
    glm::mat3 unrotated = glm::mat3_cast(glm::inverse(Rotation())) * m;
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

void Transform::SetPosition(const glm::vec3& p) {
    Transform* parent = Parent();
    SetLocalPosition(parent ? glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(p, 1.0f)) : p);
}
void Transform::SetRotation(const glm::quat& q) {
    Transform* parent = Parent();
    // Solves parent * local = q for the local rotation.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuaternionFromEuler(degrees)); }
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Ignores scale, so the length is kept; TransformVector applies scale as well.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    // w = 0 leaves out the translation, while rotation and scale still apply.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(v, 0.0f));
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    if (worldSpace) {
        SetPosition(Position() + delta);
    } else {
        // The delta is turned but not scaled: (0, 0, 1) moves one world unit along Forward even
        // when the object or its parent is scaled by 2.
        SetPosition(Position() + TransformDirection(delta));
    }
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    glm::quat r = QuaternionFromEuler(eulerDegrees);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes; on the right, as below, about the
        // object's own axes.
        SetRotation(r * Rotation());
    } else {
        SetLocalRotation(localRotation_ * r);
    }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::vec3 a = SafeNormalize(axis);
    if (a == glm::vec3(0.0f)) return;
    glm::quat r = glm::angleAxis(glm::radians(degrees), a);
    // Turns the offset from the point, then the object itself. Around the origin, 90 degrees about
    // y takes (0, 0, 1) to (1, 0, 0).
    SetPosition(point + r * (Position() - point));
    SetRotation(r * Rotation());
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    // A target at the object's own position gives a zero direction, and LookRotation then returns
    // the identity as the world rotation.
    SetRotation(LookRotation(worldTarget - Position(), worldUp));
}

Transform* Transform::Parent() const {
    auto* go = GetGameObject();
    // Null for a root object, and also while the transform has no GameObject.
    return (go && go->Parent()) ? go->Parent()->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    World::Current().Reparent(*GetGameObject(), parent ? parent->GetGameObject() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const { return static_cast<int>(GetGameObject()->Children().size()); }
Transform* Transform::GetChild(int index) const {
    auto& c = GetGameObject()->Children();
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return c[static_cast<size_t>(index)]->GetTransform();
}
Transform* Transform::Find(std::string_view path) const {
    auto* go = GetGameObject()->FindByPath(path);
    return go ? go->GetTransform() : nullptr;
}

int Transform::GetSiblingIndex() const { return World::Current().SiblingIndex(*GetGameObject()); }
void Transform::SetSiblingIndex(int index) { World::Current().SetSiblingIndex(*GetGameObject(), index); }
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so it counts as a child of itself; a null other gives false.
    for (const Transform* t = this; t; t = t->Parent())
        if (t == other) return true;
    return false;
}
Transform* Transform::Root() const {
    const Transform* t = this;
    while (t->Parent()) t = t->Parent();
    return const_cast<Transform*>(t);
}

void Transform::CopyPlacementFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    dirty_ = true;
}

void Transform::VisitFields(FieldVisitor& v) {
    // The visitor works on copies holding the current values. They are stored only when reading,
    // so writing neither changes the transform nor marks it dirty.
    glm::vec3 p = localPosition_, s = localScale_;
    glm::quat r = localRotation_;
    v.Field("position", p);
    // Authored rotations are Euler degrees; clones carry the exact quaternion.
    if (v.Reading() && v.Has("eulerAngles")) {
        glm::vec3 e(0.0f);
        v.Field("eulerAngles", e);
        // When the data has both keys, eulerAngles wins and rotation is not read.
        r = QuaternionFromEuler(e);
    } else {
        v.Field("rotation", r);
    }
    v.Field("scale", s);
    if (v.Reading()) {
        // Assigned directly instead of through the setters, so the subtree is marked and the
        // change hook called once and not three times.
        localPosition_ = p;
        localRotation_ = SafeNormalize(r);
        localScale_ = s;
        MarkDirty();
    }
}

}  // namespace engine
