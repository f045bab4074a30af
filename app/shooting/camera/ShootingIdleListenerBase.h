#pragma once

#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "app/shooting/CameraDrawerMenuType.h"
#include "engine/fsm/State.h"

namespace engine {
class StateMachine;
}

namespace mirova {

class ICameraCanvas;

// The scene-wide part of a shooting scene's idle state: on its first entry in a scene it subscribes
// to the home button, the drawer's tabs and items and the reset button of its own scene's canvas, and
// sends "pushToHome", "pushDrawerMenu", "pushCharacterAsset" and "pushPositionReset" to the scene's
// graph (storing the pressed tab or item with the scene's data provider first). The subscriptions
// last as long as the graph's object, so a press reaches the graph whichever state runs.
class ShootingIdleListenerBase : public engine::State {
public:
    // The graph on the object that carries this state, found on first use.
    engine::StateMachine* StateMachine();

    void OnStateBegin() override;

    // Whether the shooting scenes' movie recorder (kept in CameraDataProvider) is recording.
    static bool IsMovieRecordingNow();

protected:
    virtual ICameraCanvas* SceneCanvas() const = 0;
    virtual void StoreDrawerMenuType(const CameraDrawerMenuType& type) = 0;
    virtual void StoreSelectedCharacterAsset(const PlayerObtainedCharacterAssetForListView& entry) = 0;
    bool IsFirstBegin() const { return !baseSubscribed; }

private:
    engine::StateMachine* stateMachine = nullptr;
    bool baseSubscribed = false;
};

}  // namespace mirova
