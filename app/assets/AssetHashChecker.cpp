/*
 * Collects the cached file's hash and the required one, then compares them. An exception from
 * either lookup drops both, so a hash already read is not compared with nothing.
 */
#include "app/assets/AssetHashChecker.h"

#include <exception>

#include "app/assets/encrypter/EncrypterCore.h"

namespace mirova {

using Tumbra::Encrypter::EncrypterCore;

AssetHashChecker AssetHashChecker::Instance(const Asset& asset) {
    try {
        std::optional<std::string> file = EncrypterCore::GetFileHash(asset.GetAssetName());
        const auto& override = asset.GetOverrideAssetHash();
        std::optional<std::string> manifest =
            override.NecessaryOverrideHashCheck()
                ? override.GetValue()
                : std::optional<std::string>(EncrypterCore::GetManifestHash(asset.GetAssetName()));
        return AssetHashChecker(std::move(file), std::move(manifest));
    } catch (const std::exception&) {
        return AssetHashChecker(std::nullopt, std::nullopt);
    }
}

bool AssetHashChecker::NeedUpdate() const {
    if (!fileHash && !manifestHash) return false;
    if (fileHash == std::string() || manifestHash == std::string()) return true;
    // Reached with one hash absent too: an absent optional differs from a present one, so that
    // asks for an update.
    return fileHash != manifestHash;
}

}  // namespace mirova
