#pragma once

#include <filesystem>
#include <string>

#include "app/assets/Asset.h"

namespace mirova {

// Where a bundle or a package manifest is kept on the device: the persistent
// data folder and the name hash of the name (the folder the store reads).
class FileSavePath {
public:
    // Throws std::invalid_argument for a name that is not lower case.
    static FileSavePath InstanceByAsset(const Asset& asset);
    static FileSavePath InstanceByAssetName(const std::string& name);
    static std::string Generate(const std::string& name) { return InstanceByAssetName(name).GetValue(); }

    const std::string& GetValue() const { return path; }

private:
    explicit FileSavePath(std::string path) : path(std::move(path)) {}
    std::string path;
};

}  // namespace mirova
