/*
 * Registers EventBannerUI with the engine's component registry under the name "EventBannerUI".
 */
#include "app/home/banner/RegisterHomeBannerComponents.h"

#include "app/home/banner/EventBannerUI.h"
#include "engine/core/ComponentRegistry.h"

namespace mirova {

void RegisterHomeBannerComponents() {
    engine::ComponentRegistry::Register<EventBannerUI>("EventBannerUI");
}

}  // namespace mirova
