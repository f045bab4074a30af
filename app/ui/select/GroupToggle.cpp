/*
 * Turns a two-sided toggle into a choice of talent group. Pushes on the inner toggle arrive
 * through the subscription made in Start and are emitted again as a group, while SetGroupType goes
 * the other way and moves the toggle to match a given group.
 */
#include "app/ui/select/GroupToggle.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace mirova {

void GroupToggle::VisitFields(engine::FieldVisitor& v) {
    v.Field("groupToggle", groupToggle);
}

void GroupToggle::Start() {
    if (!groupToggle) return;
    engine::Ref<GroupToggle> self(this);
    groupToggle->OnToggleTypeChanged()
        .Subscribe([self](const ToggleType& side) {
            if (!self) return;
            // Set before the emission, so a listener that calls GetCurrentGroupType gets the new
            // group.
            self->currentGroupType =
                side == ToggleType::Right ? GroupType::InstanceBrightune() : GroupType::InstanceVellcast();
            if (self->toggleTypeChangeSubject) self->toggleTypeChangeSubject->OnNext(self->currentGroupType);
        })
        .AddTo(GetGameObject());
}

const engine::Subject<GroupType>& GroupToggle::OnToggleTypeChanged() {
    if (!toggleTypeChangeSubject) toggleTypeChangeSubject.emplace();
    return *toggleTypeChangeSubject;
}

void GroupToggle::SetGroupType(const GroupType& group) {
    currentGroupType = group;
    if (!groupToggle) return;
    if (group.IsVellcast()) {
        groupToggle->ForceToLeft();
    } else {
        groupToggle->ForceToRight();
    }
}

}  // namespace mirova
