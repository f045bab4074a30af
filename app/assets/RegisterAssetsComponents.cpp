#include "app/assets/RegisterAssetsComponents.h"

#include "app/assets/AssetLoader.h"
#include "app/assets/EncrypterCoreQueue.h"
#include "app/assets/SendDownloadFile.h"
#include "app/assets/TextureLoader.h"
#include "engine/core/ComponentRegistry.h"

namespace mirova {

void RegisterAssetsComponents() {
    engine::ComponentRegistry::Register<AssetLoader>("AssetLoader");
    engine::ComponentRegistry::Register<SendDownloadFile>("SendDownloadFile");
    engine::ComponentRegistry::Register<EncrypterCoreQueue>("EncrypterCoreQueue");
    engine::ComponentRegistry::Register<TextureLoader>("TextureLoader");
}

}  // namespace mirova
