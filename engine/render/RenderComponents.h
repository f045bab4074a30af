#pragma once

namespace engine {

// Registers the renderer's components (Camera, Light, MeshFilter,
// MeshRenderer, SkinnedMeshRenderer) for scene and template files.
void RegisterRenderComponents();

}  // namespace engine
