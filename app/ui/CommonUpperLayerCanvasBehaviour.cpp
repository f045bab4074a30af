/*
 * Passes the screen rectangle and the three loading overlays to the field visitor, each under its
 * member's name, after the singleton base's own fields.
 */
#include "app/ui/CommonUpperLayerCanvasBehaviour.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace mirova {

void CommonUpperLayerCanvasBehaviour::VisitFields(engine::FieldVisitor& v) {
    SingletonComponent::VisitFields(v);
    v.Field("screenRect", screenRect);
    v.Field("loadingCanvas", loadingCanvas);
    v.Field("simpleLoadingCanvas", simpleLoadingCanvas);
    v.Field("communicationLoadingCanvas", communicationLoadingCanvas);
}

}  // namespace mirova
