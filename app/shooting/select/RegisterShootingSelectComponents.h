#pragma once

namespace mirova {

// The select menu's panel, labels and states, for the scene and graph files.
void RegisterShootingSelectComponents();

}  // namespace mirova
