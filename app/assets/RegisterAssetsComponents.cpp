/*
 * Makes this module's classes known to the engine by name, so that scene and graph files can refer
 * to them. Components, graph states and graph variable types go to three separate registries, and
 * the last call adds the "texture" entry type for bundles. It has to run before a scene, graph or
 * bundle that relies on these names is loaded.
 */
#include "app/assets/RegisterAssetsComponents.h"

#include "app/assets/AssetLoader.h"
#include "app/assets/BackGroundDisplay.h"
#include "app/assets/BackGroundLoader.h"
#include "app/assets/Catalog.h"
#include "app/assets/ChangeBackGround.h"
#include "app/assets/EncrypterCoreQueue.h"
#include "app/assets/GeneratePlayerObtainedCharacterAsset.h"
#include "app/assets/LoadBackGroundAssetPackageFile.h"
#include "app/assets/LoadThumbnailAssetPackageFile.h"
#include "app/assets/LoadThumbnailToMemory.h"
#include "app/assets/PrepareBackground.h"
#include "app/assets/RegisterTextureAsset.h"
#include "app/assets/SaveDisplayBackgroundToPrefs.h"
#include "app/assets/SendDownloadFile.h"
#include "app/assets/TextureLoader.h"
#include "app/assets/ThumbnailLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/fsm/VariableTypes.h"

namespace mirova {

void RegisterAssetsComponents() {
    // The string is the name that files use, and nothing ties it to the class name: renaming the
    // class leaves files working, while changing the string breaks those that use it.
    engine::ComponentRegistry::Register<AssetLoader>("AssetLoader");
    engine::ComponentRegistry::Register<SendDownloadFile>("SendDownloadFile");
    engine::ComponentRegistry::Register<EncrypterCoreQueue>("EncrypterCoreQueue");
    engine::ComponentRegistry::Register<TextureLoader>("TextureLoader");
    engine::ComponentRegistry::Register<ThumbnailLoader>("ThumbnailLoader");
    engine::ComponentRegistry::Register<BackGroundLoader>("BackGroundLoader");
    engine::ComponentRegistry::Register<BackGroundDisplay>("BackGroundDisplay");
    engine::ComponentRegistry::Register<Catalog>("Catalog");

    // States go to their own registry; a new state class needs a line here before a graph can name
    // it.
    engine::StateRegistry::Register<PrepareBackground>("PrepareBackground");
    engine::StateRegistry::Register<SaveDisplayBackgroundToPrefs>("SaveDisplayBackgroundToPrefs");
    engine::StateRegistry::Register<ChangeBackGround>("ChangeBackGround");
    engine::StateRegistry::Register<GeneratePlayerObtainedCharacterAsset>(
        "GeneratePlayerObtainedCharacterAsset");
    engine::StateRegistry::Register<LoadBackGroundAssetPackageFile>("LoadBackGroundAssetPackageFile");
    engine::StateRegistry::Register<LoadThumbnailAssetPackageFile>("LoadThumbnailAssetPackageFile");
    engine::StateRegistry::Register<LoadThumbnailToMemory>("LoadThumbnailToMemory");

    // What the background states take from their graphs.
    engine::VariableTypes::Register<AssetPtr>("Asset");
    // Graph variables of this type start as the empty entry its default constructor makes.
    engine::VariableTypes::Register<PlayerObtainedCharacterAssetForListView>(
        "PlayerObtainedCharacterAssetForListView");

    // Backgrounds and thumbnails are pictures inside their bundles.
    RegisterTextureAsset();
}

}  // namespace mirova
