#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/assets/IParamBlock.h"

namespace mirova {

// A costume asset id with which the performance may be played.
class ParamBlockForCanUseAssetId : public IParamBlock {
public:
    static constexpr BlockType MY_BLOCK_TYPE = BlockType::CanUseAssetId;

    // The JSON text of the block: {"type": 1, "id": <asset id>}.
    struct Block {
        std::int32_t type = 0;
        std::int32_t id = 0;
    };

    explicit ParamBlockForCanUseAssetId(std::int32_t assetId) : assetId(assetId) {}
    // Throws the JSON library's error for text that is not such a block.
    static std::shared_ptr<ParamBlockForCanUseAssetId> Instance(const std::string& text);

    BlockType GetBlockType() const override { return MY_BLOCK_TYPE; }
    std::int32_t GetAssetId() const { return assetId; }

private:
    std::int32_t assetId;
};

}  // namespace mirova
