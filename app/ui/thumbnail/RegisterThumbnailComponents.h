#pragma once

namespace mirova {

// Registers the thumbnail cache's component by its class name.
void RegisterThumbnailComponents();

}  // namespace mirova
