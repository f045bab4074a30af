/*
 * Forwards a parameter change to a prop's animator, which is looked up afresh on each call.
 */
#include "app/characters/props/PlayAnimation.h"

#include "engine/anim/Animator.h"

namespace mirova {

namespace {
// Gives nullptr when either link is gone, which lets both Invoke overloads share one check.
engine::Animator* AnimatorOf(const engine::Ref<PropObject>& prop) {
    PropObject* p = prop.Get();
    return p ? p->GetAnimator() : nullptr;
}
}  // namespace

void PlayAnimation::Invoke(const std::string& key, bool value) const {
    if (engine::Animator* a = AnimatorOf(propObject)) a->SetBool(key, value);
}

void PlayAnimation::Invoke(const std::string& key, int value) const {
    if (engine::Animator* a = AnimatorOf(propObject)) a->SetInteger(key, value);
}

}  // namespace mirova
