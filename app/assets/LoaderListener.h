#pragma once

#include "engine/core/Object.h"

namespace mirova {

class AssetLoader;

// Remembers the loader created last.
class LoaderListener {
public:
    static LoaderListener& Instance() {
        static LoaderListener instance;
        return instance;
    }

    void SetLoader(AssetLoader* loader);
    // The last loader exists and its object has not been destroyed.
    bool HasActiveLoader() const;
    AssetLoader* GetActiveLoader() const { return activeLoader.Get(); }

private:
    engine::Ref<AssetLoader> activeLoader;
};

}  // namespace mirova
