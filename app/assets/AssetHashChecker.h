#pragma once

#include <optional>
#include <string>

#include "app/assets/Asset.h"

namespace mirova {

// Whether the cached bundle file of an asset must be fetched again: the hash of
// the file in the cache against the hash it must have (the server's override
// when one is given, else the package manifest's).
class AssetHashChecker {
public:
    AssetHashChecker(std::optional<std::string> fileHash, std::optional<std::string> manifestHash)
        : fileHash(std::move(fileHash)), manifestHash(std::move(manifestHash)) {}

    // A store failure (a label no loaded manifest lists) leaves both hashes absent.
    static AssetHashChecker Instance(const Asset& asset);

    // True when either hash is the empty string (a missing file) or the two
    // differ as exact, case-sensitive strings. With both absent: false.
    bool NeedUpdate() const;

    const std::optional<std::string>& GetFileHash() const { return fileHash; }
    const std::optional<std::string>& GetManifestHash() const { return manifestHash; }

private:
    std::optional<std::string> fileHash;
    std::optional<std::string> manifestHash;
};

}  // namespace mirova
