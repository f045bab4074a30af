/*
 * Opens an SDL device whose callback pulls blocks from the mixer, or, failing that, hooks into the
 * frame loop and mixes into a scratch buffer nobody hears. Either way the mixer is what moves
 * voices on and calls taps, so both behave alike.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
void Feed(void* user, Uint8* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(user);
    // SDL counts bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
    mixer->Mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / (2 * sizeof(float)));
}
}  // namespace

AudioSystem::AudioSystem() : mixer_(kOutputRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{};
        want.freq = kOutputRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = Feed;
        want.userdata = &mixer_;
        SDL_AudioSpec have{};
        // With 0 for the allowed changes SDL converts to the requested format itself, so Feed can
        // rely on stereo floats at kOutputRate.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ != 0) {
            const char* name = SDL_GetCurrentAudioDriver();
            driver_ = name ? name : "sdl";
            // SDL opens devices paused; the callback runs only from here on.
            SDL_PauseAudioDevice(device_, 0);
        } else {
            Log::Warning("audio: no device answers ({}); sound is silent", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    } else {
        Log::Warning("audio: SDL audio cannot start ({}); sound is silent", SDL_GetError());
    }
    if (device_ == 0) {
        // Voices move on with the frames, as they would on a device.
        if (auto* app = Application::CurrentOrNull())
            hook_ = app->AddHook(Phase::LateUpdate, 900, [this] { AdvanceSilently(); });
    }
}

AudioSystem::~AudioSystem() {
    if (device_ != 0) {
        // Closing ends the callbacks before mixer_, which they use, is destroyed.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (hook_ != 0)
        if (auto* app = Application::CurrentOrNull()) app->RemoveHook(hook_);
}

AudioSystem& AudioSystem::Current() {
    return Application::Current().GetService<AudioSystem>();
}

void AudioSystem::AdvanceSilently() {
    pending_ += Time::UnscaledDeltaTime() * kOutputRate;
    const double whole = std::floor(pending_);
    if (whole < 1) return;
    // The fraction is carried over so no time is lost: 484.8 frames mix 484 and keep 0.8, and
    // another 484.8 then mix 485.
    pending_ -= whole;
    const auto frames = static_cast<std::size_t>(whole);
    scratch_.resize(frames * 2);
    mixer_.Mix(scratch_.data(), frames);
}

}  // namespace engine
