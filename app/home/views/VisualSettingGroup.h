#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Toggle;
}

namespace mirova {

class VisualPreference;

// The AR occlusion part of the settings panel: an on/off toggle pair per
// setting. Each flag follows its setting's on toggle.
class VisualSettingGroup : public engine::Component {
public:
    engine::Ref<engine::Toggle> planeOcclusionOnToggle;
    engine::Ref<engine::Toggle> planeOcclusionOffToggle;
    engine::Ref<engine::Toggle> humanOcclusionOnToggle;
    engine::Ref<engine::Toggle> humanOcclusionOffToggle;

    // Turns on the on toggle of a stored true and the off toggle of a stored false.
    void PrepareByVisualPreference(VisualPreference& visualPreference);
    void OnClickPlaneOcclusion(bool isOn) { hasPlaneOcclusion = isOn; }
    void OnClickHumanOcclusion(bool isOn) { hasHumanOcclusion = isOn; }
    bool GetHasPlaneOcclusion() const { return hasPlaneOcclusion; }
    bool GetHasHumanOcclusion() const { return hasHumanOcclusion; }

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    // Reads the flags from the on toggles (a toggle set to the state it had reports nothing).
    void SyncFlags();

    bool hasPlaneOcclusion = false;
    bool hasHumanOcclusion = false;
};

}  // namespace mirova
