#pragma once

#include <memory>
#include <string_view>
#include <typeinfo>

#include "engine/bundle/AssetBundleRequest.h"
#include "engine/core/Object.h"

namespace Tumbra::Encrypter {

// A loaded bundle as the store's callers see it.
class EncrypterBundle {
public:
    virtual ~EncrypterBundle() = default;
    // Throws EncrypterFileNotFoundException (LabelisNull2) when there is no such asset.
    virtual engine::Object* LoadAsset(std::string_view name) = 0;
    template <class T>
    T* LoadAsset(std::string_view name) {
        return static_cast<T*>(LoadAssetOfType(name, typeid(T), [](engine::Object* o) { return dynamic_cast<T*>(o) != nullptr; }));
    }
    virtual std::shared_ptr<engine::AssetBundleRequest> LoadAssetAsync(std::string_view name) = 0;
    virtual void Unload(bool unloadAllLoadedObjects) = 0;

    // The typed load behind LoadAsset<T>: isType tells objects of T.
    virtual engine::Object* LoadAssetOfType(std::string_view name, const std::type_info& type,
                                            bool (*isType)(engine::Object*)) = 0;
};

}  // namespace Tumbra::Encrypter
