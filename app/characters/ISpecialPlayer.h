#pragma once

#include <functional>

#include "app/assets/Asset.h"
#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace engine {
class Animator;
}

namespace mirova {

// What the character needs of the performance player that sits on its object.
// The player component itself lives with the performances; the character
// only talks to it through this contract.
class ISpecialPlayer {
public:
    virtual ~ISpecialPlayer() = default;

    // Starts the performance of the entry. The action is accepted and never
    // called: callers move on without waiting for it.
    virtual void PlayByCharacterAsset(const PlayerObtainedCharacterAssetForListView& entry,
                                      std::function<void()> loadCompletedAction) = 0;
    // Raises the stop stream, then destroys the running performance object.
    virtual void StopTimeLine() = 0;
    // When something plays: StopTimeLine, then the playing asset becomes empty.
    virtual void Reset() = 0;
    // True while a performance object exists.
    virtual bool IsPlaying() const = 0;
    // The playing asset (the empty asset when nothing plays).
    virtual engine::ReactiveProperty<AssetPtr>& GetReactiveProperty() = 0;
    // Fires before a running performance object is destroyed.
    virtual const engine::Subject<engine::Unit>& OnStopTimeLineChanged() const = 0;
};

}  // namespace mirova
