/*
 * Plays performance audio clips on one AudioSource. Starting a clip loads it, cuts and scales a
 * copy when needed, and sets it on the source; stopping or destroying the component halts the clip
 * and releases the copy. `playing` marks what was started here, and `copy` is set only for a clip
 * built here, so loaded assets are never destroyed.
 */
#include "app/characters/special/SpecialAudioTrackTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace mirova {

namespace {

// Turns a refused path into null, so a bad path in the data doesn't throw out of playback.
engine::AudioClip* LoadClip(const std::string& path) {
    try {
        return engine::Resources::Load<engine::AudioClip>(path);
    } catch (const engine::ResourcePathError& e) {
        engine::Log::Warning("performance audio \"{}\" is refused: {}", path, e.what());
        return nullptr;
    }
}

}  // namespace

void SpecialAudioTrackTarget::PlayTimelineClip(const std::string& clip, double offset, float volume) {
    engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    engine::AudioClip* loaded = LoadClip(clip);
    if (!loaded) {
        engine::Log::Warning("performance audio \"{}\" is missing", clip);
        return;
    }
    // Comes after the load check, so a missing clip leaves the current one playing.
    ReleaseCopy();
    engine::AudioClip* play = loaded;
    const auto& data = *loaded->Data();
    const double skip = std::isfinite(offset) ? std::max(0.0, offset) : 0.0;
    // Capped at the clip's length: 1.5 s at 48000 Hz is frame 72000, while an offset past the end
    // leaves an empty copy.
    const std::size_t firstFrame =
        std::min(data.Frames(), static_cast<std::size_t>(skip * static_cast<double>(data.sampleRate)));
    const float scale = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    // The source plays a clip from its start at the source's volume: a clip
    // joined late, or quieter than full, is played from a copy made to measure.
    if (firstFrame > 0 || scale < 1.0f) {
        engine::WavData part;
        part.sampleRate = data.sampleRate;
        part.channels = data.channels;
        // Samples are interleaved, so frame 72000 in stereo starts at sample 144000.
        const auto from = data.samples.begin() + static_cast<std::ptrdiff_t>(firstFrame * data.channels);
        part.samples.assign(from, data.samples.end());
        if (scale < 1.0f)
            for (float& s : part.samples) s *= scale;
        auto made = std::make_unique<engine::AudioClip>(std::move(part));
        made->SetName(loaded->Name());
        play = static_cast<engine::AudioClip*>(engine::World::Current().AdoptAsset(std::move(made)));
        copy = play;
    }
    playing = play;
    source->loop = false;
    source->clip = play;
    source->Play();
}

void SpecialAudioTrackTarget::StopTimelineClip() {
    engine::AudioSource* source = audioSource.Get();
    // Stops the source only if it still holds our clip, not one set since by other code.
    if (source && playing && source->clip.Get() == playing.Get()) source->Stop();
    playing.Reset();
    ReleaseCopy();
}

void SpecialAudioTrackTarget::OnDestroy() {
    StopTimelineClip();
}

void SpecialAudioTrackTarget::ReleaseCopy() {
    if (engine::AudioClip* c = copy.Get()) {
        engine::AudioSource* source = audioSource.Get();
        // Detach the clip before destroying it, so the source isn't left playing a destroyed
        // asset.
        if (source && source->clip.Get() == c) {
            source->Stop();
            source->clip.Reset();
        }
        engine::Destroy(c);
    }
    copy.Reset();
}

}  // namespace mirova
