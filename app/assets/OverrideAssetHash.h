#pragma once

#include <optional>
#include <string>
#include <utility>

namespace mirova {

// A file hash given with an item by the server, which wins over the manifest's.
// The empty string means "no override". An absent hash (a record that carried
// none) is not the empty string, so it counts as an override that no file can
// match.
class OverrideAssetHash {
public:
    static inline const std::string UNNECESSARY_OVERRIDE_HASH;

    explicit OverrideAssetHash(std::optional<std::string> hash) : hash(std::move(hash)) {}

    static OverrideAssetHash Instance(std::optional<std::string> hash) {
        return OverrideAssetHash(std::move(hash));
    }
    static OverrideAssetHash InstanceEmpty() { return OverrideAssetHash(UNNECESSARY_OVERRIDE_HASH); }

    const std::optional<std::string>& GetValue() const { return hash; }
    bool NecessaryOverrideHashCheck() const { return hash != UNNECESSARY_OVERRIDE_HASH; }

    friend bool operator==(const OverrideAssetHash&, const OverrideAssetHash&) = default;

private:
    std::optional<std::string> hash;
};

}  // namespace mirova
