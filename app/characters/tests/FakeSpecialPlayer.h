/*
 * Stands in for the performance player in character tests: it plays nothing, but logs requests in
 * order and keeps just enough state to answer queries. Play stores the asset, Reset ends a stored
 * one by way of StopTimeLine, and the stop signal reaches subscribers.
 */
#pragma once

#include <string>
#include <vector>

#include "app/characters/ISpecialPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace characters_test {

// A performance player that records what the character asks of it, and
// whether the character's object still existed when the performance stopped.
class FakeSpecialPlayer : public engine::Component, public mirova::ISpecialPlayer {
public:
    void PlayByCharacterAsset(const mirova::PlayerObtainedCharacterAssetForListView& entry,
                              std::function<void()>) override {
        calls.push_back("play");
        playing = true;
        playingAsset.SetValue(entry.GetAsset());
    }
    void StopTimeLine() override {
        calls.push_back("stop");
        // False when the object is missing or already marked for destruction, so a late stop shows
        // up as false.
        stoppedWhileAlive.push_back(GetGameObject() && !GetGameObject()->DestroyPending());
        // Sent before the flag drops: a subscriber asking IsPlaying() still gets true.
        stop.OnNext(engine::Unit{});
        playing = false;
    }
    void Reset() override {
        calls.push_back("reset");
        // With nothing stored only "reset" is logged; after a play it is "reset", then "stop".
        if (!playingAsset.Value()->IsEmpty()) {
            StopTimeLine();
            playingAsset.SetValue(mirova::Asset::InstanceEmpty());
        }
    }
    bool IsPlaying() const override { return playing; }
    engine::ReactiveProperty<mirova::AssetPtr>& GetReactiveProperty() override { return playingAsset; }
    const engine::Subject<engine::Unit>& OnStopTimeLineChanged() const override { return stop; }

    std::vector<std::string> calls;
    std::vector<bool> stoppedWhileAlive;
    bool playing = false;
    engine::ReactiveProperty<mirova::AssetPtr> playingAsset{mirova::Asset::InstanceEmpty()};
    engine::Subject<engine::Unit> stop;
};

}  // namespace characters_test
