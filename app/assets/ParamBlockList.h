#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/assets/IParamBlock.h"
#include "app/assets/ParamBlockForCanUseAssetId.h"
#include "app/assets/ParamBlockForPropPosition.h"

namespace mirova {

// A performance's parameter blocks, sorted into one list per block type.
class ParamBlockList {
public:
    // Null blocks are dropped; each other block goes to the list of its type.
    explicit ParamBlockList(const std::vector<std::shared_ptr<IParamBlock>>& blocks);
    static ParamBlockList InstanceEmpty() { return ParamBlockList({}); }
    static ParamBlockList Instance(const std::vector<std::string>& blockTexts);

    const std::vector<std::shared_ptr<ParamBlockForCanUseAssetId>>& GetListForCanUseAssetIdList() const {
        return paramBlockForCanUseAssetIdList;
    }
    const std::vector<std::shared_ptr<ParamBlockForPropPosition>>& GetListForPropPositionList() const {
        return paramBlockForPropPositionList;
    }

private:
    std::vector<std::shared_ptr<ParamBlockForCanUseAssetId>> paramBlockForCanUseAssetIdList;
    std::vector<std::shared_ptr<ParamBlockForPropPosition>> paramBlockForPropPositionList;
};

}  // namespace mirova
