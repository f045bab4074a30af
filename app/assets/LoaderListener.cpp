/*
 * Keeps a reference to the last loader set and counts it active while its game object exists and
 * is not pending destruction.
 */
#include "app/assets/LoaderListener.h"

#include "app/assets/AssetLoader.h"
#include "engine/core/GameObject.h"

namespace mirova {

void LoaderListener::SetLoader(AssetLoader* loader) {
    activeLoader = engine::Ref<AssetLoader>(loader);
}

bool LoaderListener::HasActiveLoader() const {
    AssetLoader* loader = activeLoader.Get();
    return loader && loader->GetGameObject() && !loader->GetGameObject()->DestroyPending();
}

}  // namespace mirova
