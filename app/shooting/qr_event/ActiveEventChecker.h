#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/rx/Subject.h"
#include "engine/tasks/Task.h"

namespace engine {
class GameObject;
}

namespace mirova {

// Probes whether an on-site event is on (the event list can be fetched) and says so: false at once,
// then the answer. Scene listeners are the objects of `activeEventObjects`, shown exactly while an
// event is on.
class ActiveEventChecker : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> activeEventObjects;

    const engine::Subject<bool>& OnActiveEvent() const { return onActiveEvent; }

    engine::Task<> CheckEventSettingForS3();

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    void Raise(bool active);
    engine::Subject<bool> onActiveEvent;
};

}  // namespace mirova
