/*
 * Looks up the base URL afresh on each call, so provisioning read later takes effect.
 */
#include "app/assets/GenerateAssetUrl.h"

#include "app/frame/CommonDataProvider.h"

namespace mirova {

std::string GenerateAssetUrl::assetUrl() {
    const auto& provisioning = CommonDataProvider::Instance().Provisioning();
    return provisioning ? provisioning->AssetBundleUrl() : std::string();
}

}  // namespace mirova
