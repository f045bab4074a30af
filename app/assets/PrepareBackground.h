#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Makes the background of the display-background preference (looked up among
// the displayed character's assets) the current one and shows it on the lower
// canvas; moves on once it is shown. A stored id that none of the assets has
// falls back to the character's first background.
class PrepareBackground : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
    void ResultAction();
};

}  // namespace mirova
