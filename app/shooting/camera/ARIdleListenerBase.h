#pragma once

#include "app/shooting/camera/ShootingIdleListenerBase.h"

namespace mirova {

// The AR scene's idle base: the views of ARCanvas, the presses stored in ARDataProvider.
class ARIdleListenerBase : public ShootingIdleListenerBase {
protected:
    ICameraCanvas* SceneCanvas() const override;
    void StoreDrawerMenuType(const CameraDrawerMenuType& type) override;
    void StoreSelectedCharacterAsset(const PlayerObtainedCharacterAssetForListView& entry) override;
};

}  // namespace mirova
