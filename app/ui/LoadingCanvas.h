#pragma once

#include "engine/core/Component.h"

namespace mirova {

// A loading overlay. Callers start it before showing and stop it after
// hiding; both hooks are empty, the overlay's look needs no driving.
class LoadingCanvas : public engine::Component {
public:
    void StartAnimation() {}
    void StopAnimation() {}
};

}  // namespace mirova
