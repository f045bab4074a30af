/*
 * Ties a mixer tap to an object's lifetime. A null mixer_ marks a tap that owns nothing, which is
 * how moved-from and removed taps end up, so Remove can be repeated harmlessly.
 */
#include "engine/audio/AudioTap.h"

#include <utility>

namespace engine {

AudioTap::AudioTap(AudioMixer& mixer, AudioMixer::TapFunction tap)
    : mixer_(&mixer), id_(mixer.AddTap(std::move(tap))) {}

AudioTap::~AudioTap() {
    Remove();
}

AudioTap::AudioTap(AudioTap&& other) noexcept
    : mixer_(std::exchange(other.mixer_, nullptr)), id_(std::exchange(other.id_, 0)) {}

AudioTap& AudioTap::operator=(AudioTap&& other) noexcept {
    if (this != &other) {
        // Lets go of the tap held so far, which would otherwise stay registered with no owner.
        Remove();
        mixer_ = std::exchange(other.mixer_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void AudioTap::Remove() {
    if (mixer_) mixer_->RemoveTap(id_);
    mixer_ = nullptr;
    id_ = 0;
}

}  // namespace engine
