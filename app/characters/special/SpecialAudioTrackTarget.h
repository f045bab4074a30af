#pragma once

#include <string>

#include "engine/anim/IAudioTrackTarget.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace mirova {

// Plays a performance's audio clips through the app's audio source, so they
// sound at the volume the user chose. Sits on the running performance object.
class SpecialAudioTrackTarget : public engine::Component, public engine::IAudioTrackTarget {
public:
    engine::Ref<engine::AudioSource> audioSource;

    void PlayTimelineClip(const std::string& clip, double offset, float volume) override;
    void StopTimelineClip() override;
    void OnDestroy() override;

    // The clip last started (a trimmed or scaled copy when the timeline asked for one).
    engine::AudioClip* GetPlayingClip() const { return playing.Get(); }

private:
    void ReleaseCopy();

    engine::Ref<engine::AudioClip> playing;
    engine::Ref<engine::AudioClip> copy;  // owned by the world; made for an offset or a volume below 1
};

}  // namespace mirova
