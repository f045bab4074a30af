/*
 * Fills the engine's registries with the character code's components, states, variable type and
 * asset loaders, and installs one lookup hook. The registered items are found later by the strings
 * given here, so this has to run before anything is created or loaded by those names. The engine's
 * own animation and VRM registrations come first, in the same call.
 */
#include "app/characters/RegisterCharactersComponents.h"

#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/characters/CharacterObject.h"
#include "app/characters/CharacterShadowController.h"
#include "app/characters/CharacterVrm.h"
#include "app/characters/CharacterVrmDisplayBase.h"
#include "app/characters/EyeBlinker.h"
#include "app/characters/FacePlayer.h"
#include "app/characters/GetCurrentCharacter.h"
#include "app/characters/LookAtEye.h"
#include "app/characters/MotionController.h"
#include "app/characters/MotionPlayer.h"
#include "app/characters/PlayFeedInAnimation.h"
#include "app/characters/PlayTouchAnimation.h"
#include "app/characters/PosePlayer.h"
#include "app/characters/TestVrmLoad.h"
#include "app/frame/DebugChecker.h"
#include "engine/anim/AnimComponents.h"
#include "engine/bundle/AssetTypeRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/fsm/VariableTypes.h"
#include "engine/vrm/VrmAnimationImporter.h"
#include "engine/vrm/VrmImporter.h"

namespace mirova {

void RegisterCharactersComponents() {
    engine::RegisterAnimComponents();
    engine::RegisterVrmComponents();
    engine::RegisterVrmResourceLoaders();

    engine::ComponentRegistry::Register<CharacterVrm>("CharacterVrm");
    engine::ComponentRegistry::Register<CharacterObject>("CharacterObject");
    engine::ComponentRegistry::Register<CharacterShadowController>("CharacterShadowController");
    engine::ComponentRegistry::Register<CharacterVrmDisplayBase>("CharacterVrmDisplayBase");
    engine::ComponentRegistry::Register<MotionController>("MotionController");
    engine::ComponentRegistry::Register<PosePlayer>("PosePlayer");
    engine::ComponentRegistry::Register<MotionPlayer>("MotionPlayer");
    engine::ComponentRegistry::Register<FacePlayer>("FacePlayer");
    engine::ComponentRegistry::Register<EyeBlinker>("EyeBlinker");
    engine::ComponentRegistry::Register<LookAtEye>("LookAtEye");
    // The variable type is registered for the shared pointer, not for Character itself, though
    // under the plain name.
    engine::VariableTypes::Register<std::shared_ptr<Character>>("Character");
    engine::StateRegistry::Register<GetCurrentCharacter>("GetCurrentCharacter");
    engine::StateRegistry::Register<PlayFeedInAnimation>("PlayFeedInAnimation");
    engine::StateRegistry::Register<PlayTouchAnimation>("PlayTouchAnimation");
    // Known by name only in a develop setup; otherwise this call does not register the component.
    if (DebugChecker::IsDevelop()) engine::ComponentRegistry::Register<TestVrmLoad>("TestVrmLoad");

    // Costume models and clips travel in the encrypted packages as these entry types.
    if (!engine::AssetTypeRegistry::IsRegistered("vrm")) {
        // Parses the entry's bytes into a model object that the caller owns, and gives it the
        // entry's name in a string of its own.
        engine::AssetTypeRegistry::Register("vrm", [](const engine::AssetData& d) -> std::unique_ptr<engine::Object> {
            auto model = std::make_unique<engine::VrmModelAsset>(engine::VrmParser::Parse(d.bytes));
            model->SetName(std::string(d.name));
            return model;
        });
    }
    // As with the models, a loader registered earlier under this name is kept, so a second call
    // does not register it again.
    if (!engine::AssetTypeRegistry::IsRegistered("vrma")) {
        engine::AssetTypeRegistry::Register("vrma", [](const engine::AssetData& d) -> std::unique_ptr<engine::Object> {
            auto clip = engine::VrmAnimationImporter::Parse(d.bytes);
            clip->SetName(std::string(d.name));
            return clip;
        });
    }

    // The costume a viewport shows is the one its character has loaded.
    PlayerObtainedCharacterAssetForListViews::CostumeOfViewport = [](engine::Object* viewport) -> AssetPtr {
        // Starts from a plain Object, so a null pointer or some other kind of object fails the
        // cast and yields no asset, as does a viewport without a character.
        auto* display = dynamic_cast<CharacterVrmDisplayBase*>(viewport);
        auto* character = display ? display->GetCharacterVrm() : nullptr;
        return character ? character->GetLoadedAsset() : nullptr;
    };
}

}  // namespace mirova
