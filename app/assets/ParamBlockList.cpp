/*
 * Turns block texts into blocks and sorts them by type, keeping their order within each list.
 * Texts of types 1, 2 and 9 give one entry in each list, the null for 9 being dropped by the
 * constructor.
 */
#include "app/assets/ParamBlockList.h"

#include "app/assets/MakeParamBlock.h"

namespace mirova {

ParamBlockList::ParamBlockList(const std::vector<std::shared_ptr<IParamBlock>>& blocks) {
    for (const auto& b : blocks) {
        if (!b) continue;
        switch (b->GetBlockType()) {
            case BlockType::CanUseAssetId:
                // The unchecked cast relies on GetBlockType() naming the object's real class.
                paramBlockForCanUseAssetIdList.push_back(
                    std::static_pointer_cast<ParamBlockForCanUseAssetId>(b));
                break;
            case BlockType::PropPosition:
                paramBlockForPropPositionList.push_back(
                    std::static_pointer_cast<ParamBlockForPropPosition>(b));
                break;
        }
    }
}

ParamBlockList ParamBlockList::Instance(const std::vector<std::string>& blockTexts) {
    std::vector<std::shared_ptr<IParamBlock>> blocks;
    blocks.reserve(blockTexts.size());
    // A text that fails to parse throws out of here, so no partial list is returned.
    for (const auto& t : blockTexts) blocks.push_back(MakeParamBlock::Instance(t).Invoke());
    return ParamBlockList(blocks);
}

}  // namespace mirova
