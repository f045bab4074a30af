#pragma once

namespace mirova {

// Registers the event banner strip's component by its class name.
void RegisterHomeBannerComponents();

}  // namespace mirova
