#pragma once

#include "app/shooting/camera/ShootingIdleListenerBase.h"

namespace mirova {

// The camera scene's idle base: the views of CameraCanvas, the presses stored in CameraDataProvider.
class CameraIdleListenerBase : public ShootingIdleListenerBase {
protected:
    ICameraCanvas* SceneCanvas() const override;
    void StoreDrawerMenuType(const CameraDrawerMenuType& type) override;
    void StoreSelectedCharacterAsset(const PlayerObtainedCharacterAssetForListView& entry) override;
};

}  // namespace mirova
