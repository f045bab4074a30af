/*
 * Builds the storage path of a name from the persistent data folder and the name's hash.
 */
#include "app/assets/FileSavePath.h"

#include "app/assets/AssetNameRule.h"
#include "app/assets/encrypter/NameHash.h"
#include "engine/storage/DataFolders.h"

namespace mirova {

FileSavePath FileSavePath::InstanceByAsset(const Asset& asset) {
    // Checked before any path is built; InstanceByAssetName itself does not check the name.
    AssetNameRule::Check(asset.GetAssetName());
    return InstanceByAssetName(asset.GetAssetName());
}

FileSavePath FileSavePath::InstanceByAssetName(const std::string& name) {
    const auto folder = engine::DataFolders::PersistentDataPath();
    return FileSavePath((folder / Tumbra::Encrypter::GetNameHashText(name)).string());
}

}  // namespace mirova
