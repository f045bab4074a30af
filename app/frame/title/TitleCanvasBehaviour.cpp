/*
 * Lists the page references for the field visitor and looks up the canvas for states.
 */
#include "app/frame/title/TitleCanvasBehaviour.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"

namespace mirova {

void TitleCanvasBehaviour::VisitFields(engine::FieldVisitor& v) {
    // The base class's own fields are visited here; without this call they would be left out.
    SingletonComponent::VisitFields(v);
    v.Field("titleMainViewBehaviour", titleMainViewBehaviour);
    v.Field("titleSupportView", titleSupportView);
    v.Field("titleTakeoverViewBehaviour", titleTakeoverViewBehaviour);
    v.Field("titleAgreeTermOfService", titleAgreeTermOfService);
}

TitleCanvasBehaviour* TitleCanvasBehaviour::Find(const char* caller) {
    auto* canvas = Instance(false);
    // The log does not stop the caller, which still has to test the result.
    if (!canvas) engine::Log::Error("{}: the title canvas is not loaded", caller);
    return canvas;
}

}  // namespace mirova
