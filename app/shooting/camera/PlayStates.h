#pragma once

#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "app/frame/SingleStateBehaviour.h"
#include "engine/fsm/StateSlot.h"

namespace mirova {

// A play state: asks the displayed character to play the entry in `selectedAsset`.
class PlayCharacterAssetState : public SingleStateBehaviour {
public:
    engine::InputSlot<PlayerObtainedCharacterAssetForListView> selectedAsset{this, "selectedAsset"};

protected:
    // Plays the entry and moves on when the character reports the clip or face in place. A failed load
    // reports through the error target and never completes, so the state then stays.
    void PlayAndWait();
};

// A facial expression: set at once, so the state moves on in the same step.
class PlayFacialForCamera : public PlayCharacterAssetState {
public:
    void OnStateBegin() override;
};

// A pose: moves on once the clip has been loaded and handed to the character's mixer.
class PlayPoseForCamera : public PlayCharacterAssetState {
public:
    void OnStateBegin() override { PlayAndWait(); }
};

// A motion: moves on once the clip has been loaded and handed to the mixer.
class PlayMotionForCamera : public PlayCharacterAssetState {
public:
    void OnStateBegin() override { PlayAndWait(); }
};

// A performance: started, and the state moves on at once (the performance reports no completion).
class PlaySpecialForCamera : public PlayCharacterAssetState {
public:
    void OnStateBegin() override;
};

// Places in the graph with no step of their own: entering one does nothing.
class ChangeFacialForCamera : public SingleStateBehaviour {};
class ChangePoseForCamera : public SingleStateBehaviour {};
class ChangeMotionForCamera : public SingleStateBehaviour {};
class ChangeSpecialForCamera : public SingleStateBehaviour {};

}  // namespace mirova
