#pragma once

#include <cstdint>

#include "app/assets/ParamBlockList.h"

namespace mirova {

// Whether a performance may be played with a costume: yes when its blocks name
// no costume, else when they name this one.
class CanUseByAssetId {
public:
    CanUseByAssetId(std::int32_t assetId, ParamBlockList list) : assetId(assetId), list(std::move(list)) {}
    static CanUseByAssetId Instance(std::int32_t assetId, ParamBlockList list) {
        return CanUseByAssetId(assetId, std::move(list));
    }

    bool GetValue() const {
        const auto& l = list.GetListForCanUseAssetIdList();
        if (l.empty()) return true;
        for (const auto& b : l) {
            if (b->GetAssetId() == assetId) return true;
        }
        return false;
    }

private:
    std::int32_t assetId;
    ParamBlockList list;
};

}  // namespace mirova
