#pragma once

namespace mirova {

// Registers SpecialPlayer, SpecialMarkerReceiver and SpecialAudioTrackTarget by class name.
void RegisterSpecialComponents();

}  // namespace mirova
