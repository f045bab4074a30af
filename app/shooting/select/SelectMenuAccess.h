#pragma once

#include "app/frame/CommonDataProvider.h"
#include "app/shooting/select/CharacterSelectMenuPanel.h"

namespace mirova {

// The select menu panel of the running shooting scene, through the hub's canvas slot.
inline CharacterSelectMenuPanel* CurrentSelectMenuPanel() {
    return CharacterSelectMenuPanel::Of(CommonDataProvider::Instance().CurrentCameraCanvas.Get());
}

}  // namespace mirova
