#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"
#include "engine/rx/Subject.h"

namespace mirova {

// Follows `link` on every push of `stream` while `state` is running. The subscription lives as
// long as the state's object; pushes that arrive while another state is current do nothing.
template <class S>
void FollowOnPush(const engine::Subject<bool>& stream, S& state, engine::StateLink S::*link) {
    engine::Ref<S> self(&state);
    stream
        .Subscribe([self, link](bool) {
            if (auto* s = self.Get(); s && s->IsRunning()) s->Transition(s->*link);
        })
        .AddTo(state.GetGameObject());
}

}  // namespace mirova
