/*
 * Connects the focus square's two plane streams to the anchor panel's methods, then moves on
 * whether or not both objects were found.
 */
#include "app/shooting/ar/PrepareARFocusSquare.h"

#include "app/shooting/ARAnchorPanel.h"
#include "app/shooting/ARPlaneDetection.h"
#include "app/shooting/ar/ARComponents.h"
#include "app/shooting/ar/ARFocusSquare.h"
#include "app/shooting/ar/ARSceneObjects.h"

namespace mirova {

void PrepareARFocusSquare::OnStateBegin() {
    auto* components = ARSceneObjects::Components("PrepareARFocusSquare");
    auto* square = components ? components->GetARFocusSquare() : nullptr;
    auto* view = ARSceneObjects::PlaneDetection("PrepareARFocusSquare");
    auto* anchor = view ? view->GetARAnchorPanel() : nullptr;
    // The subscriptions are not kept for disposal, so wiring the same square twice would call the
    // panel twice per event. wiredSquare_ is set only when both objects exist, so an incomplete
    // entry is tried again on the next one.
    if (square && anchor && wiredSquare_.Get() != square) {
        wiredSquare_ = engine::Ref<ARFocusSquare>(square);
        engine::Ref<ARAnchorPanel> panel(anchor);
        square->OnFindingPlaneChanged().Subscribe([panel](const bool&) {
            if (auto* p = panel.Get()) p->FindingPlane();
        });
        square->OnFoundPlaneChanged().Subscribe([panel](const bool&) {
            if (auto* p = panel.Get()) p->FoundPlane();
        });
    }
    TransitionNextState();
}

}  // namespace mirova
