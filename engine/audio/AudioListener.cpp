/*
 * Forwards the overall volume to the application's mixer. Reading never creates the audio system
 * and gives 1 without one; setting goes through AudioSystem::Current.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"

namespace engine {

float AudioListener::GetVolume() {
    auto* app = Application::CurrentOrNull();
    auto* system = app ? app->FindService<AudioSystem>() : nullptr;
    return system ? system->Mixer().MasterVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    AudioSystem::Current().Mixer().SetMasterVolume(volume);
}

}  // namespace engine
