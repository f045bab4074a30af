/*
 * Ties the shared idle logic to one scene each: SceneCanvas supplies the views to listen to, and
 * the two Store methods write presses to that scene's own provider. The camera and AR halves keep
 * separate selections.
 */
#include "app/shooting/ARCanvas.h"
#include "app/shooting/ARDataProvider.h"
#include "app/shooting/CameraCanvas.h"
#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/camera/ARIdleListenerBase.h"
#include "app/shooting/camera/CameraIdleListenerBase.h"

namespace mirova {

// May be null; DefaultIdleListener then subscribes nothing and tries again the next time the state
// begins.
ICameraCanvas* CameraIdleListenerBase::SceneCanvas() const {
    return CameraCanvas::Instance(false);
}
void CameraIdleListenerBase::StoreDrawerMenuType(const CameraDrawerMenuType& type) {
    CameraDataProvider::Instance().CameraDrawerMenuType = type;
}
void CameraIdleListenerBase::StoreSelectedCharacterAsset(
    const PlayerObtainedCharacterAssetForListView& entry) {
    CameraDataProvider::Instance().SelectedCharacterAsset = entry;
}

ICameraCanvas* ARIdleListenerBase::SceneCanvas() const {
    return ARCanvas::Instance(false);
}
void ARIdleListenerBase::StoreDrawerMenuType(const CameraDrawerMenuType& type) {
    ARDataProvider::Instance().ArDrawerMenuType = type;
}
void ARIdleListenerBase::StoreSelectedCharacterAsset(const PlayerObtainedCharacterAssetForListView& entry) {
    ARDataProvider::Instance().SelectedCharacterAsset = entry;
}

}  // namespace mirova
