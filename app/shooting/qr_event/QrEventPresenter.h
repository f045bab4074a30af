#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace mirova {

class QrEventController;

// The QR-event scene's views: shows the view of each step as the controller reports it, follows
// the mask alpha and forwards the three buttons.
class QrEventPresenter : public engine::Component {
public:
    enum class ViewType { None = 0, QRLoad = 1, AssetLoad = 2, SetPosition = 3, MotionPlay = 4 };

    engine::Ref<QrEventController> qrEventController;
    engine::Ref<engine::CanvasGroup> MaskView;
    engine::Ref<engine::GameObject> QrLoadView;
    engine::Ref<engine::GameObject> SetPositionView;
    engine::Ref<engine::GameObject> MotionPlayView;
    engine::Ref<engine::GameObject> ScanPlaneInfo;
    engine::Ref<engine::GameObject> AimPanelInfo;
    engine::Ref<engine::Button> SetRootPosButton;
    engine::Ref<engine::Button> MotionResetButton;
    engine::Ref<engine::Button> QrResetButton;

    void SetActiveView(ViewType viewType);
    ViewType ActiveView() const { return activeView; }

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;

private:
    ViewType activeView = ViewType::None;
};

}  // namespace mirova
