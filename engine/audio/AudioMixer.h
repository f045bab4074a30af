#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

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

    // Writes `frames` stereo frames (2 * frames floats) and moves every voice on by them.
    void Mix(float* out, std::size_t frames);

private:
    struct Voice {
        std::shared_ptr<const WavData> clip;
        double position = 0;  // in frames of the clip
        float volume = 1;
        bool loop = false;
    };

    int outputRate_;
    mutable std::mutex mutex_;
    std::map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
    float master_ = 1;
};

}  // namespace engine
