/*
 * Keeps references to registered toggles and, when one reports that it is on, switches the others
 * off through their own SetIsOn, so that each one switched off emits its change.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // References whose toggle is gone are dropped along the way.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    // Loops over a copy, because SetIsOn runs subscribers that may register or unregister toggles
    // and so change toggles_ under the loop.
    auto copy = toggles_;
    for (auto& r : copy)
        if (auto* t = r.Get(); t && t != on && t->IsOn()) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (auto* t = r.Get(); t && t->IsOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    bool old = allowSwitchOff_;
    allowSwitchOff_ = true;
    auto copy = toggles_;
    for (auto& r : copy)
        if (auto* t = r.Get()) t->SetIsOn(false);
    allowSwitchOff_ = old;
}

void ToggleGroup::VisitFields(FieldVisitor& v) {
    v.Field("allowSwitchOff", allowSwitchOff_);
}

}  // namespace engine
