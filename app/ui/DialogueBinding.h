#pragma once

#include <functional>

#include "app/ui/DialogButtonBase.h"

namespace engine {
class GameObject;
}

namespace mirova::detail {

// Runs `action` on every push of `button` until `owner` is destroyed (until
// the button is, without an owner).
void BindAction(DialogButtonBase* button, std::function<void()> action, engine::GameObject* owner);

}  // namespace mirova::detail
