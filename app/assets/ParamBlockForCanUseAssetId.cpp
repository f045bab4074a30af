/*
 * Builds the block from its JSON text, reading only "id"; the "type" is not checked here.
 */
#include "app/assets/ParamBlockForCanUseAssetId.h"

#include <nlohmann/json.hpp>

namespace mirova {

std::shared_ptr<ParamBlockForCanUseAssetId> ParamBlockForCanUseAssetId::Instance(const std::string& text) {
    const auto j = nlohmann::json::parse(text);
    return std::make_shared<ParamBlockForCanUseAssetId>(j.at("id").get<std::int32_t>());
}

}  // namespace mirova
