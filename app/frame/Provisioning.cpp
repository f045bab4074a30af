/*
 * Builds the settings object from a provisioning record; the API URL is the one value changed on
 * the way.
 */
#include "app/frame/Provisioning.h"

#include <utility>

namespace mirova {

Provisioning::Provisioning(ProvisioningType provisioningType, std::string apiUrl, std::string assetBundleUrl,
                           std::string formUrl)
    : provisioningType(provisioningType),
      apiUrl(std::move(apiUrl)),
      assetBundleUrl(std::move(assetBundleUrl)),
      formUrl(std::move(formUrl)) {}

Provisioning Provisioning::InstanceByResponseContentGetProvisioningUrl(
    const ProvisioningData& provisioningData) {
    // An api of "host" gives "host/api", "host/" gives "host//api" and an empty one "/api". A type
    // of 7 stays 7, so a switch over the enum needs a fallback.
    return Provisioning(static_cast<ProvisioningType>(provisioningData.provisioningType),
                        provisioningData.api + "/api", provisioningData.assetBundle,
                        provisioningData.formUrl);
}

}  // namespace mirova
