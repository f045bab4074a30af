/*
 * Keeps the playing voices in a map by id and turns them into stereo blocks. Mix first sums and
 * advances the voices under one lock, then passes the finished block to the taps under another, so
 * the two locks are never held together. A voice that runs out is erased while mixing, and its id
 * then simply finds nothing in the other calls.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float Clamp01(float v) {
    // Infinity becomes 0 rather than 1, and NaN is caught here because std::clamp would let it
    // through into the sum.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

AudioMixer::AudioMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 48000) {}

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const WavData> clip, float volume, bool loop) {
    std::lock_guard lock(mutex_);
    const VoiceId id = nextId_++;
    // A clip without frames or rate gets an id but no voice, so IsPlaying is false at once. This
    // also keeps zero out of the divisor in Time and the fmod in MixVoices.
    if (clip && clip->Frames() > 0 && clip->sampleRate > 0)
        voices_[id] = Voice{std::move(clip), 0, Clamp01(volume), loop};
    return id;
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    voices_.erase(id);
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return voices_.count(id) != 0;
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(id); it != voices_.end()) it->second.volume = Clamp01(volume);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(id); it != voices_.end()) it->second.loop = loop;
}

double AudioMixer::Time(VoiceId id) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(id);
    return it == voices_.end() ? 0.0 : it->second.position / it->second.clip->sampleRate;
}

std::size_t AudioMixer::PlayingCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = Clamp01(volume);
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void AudioMixer::Mix(float* out, std::size_t frames) {
    MixVoices(out, frames);
    // Held during the calls, which is what makes RemoveTap wait for a block under way; a tap that
    // called RemoveTap itself would deadlock.
    std::lock_guard lock(tapMutex_);
    for (auto& [id, tap] : taps_) {
        tap.function(std::span<const float>(out, frames * 2), tap.frames);
        tap.frames += frames;
    }
}

AudioMixer::TapId AudioMixer::AddTap(TapFunction tap) {
    std::lock_guard lock(tapMutex_);
    const TapId id = nextTapId_++;
    // An empty function is not stored, since calling it in Mix would throw.
    if (tap) taps_[id] = Tap{std::move(tap), 0};
    return id;
}

void AudioMixer::RemoveTap(TapId id) {
    std::lock_guard lock(tapMutex_);
    taps_.erase(id);
}

std::size_t AudioMixer::TapCount() const {
    std::lock_guard lock(tapMutex_);
    return taps_.size();
}

void AudioMixer::MixVoices(float* out, std::size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const WavData& clip = *v.clip;
        const std::size_t length = clip.Frames();
        // Clip frames per output frame: a 24000 Hz clip at 48000 Hz moves 0.5 each time, so
        // position 1.5 blends frames 1 and 2 equally.
        const double step = static_cast<double>(clip.sampleRate) / outputRate_;
        const float gain = v.volume * master_;
        bool ended = false;
        for (std::size_t f = 0; f < frames; ++f) {
            if (v.position >= static_cast<double>(length)) {
                if (!v.loop) {
                    ended = true;
                    break;
                }
                // Keeps the overshoot so the loop stays in time: position 100.5 in a 100-frame
                // clip becomes 0.5.
                v.position = std::fmod(v.position, static_cast<double>(length));
            }
            const auto i0 = static_cast<std::size_t>(v.position);
            // The last frame blends towards frame 0 when looping, and otherwise towards itself.
            const std::size_t i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : i0);
            const float t = static_cast<float>(v.position - static_cast<double>(i0));
            for (int c = 0; c < 2; ++c) {
                const int src = clip.channels == 1 ? 0 : c;
                const float a = clip.samples[i0 * clip.channels + src];
                const float b = clip.samples[i1 * clip.channels + src];
                out[f * 2 + c] += (a + (b - a) * t) * gain;
            }
            v.position += step;
        }
        // Ends a voice that used up its clip exactly with this block, instead of leaving it listed
        // until the next one.
        if (!ended && !v.loop && v.position >= static_cast<double>(length)) ended = true;
        it = ended ? voices_.erase(it) : std::next(it);
    }
    for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
