#pragma once

#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "app/shooting/CameraDrawerMenuType.h"
#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// The five links of the shooting branches, one per drawer tab or asset kind.
class ShootingBranchState : public engine::State {
public:
    engine::StateLink facialSelected{this, "facialSelected"};
    engine::StateLink poseSelected{this, "poseSelected"};
    engine::StateLink motionSelected{this, "motionSelected"};
    engine::StateLink specialSelected{this, "specialSelected"};
    engine::StateLink backGroundSelected{this, "backGroundSelected"};

protected:
    // Follows the tab's link; a value outside the five follows none and the state stays.
    void FollowTab(const CameraDrawerMenuType& type);
    // Follows the kind's link (facial, pose, motion, special, background, tested in that order);
    // any other kind follows none.
    void FollowKind(const PlayerObtainedCharacterAssetForListView& entry);
};

// Branches on the drawer tab pressed last in the camera scene.
class SwitchToSelectedCameraDrawerMenuType : public ShootingBranchState {
public:
    void OnStateBegin() override;
};

// Branches on the drawer tab pressed last in the AR scene.
class SwitchToSelectedArDrawerMenuType : public ShootingBranchState {
public:
    void OnStateBegin() override;
};

// Branches on the kind of the drawer item pressed last in the camera scene.
class SwitchToSelectedCharacterAsset : public ShootingBranchState {
public:
    void OnStateBegin() override;
};

// Branches on the kind of the drawer item pressed last in the AR scene, after logging its asset name
// and kind.
class SwitchToSelectedCharacterAssetForAr : public ShootingBranchState {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
