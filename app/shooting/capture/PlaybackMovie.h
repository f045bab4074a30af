#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Plays the recorded movie again in the full-screen player; next.
class PlaybackMovie : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
