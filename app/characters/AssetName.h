/*
 * Holds a string moved in at construction and hands it out by reference, so a caller that keeps
 * the result of ToString or GetValue must keep the object alive too.
 */
#pragma once

#include <string>

namespace mirova {

// One asset name.
class AssetName {
public:
    static inline const std::string EMPTY_ASSET_NAME;

    explicit AssetName(std::string assetName) : assetName(std::move(assetName)) {}
    static AssetName InstanceEmpty() { return AssetName(EMPTY_ASSET_NAME); }

    const std::string& ToString() const { return assetName; }
    const std::string& GetValue() const { return assetName; }
    bool IsEmpty() const { return assetName.empty(); }

private:
    std::string assetName;
};

}  // namespace mirova
