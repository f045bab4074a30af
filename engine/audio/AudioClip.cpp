/*
 * Builds a named clip from WAVE bytes; a WavError from the decoder passes through to the caller.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

std::unique_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name) {
    auto clip = std::make_unique<AudioClip>(WavFile::Decode(bytes));
    clip->SetName(std::move(name));
    return clip;
}

}  // namespace engine
