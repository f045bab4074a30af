#pragma once

#include <memory>

#include "app/assets/Asset.h"
#include "app/assets/Character.h"
#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "app/frame/SingleStateBehaviour.h"
#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"
#include "engine/fsm/StateSlot.h"

namespace mirova {

// The displayed character's position back to the viewport's defaults (the camera mode's mover puts the
// view back; the AR mover does nothing), then the next state.
class ResetCharacterPosition : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

// While a performance plays: stops it, clears its props and resets the face; then the next state.
class StopSpecialForCamera : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

// "ToMain" through the running scene's navigator, then the next state.
class ShowCameraMain : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

// The camera scene's character load: the stored costume of the preferred character, loaded into the
// scene's viewport (which becomes the hub's current viewport at once); once the viewport reports the
// character prepared, it is put at the rig's origin and the state follows `nextState`. The load
// report is subscribed once per scene, so each report is handled once.
class InstanceCharacterVrmForCamera : public engine::State {
public:
    engine::StateLink nextState{this, "nextState"};
    void OnStateBegin() override;

private:
    void OnLoaded();
    bool subscribed = false;
};

// After the select menu's submit: the picked character and costume into the outputs, then the next state.
class PrepareUpdateCharacter : public SingleStateBehaviour {
public:
    engine::OutputSlot<std::shared_ptr<Character>> selectedCharacter{this, "selectedCharacter"};
    engine::OutputSlot<AssetPtr> selectedCharacterVrmAsset{this, "selectedCharacterVrmAsset"};
    void OnStateBegin() override;
};

// The pressed background entry becomes the stored display background (saved at once) and the current
// background; then the next state. The picture itself is changed by ChangeBackGround.
class SaveDisplayBackgroundToPrefsForCamera : public SingleStateBehaviour {
public:
    engine::InputSlot<PlayerObtainedCharacterAssetForListView> selectedBackgroundAsset{
        this, "selectedBackgroundAsset"};
    void OnStateBegin() override;
};

// The displayed character's assets made again for the stored choice, from the character-asset list
// built into the app (the list the server's reply releases), so the owned-asset lists built next are
// the new character's. Then the next state.
class RebuildDisplayCharacterAssets : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
