#pragma once

#include <optional>

#include "app/assets/GroupType.h"
#include "app/ui/select/ContentToggle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"

namespace mirova {

// The toggle between the two talent groups: left the product family, right its sibling brand.
class GroupToggle : public engine::Component {
public:
    engine::Ref<ContentToggle> groupToggle;
    GroupType currentGroupType = GroupType::InstanceDefault();

    // Sets the group and moves the knob at once; emits nothing.
    void SetGroupType(const GroupType& group);
    const GroupType& GetCurrentGroupType() const { return currentGroupType; }
    const engine::Subject<GroupType>& OnToggleTypeChanged();

    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::optional<engine::Subject<GroupType>> toggleTypeChangeSubject;
};

}  // namespace mirova
