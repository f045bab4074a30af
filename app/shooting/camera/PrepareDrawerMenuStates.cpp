/*
 * One shared sequence prepares the drawer for whichever tab is entered; the subclasses supply only
 * the tab to select and the asset kind to list. A scene without a drawer skips the sequence and
 * still moves on.
 */
#include "app/shooting/camera/PrepareDrawerMenuStates.h"

#include "app/shooting/CameraViewDrawerTabs.h"
#include "app/shooting/camera/ShootingStateAccess.h"

namespace mirova {

void PrepareDrawerMenuBase::OnStateBegin() {
    if (CameraDrawerMenu* drawer = CurrentDrawer()) {
        if (auto* tabs = drawer->GetCameraViewDrawerTabs()) SelectTab(*tabs);
        // The lists are handed over before one is shown, so after a change of character or costume
        // the list on screen is the new one.
        drawer->PrepareByCharacterAssets(
            CommonDataProvider::Instance().PlayerObtainedCharacterAssetForListViews);
        drawer->ShowByAssetType(Kind());
        drawer->SubscribeVrm(CurrentCharacterVrm());
    }
    TransitionNextState();
}

void PrepareDrawerMenuFacial::SelectTab(CameraViewDrawerTabs& tabs) {
    tabs.SwitchToFace();
}
void PrepareDrawerMenuPose::SelectTab(CameraViewDrawerTabs& tabs) {
    tabs.SwitchToPose();
}
void PrepareDrawerMenuMotion::SelectTab(CameraViewDrawerTabs& tabs) {
    tabs.SwitchToMotion();
}
void PrepareDrawerMenuSpecial::SelectTab(CameraViewDrawerTabs& tabs) {
    tabs.SwitchToSpecial();
}
void PrepareDrawerMenuBackGround::SelectTab(CameraViewDrawerTabs& tabs) {
    tabs.SwitchToBackGround();
}

}  // namespace mirova
