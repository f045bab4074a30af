/*
 * Wires the scene canvas's buttons and drawer to the graph once and leaves the wiring in place
 * when the state ends. A press on a tab or item is first stored through the derived class, then
 * sent as a trigger, so the state that the trigger enters finds the new value in the data
 * provider. While SceneCanvas returns null nothing is wired, and the next entry tries again.
 */
#include "app/shooting/camera/ShootingIdleListenerBase.h"

#include "app/frame/ICameraCanvas.h"
#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/CameraDrawerMenu.h"
#include "app/shooting/CameraViewCommon.h"
#include "app/shooting/CameraViewDrawerTabs.h"
#include "app/shooting/capture/MovieGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/StateMachine.h"

namespace mirova {

// Reads the provider on each call and keeps no pointer of its own; having no recorder counts as
// not recording.
bool ShootingIdleListenerBase::IsMovieRecordingNow() {
    const MovieGenerator* recorder = CameraDataProvider::Instance().movieGenerator.Get();
    return recorder && recorder->IsRecording();
}

engine::StateMachine* ShootingIdleListenerBase::StateMachine() {
    if (!stateMachine) stateMachine = &GetStateMachine();
    return stateMachine;
}

void ShootingIdleListenerBase::OnStateBegin() {
    // Without this check each return to the idle state would add another set of subscriptions, and
    // one press would send its trigger several times.
    if (baseSubscribed) return;
    ICameraCanvas* canvas = SceneCanvas();
    if (!canvas) return;
    // Set after the canvas check so that an entry without a canvas can be repeated. IsFirstBegin
    // is false from here on, so a derived class must ask it before calling this method.
    baseSubscribed = true;
    // The callbacks hold this reference instead of a bare this, and do nothing once it yields
    // null.
    engine::Ref<ShootingIdleListenerBase> self(this);
    auto* owner = GetGameObject();
    auto send = [self](const char* trigger) {
        if (auto* s = self.Get()) s->StateMachine()->SendTrigger(trigger);
    };
    CameraViewCommon* common = canvas->GetCameraViewCommon();
    CameraDrawerMenu* drawer = canvas->GetCameraDrawerMenu();
    if (common)
        common->OnToHomeButtonChanged().Subscribe([send](const bool&) { send("pushToHome"); }).AddTo(owner);
    if (drawer && drawer->GetCameraViewDrawerTabs()) {
        drawer->GetCameraViewDrawerTabs()
            ->OnDrawerTabButtonChanged()
            .Subscribe([self, send](const CameraDrawerMenuType& type) {
                auto* s = self.Get();
                if (!s) return;
                // Must come before the trigger: a branch state reads the stored tab when it begins
                // and would otherwise follow the previous one.
                s->StoreDrawerMenuType(type);
                send("pushDrawerMenu");
            })
            .AddTo(owner);
    }
    if (drawer) {
        drawer->OnCharacterAssetChanged()
            .Subscribe([self, send](const PlayerObtainedCharacterAssetForListView& entry) {
                auto* s = self.Get();
                if (!s) return;
                s->StoreSelectedCharacterAsset(entry);
                send("pushCharacterAsset");
            })
            .AddTo(owner);
    }
    if (common)
        common->OnResetButtonChanged()
            .Subscribe([send](const bool&) { send("pushPositionReset"); })
            .AddTo(owner);
}

}  // namespace mirova
