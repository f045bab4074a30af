#pragma once

#include <cstdint>

namespace mirova {

enum class BlockType : std::int32_t { CanUseAssetId = 1, PropPosition = 2 };

// One parameter block of a performance.
class IParamBlock {
public:
    virtual ~IParamBlock() = default;
    virtual BlockType GetBlockType() const = 0;
};

}  // namespace mirova
