#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/assets/IParamBlock.h"

namespace mirova {

// Makes the block that one block text describes, by its "type".
class MakeParamBlock {
public:
    struct Block {
        std::int32_t type = 0;
    };

    explicit MakeParamBlock(std::string baseBlock) : baseBlock(std::move(baseBlock)) {}
    static MakeParamBlock Instance(std::string text) { return MakeParamBlock(std::move(text)); }

    // Type 1 and 2 make their blocks; any other type makes nothing (nullptr).
    std::shared_ptr<IParamBlock> Invoke() const;

private:
    std::string baseBlock;
};

}  // namespace mirova
