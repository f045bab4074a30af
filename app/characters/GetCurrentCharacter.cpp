/*
 * On entry, publishes the displayed character, or null when there are no character assets, and
 * leaves the state at once.
 */
#include "app/characters/GetCurrentCharacter.h"

#include "app/assets/CharacterAssets.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/core/Log.h"

namespace mirova {

void GetCurrentCharacter::OnStateBegin() {
    const auto& assets = CommonDataProvider::Instance().DisplayCharacterAssets();
    std::shared_ptr<Character> character = assets ? assets->GetCharacter() : nullptr;
    // Filled before the transition, so the next state can read it.
    currentCharacter.Set(character);
    engine::Log::Info("current character: {}", character ? character->Name() : std::string("(none)"));
    TransitionNextState();
}

}  // namespace mirova
