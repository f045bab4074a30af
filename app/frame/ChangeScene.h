#pragma once

#include <string>

#include "engine/core/Component.h"

namespace mirova {

// Loads a scene in place of the current ones; bound to controls in scene layouts.
class ChangeScene : public engine::Component {
public:
    void GoScene(const std::string& sceneName);
};

}  // namespace mirova
