#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {

// The sound output of an Application: an SDL audio device fed by the mixer from the device's
// thread, or, when no device answers (no sound server, SDL_AUDIODRIVER naming a driver that
// cannot start), a silent device that moves the voices on with the frame time, so sounds still
// start and end on time without being heard. A per-application service, made on first use.
class AudioSystem {
public:
    static constexpr int kOutputRate = 48000;

    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The running Application's audio.
    static AudioSystem& Current();

    AudioMixer& Mixer() { return mixer_; }
    bool IsSilent() const { return device_ == 0; }
    // The SDL driver in use ("pulseaudio", "dummy", ...), or "silent".
    const std::string& DriverName() const { return driver_; }

private:
    void AdvanceSilently();

    AudioMixer mixer_;
    std::uint32_t device_ = 0;
    std::string driver_ = "silent";
    int hook_ = 0;
    double pending_ = 0;  // frames owed to the silent device
    std::vector<float> scratch_;
};

}  // namespace engine
