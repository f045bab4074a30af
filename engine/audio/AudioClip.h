#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/WavFile.h"
#include "engine/core/Object.h"

namespace engine {

// Decoded sound: float samples, one or two channels. The samples are shared with the voices
// that play them, so a clip destroyed while it plays does not pull the data from under the mixer.
class AudioClip : public Object {
public:
    explicit AudioClip(WavData data) : data_(std::make_shared<const WavData>(std::move(data))) {}

    // Decodes a WAVE file (throws WavError).
    static std::unique_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes, std::string name = {});

    int Frequency() const { return data_->sampleRate; }
    int Channels() const { return data_->channels; }
    std::size_t Samples() const { return data_->Frames(); }  // frames, as the engine counts them
    double Length() const {
        return data_->sampleRate ? static_cast<double>(Samples()) / data_->sampleRate : 0.0;
    }
    const std::shared_ptr<const WavData>& Data() const { return data_; }

private:
    std::shared_ptr<const WavData> data_;
};

}  // namespace engine
