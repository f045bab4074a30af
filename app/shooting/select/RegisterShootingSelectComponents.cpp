/*
 * Ties the select menu's component and state classes to the names by which scene and graph data
 * refer to them. Components and states go to separate registries, so a new class has to be added
 * to the one that matches its base.
 */
#include "app/shooting/select/RegisterShootingSelectComponents.h"

#include "app/shooting/select/CharacterContentManager.h"
#include "app/shooting/select/CharacterSelectMenuPanel.h"
#include "app/shooting/select/CostumeContent.h"
#include "app/shooting/select/PrepareSelectCharacterMenu.h"
#include "app/shooting/select/PrepareSelectedCharacterClothList.h"
#include "app/shooting/select/SelectCharacterEventListener.h"
#include "app/shooting/select/SelectCostumeEventListener.h"
#include "app/shooting/select/SelectingItem.h"
#include "app/shooting/select/ShowSelectCharacterMenu.h"
#include "app/shooting/select/ShowSelectCostumeMenu.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/fsm/StateRegistry.h"

namespace mirova {

// Has to run before anything that names these types is loaded; the list item tests call it before
// they create their first object.
void RegisterShootingSelectComponents() {
    engine::ComponentRegistry::Register<CharacterSelectMenuPanel>("CharacterSelectMenuPanel");
    engine::ComponentRegistry::Register<SelectingItem>("SelectingItem");
    engine::ComponentRegistry::Register<CharacterContentManager>("CharacterContentManager");
    engine::ComponentRegistry::Register<CostumeContent>("CostumeContent");
    // The string is the lookup key, not the class name itself. If a class is renamed, keep its
    // string or change the data that uses it along with it.
    engine::StateRegistry::Register<PrepareSelectCharacterMenu>("PrepareSelectCharacterMenu");
    engine::StateRegistry::Register<PrepareSelectedCharacterClothList>("PrepareSelectedCharacterClothList");
    engine::StateRegistry::Register<ShowSelectCharacterMenu>("ShowSelectCharacterMenu");
    engine::StateRegistry::Register<ShowSelectCostumeMenu>("ShowSelectCostumeMenu");
    engine::StateRegistry::Register<SelectCharacterEventListener>("SelectCharacterEventListener");
    engine::StateRegistry::Register<SelectCostumeEventListener>("SelectCostumeEventListener");
}

}  // namespace mirova
