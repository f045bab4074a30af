/*
 * Registers the engine's web components and then the help components, each under a fixed string.
 */
#include "app/ui/help/RegisterHelpComponents.h"

#include "app/ui/help/HyperLinkText.h"
#include "app/ui/help/InAppWebBrowser.h"
#include "app/ui/help/OpenWebViewOnce.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/web/RegisterWeb.h"

namespace mirova {

void RegisterHelpComponents() {
    engine::web::RegisterWebComponents();
    // The names are literals, so renaming a class does not change the name it is registered under.
    engine::ComponentRegistry::Register<OpenWebViewOnce>("OpenWebViewOnce");
    engine::ComponentRegistry::Register<InAppWebBrowser>("InAppWebBrowser");
    engine::ComponentRegistry::Register<HyperLinkText>("HyperLinkText");
}

}  // namespace mirova
