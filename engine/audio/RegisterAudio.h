#pragma once

namespace engine {

// Registers AudioSource and AudioListener for scene files, and the ".wav" loader of AudioClip.
void RegisterAudioComponents();

}  // namespace engine
