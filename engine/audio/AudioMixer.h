#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>

#include "engine/audio/WavFile.h"

namespace engine {

// Sums the playing voices into interleaved stereo float frames at the output rate. Voices are
// resampled linearly; a mono voice goes to both channels. The result is clamped to [-1, 1].
// Thread-safe: the audio device's thread mixes while the main thread starts and stops voices.
class AudioMixer {
public:
    using VoiceId = std::uint64_t;

    explicit AudioMixer(int outputRate = 48000);

    int OutputRate() const { return outputRate_; }

    // Starts a voice at the clip's beginning; returns its id (never 0).
    VoiceId Play(std::shared_ptr<const WavData> clip, float volume, bool loop);
    void Stop(VoiceId id);
    void StopAll();
    // Whether the voice is still sounding (a voice that is not looping ends with its clip).
    bool IsPlaying(VoiceId id) const;
    void SetVolume(VoiceId id, float volume);
    void SetLoop(VoiceId id, bool loop);
    // Seconds into its clip, or 0 for a voice that has ended.
    double Time(VoiceId id) const;
    std::size_t PlayingCount() const;

    // Over every voice; AudioListener's volume.
    void SetMasterVolume(float volume);
    float MasterVolume() const;

    // Writes `frames` stereo frames (2 * frames floats) and moves every voice on by them, then
    // hands the block to every tap.
    void Mix(float* out, std::size_t frames);

    // A listener to the mixed output (a recorder, a meter): called with each mixed block,
    // interleaved stereo at OutputRate() after the master volume and clamping, and with the
    // number of frames this tap was given before the block (so frameOffset / OutputRate() is the
    // block's time since the tap was added). Called on the thread that mixes (the audio device's,
    // or the main thread for the silent device); it must be quick and must not add or remove taps.
    using TapFunction = std::function<void(std::span<const float> stereo, std::uint64_t frameOffset)>;
    using TapId = std::uint64_t;
    // Returns the tap's id (never 0). The tap hears the blocks mixed from now on.
    TapId AddTap(TapFunction tap);
    // Once this returns the tap is not called again (a call under way is waited for).
    void RemoveTap(TapId id);
    std::size_t TapCount() const;

private:
    void MixVoices(float* out, std::size_t frames);

    struct Voice {
        std::shared_ptr<const WavData> clip;
        double position = 0;  // in frames of the clip
        float volume = 1;
        bool loop = false;
    };

    struct Tap {
        TapFunction function;
        std::uint64_t frames = 0;  // handed to it so far
    };

    int outputRate_;
    mutable std::mutex mutex_;
    // Separate from the voices' lock: taps run after the voices are released, so a slow tap
    // never holds up Play or Stop on the main thread.
    mutable std::mutex tapMutex_;
    std::map<TapId, Tap> taps_;
    TapId nextTapId_ = 1;
    std::map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
    float master_ = 1;
};

}  // namespace engine
