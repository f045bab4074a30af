/*
 * Awake gathers the updaters in hierarchy order and LateUpdate runs them in that order, so a
 * constraint further down sees the bones an earlier one has already moved.
 */
#include "app/characters/rig/RigUpdater.h"

#include "app/characters/rig/RigUpdaterFactory.h"
#include "engine/anim/RigConstraint.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace mirova {

void RigUpdater::VisitFields(engine::FieldVisitor& v) {
    v.Field("weight", _weight);
}

void RigUpdater::Awake() {
    for (engine::RigConstraint* c : GetGameObject()->GetComponentsInChildren<engine::RigConstraint>()) {
        // Tested only here: a constraint enabled later gets no updater.
        if (!c->Enabled()) continue;
        if (auto updater = RigUpdaterFactory::Create(c, this)) _updaters.push_back(std::move(updater));
    }
}

void RigUpdater::LateUpdate() {
    for (auto& u : _updaters) u->Update();
}

}  // namespace mirova
