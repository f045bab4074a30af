/*
 * Copies the scene's last drawer press into an output slot; with no AR press yet, an empty entry
 * is written, so no older value remains.
 */
#include "app/shooting/camera/GetSelectedCharacterAssetStates.h"

#include "app/shooting/ARDataProvider.h"
#include "app/shooting/CameraDataProvider.h"

namespace mirova {

void GetSelectedCharacterAssetForCamera::OnStateBegin() {
    selectedAsset.Set(CameraDataProvider::Instance().SelectedCharacterAsset);
    TransitionNextState();
}

void GetSelectedCharacterAssetForAr::OnStateBegin() {
    const auto& selected = ARDataProvider::Instance().SelectedCharacterAsset;
    selectedAsset.Set(selected ? *selected : PlayerObtainedCharacterAssetForListView::InstanceEmpty());
    TransitionNextState();
}

}  // namespace mirova
