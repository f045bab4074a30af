#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace mirova {

// One entry of the currency-pack list as the shop shows it.
class MaterialItemViewInfo {
public:
    MaterialItemViewInfo() = default;
    MaterialItemViewInfo(std::string name, std::string desc, int materialCount, int bonusCount)
        : srcName(name),
          name(std::move(name)),
          desc(std::move(desc)),
          materialCount(materialCount),
          bonusCount(bonusCount) {}

    // "+N個ボーナス", or empty without a bonus.
    std::string bonusText() const {
        return bonusCount > 0 ? "+" + std::to_string(bonusCount) + "個ボーナス" : "";
    }

    std::string srcName;
    std::string name;
    std::string desc;
    int materialCount = 10;
    int bonusCount = 0;
    std::string assetName;
    int priority = 0;
    engine::Ref<engine::GameObject> uiObject;
};

}  // namespace mirova
