/*
 * Looks up each overlay afresh through the shared upper canvas on every call and keeps no pointer
 * between calls.
 */
#include "app/frame/LoadingCanvases.h"

#include "app/ui/CommonUpperLayerCanvasBehaviour.h"

namespace mirova {

LoadingCanvas* LoadingCanvases::Loading() {
    // With false an absent canvas is not created, so the pointer has to be tested before use.
    auto* canvas = CommonUpperLayerCanvasBehaviour::Instance(false);
    return canvas ? canvas->GetLoadingCanvas() : nullptr;
}

LoadingCanvas* LoadingCanvases::Simple() {
    auto* canvas = CommonUpperLayerCanvasBehaviour::Instance(false);
    return canvas ? canvas->GetSimpleLoadingCanvas() : nullptr;
}

LoadingCanvas* LoadingCanvases::Communication() {
    auto* canvas = CommonUpperLayerCanvasBehaviour::Instance(false);
    return canvas ? canvas->GetCommunicationLoadingCanvas() : nullptr;
}

}  // namespace mirova
