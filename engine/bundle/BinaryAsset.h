#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Raw bytes carried by a bundle (entry type "bytes").
class BinaryAsset : public Object {
public:
    explicit BinaryAsset(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
