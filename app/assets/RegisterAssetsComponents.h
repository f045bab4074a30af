#pragma once

namespace mirova {

// Registers the asset-delivery components for scene and template files.
void RegisterAssetsComponents();

}  // namespace mirova
