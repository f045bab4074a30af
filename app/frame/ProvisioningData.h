#pragma once

#include <string>

namespace mirova {

// The provisioning file's record as the storage server sends it.
struct ProvisioningData {
    int provisioningType = 0;
    std::string api;
    std::string assetBundle;
    std::string formUrl;
};

}  // namespace mirova
