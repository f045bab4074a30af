#pragma once

namespace engine::web {

// Registers the web view component by its class name ("WebView").
void RegisterWebComponents();

}  // namespace engine::web
