#pragma once

#include <string>

#include "app/frame/ProvisioningData.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

namespace mirova {

// The provisioning file on the storage server: which API and asset server this installation
// uses. Its api "out" means the service has ended.
class ProvisioningFile {
public:
    // The storage URL, "Provisioning" and key + ".json", joined as path parts.
    static std::string Url(const std::string& storageUrl, const std::string& key);
    // The record; throws std::runtime_error for an empty file ("File not found."), bad JSON, or
    // a record without its members (provisioningType, api and assetBundle are required).
    static ProvisioningData Parse(const std::string& text);
    // GETs and parses the file (with the API's timeout). Every failure, a failing status
    // included, is thrown as MirovaWebApiException(999) wrapping what went wrong. With an owner,
    // the read is canceled (engine::OperationCanceled) when the owner is destroyed.
    static engine::Task<ProvisioningData> Read(std::string url, engine::Ref<engine::Object> owner = {});
};

}  // namespace mirova
