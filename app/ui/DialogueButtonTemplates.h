#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace mirova::detail {

// Instantiates a button template under `parent` and returns its button
// component of type T, or nullptr (with an error) when the template is
// missing or carries no such component.
template <class T>
T* InstantiateButton(const char* path, engine::Transform* parent) {
    auto* tmpl = engine::Resources::Load<engine::Template>(path);
    if (!tmpl) {
        engine::Log::Error("dialogue button template \"{}\" is missing", path);
        return nullptr;
    }
    auto* go = engine::Instantiate(*tmpl, parent);
    auto* button = go ? go->GetComponent<T>() : nullptr;
    if (!button) {
        engine::Log::Error("dialogue button template \"{}\" has no button component", path);
        if (go) engine::Destroy(go);
    }
    return button;
}

}  // namespace mirova::detail
