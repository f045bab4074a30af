/*
 * Hands the canvas's one reference to the field visitor by name, after the singleton base's own
 * fields.
 */
#include "app/ui/CommonLowerLayerCanvas.h"

#include "app/assets/BackGroundDisplay.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void CommonLowerLayerCanvas::VisitFields(engine::FieldVisitor& v) {
    SingletonComponent<CommonLowerLayerCanvas>::VisitFields(v);
    v.Field("backGroundDisplay", backGroundDisplay);
}

}  // namespace mirova
