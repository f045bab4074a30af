#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/assets/Asset.h"
#include "app/assets/ParamBlockList.h"

namespace mirova {

// What a performance asset carries: the resource path of its object template
// and its parameter blocks.
class SpecialParam {
public:
    static constexpr char SEPARATOR = '|';

    SpecialParam(std::string assetPath, ParamBlockList list)
        : assetPath(std::move(assetPath)), list(std::move(list)) {}

    // The path from the asset's SpecialData ("" for no asset or the empty
    // asset). Blocks are not read from asset data, so the list is empty.
    static SpecialParam Instance(const Asset* asset);

    const std::string& GetAssetPath() const { return assetPath; }
    const ParamBlockList& GetParamBlockList() const { return list; }
    bool CanPlayByCharacterAssetId(std::int32_t assetId) const;

private:
    std::string assetPath;
    ParamBlockList list;
};

}  // namespace mirova
