#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Applies the user's plane-occlusion setting when the AR scene starts: the
// planes' shared material draws with the occluding shader (depth only, so
// nearer planes hide the character) or with the one that draws nothing.
class PreparePlaneOcclusion : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
