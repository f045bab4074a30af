#pragma once

#include <memory>
#include <string>

#include "app/assets/encrypter/EncrypterBundle.h"
#include "engine/bundle/AssetBundle.h"

namespace Tumbra::Encrypter {

// The store's wrapper of an engine bundle. Names of the form main ">" sub
// select a sub-asset of a main asset.
class BridgeAssetBundle : public EncrypterBundle {
public:
    BridgeAssetBundle(std::unique_ptr<engine::AssetBundle> assetBundle, std::string labelName)
        : assetBundle(std::move(assetBundle)), labelName(std::move(labelName)) {}

    engine::Object* LoadAsset(std::string_view name) override;
    std::shared_ptr<engine::AssetBundleRequest> LoadAssetAsync(std::string_view name) override;
    void Unload(bool unloadAllLoadedObjects) override;
    engine::AssetBundle* GetAssetBundle() const { return assetBundle.get(); }
    engine::Object* LoadAssetOfType(std::string_view name, const std::type_info& type,
                                    bool (*isType)(engine::Object*)) override;

private:
    std::unique_ptr<engine::AssetBundle> assetBundle;
    std::string labelName;
};

}  // namespace Tumbra::Encrypter
