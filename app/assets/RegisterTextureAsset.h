#pragma once

namespace mirova {

// Registers the bundle entry type "texture": PNG or JPEG bytes that load as an
// engine::Texture (backgrounds, thumbnails). Safe to call again.
void RegisterTextureAsset();

}  // namespace mirova
