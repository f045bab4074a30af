#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// The start-up graph's answer to "error": shows the oldest queued message
// (or the default one) in the general dialogue; its button moves the graph
// along `nextState`, retried each frame like TransitionNextState().
class ShowErrorPopup : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
    void ButtonPushAction();
};

}  // namespace mirova
