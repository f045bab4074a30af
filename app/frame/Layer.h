#pragma once

namespace mirova {

// Render layers of the app.
class Layer {
public:
    // Loaded characters and their props are drawn on this layer.
    static constexpr int LAYER_VRM_DISPLAY = 10;
};

}  // namespace mirova
