#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Applies to everything below its object: an alpha multiplied into their
// colours, whether their controls take input, and whether their graphics
// are hit by the pointer. With ignoreParentGroups the groups above it stop
// counting here.
class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    void VisitFields(FieldVisitor& v) override;

    // What the enabled groups on `go` and above it say, as far as the first
    // group that ignores its parents.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject* go);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
