#pragma once

namespace mirova {

// Registers the asset-delivery components and states for scene and graph files,
// the graph variable types of the background states, and the "texture" bundle
// entry type.
void RegisterAssetsComponents();

}  // namespace mirova
