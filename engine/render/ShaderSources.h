#pragma once

namespace engine::render::shader_sources {

// GLSL 3.30 core; the renderer prepends "#version" and the keyword defines.
extern const char* const kMeshVertex;
extern const char* const kUnlitFragment;
extern const char* const kToonFragment;
extern const char* const kOutlineFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::render::shader_sources
