#pragma once

#include <memory>
#include <optional>

#include "app/frame/ErrorMessageQueue.h"
#include "app/frame/ICameraCanvas.h"
#include "app/frame/ICameraUiNavigator.h"
#include "app/frame/InterfaceRef.h"
#include "app/frame/MyPlatformType.h"
#include "app/frame/NetworkTypeData.h"
#include "app/frame/PrefsDataProvider.h"
#include "app/frame/Provisioning.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"

namespace mirova {

class ApiResponseBase;
class ApplicationConfigs;
class Asset;
class AudioManager;
class CharacterAssets;
class Characters;
class CharactersVrmList;
class ICharacterVrmDisplay;
class MainCamera;
class NewsForListViewList;
class NewsList;
class PlayerObtainedCharacterAssetForListViews;
class PropManager;

// The process-wide data hub through which scenes and subsystems share state.
// Made on first use and kept until the process ends; nothing clears a slot, a
// later scene overwrites it. Slots that name scene objects are weak handles:
// they read as empty once the object is gone. Main thread only.
//
// Member names follow the hub's slots; the types are spelled out in full
// where a member hides the type of the same name.
class CommonDataProvider {
public:
    static CommonDataProvider& Instance();
    // Forgets the instance so the next Instance() makes a fresh one (tests).
    static void ResetInstanceForTests();

    mirova::NetworkTypeData& NetworkTypeData() { return networkTypeData; }
    mirova::PrefsDataProvider& PrefsDataProvider() { return prefsDataProvider; }
    mirova::MyPlatformType& MyPlatformType() { return myPlatformType; }
    // The settings asset; loaded again if the engine has let it go.
    mirova::ApplicationConfigs* ApplicationConfigs();
    const engine::Subject<mirova::Provisioning>& OnProvisioningComplete() const {
        return onProvisioningComplete;
    }
    mirova::ErrorMessageQueue& ErrorMessageQueue() { return errorMessageQueue; }

    // Empty until the provisioning file has been read.
    const std::optional<mirova::Provisioning>& Provisioning() const { return provisioning; }
    // Stores the value, then announces it on OnProvisioningComplete.
    void SetProvisioning(mirova::Provisioning value);

    const std::shared_ptr<CharacterAssets>& DisplayCharacterAssets() const {
        return DisplayCharacterAssetsReactiveProperty.Value();
    }
    void SetDisplayCharacterAssets(std::shared_ptr<CharacterAssets> value) {
        DisplayCharacterAssetsReactiveProperty.SetValue(value);
    }
    const std::shared_ptr<mirova::NewsForListViewList>& NewsForListViewList() const {
        return NewsForListViewListReactiveProperty.Value();
    }
    void SetNewsForListViewList(std::shared_ptr<mirova::NewsForListViewList> value) {
        NewsForListViewListReactiveProperty.SetValue(value);
    }
    const std::shared_ptr<Asset>& CurrentBackgroundAsset() const {
        return CurrentBackGroundAssetReactiveProperty.Value();
    }
    void SetCurrentBackgroundAsset(std::shared_ptr<Asset> value) {
        CurrentBackGroundAssetReactiveProperty.SetValue(value);
    }

    // Observable values: they start empty and notify on every set.
    engine::ReactiveProperty<std::shared_ptr<CharacterAssets>> DisplayCharacterAssetsReactiveProperty;
    engine::ReactiveProperty<std::shared_ptr<mirova::NewsForListViewList>>
        NewsForListViewListReactiveProperty;
    engine::ReactiveProperty<std::shared_ptr<Asset>> CurrentBackGroundAssetReactiveProperty;

    // Plain slots.
    std::shared_ptr<ApiResponseBase> LatestApiResponse;
    engine::Ref<mirova::MainCamera> MainCamera;
    std::shared_ptr<mirova::Characters> Characters;
    std::shared_ptr<mirova::CharactersVrmList> CharactersVrmList;
    std::shared_ptr<mirova::PlayerObtainedCharacterAssetForListViews>
        PlayerObtainedCharacterAssetForListViews;
    std::shared_ptr<mirova::NewsList> NewsList;
    InterfaceRef<ICharacterVrmDisplay> CurrentCharacterVrmDisplay;
    InterfaceRef<ICameraCanvas> CurrentCameraCanvas;
    // A plain object made by the canvas preparation, not a scene object.
    std::shared_ptr<ICameraUiNavigator> CurrentCameraUiNavigator;
    engine::Ref<mirova::AudioManager> AudioManager;
    engine::Ref<mirova::PropManager> PropManager;

private:
    CommonDataProvider();

    mirova::NetworkTypeData networkTypeData;
    mirova::PrefsDataProvider prefsDataProvider;
    mirova::MyPlatformType myPlatformType;
    engine::Ref<mirova::ApplicationConfigs> applicationConfigs;
    std::optional<mirova::Provisioning> provisioning;
    engine::Subject<mirova::Provisioning> onProvisioningComplete;
    mirova::ErrorMessageQueue errorMessageQueue;
};

}  // namespace mirova
