#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Fills the settings panel from the stored preferences: the sound-and-voice slider and the two
// occlusion toggles.
class PrepareSettingCanvas : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
