#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace mirova {

enum class EncrypterCoreActionType { LoadBundleFromStreamAsync = 0, LoadAssetAsync = 1, UnLoad = 2 };

// One store action waiting in the queue, for the loader whose object is `Loader`.
struct EncrypterCoreActionData {
    EncrypterCoreActionType Type = EncrypterCoreActionType::LoadBundleFromStreamAsync;
    std::string AssetName;                                      // the bundle label
    std::function<void()> CompleteAction;                       // bundle loads
    std::function<void(engine::Object*)> CompleteObjectAction;  // asset loads
    std::function<void(const std::string&)> ErrorAction;        // the store's message
    engine::Ref<engine::GameObject> Loader;
};

}  // namespace mirova
