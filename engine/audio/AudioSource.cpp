/*
 * Holds the id of one mixer voice and steers it; 0 means there is none. Play creates the voice and
 * may start the audio system, while the calls that only touch an existing voice look the system up
 * without creating it. The id can outlive its voice, because the mixer drops a finished voice by
 * itself.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

namespace {
AudioMixer* MixerOrNull() {
    auto* app = Application::CurrentOrNull();
    return app ? &app->GetService<AudioSystem>().Mixer() : nullptr;
}
// Only an existing mixer is asked about voices; asking never opens the device.
AudioMixer* ExistingMixer() {
    auto* app = Application::CurrentOrNull();
    auto* system = app ? app->FindService<AudioSystem>() : nullptr;
    return system ? &system->Mixer() : nullptr;
}
}  // namespace

void AudioSource::VisitFields(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("volume", volume_);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("mute", mute);
}

void AudioSource::Awake() {
    // VisitFields writes volume_ directly, past the clamping in SetVolume, so a loaded value is
    // brought into range here before it is played.
    volume_ = std::isfinite(volume_) ? std::clamp(volume_, 0.0f, 1.0f) : 1.0f;
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (voice_ != 0)
        if (auto* mixer = ExistingMixer()) mixer->SetVolume(voice_, EffectiveVolume());
}

void AudioSource::Play() {
    // Comes before the clip check, so Play with no clip still ends the earlier sound.
    Stop();
    auto* c = clip.Get();
    auto* mixer = c ? MixerOrNull() : nullptr;
    if (!mixer) return;
    voice_ = mixer->Play(c->Data(), EffectiveVolume(), loop);
}

void AudioSource::Stop() {
    if (voice_ == 0) return;
    if (auto* mixer = ExistingMixer()) mixer->Stop(voice_);
    voice_ = 0;
}

bool AudioSource::IsPlaying() const {
    auto* mixer = voice_ != 0 ? ExistingMixer() : nullptr;
    return mixer && mixer->IsPlaying(voice_);
}

double AudioSource::Time() const {
    auto* mixer = voice_ != 0 ? ExistingMixer() : nullptr;
    return mixer ? mixer->Time(voice_) : 0.0;
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) return;
    // The id is dropped, so Stop and SetVolume do not reach this sound; the mixer clamps the
    // scaled volume to 0 to 1.
    if (auto* mixer = MixerOrNull()) mixer->Play(oneShot->Data(), EffectiveVolume() * volumeScale, false);
}

}  // namespace engine
