#pragma once

#include "app/frame/SingletonComponent.h"
#include "app/ui/LoadingCanvas.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace mirova {

// The resident upper canvas: a rectangle over the whole screen and the three
// loading overlays. The overlays are shown and hidden by the UI-navigation
// events "ShowLoading", "ShowSimpleLoading", "ShowCommunicationLoading" and
// "HideLoading", mapped by the canvas's navigation data.
class CommonUpperLayerCanvasBehaviour : public SingletonComponent<CommonUpperLayerCanvasBehaviour> {
public:
    engine::Ref<engine::RectTransform> screenRect;
    engine::Ref<LoadingCanvas> loadingCanvas;
    engine::Ref<LoadingCanvas> simpleLoadingCanvas;
    engine::Ref<LoadingCanvas> communicationLoadingCanvas;

    engine::RectTransform* GetRectTransform() const { return screenRect.Get(); }
    LoadingCanvas* GetLoadingCanvas() const { return loadingCanvas.Get(); }
    LoadingCanvas* GetSimpleLoadingCanvas() const { return simpleLoadingCanvas.Get(); }
    LoadingCanvas* GetCommunicationLoadingCanvas() const { return communicationLoadingCanvas.Get(); }

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
