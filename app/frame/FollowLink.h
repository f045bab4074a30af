#pragma once

#include "engine/core/Object.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// A stream handler that makes `listener` follow `link` while the listener is still there; the
// value itself is ignored.
template <class L>
auto FollowLink(L* listener, engine::StateLink L::*link) {
    engine::Ref<L> self(listener);
    return [self, link](const auto&) {
        if (auto* s = self.Get()) s->Transition(s->*link);
    };
}

}  // namespace mirova
