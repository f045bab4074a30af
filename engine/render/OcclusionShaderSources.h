#pragma once

namespace engine::render::shader_sources {

// The AR picture's shaders (GLSL 3.30 core bodies, as in ShaderSources.h).
// Composites run through Graphics::Blit inside a camera effect: "_MainTex"
// is the rendered scene, "_CameraDepthTexture" its depth and u_CameraClip
// (near, far, orthographic) the drawing camera's clip planes.
extern const char* const kPeopleOcclusionFragment;
extern const char* const kPeopleOcclusionNormalFragment;
// Mesh shaders of the detected planes.
extern const char* const kPlaneOcclusionFragment;
extern const char* const kPlaneNothingFragment;

}  // namespace engine::render::shader_sources
