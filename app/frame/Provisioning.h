#pragma once

#include <cstdint>
#include <string>

#include "app/frame/ProvisioningData.h"

namespace mirova {

enum class ProvisioningType : std::int32_t { Develop = 0, Review = 1, Staging = 2, Production = 3 };

// Which API and asset server this installation uses, from the provisioning
// file. Immutable.
class Provisioning {
public:
    Provisioning(ProvisioningType provisioningType, std::string apiUrl, std::string assetBundleUrl,
                 std::string formUrl);

    // The API URL is the record's api followed by "/api", appended as text.
    // The type is taken as it stands, also outside the known range.
    static Provisioning InstanceByResponseContentGetProvisioningUrl(const ProvisioningData& provisioningData);

    ProvisioningType GetProvisioningType() const { return provisioningType; }
    const std::string& ApiUrl() const { return apiUrl; }
    const std::string& AssetBundleUrl() const { return assetBundleUrl; }
    const std::string& FormUrl() const { return formUrl; }

private:
    ProvisioningType provisioningType;
    std::string apiUrl;
    std::string assetBundleUrl;
    std::string formUrl;
};

}  // namespace mirova
