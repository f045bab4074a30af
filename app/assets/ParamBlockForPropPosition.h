#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "app/assets/IParamBlock.h"

namespace mirova {

// Where a performance puts one of its props: matched by the prop's management id.
class ParamBlockForPropPosition : public IParamBlock {
public:
    static constexpr BlockType MY_BLOCK_TYPE = BlockType::PropPosition;

    struct Vector {
        float x = 0, y = 0, z = 0;
    };
    // The JSON text of the block: {"type": 2, "id": n, "position": {x,y,z}, "rotation": ..., "scale": ...}.
    struct Block {
        std::int32_t type = 0;
        std::int32_t id = 0;
        Vector position, rotation, scale;
    };

    ParamBlockForPropPosition(std::int32_t id, glm::vec3 position, glm::vec3 rotation, glm::vec3 scale)
        : id(id), position(position), rotation(rotation), scale(scale) {}
    static std::shared_ptr<ParamBlockForPropPosition> Instance(const std::string& text);

    BlockType GetBlockType() const override { return MY_BLOCK_TYPE; }
    std::int32_t GetId() const { return id; }
    const glm::vec3& GetPosition() const { return position; }
    // Euler angles in degrees.
    const glm::vec3& GetRotation() const { return rotation; }
    const glm::vec3& GetScale() const { return scale; }

private:
    std::int32_t id;
    glm::vec3 position, rotation, scale;
};

}  // namespace mirova
