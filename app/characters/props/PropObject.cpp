/*
 * Exposes the animator reference as the field "animator" and destroys the whole prop object, not
 * just this component.
 */
#include "app/characters/props/PropObject.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace mirova {

void PropObject::VisitFields(engine::FieldVisitor& v) {
    v.Field("animator", animator);
}

void PropObject::Destroy() {
    engine::Destroy(GetGameObject());
}

}  // namespace mirova
