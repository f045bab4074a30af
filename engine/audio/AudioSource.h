#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

// Plays a clip through the application's AudioSystem. The volume (0 to 1) applies at once to
// what is playing. A source plays one clip at a time; PlayOneShot adds sounds that overlap it.
// Disabling or destroying the source stops it.
class AudioSource : public Component {
public:
    Ref<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    float GetVolume() const { return volume_; }
    void SetVolume(float volume);

    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip that is playing (0 when none is).
    double Time() const;
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);

private:
    float EffectiveVolume() const { return mute ? 0.0f : volume_; }

    float volume_ = 1.0f;
    AudioMixer::VoiceId voice_ = 0;
};

}  // namespace engine
