#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace Tumbra::Encrypter {

// An internal label: a bundle encrypted when the app was built.
struct EncrypterKeyReference {
    std::string assetPath;  // folder that relative asset names are joined to
    std::int64_t hash = 0;  // names the cache file in hash mode and forms the salt
};

// The key data asset written by the packer and read from the app's resources.
// Its serialised form keeps the maps as parallel lists (_keys/_values,
// allBundleList_Key); the maps are rebuilt after loading.
class EncrypterKeyData : public engine::Object {
public:
    std::string keydataGUID;
    bool fileName = false;
    std::map<std::string, EncrypterKeyReference> reference;
    std::vector<std::string> _keys;
    std::vector<EncrypterKeyReference> _values;
    std::vector<std::string> allBundleList_Key;
    std::map<std::string, std::int32_t> allBundleList;

    // Lists from the maps, before saving.
    void OnBeforeSerialize();
    // Maps from the lists, after loading.
    void OnAfterDeserialize();

    nlohmann::json ToJson();
    // Bounds every count and length; throws EncrypterException on a bad file.
    static std::unique_ptr<EncrypterKeyData> FromJson(std::string_view text);

    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    static constexpr std::size_t kMaxLabels = 200000;
};

// Registers the resource loader for key data files (".json") so that an
// EncrypterCore field can name one by resource path.
void RegisterEncrypterResourceLoaders();

}  // namespace Tumbra::Encrypter
