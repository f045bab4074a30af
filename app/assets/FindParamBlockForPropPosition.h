#pragma once

#include <cstdint>
#include <memory>

#include "app/assets/SpecialParam.h"

namespace mirova {

// The placement block of one prop in a performance, if it has one. The prop is
// named by its management id (the prop record's own id).
class FindParamBlockForPropPosition {
public:
    FindParamBlockForPropPosition(std::int32_t propId, std::shared_ptr<ParamBlockForPropPosition> paramBlock)
        : propId(propId), paramBlock(std::move(paramBlock)) {}

    static FindParamBlockForPropPosition Instance(const SpecialParam& specialParam,
                                                  std::int32_t propManagementId) {
        for (const auto& b : specialParam.GetParamBlockList().GetListForPropPositionList()) {
            if (b->GetId() == propManagementId) return FindParamBlockForPropPosition(propManagementId, b);
        }
        return FindParamBlockForPropPosition(propManagementId, nullptr);
    }

    bool HasParamBlock() const { return paramBlock != nullptr; }
    const std::shared_ptr<ParamBlockForPropPosition>& GetValue() const { return paramBlock; }
    std::int32_t GetPropId() const { return propId; }

private:
    std::int32_t propId;
    std::shared_ptr<ParamBlockForPropPosition> paramBlock;
};

}  // namespace mirova
