/*
 * Reads a block text's "type" and hands the whole text to the matching class, which parses it
 * again for its own fields.
 */
#include "app/assets/MakeParamBlock.h"

#include <nlohmann/json.hpp>

#include "app/assets/ParamBlockForCanUseAssetId.h"
#include "app/assets/ParamBlockForPropPosition.h"

namespace mirova {

std::shared_ptr<IParamBlock> MakeParamBlock::Invoke() const {
    const auto j = nlohmann::json::parse(baseBlock);
    // A missing "type" or a string in its place throws; an unknown number reaches the default.
    switch (j.at("type").get<std::int32_t>()) {
        case static_cast<std::int32_t>(BlockType::CanUseAssetId):
            return ParamBlockForCanUseAssetId::Instance(baseBlock);
        case static_cast<std::int32_t>(BlockType::PropPosition):
            return ParamBlockForPropPosition::Instance(baseBlock);
        default:
            return nullptr;
    }
}

}  // namespace mirova
