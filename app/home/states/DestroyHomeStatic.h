#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Clears the home scene's own data before another scene is loaded, so the next visit starts
// on the default menu.
class DestroyHomeStatic : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
