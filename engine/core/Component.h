#pragma once

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class FieldVisitor;

// Behaviour attached to a GameObject. The lifecycle, in order: Awake (once,
// when its object is first active in the hierarchy) -> OnEnable -> Start
// (first frame, before its first Update) -> Update -> LateUpdate ->
// OnDisable -> OnDestroy. A component under an inactive parent waits; a
// component whose object is waiting to be destroyed gets no further Start,
// Update or LateUpdate.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* GetGameObject() const { return gameObject_; }
    Transform* GetTransform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Reads or writes the component's authored fields (scene and template files).
    virtual void VisitFields(FieldVisitor&) {}

    // Called by the engine; override the ones a component needs.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    bool HasStarted() const { return started_; }
    bool HasAwoken() const { return awoken_; }

private:
    friend class GameObject;
    friend class World;
    friend class Instantiator;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnabled_ = false;  // OnEnable delivered and OnDisable not yet
    bool started_ = false;
    bool destroyed_ = false;
    bool destroyPending_ = false;
};

}  // namespace engine
