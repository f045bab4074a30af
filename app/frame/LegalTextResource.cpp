/*
 * Wraps the resource load so that an exception is logged with the path and becomes an empty handle
 * instead of reaching the caller.
 */
#include "app/frame/LegalTextResource.h"

#include <exception>

#include "engine/core/Log.h"

namespace mirova {

engine::Ref<engine::TextAsset> LegalTextResource::Load(std::string_view path) {
    try {
        return engine::Ref<engine::TextAsset>(engine::Resources::Load<engine::TextAsset>(path));
    } catch (const std::exception& e) {
        engine::Log::Error("legal text \"{}\": {}", std::string(path), e.what());
        return {};
    }
}

}  // namespace mirova
