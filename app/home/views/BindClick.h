#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/rx/Unit.h"
#include "engine/ui/Button.h"

namespace mirova {

// Routes a control's clicks to a panel's push operation while the panel lives.
template <class TOwner>
void BindClick(const engine::Ref<engine::Button>& control, TOwner* owner, void (TOwner::*push)()) {
    auto* button = control.Get();
    if (!button) return;
    engine::Ref<TOwner> self(owner);
    button->OnClick()
        .Subscribe([self, push](const engine::Unit&) {
            if (auto* o = self.Get()) (o->*push)();
        })
        .AddTo(owner);
}

}  // namespace mirova
