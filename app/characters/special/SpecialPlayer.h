#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/assets/Asset.h"
#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "app/assets/SpecialParam.h"
#include "app/characters/ISpecialPlayer.h"
#include "app/characters/props/ISpecialParamHolder.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace mirova {

// Plays performances (specials) on the character whose object it sits on: it
// makes the performance's object from its template, binds the animation
// tracks to the character's model, the audio tracks to the app's audio source
// at the stored volume and the marker tracks to the app's marker receiver,
// and plays it. Its stop stream fires before a running performance object is
// destroyed, so the character can tidy up (position, face, props) first.
// The character reaches it through ISpecialPlayer (a header-only contract).
class SpecialPlayer : public engine::Component, public ISpecialPlayer, public ISpecialParamHolder {
public:
    // Starts the special of the owned-asset entry. The action is accepted and
    // never called; callers move on without waiting for it.
    void PlayByCharacterAsset(const PlayerObtainedCharacterAssetForListView& entry,
                              std::function<void()> loadCompletedAction) override;
    // Loads, binds and plays the performance template at `path`. False when it cannot be made.
    bool PlayTimeLine(engine::Animator* characterVrmAnimator, const std::string& path);
    // Raises the stop stream, then destroys the running performance object.
    void StopTimeLine() override;
    // When something plays: StopTimeLine, then the playing asset becomes the empty asset.
    void Reset() override;
    // True while a performance object exists.
    bool IsPlaying() const override { return specialInstance.Get() != nullptr; }
    const SpecialParam& GetSpecialParam() const override { return specialParam; }
    // The playing asset (the empty asset when nothing plays), made on first use.
    engine::ReactiveProperty<AssetPtr>& GetReactiveProperty() override;
    const engine::Subject<engine::Unit>& OnStopTimeLineChanged() const override { return stopTimeLineSubject; }

    engine::PlayableDirector* GetDirector() const { return director.Get(); }
    engine::GameObject* GetSpecialInstance() const { return specialInstance.Get(); }

    void OnDestroy() override;

private:
    void DropInstance();

    engine::Ref<engine::PlayableDirector> director;
    engine::Ref<engine::GameObject> specialInstance;
    engine::Ref<engine::Template> directorTemplate;
    std::unique_ptr<engine::ReactiveProperty<AssetPtr>> playingAsset;
    engine::Subject<engine::Unit> stopTimeLineSubject;
    SpecialParam specialParam{"", ParamBlockList::InstanceEmpty()};
    engine::Disposable stoppedSubscription;
};

}  // namespace mirova
