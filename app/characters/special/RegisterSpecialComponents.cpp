/*
 * Makes the performance components known to the engine's component registry under fixed string
 * names.
 */
#include "app/characters/special/RegisterSpecialComponents.h"

#include "app/characters/special/SpecialAudioTrackTarget.h"
#include "app/characters/special/SpecialMarkerReceiver.h"
#include "app/characters/special/SpecialPlayer.h"
#include "engine/core/ComponentRegistry.h"

namespace mirova {

// Each string must stay equal to the name used to look the component up, so renaming a class alone
// must not change it.
void RegisterSpecialComponents() {
    engine::ComponentRegistry::Register<SpecialPlayer>("SpecialPlayer");
    engine::ComponentRegistry::Register<SpecialMarkerReceiver>("SpecialMarkerReceiver");
    engine::ComponentRegistry::Register<SpecialAudioTrackTarget>("SpecialAudioTrackTarget");
}

}  // namespace mirova
