/*
 * Starts, binds and ends a performance on a character. PlayByCharacterAsset ends a running
 * performance, then PlayTimeLine instantiates the template, binds its tracks and starts the
 * director. A performance ends through Reset, through StopTimeLine alone or with the component
 * itself. These ways meet in DropInstance, which destroys the running object and clears the
 * references to it.
 */
#include "app/characters/special/SpecialPlayer.h"

#include <vector>

#include "app/characters/special/ISpecialCharacter.h"
#include "app/characters/special/SpecialAudioTrackTarget.h"
#include "app/characters/special/SpecialMarkerReceiver.h"
#include "app/frame/AudioManager.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"

namespace mirova {

namespace {

engine::Template* LoadTemplate(const std::string& path) {
    try {
        return engine::Resources::Load<engine::Template>(path);
    } catch (const engine::ResourcePathError& e) {
        // A refused path becomes null like an empty one, so PlayTimeLine has a single failure to
        // handle.
        engine::Log::Warning("SpecialPlayer: the performance path \"{}\" is refused: {}", path, e.what());
        return nullptr;
    }
}

std::vector<int> TracksOf(const engine::PlayableDirector& director, engine::TimelineTrackType type) {
    std::vector<int> tracks;
    for (const auto& o : director.Outputs())
        if (o.type == type) tracks.push_back(o.track);
    return tracks;
}

}  // namespace

engine::ReactiveProperty<AssetPtr>& SpecialPlayer::GetReactiveProperty() {
    // Made with the empty asset, so a Reset before the first performance finds EMPTY_ID and
    // returns without raising the stop stream.
    if (!playingAsset) playingAsset = std::make_unique<engine::ReactiveProperty<AssetPtr>>(Asset::InstanceEmpty());
    return *playingAsset;
}

void SpecialPlayer::PlayByCharacterAsset(const PlayerObtainedCharacterAssetForListView& entry,
                                         std::function<void()> /*loadCompletedAction*/) {
    auto* character = GetGameObject()->GetComponent<ISpecialCharacter>();
    // Replaced before the running performance is stopped, so a stop handler that asks for the
    // param already gets the new one.
    specialParam = SpecialParam::Instance(entry.GetAsset().get());
    engine::Animator* animator = character ? character->GetSpecialAnimator() : nullptr;
    // A performance already running ends first, so only one ever plays and
    // its stop reaches the character before the new one starts.
    if (IsPlaying()) StopTimeLine();
    if (!PlayTimeLine(animator, specialParam.GetAssetPath())) return;
    GetReactiveProperty().SetValue(entry.GetAsset() ? entry.GetAsset() : Asset::InstanceEmpty());
}

bool SpecialPlayer::PlayTimeLine(engine::Animator* characterVrmAnimator, const std::string& path) {
    engine::Template* tmpl = path.empty() ? nullptr : LoadTemplate(path);
    if (!tmpl) {
        engine::Log::Warning("SpecialPlayer: no performance template \"{}\"", path);
        return false;
    }
    directorTemplate = tmpl;
    engine::GameObject* instance = engine::Instantiate(*tmpl);
    auto* made = instance->GetComponent<engine::PlayableDirector>();
    if (!made) {
        engine::Log::Warning("SpecialPlayer: the performance \"{}\" has no director", path);
        // Destroyed before specialInstance is set, so an object without a director does not count
        // as playing.
        engine::DestroyImmediate(instance);
        return false;
    }
    specialInstance = instance;
    director = made;
    // When the director stops by itself, Reset raises the stop stream, drops the object and
    // empties the playing asset.
    stoppedSubscription = made->stopped.Subscribe([this](engine::PlayableDirector*) { Reset(); });

    if (characterVrmAnimator)
        for (int track : TracksOf(*made, engine::TimelineTrackType::Animation))
            made->SetGenericBinding(track, characterVrmAnimator);

    AudioManager* audio = CommonDataProvider::Instance().AudioManager.Get();
    // Comes before Play, so the first clip already sounds at the stored volume.
    if (audio) audio->PrepareVolume();
    const auto audioTracks = TracksOf(*made, engine::TimelineTrackType::Audio);
    if (audio && audio->GetAudioSource()) {
        // The target sits on the performance object and therefore goes away together with it.
        auto* target = instance->AddComponent<SpecialAudioTrackTarget>();
        target->audioSource = audio->GetAudioSource();
        for (int track : audioTracks) made->SetGenericBinding(track, target);
    } else if (!audioTracks.empty()) {
        engine::Log::Warning("SpecialPlayer: no app audio source; \"{}\" plays without sound", path);
    }

    if (auto* receiver = engine::GameObject::FindObjectOfType<SpecialMarkerReceiver>())
        for (int track : TracksOf(*made, engine::TimelineTrackType::Marker)) made->SetGenericBinding(track, receiver);

    // Last, because markers and clips at the very start need their bindings in place.
    made->Play();
    return true;
}

void SpecialPlayer::StopTimeLine() {
    stopTimeLineSubject.OnNext(engine::Unit{});
    DropInstance();
}

void SpecialPlayer::Reset() {
    // The guard looks at the asset, not at the object. After StopTimeLine alone the asset is still
    // set, so a following Reset raises the stop stream once more.
    if (GetReactiveProperty().Value() && GetReactiveProperty().Value()->GetItemId() == Asset::EMPTY_ID) return;
    StopTimeLine();
    GetReactiveProperty().SetValue(Asset::InstanceEmpty());
}

void SpecialPlayer::OnDestroy() {
    // A performance outlives no character: its object would go on playing
    // music and firing markers at a character that is gone.
    DropInstance();
}

void SpecialPlayer::DropInstance() {
    // Disposed before the object is destroyed, so nothing the director raises while going away can
    // lead back into Reset.
    stoppedSubscription.Dispose();
    // At once, not at the end of the frame: a stopped performance must fire no
    // further marker in this frame's animation step.
    if (engine::GameObject* instance = specialInstance.Get()) engine::DestroyImmediate(instance);
    specialInstance.Reset();
    director.Reset();
}

}  // namespace mirova
