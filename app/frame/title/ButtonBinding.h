#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace mirova {

// Binds a layout's button to a view's push operation for as long as the view's object lives.
// A missing button (a layout without it) binds nothing.
inline void BindButton(const engine::Ref<engine::Button>& button, engine::Object* owner,
                       std::function<void()> push) {
    if (auto* b = button.Get()) b->OnClick().Subscribe([push](const engine::Unit&) { push(); }).AddTo(owner);
}

}  // namespace mirova
