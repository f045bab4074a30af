#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

// Toggles of which at most one is on; unless all may be off, one stays on.
class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();

    // Called by toggles.
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    void NotifyToggleOn(Toggle* t);

    void VisitFields(FieldVisitor& v) override;

private:
    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace engine
