#pragma once

#include "engine/core/Component.h"

namespace mirova {

// The character and costume select menu of the shooting screens. Its lists and states come with the select
// menus; the canvas only hands it out.
class CameraViewCharacterSelectMenu : public engine::Component {};

}  // namespace mirova
