/*
 * Reads the touch list of the running Application's InputSystem, looked up again on each call, and
 * hands out copies, so a result stays unchanged when the next frame rebuilds that list.
 */
#include "engine/input/Input.h"

#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {
// Points into the service's own vector, whose contents are replaced by the next Update, so callers
// copy from it at once.
const std::vector<Touch>* CurrentTouches() {
    auto* app = Application::CurrentOrNull();
    if (!app) return nullptr;
    return &app->GetService<InputSystem>().Touches();
}
}  // namespace

int Input::TouchCount() {
    auto* t = CurrentTouches();
    return t ? static_cast<int>(t->size()) : 0;
}

Touch Input::GetTouch(int index) {
    auto* t = CurrentTouches();
    if (!t || index < 0 || index >= static_cast<int>(t->size()))
        throw std::out_of_range("touch index " + std::to_string(index) + " out of range");
    return (*t)[static_cast<size_t>(index)];
}

std::vector<Touch> Input::Touches() {
    auto* t = CurrentTouches();
    return t ? *t : std::vector<Touch>{};
}

}  // namespace engine
