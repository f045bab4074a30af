#pragma once

namespace engine {

// Registers the resource loaders of engine/anim: generic animation clips,
// animator controllers and timelines (all JSON). engine/vrm's registration
// extends the clip loader to VRM Animation files.
void RegisterAnimResourceLoaders();

}  // namespace engine
