/*
 * Each update adds movementVector times the frame time to the world position: speed 2 over 0.5 s
 * moves 1 unit.
 */
#include "app/characters/rig/Movement.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace mirova {

void Movement::VisitFields(engine::FieldVisitor& v) {
    v.Field("movementVector", movementVector);
}

void Movement::Update() {
    GetTransform()->SetPosition(GetTransform()->Position() + movementVector * engine::Time::DeltaTime());
}

}  // namespace mirova
