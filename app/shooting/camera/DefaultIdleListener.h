#pragma once

#include "app/frame/ICameraCanvas.h"
#include "app/shooting/CameraViewCommon.h"
#include "app/shooting/CameraViewShootMenu.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// A shooting scene's idle state over its scene's idle base: besides the base's triggers it follows
// a link for the home, mode, character-select, shoot and movie buttons (a link followed while the
// state is not running is refused by the graph), and follows `IsMovieRecording` at once when it
// begins while a movie is being recorded.
template <class Base>
class DefaultIdleListener : public Base {
public:
    engine::StateLink gotoHome{this, "gotoHome"};
    engine::StateLink gotoAR{this, "gotoAR"};
    engine::StateLink SelectCharacterButtonChanged{this, "SelectCharacterButtonChanged"};
    engine::StateLink ShootButtonChanged{this, "ShootButtonChanged"};
    engine::StateLink ShootMovieButtonChanged{this, "ShootMovieButtonChanged"};
    engine::StateLink IsMovieRecording{this, "IsMovieRecording"};

    void OnStateBegin() override {
        Base::OnStateBegin();
        if (!defaultSubscribed) Subscribe();
        if (Base::IsMovieRecordingNow()) this->Transition(IsMovieRecording);
    }

private:
    void Subscribe() {
        ICameraCanvas* canvas = this->SceneCanvas();
        if (!canvas) return;
        defaultSubscribed = true;
        engine::Ref<DefaultIdleListener> self(this);
        auto* owner = this->GetGameObject();
        auto follow = [self](engine::StateLink DefaultIdleListener::*link) {
            return [self, link](const bool&) {
                if (auto* s = self.Get()) s->Transition(s->*link);
            };
        };
        if (CameraViewCommon* common = canvas->GetCameraViewCommon()) {
            common->OnToHomeButtonChanged().Subscribe(follow(&DefaultIdleListener::gotoHome)).AddTo(owner);
            common->OnToArButtonChanged().Subscribe(follow(&DefaultIdleListener::gotoAR)).AddTo(owner);
            common->OnSelectCharacterButtonChanged()
                .Subscribe(follow(&DefaultIdleListener::SelectCharacterButtonChanged))
                .AddTo(owner);
        }
        if (CameraViewShootMenu* shoot = canvas->GetCameraViewShootMenu()) {
            shoot->OnShootButtonChanged()
                .Subscribe(follow(&DefaultIdleListener::ShootButtonChanged))
                .AddTo(owner);
            shoot->OnMovieShootButtonChanged()
                .Subscribe(follow(&DefaultIdleListener::ShootMovieButtonChanged))
                .AddTo(owner);
        }
    }

    bool defaultSubscribed = false;
};

}  // namespace mirova
