/*
 * Sets up a shooting scene's canvas for the states that follow: it publishes the canvas and a new
 * navigator in the hub, then opens the drawer on the facial list. The base fixes the order, and
 * the camera and AR subclasses supply the canvas, the navigator type and a last step of their own.
 */
#include "app/shooting/camera/PrepareShootingCanvas.h"

#include "app/assets/AssetType.h"
#include "app/home/HomeMenuMover.h"
#include "app/shooting/ARCanvas.h"
#include "app/shooting/ArUiNavigator.h"
#include "app/shooting/CameraCanvas.h"
#include "app/shooting/CameraUiNavigator.h"
#include "app/shooting/CameraViewDrawerTabs.h"
#include "app/shooting/camera/ShootingStateAccess.h"
#include "engine/core/Log.h"

namespace mirova {

void PrepareShootingCanvas::OnStateBegin() {
    ICameraCanvas* canvas = SceneCanvas();
    if (!canvas) {
        engine::Log::Error("{}: the scene has no shooting canvas", Label());
        // The hub is left untouched and the state does not move on, since later states rely on the
        // canvas and navigator set below.
        return;
    }
    if (auto* mover = canvas->GetHomeMenuMover()) mover->SetDefaultPosition();
    auto& hub = CommonDataProvider::Instance();
    hub.CurrentCameraCanvas.Set(canvas);
    hub.CurrentCameraUiNavigator = MakeNavigator();
    if (CameraDrawerMenu* drawer = canvas->GetCameraDrawerMenu()) {
        if (auto* tabs = drawer->GetCameraViewDrawerTabs()) tabs->SwitchToFace();
        drawer->PrepareByCharacterAssets(hub.PlayerObtainedCharacterAssetForListViews);
        drawer->ShowByAssetType(AssetType::InstanceFacial());
    }
    // Runs after the shared drawer set-up, so a scene can adjust the tabs and lists already in
    // place.
    SceneStep(*canvas);
    TransitionNextState();
}

ICameraCanvas* PrepareCameraCanvas::SceneCanvas() const {
    return CameraCanvas::Instance(false);
}
std::shared_ptr<ICameraUiNavigator> PrepareCameraCanvas::MakeNavigator() const {
    return std::make_shared<CameraUiNavigator>();
}
void PrepareCameraCanvas::SceneStep(ICameraCanvas& canvas) {
    if (CameraDrawerMenu* drawer = canvas.GetCameraDrawerMenu()) drawer->SubscribeVrm(CurrentCharacterVrm());
}

ICameraCanvas* PrepareARCanvas::SceneCanvas() const {
    return ARCanvas::Instance(false);
}
std::shared_ptr<ICameraUiNavigator> PrepareARCanvas::MakeNavigator() const {
    return std::make_shared<ArUiNavigator>();
}
// Only the background tab is locked here. The drawer is not yet tied to a character;
// PrepareDrawerMenuBase does that when a tab is entered.
void PrepareARCanvas::SceneStep(ICameraCanvas& canvas) {
    CameraDrawerMenu* drawer = canvas.GetCameraDrawerMenu();
    if (auto* tabs = drawer ? drawer->GetCameraViewDrawerTabs() : nullptr)
        tabs->ToBackGroundTabCanNotSelect();
}

}  // namespace mirova
