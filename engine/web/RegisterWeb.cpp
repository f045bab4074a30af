/*
 * Makes WebView known to the component registry under the name "WebView".
 */
#include "engine/web/RegisterWeb.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/web/WebView.h"

namespace engine::web {

void RegisterWebComponents() {
    ComponentRegistry::Register<WebView>("WebView");
}

}  // namespace engine::web
