#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Toggle;
}

namespace mirova {

class PeopleOcclusionPostEffect;
class TestARAvailable;

// A test scene's people-occlusion toggle, kept in its own preference
// ("enablePeopleOcclusion", 1 or 0, on when never written). The toggle is
// removed on a device without AR.
class SwitchPeopleOcclusion : public engine::Component {
public:
    std::string peopleOcclusionPrefsKey = "enablePeopleOcclusion";
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<PeopleOcclusionPostEffect> peopleOcclusionPostEffect;
    engine::Ref<TestARAvailable> testARAvailable;

    void OnToggleChange(bool enable);

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
};

}  // namespace mirova
