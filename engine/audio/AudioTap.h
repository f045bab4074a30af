#pragma once

#include "engine/audio/AudioMixer.h"

namespace engine {

// A tap on a mixer's output that removes itself when it goes away, so a
// recorder that is destroyed is never called again. Move-only. The mixer
// must outlive the tap (the Application's AudioSystem outlives the scene
// objects that record).
class AudioTap {
public:
    AudioTap() = default;
    AudioTap(AudioMixer& mixer, AudioMixer::TapFunction tap);
    ~AudioTap();
    AudioTap(AudioTap&& other) noexcept;
    AudioTap& operator=(AudioTap&& other) noexcept;
    AudioTap(const AudioTap&) = delete;
    AudioTap& operator=(const AudioTap&) = delete;

    // Stops listening; once it returns the tap is not called again.
    void Remove();
    bool IsActive() const { return mixer_ != nullptr; }

private:
    AudioMixer* mixer_ = nullptr;
    AudioMixer::TapId id_ = 0;
};

}  // namespace engine
