#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace mirova {

// Follows a share of another transform's local rotation; a negative ratio
// turns the other way. Ratios beyond plus or minus one act as one.
class InterlookingRotation : public engine::Component {
public:
    engine::Ref<engine::Transform> m_Target;
    float m_Ratio = 0;

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
