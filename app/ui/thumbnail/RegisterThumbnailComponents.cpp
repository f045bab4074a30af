/*
 * Ties the string "ThumbnailContainer" to its class in the engine's component registry, in one
 * call.
 */
#include "app/ui/thumbnail/RegisterThumbnailComponents.h"

#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/core/ComponentRegistry.h"

namespace mirova {

void RegisterThumbnailComponents() {
    engine::ComponentRegistry::Register<ThumbnailContainer>("ThumbnailContainer");
}

}  // namespace mirova
