#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

class HomeViewVolume;

// Fills the settings panel from the stored preferences: the sound-and-voice slider and the two
// occlusion toggles.
class PrepareSettingCanvas : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
    // The step itself, shared with the home start-up's panel preparation.
    static void PrepareVolumePanel(HomeViewVolume& volume);
};

}  // namespace mirova
